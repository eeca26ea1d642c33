/*
 * Runs the program's start-up and shutdown inside the test process and checks exit status,
 * windows, dialogs and the saved settings file. StartApplication returns only when the event loop
 * has ended or the start-up has failed, so tests that use it queue their in-loop work on timers
 * first and copy what they need into locals. The setup callback puts the test seams on the App
 * before any window is used. Other tests open the windows or post events directly, without
 * StartApplication.
 */
#include "app/App.h"
#include "shell/Startup.h"
#include "shell/VantilApplication.h"
#include "StartupWindows.h"
#include "app/Outils_Prefs.h"
#include "jobs/TestJobs.h"
#include "main/W_Main.h"
#include "sites/W_Sites_Web.h"
#include "support/TestApp.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QMenu>
#include <QScreen>

#include <stdexcept>

namespace {
// An empty settings file: no work folder, so the start-up asks for one and runs no first run.
void writeEmptySettings(const TempHome &home)
{
    // Opening for writing creates the file or cuts it to 0 bytes, the size that tests compare with
    // later to show that nothing was saved.
    QFile f(home.paths().settingsFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// An object whose event handler fails, as a faulty window would.
class Faulty : public QObject
{
public:
    int handled = 0;
    bool event(QEvent *e) override
    {
        // Only User events throw; the rest take the normal QObject path, so the object still works
        // for Qt's own events.
        if (e->type() == QEvent::User) {
            ++handled;
            throw std::runtime_error("boom");
        }
        return QObject::event(e);
    }
};
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void startsShowsTheMainWindowAndQuitsWithStatusZero()
    {
        TempHome home;
        writeEmptySettings(home);
        std::shared_ptr<RecordingDialogs> dialogs;
        QSize sizeAtOpen;
        QRect frameAtOpen;
        bool visible = false;
        // Queued before any loop runs, so it fires inside StartApplication once the main window
        // exists. The references to locals stay valid because the call blocks until the loop ends.
        QTimer::singleShot(0, [&] {
            W_Main *w = W_Main::ifOpen();
            QVERIFY(w);
            QCOMPARE(W_Main::instance(), w); // never a second main window
            sizeAtOpen = w->contentSize();
            frameAtOpen = w->frameGeometry();
            visible = w->isVisible();
            w->close();
        });
        const int status = StartApplication(*qobject_cast<VantilApplication *>(qApp), [&](App &a) {
            installTestSeams(a, home);
            // This shared pointer keeps the recorded calls readable after StartApplication has
            // destroyed the App.
            dialogs = std::static_pointer_cast<RecordingDialogs>(a.dialogs);
        });
        QCOMPARE(status, 0);
        QVERIFY(visible);
        // The layout's 900 x 681, within the screen: the test screen is 800 pixels wide, so the
        // window opens as wide as the screen lets it.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.contains(frameAtOpen));
        QCOMPARE(sizeAtOpen.height(), 681);
        // The content width leaves out the window frame. With 800 pixels available and a frame
        // adding 10, the result is min(900, 790) = 790; on a wide screen it is 900.
        QCOMPARE(sizeAtOpen.width(), qMin(900, screen.width() - (frameAtOpen.width() - sizeAtOpen.width())));
        QVERIFY(App::instance() == nullptr);
        QVERIFY(W_Main::ifOpen() == nullptr);
        // No work folder is set up yet, so closing asks about it instead of saving.
        QCOMPARE(dialogs->calls.size(), 1);
        QCOMPARE(dialogs->calls.first().kind, RecordingDialogs::Kind::Note);
        QCOMPARE(QFileInfo(home.paths().settingsFile()).size(), qint64(0));
    }

    void firstRunThenCloseSavesTheWholeFile()
    {
        // No settings file is written here, and that absence is what leads the start-up into the
        // first run.
        TempHome home;
        LanguageAnswer answer(1);
        QStringList otherWindows;
        QString front;
        QElapsedTimer shown;
        // Once the start-up is over: the language window has its own loop before that.
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            W_Main *w = W_Main::ifOpen();
            if (!w || !w->isVisible())
                return;
            // The site list comes after the main window, in front of it.
            if (!shown.isValid())
                shown.start();
            // Waits for the site list to be visible and some window to be active, but for at most
            // 3 seconds from the first sight of the main window. After that it goes on, so a
            // missing list fails the comparisons below instead of hanging the test.
            const QWidget *sites = W_Sites_Web::ifOpen();
            if ((!sites || !sites->isVisible() || !QApplication::activeWindow()) && shown.elapsed() < 3000)
                return;
            closer.stop();
            // Open menus are top-level widgets too, so they are left out along with the main
            // window.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top != w && top->isVisible() && !qobject_cast<QMenu *>(top))
                    otherWindows << top->objectName();
            front = QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString();
            w->close();
        });
        closer.start();
        const int status = StartApplication(*qobject_cast<VantilApplication *>(qApp),
                                            [&](App &a) { installTestSeams(a, home); });
        QCOMPARE(status, 0);
        QVERIFY(answer.shown);
        // The end of the first run offers the site lists to download.
        QCOMPARE(otherWindows, QStringList{QStringLiteral("W_Sites_Web")});
        QCOMPARE(front, QStringLiteral("W_Sites_Web"));
        const QString work = home.path("Documents/Vantil");
        QVERIFY(QFileInfo(work + "/Import").isDir());
        QVERIFY(QFileInfo(work + "/Vantil.db").isFile());
        QFile file(home.paths().settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        // Splitting text whose lines are all ended gives one empty piece more: "a\nb\n" gives "a",
        // "b" and "", so 3 pieces for 2 lines.
        QCOMPARE(lines.size(), SettingsLineCount + 1); // each line ended
        QCOMPARE(lines.at(0), work.toUtf8());
        QCOMPARE(lines.at(5), QByteArray("1"));
        QCOMPARE(lines.at(13), work.toUtf8());
    }

    void closingTheMainWindowSavesTheSettings()
    {
        TempHome home;
        writeEmptySettings(home);
        QTimer::singleShot(0, [&] {
            // Set from inside the loop because the App is created by StartApplication. With a work
            // folder present, closing saves instead of asking.
            app().Wpath = home.paths().documents;
            W_Main *w = W_Main::ifOpen();
            QVERIFY(w);
            w->setContentSize(1280, 800);
            w->close();
        });
        const int status = StartApplication(*qobject_cast<VantilApplication *>(qApp),
                                            [&](App &a) { installTestSeams(a, home); });
        QCOMPARE(status, 0);
        QFile file(home.paths().settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), SettingsLineCount + 1); // each line ended
        QCOMPARE(lines.at(0), home.paths().documents.toUtf8());
        QCOMPARE(lines.at(11), QByteArray("1280*800"));
    }

