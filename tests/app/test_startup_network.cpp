// The start-up never waits for the network: with a host look-up that does not answer and a news
// server that trickles, the main window opens at once, draws the flight's map, and takes each
// answer when it comes. The connection box asks again when clicked and when the system's
// network changes.
#include "StartupWindows.h"

#include "shell/CompletionRegistration.h"
#include "app/MenuBar1.h"
#include "shell/Startup.h"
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
        // Until the look-up answers the program is offline: the map is drawn, no news asked.
        QVERIFY(!w->Chkb_Internet()->isChecked());
        QVERIFY(!a.internetAvailable);
        QCOMPARE(w->Chkb_Internet()->text(), a.T(445));
        QVERIFY(w->lb_No_Web()->isHidden());
        QVERIFY(w->MapViewer()->hasView());
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());

        s.t.hostResolver->answerWaiting(true);
        QVERIFY(w->Chkb_Internet()->isChecked());
        QVERIFY(a.internetAvailable);
        QCOMPARE(w->Chkb_Internet()->text(), a.T(444));
        QVERIFY(w->lb_No_Web()->isHidden());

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
        QVERIFY(w->lb_No_Web()->isHidden());
        QVERIFY(w->MapViewer()->hasView());
        QTest::qWait(100);
        QVERIFY(server.requests().isEmpty());
        QVERIFY(!W_Notif::ifOpen());
    }

    // The box is the connection's state, not a switch: a click asks again and the box keeps its
    // state until the answer; the answer, not the click, sets it.
    void aClickOnTheBoxChecksAgain()
    {
        StartupWindows s;
        App &a = s.t.app;
        registerCompletionSteps();
        FakeHttpServer server;
        server.route("/download/vantil/notification.txt", QByteArray("0013\nNews"));
        setUp(s.t, QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        s.t.hostResolver->answer = false;
        W_Main *w = s.open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCheckBox *box = w->Chkb_Internet();
        QVERIFY(box->isEnabled());
        QVERIFY(!box->isChecked());
        QCOMPARE(s.t.hostResolver->asked.size(), 1);

        s.t.hostResolver->silent = true;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QCOMPARE(s.t.hostResolver->asked.size(), 2);
        QVERIFY(!box->isChecked());
        QVERIFY(!a.internetAvailable);

        // A second click replaces the check still awaited: one answer, taken once.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QCOMPARE(s.t.hostResolver->asked.size(), 3);
        s.t.hostResolver->answerWaiting(true);
        QVERIFY(box->isChecked());
        QVERIFY(a.internetAvailable);
        QCOMPARE(box->text(), a.T(444));
        QTRY_COMPARE(server.requests().size(), 1); // the news, now that it is online
        QTRY_VERIFY(W_Notif::ifOpen());
        delete W_Notif::ifOpen();

        // Clicked while online: still online until the answer says otherwise.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(box->isChecked());
        QVERIFY(a.internetAvailable);
        s.t.hostResolver->answerWaiting(false);
        QVERIFY(!box->isChecked());
        QCOMPARE(box->text(), a.T(445));
        QCOMPARE(server.requests().size(), 1);
    }

    // The system's network information: gone is offline at once, any other change is checked.
    void theSystemsNetworkChangesAreFollowed()
    {
        StartupWindows s;
        App &a = s.t.app;
        setUp(s.t, QStringLiteral("http://127.0.0.1:9"));
        s.t.hostResolver->answer = true;
        W_Main *w = s.open();
        QVERIFY(w->Chkb_Internet()->isChecked());
        s.t.hostResolver->silent = true;
        w->networkReachabilityChanged(QNetworkInformation::Reachability::Disconnected);
        QVERIFY(!w->Chkb_Internet()->isChecked());
        QVERIFY(!a.internetAvailable);
        QCOMPARE(s.t.hostResolver->asked.size(), 1);

        w->networkReachabilityChanged(QNetworkInformation::Reachability::Online);
        QCOMPARE(s.t.hostResolver->asked.size(), 2);
        QVERIFY(!w->Chkb_Internet()->isChecked());
        s.t.hostResolver->answerWaiting(true);
        QVERIFY(w->Chkb_Internet()->isChecked());

        // A look-up still awaited when the network goes says nothing afterwards.
        w->networkReachabilityChanged(QNetworkInformation::Reachability::Site);
        w->networkReachabilityChanged(QNetworkInformation::Reachability::Disconnected);
        s.t.hostResolver->answerWaiting(true);
        QVERIFY(!w->Chkb_Internet()->isChecked());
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
