/*
 * Checks the three look-ups made on the site: a newer program version, news, and newer firmware.
 * Each test gets a fresh TestApp and a fresh local server, and the site addresses are pointed at
 * that server. The return value is only part of the outcome; the rest lands in app.WebVersion,
 * app.LastNotif and the static members of Outils_Web, so the tests seed these beforehand and read
 * them afterwards.
 */
#include "app/VantilVersion.h"
#include "app/SiteChecks.h"
#include "common/Outils_Web.h"
#include "support/FakeHttpServer.h"
#include "support/TestApp.h"

#include <QElapsedTimer>
#include <QtTest>

using Mode = FakeHttpServer::Mode;

namespace {
// Long enough for a loaded machine to answer from 127.0.0.1; the silent server has its own.
const HttpWait Short{2000, 5000};
const HttpWait Quick{200, 2000};
const QByteArray VersionPath = "/download/vantil/version.txt";
const QByteArray NewsPath = "/download/vantil/notification.txt";
const QByteArray FirmwarePath = "/files/firmware/currentversion.txt";
} // namespace

class TestWebChecks : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    std::unique_ptr<FakeHttpServer> server;

    // The version this build runs as, with its bug number moved by `bugOffset`.
    static QByteArray runningVersion(int bugOffset = 0)
    {
        // Built from the constants of this build, so the rows stay right when the version changes.
        // With 5.1.3, an offset of 1 gives 5.1.4.
        return QStringLiteral("%1.%2.%3")
            .arg(VantilVersion::Major)
            .arg(VantilVersion::Minor)
            .arg(VantilVersion::Bug + bugOffset)
            .toLatin1();
    }

