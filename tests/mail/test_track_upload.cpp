/*
 * Checks a track upload at two levels: the bytes of the form body as a fixed text, and a real
 * transfer to a local server. TrackUpload posts the file, then asks with HEAD whether the copy can
 * be fetched, and only then reports success through one finished signal. readMultipart() takes the
 * received body apart without using the code under test, so a fault in the builder cannot hide in
 * the reader. The remaining tests make single steps fail or stop the upload, and look at the
 * state, the message and the number of signals.
 */
#include "app/OwnTexts.h"
#include "mail/TrackUpload.h"
#include "support/FakeHttpServer.h"
#include "support/TestApp.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

// The track upload: the exact body the server's script was written for, what a server on
// 127.0.0.1 receives of it, and every way the upload can fail without passing for a success.
namespace {
// The headers are kept as a list and not a map, so a changed order or a repeated header shows up
// in the comparison.
struct FormPart
{
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray data;
};

struct Multipart
{
    QList<FormPart> parts;
    QByteArray epilogue; // after the closing delimiter
};

// Reads a multipart body as a server does: the boundary from the request's Content-Type, parts
// between delimiter lines, each its header lines, an empty line and its data up to the line
// end before the next delimiter.
std::optional<Multipart> readMultipart(const QByteArray &contentType, const QByteArray &body)
{
    // Looks for the word itself, so it works with the comma that this content type has before the
    // boundary. The 9 added below is the length of "boundary=".
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return std::nullopt;
    // In the body each delimiter has two dashes more than the announced boundary: eight in the
    // header, ten in the body.
    const QByteArray delimiter = "--" + contentType.mid(at + 9);
    // The first delimiter has no line end before it, unlike the later ones, so it is checked apart
    // from the loop.
    if (!body.startsWith(delimiter + "\r\n"))
        return std::nullopt;
    Multipart out;
    qsizetype pos = delimiter.size() + 2;
    for (;;) {
        // A part ends only at a line end followed by the delimiter, so line ends inside binary
        // data stay part of the data.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            return std::nullopt;
        const QByteArray chunk = body.mid(pos, next - pos);
        // The first empty line separates headers from data. Later ones belong to the data.
        const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return std::nullopt;
        FormPart p;
        // Splitting at the line feed leaves a carriage return at the end of a line, which
        // trimmed() removes from the value.
        for (const QByteArray &line : chunk.left(headEnd).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            // A line without a colon, or with nothing before it, makes the whole body invalid.
            if (colon <= 0)
                return std::nullopt;
            p.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        p.data = chunk.mid(headEnd + 4);
        out.parts << p;
        // Moves past the line end (2 bytes) and the delimiter, to the two bytes that tell whether
        // another part follows.
        pos = next + 2 + delimiter.size();
        // Two dashes after the delimiter close the body; what remains is kept so that the test can
        // check it too.
        if (body.mid(pos, 2) == "--") {
            out.epilogue = body.mid(pos + 2);
            return out;
        }
        // Anything other than a line end here means that the delimiter was only the start of a
        // longer text, so the body is refused.
        if (body.mid(pos, 2) != "\r\n")
            return std::nullopt;
        pos += 2;
    }
}

// A port on 127.0.0.1 where nothing listens.
quint16 closedPort()
{
    // The system picks a free port, and the listener gives it up when the function returns.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// The length has to be given, because the text begins with a NUL and would otherwise be taken as
// empty.
const QByteArray binaryTrack = QByteArray("\x00\x0D\x0A\xFF\x1A", 5);
} // namespace

class TestTrackUpload : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Returns an empty path when the file cannot be opened or is not written in full. A second
    // call with the same name replaces the content.
    QString copy(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return {};
        return path;
    }

private slots:
    void bodyIsTheOneTheServerReads()
    {
        const QByteArray expected = "----------0xKhTmLbOuNdArY\r\n"
                                    "Content-Disposition: form-data; name=\"userfile\"\r\n"
                                    "\r\n"
                                    "x.igc\r\n"
                                    "----------0xKhTmLbOuNdArY\r\n"
                                    "Content-Disposition: form-data; name=\"userfile\"; filename=\"x.igc\"\r\n"
                                    "Content-Type: trace/igc\r\n"
                                    "Content-Length: 3\r\n"
                                    "Content-Transfer-Encoding: binary\r\n"
                                    "\r\n"
                                    "ABC\r\n"
                                    "----------0xKhTmLbOuNdArY--\r\n"
                                    "\r\n";
        // The file name occurs twice in the body. The longer name below has 21 characters against
        // 5, so it adds 2 x 16 = 32 bytes and gives 328.
        QCOMPARE(expected.size(), 296);
        QCOMPARE(uploadBody(QStringLiteral("userfile"), QStringLiteral("x.igc"), "ABC"), expected);
        // The copy's usual name: 14 digits of date and time, a random number, ".igc".
        QCOMPARE(uploadBody(QStringLiteral("userfile"), QStringLiteral("20240501123000417.igc"), "ABC").size(), 328);
        // A comma stands before the boundary where a semicolon is usual. The server's script is
        // matched to this text, so it has to stay as it is.
        QCOMPARE(uploadContentType(), QByteArray("multipart/form-data, boundary=--------0xKhTmLbOuNdArY"));
        QCOMPARE(uploadAddress(QStringLiteral("http://s/Visu/")), QUrl(QStringLiteral("http://s/Visu/transfert.php")));
        // Only the file's name is taken from the local path; the folder it lies in does not appear
        // in the address.
        QCOMPARE(viewerAddress(QStringLiteral("http://v/visugps/visugps.html?track="), QStringLiteral("http://s/Visu/"),
                               QStringLiteral("/tmp/run/20240501123000417.igc")),
                 QStringLiteral("http://v/visugps/visugps.html?track=http://s/Visu/20240501123000417.igc"));
        // Run together as they stand when a part lacks its end.
        QCOMPARE(viewerAddress(QStringLiteral("http://v/visu.html"), QStringLiteral("http://s/Visu"), QStringLiteral("/a/b.igc")),
                 QStringLiteral("http://v/visu.htmlhttp://s/Visub.igc"));
    }

    void contentTypesAndCounts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::newRow("track") << "20240501123000417.igc" << "trace/igc";
        // The extension is compared without regard to case.
        QTest::newRow("track, upper case") << "X.IGC" << "trace/igc";
        QTest::newRow("text") << "notes.txt" << "text/plain";
        // A type outside the declared ones, like a name without extension, falls back to general
        // binary data.
        QTest::newRow("undeclared") << "photo.jpg" << "application/octet-stream";
        QTest::newRow("no extension") << "track" << "application/octet-stream";
    }
    void contentTypesAndCounts()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        QCOMPARE(GetInternetType(file), type);
        QCOMPARE(FormatLen(0), QStringLiteral("0"));
        // The number is too large for 32 bits and must come out whole, without separators between
        // the thousands.
        QCOMPARE(FormatLen(1234567890123), QStringLiteral("1234567890123"));
    }

    void serverReceivesTheFieldsAndTheFileBytes()
    {
        TestApp t;
        FakeHttpServer server;
        const QString name = QStringLiteral("20240501123000417.igc");
        server.route("/Visu/transfert.php", QByteArray("OK"));
        // The copy needs its own route, since a successful post is followed by a request for it.
        // It is served as binary data; an HTML page in its place counts as not stored.
        server.route("/Visu/" + name.toLatin1(), FakeHttpServer::Response{200, binaryTrack, "application/octet-stream"});
        TrackUpload upload;
        // The spy is connected before start(), so no signal can be missed.
        QSignalSpy finished(&upload, &TrackUpload::finished);
        upload.start(copy(name, binaryTrack), server.url(QStringLiteral("/Visu/")).toString());
        QTRY_VERIFY(upload.allFinished());
        QVERIFY2(upload.succeeded(), qPrintable(upload.failure()));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);

        const QList<FakeHttpServer::Request> got = server.requests();
        QCOMPARE(got.size(), 2);
        const FakeHttpServer::Request &post = got[0];
        QCOMPARE(post.method, QByteArray("POST"));
        QCOMPARE(post.target, QByteArray("/Visu/transfert.php"));
        QCOMPARE(post.headers.value("content-type"), QByteArray("multipart/form-data, boundary=--------0xKhTmLbOuNdArY"));
        QCOMPARE(post.headers.value("content-length").toLongLong(), post.body.size());
        // The sent count covers the body alone, without the request's headers, and ends equal to
        // the announced size.
        QCOMPARE(upload.BytesEnv(), post.body.size());
        QCOMPARE(upload.bodySize(), post.body.size());

        const std::optional<Multipart> form = readMultipart(post.headers.value("content-type"), post.body);
        QVERIFY(form);
        QCOMPARE(form->parts.size(), 2);
        const QByteArray disposition = "form-data; name=\"userfile\"";
        QCOMPARE(form->parts[0].headers, (QList<QPair<QByteArray, QByteArray>>{{"Content-Disposition", disposition}}));
        // The first part carries just the file's name, under the same field name as the file
        // itself.
        QCOMPARE(form->parts[0].data, name.toLatin1());
        // The inner length is that of the track, 5 bytes, not of the whole body.
        QCOMPARE(form->parts[1].headers, (QList<QPair<QByteArray, QByteArray>>{
                                             {"Content-Disposition", disposition + "; filename=\"" + name.toLatin1() + "\""},
                                             {"Content-Type", "trace/igc"},
                                             {"Content-Length", "5"},
                                             {"Content-Transfer-Encoding", "binary"}}));
        QCOMPARE(form->parts[1].data, binaryTrack); // no text-mode line ends, no cut at NUL or ^Z
        // Two line ends follow the closing delimiter, as in the fixed text above.
        QCOMPARE(form->epilogue, QByteArray("\r\n\r\n"));

        // Then the copy is looked for where the viewer will fetch it.
        QCOMPARE(got[1].method, QByteArray("HEAD"));
        QCOMPARE(got[1].target, "/Visu/" + name.toLatin1());
    }

    void failuresAreNeverSuccesses_data()
    {
        QTest::addColumn<QByteArray>("server"); // what answers, see below
        QTest::addColumn<QString>("why");
        QTest::newRow("404 error page") << QByteArray("404") << "HTTP 404";
        QTest::newRow("500 error page") << QByteArray("500") << "HTTP 500";
        // A redirect is not followed; it counts as a failure like the error pages.
        QTest::newRow("redirect") << QByteArray("302") << "HTTP 302";
        // The post is answered with 200, but no route is set up for the copy, so the second
        // request has to reveal the failure.
        QTest::newRow("taken, copy not served") << QByteArray("unstored") << "did not store";
        // Here the copy's address does answer with 200, but with an HTML page, which must not be
        // taken for the track.
        QTest::newRow("taken, a page served for the copy") << QByteArray("soft 404") << "did not store";
        QTest::newRow("refused port") << QByteArray("refused") << "refused";
        QTest::newRow("never answers") << QByteArray("silent") << "did not answer";
        QTest::newRow("copy missing") << QByteArray("no copy") << "cannot be read";
    }
    void failuresAreNeverSuccesses()
    {
        QFETCH(QByteArray, server);
        QFETCH(QString, why);
        TestApp t;
        // The expected causes are English words, so the language is fixed before the upload
        // starts.
        t.app.Lang = 1;
        FakeHttpServer fake;
        const QString name = QStringLiteral("x.igc");
        const QByteArray errorPage = "<html><body><h1>Internal error</h1></body></html>";
        // Rows named by a number become that status. The others give 0 and are told apart by their
        // word.
        const int status = server.toInt();
        if (status > 0)
            fake.route("/Visu/transfert.php", FakeHttpServer::Response{status, errorPage, "text/html"});
        else if (server == "silent")
            fake.route("/Visu/transfert.php", FakeHttpServer::Response{200, "OK", "text/plain", FakeHttpServer::Mode::Silent});
        else
            fake.route("/Visu/transfert.php", FakeHttpServer::Response{200, errorPage, "text/html"});
        if (server == "soft 404")
            fake.route("/Visu/x.igc", FakeHttpServer::Response{200, errorPage, "text/html; charset=utf-8"});
        const QString folder = server == "refused" ? QStringLiteral("http://127.0.0.1:%1/Visu/").arg(closedPort())
                                                   : fake.url(QStringLiteral("/Visu/")).toString();
        const QString file = server == "no copy" ? dir.filePath(QStringLiteral("gone.igc")) : copy(name, "ABC");

        TrackUpload upload;
        // Set before start(), so that the silent server ends the upload after 300 ms instead of
        // the normal waiting time.
        upload.setIdleTimeout(300);
        QSignalSpy finished(&upload, &TrackUpload::finished);
        QElapsedTimer clock;
        clock.start();
        upload.start(file, folder);
        QTRY_VERIFY_WITH_TIMEOUT(upload.allFinished(), 5000);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!upload.succeeded());
        // The message starts with the translated general sentence and must also contain the cause,
        // compared without case.
        QVERIFY2(upload.failure().startsWith(t.app.T(OwnText::uploadFailed)), qPrintable(upload.failure()));
        QVERIFY2(upload.failure().contains(why, Qt::CaseInsensitive), qPrintable(upload.failure()));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        // A file that cannot be read is noticed before anything is sent.
        if (server == "no copy")
            QVERIFY(fake.requests().isEmpty());
        // Nothing more happens afterwards.
        QTest::qWait(400);
        // The wait is longer than the idle timeout of 300 ms, so a timer left running would have
        // sent a second signal by now.
        QCOMPARE(finished.size(), 1);
    }

    void abortEndsAHangingUpload()
    {
        TestApp t;
        FakeHttpServer fake;
        fake.route("/Visu/transfert.php", FakeHttpServer::Response{200, "OK", "text/plain", FakeHttpServer::Mode::Silent});
        // Held by pointer so that the test can destroy it right after the abort, while the server
        // is still silent.
        auto upload = std::make_unique<TrackUpload>();
        QSignalSpy finished(upload.get(), &TrackUpload::finished);
        upload->start(copy(QStringLiteral("h.igc"), "ABC"), fake.url(QStringLiteral("/Visu/")).toString());
        QTRY_COMPARE(fake.requests().size(), 1); // the server holds the whole body and stays silent
        // Waits until the whole body is counted as sent, so the abort meets an upload that is only
        // waiting for its answer.
        QTRY_COMPARE(upload->BytesEnv(), upload->bodySize());
        QVERIFY(!upload->allFinished());
        upload->abort();
        // Checked without returning to the event loop: abort() has to end the upload before it
        // returns.
        QVERIFY(upload->allFinished());
        QVERIFY(!upload->succeeded());
        QVERIFY(upload->failure().isEmpty()); // a stop is no failure to report
        // Destroyed straight after the abort. The wait lets events that are still queued run, and
        // none of them may reach the deleted object.
        upload.reset();
        QTest::qWait(200);
        // After an abort no finished signal is sent, so a caller that stops an upload must not
        // wait for one.
        QCOMPARE(finished.size(), 0);
    }
};

// Runs with a QCoreApplication only, so no test here may create a widget.
QTEST_GUILESS_MAIN(TestTrackUpload)
#include "test_track_upload.moc"