    void closingWaitsForTheRunningJobBeforeSaving()
    {
        StartupWindows s;
        writeEmptySettings(s.t.home);
        W_Main *w = s.open();
        s.t.app.Wpath = s.t.home.paths().documents;
        // The job sleeps before it sets the value, so a close that saved without waiting would
        // write the old one and the check on index 6 would fail.
        QVERIFY(JobRunner::start(std::make_unique<FunctionJob>([] {
            QThread::msleep(300);
            app().Def_Pilote = QStringLiteral("set by the job");
        })));
        w->close();
        QFile file(s.t.home.paths().settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().split('\n').value(6), QByteArray("set by the job"));
        QVERIFY(!JobRunner::running());
    }

    void closingUnderAJobThatGoesOnIsRefused()
    {
        StartupWindows s;
        writeEmptySettings(s.t.home);
        W_Main *w = s.open();
        w->show();
        s.t.app.Wpath = s.t.home.paths().documents;
        // A short wait makes the refusal come quickly, as the job cannot end while the gate is
        // shut.
        w->jobWaitAtCloseMs = 50;
        // The job holds the gate by reference, so it must have ended before this test returns; the
        // second close waits for that.
        Gate gate;
        QVERIFY(JobRunner::start(std::make_unique<FunctionJob>([&] { gate.pass(); })));
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(s.t.dialogs->messages(), QStringList{s.t.app.T(320)});
        QCOMPARE(QFileInfo(s.t.home.paths().settingsFile()).size(), qint64(0)); // not saved
        gate.open();
        QVERIFY(w->close());
        // If the file cannot be opened, the lambda gives an empty array and the line count does
        // not match.
        QCOMPARE(settingsFileLines([&] {
                     QFile f(s.t.home.paths().settingsFile());
                     return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                 }()).size(),
                 SettingsLineCount);
    }

    void exceptionInAnEventHandlerIsReportedAndTheProgramGoesOn()
    {
        TestApp t;
        Faulty faulty;
        QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
        // The second event shows that delivery continues after the first throw. The timer below is
        // queued last, and QTRY_VERIFY runs the loop until it has fired.
        QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
        bool later = false;
        QTimer::singleShot(0, [&] { later = true; });
        QTRY_VERIFY(later);
        QCOMPARE(faulty.handled, 2);
        QCOMPARE(t.dialogs->messages(),
                 QStringList({QStringLiteral("Unexpected error: boom"), QStringLiteral("Unexpected error: boom")}));
    }

    void exceptionInsideTheEventLoopDoesNotEndIt()
    {
        TestApp t;
        QTimer::singleShot(0, [] { throw std::runtime_error("in a timer"); });
        // Fires after the throwing timer, so an exec() result of 7 shows that the loop was still
        // running then.
        QTimer::singleShot(10, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7);
        QCOMPARE(t.dialogs->messages(), QStringList(QStringLiteral("Unexpected error: in a timer")));
    }

    void failedStartUpIsReportedAndSkipsTheEventLoop()
    {
        TempHome home;
        std::shared_ptr<RecordingDialogs> dialogs;
        bool loopRan = false;
        // Runs only if a loop is entered; its quit() then ends that loop, so the test fails on
        // loopRan rather than hanging.
        QTimer::singleShot(0, [&] {
            loopRan = true;
            QCoreApplication::quit();
        });
        const int status = StartApplication(*qobject_cast<VantilApplication *>(qApp), [&](App &a) {
            installTestSeams(a, home);
            dialogs = std::static_pointer_cast<RecordingDialogs>(a.dialogs);
            throw std::runtime_error("no logbook driver");
        });
        QCOMPARE(status, 1);
        QVERIFY(!loopRan);
        QVERIFY(App::instance() == nullptr);
        // The timer refers to loopRan, so it has to fire before this function returns. It sets the
        // flag, which is why the check comes first.
        QCoreApplication::processEvents(); // let the pending timer go
    }
};

int main(int argc, char **argv)
{
    // The tests cast qApp to this type and dereference the result, so a plain QApplication would
    // give them a null pointer.
    VantilApplication qapp(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_startup.moc"