private slots:
    // QTest calls this before every data row too, not just once per test function.
    void init()
    {
        t = std::make_unique<TestApp>();
        server = std::make_unique<FakeHttpServer>();
        t->app.urlSite = QStringLiteral("http://127.0.0.1:%1").arg(server->port());
        t->app.urlFirmware = t->app.urlSite + QString::fromLatin1(FirmwarePath);
        // These are static and outlive the TestApp. Verif_Version turns the relative path into a
        // full address, which would otherwise carry over into the next test.
        Outils_Web::Chemin_Installeur = QStringLiteral("download/vantil/Vantil.deb");
        Outils_Web::Texte_Notification.clear();
    }

    void cleanup()
    {
        server.reset();
        t.reset();
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("published");
        QTest::addColumn<bool>("newer");
        // Against a running 5.1.3.
        QTest::newRow("same") << "5.1.3" << false;
        QTest::newRow("bug") << "5.1.4" << true;
        QTest::newRow("minor") << "5.2.0" << true;
        QTest::newRow("major") << "6.0.0" << true;
        QTest::newRow("older bug, newer nothing") << "5.0.9" << false;
        QTest::newRow("older major") << "4.9.9" << false;
        QTest::newRow("two fields read as x.y.0") << "5.2" << true;
        // As text, 10 would sort before 3.
        QTest::newRow("numbers, not text") << "5.1.10" << true;
        // The last field still counts as a number despite the letters. Verif_Version is stricter:
        // it takes an answer with text after the number as no version at all.
        QTest::newRow("trailing text after a number") << "5.1.4beta" << true;
        QTest::newRow("error page") << "<h1>Not Found</h1>" << false;
        QTest::newRow("huge number does not wrap") << "99999999999999999999999.0.0" << true;
    }

    void versionOrder()
    {
        QFETCH(QString, published);
        QFETCH(bool, newer);
        QCOMPARE(isNewerVersion(published, 5, 1, 3), newer);
    }

    void versionCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("kept"); // App.WebVersion afterwards
        QTest::newRow("newer, CRLF lines") << 200 << runningVersion(1) + "\r\nnotes\r\n" << true
                                           << QString::fromLatin1(runningVersion(1));
        QTest::newRow("newer, CR lines") << 200 << runningVersion(1) + "\rnotes" << true
                                         << QString::fromLatin1(runningVersion(1));
        QTest::newRow("same, blanks around") << 200 << " " + runningVersion() + " \n" << false
                                             << QString::fromLatin1(runningVersion());
        QTest::newRow("error page is no answer") << 404 << QByteArray("<html><body>Not Found</body></html>") << false
                                                 << QString();
        // What a site answered once in place of its version file.
        QTest::newRow("a picture is no answer") << 200 << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false
                                                << QString();
        // 99 would beat the running version if the missing fields were read as 0, as
        // isNewerVersion does, so the answer must be turned down for its shape.
        QTest::newRow("a number alone is no version") << 200 << QByteArray("99\n") << false << QString();
        QTest::newRow("text after the number") << 200 << QByteArray("99.0.0 is out\n") << false << QString();
        QTest::newRow("empty answer") << 200 << QByteArray() << false << QString();
    }

    void versionCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, newer);
        QFETCH(QString, kept);
        server->route(VersionPath, {status, body});
        // A value no row expects, so an untouched WebVersion can't pass for a cleared one.
        // Rejected answers must leave it empty.
        t->app.WebVersion = QStringLiteral("stale");
        QCOMPARE(Verif_Version(Short), newer);
        QCOMPARE(t->app.WebVersion, kept);
        // Holds for every row: the installer address is completed even when the answer is
        // rejected.
        QCOMPARE(Outils_Web::Chemin_Installeur, t->app.urlSite + "/download/vantil/Vantil.deb");
        // value() gives a default entry when no request arrived, so the comparison fails instead
        // of reading out of range.
        QCOMPARE(server->requests().value(0).target, VersionPath);
    }

    void versionCheckTwiceLeavesTheSameInstallerAddress()
    {
        server->route(VersionPath, runningVersion(1));
        QVERIFY(Verif_Version(Short));
        const QString first = Outils_Web::Chemin_Installeur;
        // The second call meets an address that is already complete and must not put the site in
        // front of it again.
        QVERIFY(Verif_Version(Short));
        QCOMPARE(Outils_Web::Chemin_Installeur, first);
        QCOMPARE(server->requests().value(1).target, VersionPath);
    }

    void versionCheckAnswersLater()
    {
        const QByteArray newer = runningVersion(1);
        server->route(VersionPath, {200, newer, "text/plain", Mode::Delayed, 200});
        t->app.WebVersion = QStringLiteral("stale");
        QList<bool> answers;
        QObject context;
        // Returns before the reply, which is 200 ms away; until then neither the list of answers
        // nor WebVersion may change.
        Verif_Version(&context, [&](bool n) { answers << n; }, {1000, 3000});
        QVERIFY(answers.isEmpty());
        QCOMPARE(t->app.WebVersion, QStringLiteral("stale"));
        QTRY_COMPARE(answers, QList<bool>{true});
        QCOMPARE(t->app.WebVersion, QString::fromUtf8(newer));

        // An answer for a context that has gone changes nothing.
        server->route(VersionPath, {200, "0.0.1", "text/plain", Mode::Delayed, 100});
        {
            QObject gone;
            // The context is destroyed with the reply still 100 ms away. Had the reply been
            // handled, WebVersion would read 0.0.1.
            Verif_Version(&gone, [&](bool n) { answers << n; }, {1000, 3000});
        }
        QTest::qWait(400);
        QCOMPARE(answers.size(), 1);
        QCOMPARE(t->app.WebVersion, QString::fromUtf8(newer));
    }

    void silentSiteAnswersFalseSoon()
    {
        server->route(VersionPath, {200, runningVersion(1), "text/plain", Mode::Silent});
        // Nine bytes at 150 ms each need 1350 ms, beyond the cap of 600 used below. Read whole,
        // 0042 would be newer than 0001 and the result true.
        server->route(NewsPath, {200, "0042\nnews", "text/plain", Mode::Trickle, 150});
        t->app.LastNotif = QStringLiteral("0001");
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!Verif_Version(Quick));
        QVERIFY(t->app.WebVersion.isEmpty());
        // 150 ms a byte stays under the idle time, so only the cap ends it.
        QVERIFY(!Verif_Notification({200, 600}));
        // About 200 ms for the idle time-out plus 600 for the cap; the rest up to 1800 is slack.
        QVERIFY2(clock.elapsed() < 1800, qPrintable(QString::number(clock.elapsed())));
    }

    void news_data()
    {
        QTest::addColumn<QString>("lastSeen");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("lastSeenAfter");
        QTest::addColumn<QString>("textAfter");
        const QString kept = QStringLiteral("earlier news");
        // 9999 stands for no news seen so far: the number is taken over and the text kept, but
        // nothing is announced.
        QTest::newRow("first news is only recorded") << "9999" << QByteArray("0012\nNew site list") << false << "0012" << "0012\nNew site list";
        // The first four characters are the number: 13 is above 12, so the news is shown.
        // LastNotif stays at 0012, so the check by itself doesn't mark the news as seen.
        QTest::newRow("newer news") << "0012" << QByteArray("0013\nNew site list") << true << "0012" << "0013\nNew site list";
        QTest::newRow("same news") << "0012" << QByteArray("0012\nNew site list") << false << "0012" << "0012\nNew site list";
        QTest::newRow("older news") << "0012" << QByteArray("0011\nOld") << false << "0012" << "0011\nOld";
        // A text must be longer than four characters before its number counts; 0099 in the next
        // row is above 0012 yet not shown.
        QTest::newRow("five characters go on") << "0012" << QByteArray("0013x") << true << "0012" << "0013x";
        QTest::newRow("four characters are stored only") << "0012" << QByteArray("0099") << false << "0012" << "0099";
        // A page in place of the news leaves the earlier text alone, whereas the empty answer in
        // the next row clears it.
        QTest::newRow("html in capitals is rejected") << "0012" << QByteArray("<HTML><body>0099 moved</body></HTML>") << false << "0012" << kept;
        QTest::newRow("empty answer") << "9999" << QByteArray() << false << "9999" << "";
        QTest::newRow("utf-8 text") << "0012" << QByteArray("0014\nDécollage fermé") << true << "0012" << "0014\nDécollage fermé";
    }

    void news()
    {
        QFETCH(QString, lastSeen);
        QFETCH(QByteArray, body);
        QFETCH(bool, shown);
        QFETCH(QString, lastSeenAfter);
        QFETCH(QString, textAfter);
        server->route(NewsPath, body);
        t->app.LastNotif = lastSeen;
        Outils_Web::Texte_Notification = QStringLiteral("earlier news");
        QCOMPARE(Verif_Notification(Short), shown);
        QCOMPARE(t->app.LastNotif, lastSeenAfter);
        QCOMPARE(Outils_Web::Texte_Notification, textAfter);
        QCOMPARE(server->requests().value(0).target, NewsPath);
    }

    void firmware_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("expected");
        const QByteArray lf = "XC1.16\nhttp://maker/xc116.zip\nunused\nFN3.2\nhttp://maker/fn32.zip\n";
        QByteArray cr = lf, crlf = lf;
        cr.replace('\n', '\r');
        crlf.replace("\n", "\r\n");
        QTest::newRow("xc newer, LF") << lf << "XC1.15" << "http://maker/xc116.zip";
        QTest::newRow("xc newer, CR only") << cr << "XC1.15" << "http://maker/xc116.zip";
        QTest::newRow("xc newer, CRLF") << crlf << "XC1.15" << "http://maker/xc116.zip";
        QTest::newRow("xc same") << lf << "XC1.16" << "";
        QTest::newRow("xc case ignored") << crlf << "xc1.15" << "http://maker/xc116.zip";
        // The part after the dot is compared as a whole number: 10 is above 9, though 1.10 is
        // below 1.9 as a decimal.
        QTest::newRow("xc 1.10 is newer than 1.9") << QByteArray("XC1.10\nhttp://maker/xc110.zip\n") << "XC1.9" << "http://maker/xc110.zip";
        QTest::newRow("xc 1.9 is older than 1.10") << QByteArray("XC1.9\nhttp://maker/xc19.zip\n") << "XC1.10" << "";
        QTest::newRow("line 1 not an XC1 revision") << QByteArray("XC2.0\nhttp://maker/xc2.zip\n") << "XC1.15" << "";
        QTest::newRow("fn newer") << crlf << "FN3.1" << "http://maker/fn32.zip";
        QTest::newRow("fn 3.10 is newer than 3.9") << QByteArray("XC1.1\nu\n\nFN3.10\nhttp://maker/fn310.zip") << "FN3.9" << "http://maker/fn310.zip";
        QTest::newRow("fn same") << lf << "FN3.2" << "";
        // 3.2 is above 3.1, but without an address line there is nothing to offer.
        QTest::newRow("fn without line 5") << QByteArray("XC1.16\nu\n\nFN3.2") << "FN3.1" << "";
        QTest::newRow("fn without line 4") << QByteArray("XC1.16\nu\n") << "FN3.1" << "";
        QTest::newRow("neither XC nor FN") << lf << "ZZ1.0" << "";
        QTest::newRow("single line") << QByteArray("XC1.16") << "XC1.15" << "";
        QTest::newRow("html page") << QByteArray("<HTML>\nXC1.99\nhttp://evil/x.zip\n</html>") << "XC1.15" << "";
        QTest::newRow("empty answer") << QByteArray() << "XC1.15" << "";
    }

    void firmware()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, revision);
        QFETCH(QString, expected);
        server->route(FirmwarePath, body);
        QCOMPARE(Verif_Firmware(t->app.urlFirmware, revision, Short), expected);
        // The file is requested in every row, even for a revision that is neither XC nor FN.
        QCOMPARE(server->requests().value(0).target, FirmwarePath);
    }
};

QTEST_GUILESS_MAIN(TestWebChecks)
#include "test_web_checks.moc"
