/*
 * Checks the contest export and the federation exchange through plain function calls, with no
 * network traffic. The export tests write a track's IGC text under a temporary home and read the
 * file back, covering its name, its folder and its replacement. The request tests look at the
 * address and the encoded form before any sending. The answer tests feed JSON texts to the verdict
 * and to the field reader, whose second call starts from the result of the first. Each test builds
 * its own data, so they can run in any order.
 */
#include "common/FileWriting.h"
#include "flight/ContestDeclaration.h"
#include "support/TestApp.h"
#include "track/TraceIGC.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QtTest>

// The contest export file and the federation's request and answer, without windows.

namespace {
// Text that does not parse, or whose top level is not an object, gives an empty object, so a slip
// in a test's JSON shows up as missing fields and not as a parse error.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The marker text keeps a file that cannot be opened distinct from an empty one, so a failed
// comparison tells which it was.
QByteArray fileContent(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}
} // namespace

class TestContestDeclaration : public QObject
{
    Q_OBJECT

private slots:
    void exportNameStaysInItsFolder_data()
    {
        // Qt Test runs the function of the same name once per row; column names and types must
        // match its QFETCH lines.
        QTest::addColumn<QString>("pilot");
        QTest::addColumn<QString>("name");
        QTest::newRow("usual") << "A. B" << "A__B_2013_07_14_12_30_00.igc";
        QTest::newRow("no pilot") << "" << "_2013_07_14_12_30_00.igc";
        // One underscore replaces each refused character: the six of "../../" give six, the later
        // slash one more, and another joins the date.
        QTest::newRow("separators") << "../../etc/x" << "______etc_x_2013_07_14_12_30_00.igc";
        QTest::newRow("leading slash") << "/root" << "_root_2013_07_14_12_30_00.igc";
        QTest::newRow("control and reserved") << "a\nb:c?*" << "a_b_c___2013_07_14_12_30_00.igc";
        QTest::newRow("letters kept") << "Élodie Ørn" << "Élodie_Ørn_2013_07_14_12_30_00.igc";
    }
    void exportNameStaysInItsFolder()
    {
        QFETCH(QString, pilot);
        QFETCH(QString, name);
        TestApp t;
        TraceIGC track;
        track.sPilote = pilot;
        track.Date_Vol_SQL = QStringLiteral("2013-07-14 12:30:00");
        track.ficIGC = QStringLiteral("AXXX\r\nHFPLTPILOT:x\r\n");
        const QString folder = t.home.path(QStringLiteral("contest"));
        // The folder has to exist first: the export throws when it is missing, as
        // unwritableFolderThrows checks.
        QDir().mkpath(folder);
        const QString path = writeContestExport(track, folder);
        QCOMPARE(QFileInfo(path).fileName(), name);
        // A name that still held a separator or ".." would land in another folder and fail here.
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(folder).absolutePath());
        QCOMPARE(fileContent(path), track.ficIGC.toUtf8());

        // A second export replaces the file.
        track.ficIGC = QStringLiteral("AYYY\r\n");
        QCOMPARE(writeContestExport(track, folder), path);
        QCOMPARE(fileContent(path), QByteArray("AYYY\r\n"));
        // One entry also shows that no temporary or numbered copy is left beside the export.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    }

    void exportFolderFallsBack()
    {
        TestApp t;
        const QString contest = t.home.path(QStringLiteral("contest"));
        const QString desktop = t.home.path(QStringLiteral("Desktop"));
        const QString home = t.home.path(QStringLiteral("home"));
        QDir().mkpath(desktop);
        QCOMPARE(contestExportFolder(contest, desktop, home), desktop); // no contest folder yet
        QDir().mkpath(contest);
        QCOMPARE(contestExportFolder(contest, desktop, home), contest);
        // An empty contest path and a desktop folder that does not exist are both passed over,
        // which leaves the home folder, returned as an absolute path.
        QCOMPARE(contestExportFolder(QString(), t.home.path(QStringLiteral("none")), home), QDir(home).absolutePath());
    }

    void unwritableFolderThrows()
    {
        TestApp t;
        TraceIGC track;
        track.ficIGC = QStringLiteral("A\r\n");
        // Neither "missing" nor its subfolder is made beforehand; the export must report this by
        // throwing, not create them.
        QVERIFY_THROWS_EXCEPTION(FileWriteError, writeContestExport(track, t.home.path(QStringLiteral("missing/folder"))));
    }

    void requestCarriesTheEncodedForm()
    {
        QCOMPARE(cfdRequestAddress(QStringLiteral("https://cfd.example.org/")).toString(),
                 QStringLiteral("https://cfd.example.org/cfdAPI"));
        const QString igc = QStringLiteral("AXXX\r\nB1200004500000N00600000EA0100001000\r\nLnote & 100%+\r\n");
        // QUrlQuery splits at "&" and does not turn "+" into a space, so the values come back
        // equal only if "&", "%" and "+" were percent-encoded and the space was not sent as "+".
        const QUrlQuery form(QString::fromLatin1(cfdRequestBody(QStringLiteral("jean dupont"), QStringLiteral("p&ss=+"), igc)));
        QCOMPARE(form.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral("jean dupont"));
        QCOMPARE(form.queryItemValue(QStringLiteral("pass"), QUrl::FullyDecoded), QStringLiteral("p&ss=+"));
        QCOMPARE(form.queryItemValue(QStringLiteral("track"), QUrl::FullyDecoded), igc);
    }

