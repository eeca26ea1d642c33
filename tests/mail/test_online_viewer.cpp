/*
 * Drives the upload window and the online viewer against a local HTTP server, then checks the
 * requests that arrived, the addresses handed to the URL opener and the dialogs shown. init()
 * gives each test a new application and server and points both configured addresses at that
 * server; cleanup() removes the windows before either of these goes. Tests that let an upload end
 * by itself start it through runGuarded(), which returns when the upload is over. The stop tests
 * call Event_Open() on the upload window instead, so that they can act while the transfer is still
 * under way.
 */
#include "app/Openers.h"
#include "app/OwnTexts.h"
#include "mail/TrackUpload.h"
#include "mail/W_Upload_IGC.h"
#include "mail/W_VisuGPS.h"
#include "main/W_Main.h"
#include "maps/MapView.h"
#include "maps/PageScript.h"
#include "support/FakeHttpServer.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <QWebEngineView>
#include <QtTest>

// The upload window and the online viewer against a server on 127.0.0.1: the viewer page is
// loaded (or the browser opened) only once the server took the track and serves it; a
// failure closes the viewer and says why; a stop closes both windows at the next tick.
class TestOnlineViewer : public QObject
{
    Q_OBJECT

    static constexpr char copyName[] = "20240501123000417.igc";

    std::unique_ptr<TestApp> t;
    std::unique_ptr<FakeHttpServer> server;

    // The server as it should be: it takes the track, serves it, and serves the viewer page.
    void serverTakesTheTrack(FakeHttpServer::Response post = {200, "OK"})
    {
        // failedUploadClosesTheViewerAndSaysWhy() registers some of these paths a second time and
        // relies on the later answer replacing this one.
        server->route("/Visu/transfert.php", post);
        // The same three bytes that init() writes into the local copy.
        server->route(QByteArray("/Visu/") + copyName, FakeHttpServer::Response{200, "ABC", "application/octet-stream"});
        server->route("/visugps/visugps.html",
                      FakeHttpServer::Response{200, "<html><head><title>VisuGPS</title></head><body>viewer</body></html>",
                                               "text/html"});
    }

    // The viewer page as the fake server saw it asked for; empty when it was not.
    QList<QByteArray> viewerRequests() const
    {
        QList<QByteArray> out;
        // The comparison respects case, so the upload and the track under /Visu/ are not counted,
        // only the page under /visugps/.
        for (const FakeHttpServer::Request &r : server->requests())
            if (r.target.startsWith("/visugps/"))
                out << r.target;
        return out;
    }

    QByteArray expectedViewerTarget() const
    {
        return "/visugps/visugps.html?track=" + server->url(QStringLiteral("/Visu/")).toString().toLatin1() + copyName;
    }

    // Runs `open` with a guard that stops an upload which never ends, so a fault fails the test
    // instead of hanging it.
    static void runGuarded(const std::function<void()> &open)
    {
        // A local timer: when open() returns in time, the guard is destroyed with this frame and
        // can't fire into a later test. It can fire during open() only because the upload wait
        // keeps processing events.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] {
            // The stop comes before QFAIL, since QFAIL returns from this lambda at once and open()
            // would then go on waiting. The failure ends only the lambda, not the test function.
            if (W_Upload_IGC *w = W_Upload_IGC::ifOpen())
                w->bt_Stop_Action();
            QFAIL("the upload window did not end by itself");
        });
        guard.start(20000);
        open();
    }

