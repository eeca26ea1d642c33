/*
 * Serves a generated package and its signature from a fake HTTP server and runs InstallerDownload
 * against them, checking what it reports and what it leaves on disk. The package is built and
 * signed once before the tests and shared by them, while each test makes its own app, server and
 * download folder. Spies are attached before start(), and the tests then run the event loop until
 * the result arrives or the transfer is aborted. The rule held throughout is that a file stays
 * under the final name only after its signature was accepted.
 */
#include "app/OwnTexts.h"
#include "support/FakeHttpServer.h"
#include "support/TestApp.h"
#include "tools/InstallerDownload.h"

#include "TestSigner.h"

#include <QtTest>


// Lets the enum serve as a column type in the data table below, through addColumn and QFETCH.
Q_DECLARE_METATYPE(OwnText)

namespace {
QByteArray payload()
{
    // The pattern repeats every 251 bytes, so neighbouring blocks of a power-of-two size differ
    // and a swapped or repeated block shows up in the comparison.
    QByteArray bytes(2600000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    return bytes;
}
} // namespace

// The installer and its detached signature against the test server, checked with gpgv.
class TestInstallerDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, so the tests below can rely on package and
        // signature being filled.
        if (!signer.ready)
            QSKIP("gpg and gpgv are needed to sign the test packages");
        package = payload();
        signature = signer.sign(package);
        QVERIFY(!signature.isEmpty());
    }

    void downloads_data()
    {
        QTest::addColumn<int>("packageStatus");
        QTest::addColumn<bool>("tamper");   // a signature of other bytes
        QTest::addColumn<bool>("withKey");  // the settings name the key
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<OwnText>("reason"); // of a refusal, in the user's language
        // The reason of this row is a mere filler: downloads() reads it for refusals only.
        QTest::newRow("good signature") << 200 << false << true << true << OwnText::installerDownloadFailed;
        QTest::newRow("not found") << 404 << false << true << false << OwnText::installerDownloadFailed;
        QTest::newRow("bad signature") << 200 << true << true << false << OwnText::installerSignatureRejected;
        QTest::newRow("no key configured") << 200 << false << false << false << OwnText::installerNoSigningKey;
    }
    void downloads()
    {
        QFETCH(int, packageStatus);
        QFETCH(bool, tamper);
        QFETCH(bool, withKey);
        QFETCH(bool, accepted);
        QFETCH(OwnText, reason);
        TestApp t;
        t.app.Lang = 0;
        t.app.installerKeyring = withKey ? signer.keyring() : QString();
        FakeHttpServer server;
        server.route("/download/vantil/Vantil.deb",
                     FakeHttpServer::Response{packageStatus, packageStatus == 200 ? package : "<html>Not Found</html>",
                                              "application/octet-stream"});
        // The tampered signature comes from the same key, so the refusal must come from the
        // content not matching, not from an unknown signer.
        server.route("/download/vantil/Vantil.deb.sig", tamper ? signer.sign("other bytes") : signature);
        const QString folder = t.home.path("private");
        QDir().mkpath(folder);

        InstallerDownload d;
        QSignalSpy progress(&d, &InstallerDownload::progress);
        QSignalSpy finished(&d, &InstallerDownload::finished);
        d.start(server.url("/download/vantil/Vantil.deb"), folder, "Vantil.deb");
        // wait() counts only a signal sent while it runs, so finished has to come from the event
        // loop and not from within start().
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().at(0).toBool(), accepted);
        QCOMPARE(QFileInfo::exists(d.filePath()), accepted);
        // The signature file must be gone in either case, accepted or refused.
        QVERIFY(!QFileInfo::exists(d.filePath() + ".sig"));
        if (accepted) {
            QFile f(d.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), package);
            QCOMPARE(progress.last().at(0).toLongLong(), qint64(package.size()));
        } else {
            const QString why = finished.first().at(1).toString();
            // Only the beginning is compared, which leaves room for details after the translated
            // reason.
            QVERIFY2(why.startsWith(t.app.T(reason)), qPrintable(why));
        }
    }

    void stoppingMidwayLeavesNothing()
    {
        TestApp t;
        t.app.installerKeyring = signer.keyring();
        FakeHttpServer server;
        server.route("/Vantil.deb", FakeHttpServer::Response{200, package, "application/octet-stream",
                                                             FakeHttpServer::Mode::Trickle, 5});
        const QString folder = t.home.path("private");
        QDir().mkpath(folder);
        InstallerDownload d;
        QSignalSpy progress(&d, &InstallerDownload::progress);
        QSignalSpy finished(&d, &InstallerDownload::finished);
        d.start(server.url("/Vantil.deb"), folder, "Vantil.deb");
        // Either sign proves that the transfer has begun; aborting earlier would test nothing.
        QTRY_VERIFY(QFileInfo(d.filePath()).size() > 0 || !progress.isEmpty());
        d.abort();
        QVERIFY(!d.running());
        QVERIFY(!QFileInfo::exists(d.filePath()));
        // Gives a late finished signal the chance to arrive, since an aborted download must not
        // report any result.
        QTest::qWait(50);
        QCOMPARE(finished.size(), 0);
    }

    void anEntryInTheWayIsReplacedNotWrittenThrough()
    {
        TestApp t;
        t.app.installerKeyring = signer.keyring();
        FakeHttpServer server;
        server.route("/Vantil.deb", FakeHttpServer::Response{200, package, "application/octet-stream"});
        server.route("/Vantil.deb.sig", signature);
        const QString folder = t.home.path("private");
        QDir().mkpath(folder);
        const QString victim = t.home.path("victim");
        ToolsFixtureless::write(victim);
        // Opening the target by name would follow this link and overwrite the victim; the download
        // has to put a regular file in the link's place.
        QVERIFY(QFile::link(victim, folder + "/Vantil.deb"));
        InstallerDownload d;
        QSignalSpy finished(&d, &InstallerDownload::finished);
        d.start(server.url("/Vantil.deb"), folder, "Vantil.deb");
        QVERIFY(finished.wait(20000));
        QVERIFY(finished.first().at(0).toBool());
        QVERIFY(!QFileInfo(d.filePath()).isSymLink());
        QFile v(victim);
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("untouched"));
    }

private:
    struct ToolsFixtureless
    {
        static void write(const QString &path)
        {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("untouched");
        }
    };
    Signer signer;
    QByteArray package;
    QByteArray signature;
};

QTEST_GUILESS_MAIN(TestInstallerDownload)
#include "test_installer_download.moc"