    void secretsGoOnlyOverHttpsOrToThisComputer_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        // Plain http passes only for the loopback host; another scheme or an address without a
        // host is refused.
        QTest::newRow("https") << "https://cfd.example.org/cfdAPI" << true;
        QTest::newRow("http elsewhere") << "http://cfd.example.org/cfdAPI" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/cfdAPI" << true;
        QTest::newRow("ftp") << "ftp://cfd.example.org/cfdAPI" << false;
        QTest::newRow("no host") << "/cfdAPI" << false;
    }
    void secretsGoOnlyOverHttpsOrToThisComputer()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(cfdAddressCarriesSecrets(QUrl(address)), allowed);
    }

    void answerVerdicts_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Verdicts travel as int, so the enum needs no metatype registration to be a column.
        QTest::addColumn<int>("kind");
        QTest::newRow("accepted") << QByteArray(R"({"result":"OK","nom":"DUPONT"})") << int(CfdVerdict::Accepted);
        QTest::newRow("refused") << QByteArray(R"({"result":"KO","nom":"DUPONT"})") << int(CfdVerdict::Refused);
        // An empty "nom" counts as a refusal even with "OK", while a missing one leaves the answer
        // without a verdict.
        QTest::newRow("empty nom") << QByteArray(R"({"result":"OK","nom":""})") << int(CfdVerdict::Refused);
        QTest::newRow("no nom") << QByteArray(R"({"result":"OK"})") << int(CfdVerdict::Silent);
        QTest::newRow("html") << QByteArray("<html><body>500</body></html>") << int(CfdVerdict::Silent);
        QTest::newRow("empty") << QByteArray() << int(CfdVerdict::Silent);
        QTest::newRow("array") << QByteArray("[1]") << int(CfdVerdict::Silent);
    }
    void answerVerdicts()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QCOMPARE(int(judgeCfdAnswer(body).kind), kind);
    }

    void answerIsReadStepByStep()
    {
        // The second argument holds the fields shown before; the empty one here means that all
        // values checked below come from this answer.
        const CfdAnswerFields full = readCfdAnswer(
            object(R"({"nom":"DUPONT","prenom":"Jean","track":{"result":"OK","IGC_NBPOINTS":1495,)"
                   R"("IGC_FILENAME":"f.igc","IGC_VALICHECK":0},"cfd":{"url":"https://cfd.example.org/v/1",)"
                   R"("optim":{"distance":25.1852134733,"multiplier":1.4,"score":"35.26","name":"FAI"}},)"
                   R"("messages":{"error":["one.","two."]}})"),
            {});
        QCOMPARE(full.stepsDone, 7);
        QCOMPARE(full.nom, QStringLiteral("DUPONT"));
        QVERIFY(full.trackAccepted);
        // The count is a JSON number here and a string in the next answer; it is kept as text.
        QCOMPARE(full.nbPoints, QStringLiteral("1495"));
        QVERIFY(!full.signatureValid); // the number 0
        QCOMPARE(full.url, QStringLiteral("https://cfd.example.org/v/1"));
        QCOMPARE(full.distance, QStringLiteral("25.1852134733"));
        QCOMPARE(full.multiplier, QStringLiteral("1.4"));
        // Messages are joined in order with nothing between them.
        QCOMPARE(full.errors, QStringLiteral("one.two."));

        // Without "cfd" the filling stops at step 5: the score keeps what it showed, and a
        // button once shown stays although this track was not taken.
        const CfdAnswerFields part = readCfdAnswer(
            object(R"({"nom":"MARTIN","prenom":"Léa","track":{"result":"KO","IGC_NBPOINTS":"10",)"
                   R"("IGC_FILENAME":"g.igc","IGC_VALICHECK":""}})"),
            full);
        // Four steps are complete: the missing "cfd" object ends the reading before the fifth
        // counts.
        QCOMPARE(part.stepsDone, 4);
        QCOMPARE(part.nom, QStringLiteral("MARTIN"));
        QVERIFY(part.trackAccepted);
        QVERIFY(part.signatureValid); // an empty text is no "0"
        // These values can only come from the earlier fields passed in, as this answer has neither
        // a distance nor messages.
        QCOMPARE(part.distance, full.distance);
        QCOMPARE(part.errors, full.errors);
    }

    void onlyWebPagesGoToTheBrowser_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        // Only the http and https rows pass; local files, scripts and empty text must not be
        // opened.
        QTest::newRow("https") << "https://cfd.example.org/v/1" << true;
        QTest::newRow("http") << "http://cfd.example.org/v/1" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyWebPagesGoToTheBrowser()
    {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(isWebAddress(address), web);
    }
};

// Runs on a core application, so no display is needed; the moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestContestDeclaration)
#include "test_contest_declaration.moc"