private slots:
    // QtTest runs this before each test function and again before each data row, so routes,
    // recorded requests and opened addresses never carry over.
    void init()
    {
        t = std::make_unique<TestApp>();
        server = std::make_unique<FakeHttpServer>();
        App &a = t->app;
        a.Ini_Langues();
        // 1 is English, as in the language rows further down. A test that needs another language
        // sets Lang after this.
        a.Lang = 1;
        // Both addresses end exactly where the next part is joined on: a file name after the slash
        // here, the track's address after "track=" below.
        a.ServerURL = server->url(QStringLiteral("/Visu/")).toString();
        a.VisuURL = server->url(QStringLiteral("/visugps/visugps.html?track=")).toString();
        // The copy keeps its name on the server, so copyName serves for the local file, the served
        // route and the expected viewer address.
        const QString copy = t->home.path(QString::fromLatin1(copyName));
        QFile f(copy);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("ABC");
        f.close();
        a.UploadIGC = copy;
        // A static setting shared by all upload windows, so it outlasts a test. The silent row
        // lowers it to 300 ms, and setting it here brings the minute back for the next one.
        W_Upload_IGC::idleTimeoutMs() = 60000;
        // Openers::open() in the tests depends on this registration; cleanup() takes both entries
        // out again.
        registerOnlineViewer();
    }

    void cleanup()
    {
        // Deleting null does nothing, so a window that the test already closed needs no check
        // here.
        delete W_Upload_IGC::ifOpen();
        delete W_VisuGPS::ifOpen();
        // A window closed by the test may still wait for its deferred deletion. Outside an event
        // loop these events must be sent by name, and they have to run while the application and
        // server still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Openers::remove(MainOpeners::UploadIGC);
        Openers::remove(MainOpeners::VisuGPS);
        server.reset();
        t.reset();
    }

    void uploadedTrackIsShownInTheViewer()
    {
        serverTakesTheTrack();
        // A JSON object whose keys are the names of the viewer's labels. The two raw literals are
        // joined by the compiler into one string.
        const QString summary = QStringLiteral(R"({"Lb_1":"14/07/2015 12:00 - 13:30 1h30   Number of points : 3",)"
                                               R"("Lb_2":"Max GPS Alt : 2456 ","lb_Doarama":"Doarama -> External browser ->"})");
        runGuarded([&] { QVERIFY(Openers::open(MainOpeners::VisuGPS, summary)); });

        // No waiting is needed here: opening returns only after the upload window has gone. The
        // page load goes on afterwards, which is why the request and the title below are polled.
        QVERIFY(!W_Upload_IGC::ifOpen());
        W_VisuGPS *viewer = W_VisuGPS::ifOpen();
        QVERIFY(viewer);
        QCOMPARE(viewer->Lb_1()->text(), QStringLiteral("14/07/2015 12:00 - 13:30 1h30   Number of points : 3"));
        QCOMPARE(viewer->Lb_2()->text(), QStringLiteral("Max GPS Alt : 2456 "));
        QCOMPARE(viewer->lb_Doarama()->text(), QStringLiteral("Doarama -> External browser ->"));
        QTRY_COMPARE_WITH_TIMEOUT(viewerRequests(), QList<QByteArray>{expectedViewerTarget()}, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(viewer->Titre_Page, QStringLiteral("VisuGPS"), 15000);
        QVERIFY(t->dialogs->calls.isEmpty());
        QVERIFY(t->urlOpener->opened.isEmpty());

        // A second flight reuses the window: no second open step, a new summary, a new upload.
        viewer->Ch_Visu_Browser()->setChecked(true); // the open step would clear it
        // setChecked() emits no clicked signal, unlike the click() in browserBoxAndButtons(). The
        // second upload therefore still ends in the viewer page, as the request count below shows.
        runGuarded([&] { QVERIFY(Openers::open(MainOpeners::VisuGPS, QStringLiteral(R"({"Lb_1":"second"})"))); });
        QCOMPARE(W_VisuGPS::ifOpen(), viewer);
        QVERIFY(viewer->Ch_Visu_Browser()->isChecked());
        QCOMPARE(viewer->Lb_1()->text(), QStringLiteral("second"));
        // The list grows from one to two, so the same address was loaded again although it had not
        // changed.
        QTRY_COMPARE_WITH_TIMEOUT(viewerRequests().size(), 2, 15000);
    }

    void browserInsteadOfTheViewerWindow()
    {
        serverTakesTheTrack();
        // With this flag set, a finished upload hands the address to the browser instead of
        // loading it in the viewer.
        t->app.VisuGPSNav = true;
        runGuarded([] { QVERIFY(Openers::open(MainOpeners::UploadIGC)); });
        QVERIFY(!W_Upload_IGC::ifOpen());
        QVERIFY(!W_VisuGPS::ifOpen());
        // The opener gets a complete address, so scheme, host and port go in front of the expected
        // path and query.
        QCOMPARE(t->urlOpener->opened,
                 QList<QUrl>{QUrl(QString::fromLatin1("http://127.0.0.1:%1").arg(server->port()) + QString::fromLatin1(expectedViewerTarget()))});
        QVERIFY(t->dialogs->calls.isEmpty());

        // An open viewer is closed when the flag says browser.
        W_VisuGPS::instance();
        // The viewer exists this time, and the upload is started from it. It may close a little
        // after DoUpload() returns, hence the polling check that follows.
        runGuarded([] { W_VisuGPS::instance()->DoUpload(); });
        QTRY_VERIFY(!W_VisuGPS::ifOpen());
        // One address from each of the two uploads.
        QCOMPARE(t->urlOpener->opened.size(), 2);
        // The test's opener only records addresses, so the viewer page is never asked for.
        QVERIFY(viewerRequests().isEmpty());
    }

    void failedUploadClosesTheViewerAndSaysWhy_data()
    {
        // Digits stand for an HTTP status of the upload answer; a word names another kind of
        // failure.
        QTest::addColumn<QByteArray>("server");
        QTest::newRow("HTML error page, 500") << QByteArray("500");
        QTest::newRow("HTML error page, 404") << QByteArray("404");
        QTest::newRow("taken but not stored") << QByteArray("unstored");
        QTest::newRow("refused port") << QByteArray("refused");
        QTest::newRow("never answers") << QByteArray("silent");
    }
    void failedUploadClosesTheViewerAndSaysWhy()
    {
        // This declares a local called server that hides the member, so the fake server has to be
        // reached through this->server below.
        QFETCH(QByteArray, server);
        App &a = t->app;
        const QByteArray page = "<html><body><h1>Error</h1></body></html>";
        // Everything works at first; the row then breaks one single thing, so the failure can have
        // no other cause.
        serverTakesTheTrack();
        // toInt() gives 0 for "unstored", "refused" and "silent", so only the 500 and 404 rows
        // replace the upload answer.
        if (server.toInt() > 0)
            this->server->route("/Visu/transfert.php", FakeHttpServer::Response{server.toInt(), page, "text/html"});
        // The upload is answered with 200, but fetching the track gives 404. An accepted post
        // alone must not count as success.
        if (server == "unstored")
            this->server->route(QByteArray("/Visu/") + copyName, FakeHttpServer::Response{404, page, "text/html"});
        if (server == "silent") {
            this->server->route("/Visu/transfert.php",
                                FakeHttpServer::Response{200, "OK", "text/plain", FakeHttpServer::Mode::Silent});
            // With the minute from init() this row would run into the guard; 300 ms lets it end
            // well within the ten seconds checked below.
            W_Upload_IGC::idleTimeoutMs() = 300;
        }
        if (server == "refused") {
            // Port 0 lets the system choose a free port. It is read while the socket still
            // listens, and the socket closes at the end of this block, so a connection to that
            // port then finds no listener.
            QTcpServer closed;
            closed.listen(QHostAddress::LocalHost, 0);
            a.ServerURL = QStringLiteral("http://127.0.0.1:%1/Visu/").arg(closed.serverPort());
        }
        QElapsedTimer clock;
        clock.start();
        runGuarded([] { QVERIFY(Openers::open(MainOpeners::VisuGPS, QStringLiteral("{}"))); });
        // Half of the guard's 20 seconds, so an upload that had to be stopped by the guard can't
        // pass.
        QVERIFY(clock.elapsed() < 10000);

        QVERIFY(!W_Upload_IGC::ifOpen());
        QTRY_VERIFY(!W_VisuGPS::ifOpen());
        QCOMPARE(t->dialogs->messages().size(), 1);
        // Only the start of the message is fixed here; the reason after it is not compared.
        QVERIFY2(t->dialogs->messages().first().startsWith(a.T(OwnText::uploadFailed)), qPrintable(t->dialogs->messages().first()));
        QVERIFY(t->urlOpener->opened.isEmpty());
        QVERIFY(viewerRequests().isEmpty());
    }

    void cancelClosesBothWindowsAtTheNextTick()
    {
        // The server takes the request but never answers, so the stop meets a transfer that is
        // still running.
        server->route("/Visu/transfert.php", FakeHttpServer::Response{200, "OK", "text/plain", FakeHttpServer::Mode::Silent});
        W_VisuGPS::instance();
        W_Upload_IGC *w = W_Upload_IGC::instance();
        // The count in the pilot's words from the start, not the layout's "xxxx Bytes".
        QCOMPARE(w->lb_Description()->text(), QStringLiteral("0 bytes"));
        // Started directly, because Openers::open() would not return until the upload had ended,
        // leaving no moment to press Stop.
        w->Event_Open();
        w->show();
        QVERIFY(w->CountProgress()->isVisible());
        QCOMPARE(w->lb_Description()->text(), QStringLiteral("0 bytes")); // until the first tick
        QTRY_COMPARE(server->requests().size(), 1);
        // The count can reach the full body size although no answer has come, since it follows the
        // bytes sent.
        const qint64 body = w->MyPostSocket()->bodySize();
        QTRY_COMPARE(w->lb_Description()->text(), QString::number(body) + QStringLiteral(" bytes"));

        QElapsedTimer clock;
        clock.start();
        // The click only asks for the stop; the windows are closed by a later tick of the update
        // timer.
        w->bt_Stop()->click();
        // At the next tick, long before the transfer's own time-out of a minute.
        QTRY_VERIFY_WITH_TIMEOUT(!W_Upload_IGC::ifOpen() && !W_VisuGPS::ifOpen(), 3000);
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(t->dialogs->calls.isEmpty());
        QVERIFY(t->urlOpener->opened.isEmpty());
        QVERIFY(viewerRequests().isEmpty());
    }

    void stopAfterTheAnswerIsStillAStop()
    {
        serverTakesTheTrack();
        W_VisuGPS::instance();
        W_Upload_IGC *w = W_Upload_IGC::instance();
        w->Event_Open();
        // Stopped before any event is processed, so no tick can act on the finished transfer
        // before Stop is clicked. The test can then fix the order: answer first, stop second, tick
        // last.
        w->UpdateTimer()->stop(); // the ticks are run by hand
        QTRY_VERIFY(w->MyPostSocket()->allFinished());
        QVERIFY(w->MyPostSocket()->succeeded());
        w->bt_Stop()->click();
        // This one tick finds both a successful answer and a stop request, and the stop has to
        // win.
        w->UpdateTimer_Action();
        QTRY_VERIFY(!W_Upload_IGC::ifOpen() && !W_VisuGPS::ifOpen());
        QVERIFY(t->urlOpener->opened.isEmpty());
        QVERIFY(t->dialogs->calls.isEmpty());
        // Leaves time for a page load started by mistake to reach the server before its absence is
        // checked.
        QTest::qWait(300);
        QVERIFY(viewerRequests().isEmpty());
    }

    void escapeIsACancel()
    {
        server->route("/Visu/transfert.php", FakeHttpServer::Response{200, "OK", "text/plain", FakeHttpServer::Mode::Silent});
        W_Upload_IGC *w = W_Upload_IGC::instance();
        w->Event_Open();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTest::keyClick(w, Qt::Key_Escape);
        // The flag is set while the key event is handled; the window itself goes at a later tick,
        // so that part is polled.
        QVERIFY(w->Arret);
        QTRY_VERIFY(!W_Upload_IGC::ifOpen());
        QVERIFY(t->dialogs->calls.isEmpty());
    }

    void viewerCaptionsFollowTheLanguageAtOpening_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("French") << 2;
    }
    void viewerCaptionsFollowTheLanguageAtOpening()
    {
        QFETCH(int, language);
        App &a = t->app;
        a.Lang = language;
        // Set on purpose, so that the unchecked box below can't be explained by the flag being
        // off.
        a.VisuGPSNav = true;
        W_VisuGPS *v = W_VisuGPS::instance();
        QCOMPARE(v->bv_Externe()->toolTip(), a.T(628));
        QCOMPARE(v->Ch_Visu_Browser()->text(), a.T(659));
        QCOMPARE(v->bv_Refresh()->toolTip(), QStringLiteral("Refresh"));
        QVERIFY(!v->Ch_Visu_Browser()->isChecked()); // also when the flag is set
        QVERIFY(!v->HTMLViewer1()->hasView());       // nothing loaded before the upload ends
        // Moves to the next language, with French (2) wrapping round to German (0). instance()
        // returns the window that is already open, and its captions must stay in the language it
        // was opened in.
        a.Lang = (language + 1) % 3;
        QCOMPARE(W_VisuGPS::instance()->Ch_Visu_Browser()->text(), a.LangRef(659, language));
    }

    void browserBoxAndButtons()
    {
        serverTakesTheTrack();
        App &a = t->app;
        W_VisuGPS *v = W_VisuGPS::instance();
        const QUrl address = W_VisuGPS::address();
        QCOMPARE(address.toString().toLatin1(), "http://127.0.0.1:" + QByteArray::number(server->port()) + expectedViewerTarget());

        // click() toggles the box as a user would. Opened addresses go 1, 1, 2 over the three
        // clicks on it, then 3 with the external button.
        v->Ch_Visu_Browser()->click();
        QVERIFY(a.VisuGPSNav);
        QCOMPARE(t->urlOpener->opened, QList<QUrl>{address});
        v->Ch_Visu_Browser()->click();
        QVERIFY(!a.VisuGPSNav);
        QCOMPARE(t->urlOpener->opened.size(), 1); // unchecking opens nothing
        v->Ch_Visu_Browser()->click();
        QCOMPARE(t->urlOpener->opened.size(), 2);

        v->bv_Externe()->click();
        QCOMPARE(t->urlOpener->opened, (QList<QUrl>{address, address, address}));
        QVERIFY(v->isVisible());

        v->bv_Refresh()->click();
        // Exactly one request: the clicks above loaded nothing in the viewer, and Refresh loads
        // the page without an upload.
        QTRY_COMPARE_WITH_TIMEOUT(viewerRequests(), QList<QByteArray>{expectedViewerTarget()}, 15000);

        v->bv_Close()->click();
        QTRY_VERIFY(!W_VisuGPS::ifOpen());
    }

    void pageLinksToNewWindowsOpenInTheBrowser()
    {
        // The link fills the whole viewport, so a click at the centre hits it whatever the
        // window's size.
        server->route("/visugps/visugps.html",
                      FakeHttpServer::Response{200,
                                               "<html><head><title>VisuGPS</title></head><body style='margin:0'>"
                                               "<a href='http://replay.example/flight' target='_blank' "
                                               "style='display:block;width:100vw;height:100vh'>replay</a></body></html>",
                                               "text/html"});
        W_VisuGPS *v = W_VisuGPS::instance();
        QVERIFY(QTest::qWaitForWindowExposed(v));
        // Created before the refresh, so a fast load can't finish unnoticed.
        QSignalSpy loaded(v->HTMLViewer1(), &MapView::pageLoaded);
        v->bv_Refresh_Action();
        QVERIFY(loaded.wait(15000));
        // A loaded page may not be laid out yet; a link height over 100 pixels shows that the
        // full-size style is in effect.
        QVERIFY(waitForPageCondition(v->HTMLViewer1()->page(), QStringLiteral("document.links[0].getBoundingClientRect().height > 100"),
                                     15000));
        // A click as the user gives it; the first ones may come before the page's first frame.
        QWidget *surface = v->HTMLViewer1()->view()->focusProxy();
        // QWebEngineView takes its input through a child widget, its focus proxy. Mouse events
        // sent to the view itself would not reach the page.
        QVERIFY(surface);
        QElapsedTimer clock;
        clock.start();
        while (t->urlOpener->opened.isEmpty() && clock.elapsed() < 15000) {
            QTest::mouseClick(surface, Qt::LeftButton, {}, surface->rect().center());
            QTest::qWait(300);
        }
        QVERIFY(!t->urlOpener->opened.isEmpty());
        // Only the first address is compared, because repeated clicks may have opened the link
        // more than once.
        QCOMPARE(t->urlOpener->opened.first(), QUrl(QStringLiteral("http://replay.example/flight")));
        QVERIFY(W_VisuGPS::ifOpen());
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine wants custom URL schemes registered before the application object is created.
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestOnlineViewer test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_online_viewer.moc"
