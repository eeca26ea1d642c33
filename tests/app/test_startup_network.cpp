// The start-up never waits for the network: with a host look-up that does not answer and a news
// server that trickles, the main window opens at once and takes each answer when it comes.
#include "StartupWindows.h"

#include "app/CompletionRegistration.h"
#include "app/MenuBar1.h"
#include "app/Startup.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookSchema.h"
#include "maps/MapView.h"
#include "support/FakeHttpServer.h"
#include "support/TestData.h"
#include "tools/W_Notif.h"
#include "track/TraceIGC.h"

#include "support/ProgramHome.h"
#include <QtTest>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTextEdit>

namespace {
// A logbook of one real flight and settings naming it, the news site and the last news seen.
void setUp(TestApp &t, const QString &site)
{
    setUpProgramHome(t, {QStringLiteral("fai.igc")}, {{17, site}, {20, QStringLiteral("0012")}});
}
} // namespace

class TestStartupNetwork : public QObject
{
    Q_OBJECT

private slots:
    void mainWindowOpensAtOnceAndTakesTheAnswersLater()
    {
        StartupWindows s;
        App &a = s.t.app;
        MenuBar1::instance();
        installApplicationMenuHandlers();
        registerCompletionSteps();
        FakeHttpServer server;
        // About three seconds for the whole news text, one byte at a time.
        const QByteArray news = "0013\nNew site list for the Alps";
        server.route("/download/vantil/notification.txt",
                     {200, news, "text/plain; charset=utf-8", FakeHttpServer::Mode::Trickle, 100});
        setUp(s.t, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        s.t.hostResolver->silent = true;

        QElapsedTimer opening;
        opening.start();
        W_Main *w = s.open();
        QVERIFY2(opening.elapsed() < 1000, qPrintable(QString::number(opening.elapsed())));
        QCOMPARE(s.t.hostResolver->asked, QStringList{a.internetCheckHost});
        // Until the look-up answers the program is offline: the notice over the map, no news asked.
        QVERIFY(!w->Chkb_Internet()->isChecked());
        QVERIFY(!a.internetAvailable);
        QCOMPARE(w->Chkb_Internet()->text(), a.T(445));
        QVERIFY(!w->lb_No_Web()->isHidden());
        QVERIFY(!w->MapViewer()->hasView());
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());

        s.t.hostResolver->answerWaiting(true);
        QVERIFY(w->Chkb_Internet()->isChecked());
        QVERIFY(a.internetAvailable);
        QCOMPARE(w->Chkb_Internet()->text(), a.T(444));
        // The flight shown before the answer gets its map.
        QVERIFY(w->lb_No_Web()->isHidden());
        QVERIFY(w->MapViewer()->hasView());
        QVERIFY(!w->MapViewer()->noConnection());

        // The news trickle in while the window goes on; the news window comes once they are whole.
        QTRY_COMPARE(server.requests().size(), 1);
        QVERIFY(!W_Notif::ifOpen());
        QTRY_VERIFY_WITH_TIMEOUT(W_Notif::ifOpen() && W_Notif::ifOpen()->isVisible(), 10000);
        QVERIFY(W_Notif::ifOpen()->tx_Notif()->toPlainText().contains(QStringLiteral("New site list for the Alps")));
        QCOMPARE(server.requests().size(), 1);
        delete W_Notif::ifOpen();
    }

    void offlineAnswerAsksForNoNews()
    {
        StartupWindows s;
        registerCompletionSteps();
        FakeHttpServer server;
        server.route("/download/vantil/notification.txt", QByteArray("0013\nNews"));
        setUp(s.t, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        s.t.hostResolver->silent = true;
        W_Main *w = s.open();
        s.t.hostResolver->answerWaiting(false);
        QVERIFY(!w->Chkb_Internet()->isChecked());
        QVERIFY(!w->lb_No_Web()->isHidden());
        QTest::qWait(100);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(!W_Notif::ifOpen());
    }
};

int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestStartupNetwork test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_startup_network.moc"
