/*
 * Checks the wait windows W_Wait and W_Wait2: their layout, their timers and how they turn the end
 * of a job into a completion step. A tick of a window's timer looks at app.Thread_Fin; once it is
 * set, the step registered under the window's Operation runs, and by default the window then
 * closes. Some tests set the flag and call Timer1_Action by hand, others start a real job and let
 * the event loop tick. Test_Step writes to stepsRun, which is emptied before each test.
 */
#include "TestJobs.h"
#include "jobs/CompletionSteps.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait.h"
#include "jobs/W_Wait2.h"
#include "support/TestApp.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include <memory>

// A copy of a timer's settings at one moment, so a state taken before a tick can be compared with
// the one after it. The fields are filled by position: TimerState{true, false, 500} is active,
// repeating, every 500 ms.
struct TimerState
{
    bool active;
    bool singleShot;
    int interval;
    // QCOMPARE needs this; being defaulted, it also covers a field added later.
    bool operator==(const TimerState &) const = default;
};
// Lets the type be a column of a data table and be read back by QFETCH. The macro has to stand at
// global scope.
Q_DECLARE_METATYPE(TimerState)

namespace {

TimerState stateOf(const QTimer *timer)
{
    return {timer->isActive(), timer->isSingleShot(), timer->interval()};
}

} // namespace

// QCOMPARE finds this function through the namespace of TimerState, so the two must stay in the
// same one. QtTest frees the text with delete[], which fits the allocation made by qstrdup.
char *toString(const TimerState &s)
{
    return qstrdup(QStringLiteral("active %1 single %2 every %3 ms")
                       .arg(s.active)
                       .arg(s.singleShot)
                       .arg(s.interval)
                       .toUtf8()
                       .constData());
}

namespace {
// The operations for which Test_Step has run, in order. It lives at file level because the step is
// registered once and serves every test.
QStringList stepsRun;
} // namespace

class TestWaitWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // Plays the part of a job for the tests that tick by hand. The release order makes earlier
    // writes visible to a reader that loads the flag with acquire.
    void setFlag(bool ended) { t->app.Thread_Fin.store(ended, std::memory_order_release); }

private slots:
    void initTestCase()
    {
        CompletionSteps::add(QStringLiteral("Test_Step"), [](WaitWindow &w) { stepsRun << w.operation(); });
    }

    void init()
    {
        t = std::make_unique<TestApp>();
        App &a = t->app;
        // The texts are planted under the numbers the windows look up, so starters() can compare
        // the labels with known words: 320 for lbStop, 492 for the title and 497 for lbSkytraxx.
        a.LangRef(320, a.Lang) = QStringLiteral("Do not stop...");
        a.LangRef(492, a.Lang) = QStringLiteral("Logbook(s) copy");
        a.LangRef(497, a.Lang) = QStringLiteral("The first access may take very long");
        stepsRun.clear();
    }

    void cleanup()
    {
        // The order matters: windows are closed first, then the job is waited for, and the
        // application object goes last because both may still use it.
        if (W_Wait *w = W_Wait::ifOpen())
            w->closeWindow();
        if (W_Wait2 *w = W_Wait2::ifOpen())
            w->closeWindow();
        QVERIFY(JobRunner::waitForJobs(10000));
        // Carries out pending deleteLater calls for all objects now, while the application object
        // still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        t.reset();
    }

    void layout_data()
    {
        QTest::addColumn<bool>("wait2");
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<TimerState>("timer");
        QTest::newRow("W_Wait") << false << QRect(13, 56, 269, 21) << TimerState{true, true, 500};
        QTest::newRow("W_Wait2") << true << QRect(27, 59, 248, 20) << TimerState{true, false, 1000};
    }

    void layout()
    {
        QFETCH(bool, wait2);
        QFETCH(QRect, bar);
        QFETCH(TimerState, timer);
        // One cast is enough: it gives the conditional the common base type, to which the W_Wait
        // pointer converts by itself.
        WaitDialog *w = wait2 ? static_cast<WaitDialog *>(W_Wait2::instance()) : W_Wait::instance();
        QVERIFY(w->isVisible());
        QVERIFY(w->isModal());
        QCOMPARE(w->size(), QSize(295, 124));
        QCOMPARE(w->windowTitle(), QCoreApplication::applicationName()); // never an internal name
        QCOMPARE(w->Operation, QString());

        QCOMPARE(w->lbTitle()->geometry(), QRect(13, 9, 269, 20));
        QCOMPARE(w->lbTitle()->font().pointSize(), 14);
        QVERIFY(w->lbTitle()->font().underline());
        QCOMPARE(w->lbSkytraxx()->geometry(), QRect(0, 35, 295, 20));
        QVERIFY(w->lbSkytraxx()->isHidden());
        QCOMPARE(w->lbStop()->geometry(), QRect(20, 84, 255, 20));
        QVERIFY(w->lbStop()->font().bold() && w->lbStop()->font().italic());
        QCOMPARE(w->lbStop()->font().pointSize(), 16);
        QCOMPARE(w->ProgressBar1()->geometry(), bar);
        QCOMPARE(w->ProgressBar1()->maximum(), 0); // a busy bar
        QVERIFY(w->ProgressBar1()->isVisible());
        QCOMPARE(stateOf(w->Timer1()), timer);
        // Searched as QObject because Timer1 is no widget and would be missed by a search for
        // QWidget.
        for (const char *name : {"lbTitle", "lbSkytraxx", "ProgressBar1", "lbStop", "Timer1"})
            QVERIFY2(w->findChild<QObject *>(QLatin1String(name)), name);
    }

    void waitChecksFirst500msAfterOpening()
    {
        setFlag(true); // the job ended before the window opened
        QElapsedTimer clock;
        // Stays at -1 until the step has run, which is what the polling below waits for.
        qint64 elapsed = -1;
        TimerState timer{};
        // The step holds references to locals of this test, so the name Test_Timed must not be
        // used by another one.
        CompletionSteps::add(QStringLiteral("Test_Timed"), [&](WaitWindow &w) {
            elapsed = clock.elapsed();
            timer = stateOf(dynamic_cast<WaitDialog &>(w).Timer1());
        });
        clock.start();
        W_Wait::instance()->Operation = QStringLiteral("Test_Timed");
        QTRY_VERIFY(elapsed >= 0);
        // Qt's default coarse timer may fire 5 percent early, so 500 ms can come at 475. The bound
        // of 450 allows for that and still rules out a check made on opening.
        QVERIFY2(elapsed >= 450, qPrintable(QString::number(elapsed)));
        // Run by the first tick, the single shot: the timer was never made repeating.
        QCOMPARE(timer, (TimerState{false, true, 500}));
        QCOMPARE(W_Wait::ifOpen(), nullptr);
    }

    void waitPollsEvery500msUntilTheFlag()
    {
        setFlag(false);
        W_Wait *w = W_Wait::instance();
        w->Operation = QStringLiteral("Test_Step");
        // The flag is down, so this tick turns the first single shot into a repeating timer with
        // the same interval.
        w->Timer1_Action();
        QCOMPARE(stateOf(w->Timer1()), (TimerState{true, false, 500}));
        QCOMPARE(W_Wait::ifOpen(), w);
        QVERIFY(stepsRun.isEmpty());

        setFlag(true);
        w->Timer1_Action();
        QCOMPARE(stepsRun, QStringList{"Test_Step"});
        // The closed window is no longer given by ifOpen, but the object stays until the event
        // loop deletes it, so w can still be read here.
        QVERIFY(!w->Timer1()->isActive());
        QCOMPARE(W_Wait::ifOpen(), nullptr);
    }

    void wait2StepsItsBar_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QList<int>>("values");
        // Each tick adds 5 until the maximum is reached, and the next one goes back to 0: 5, 10,
        // 0. With a maximum of 0 the bar has no room and stays at 0.
        QTest::newRow("maximum 10") << 10 << QList<int>{5, 10, 0, 5, 10, 0};
        QTest::newRow("maximum 0") << 0 << QList<int>{0, 0, 0};
    }

    void wait2StepsItsBar()
    {
        QFETCH(int, maximum);
        QFETCH(QList<int>, values);
        setFlag(false);
        W_Wait2 *w = W_Wait2::instance();
        w->ProgressBar1()->setMaximum(maximum);
        QList<int> seen, shown;
        for (int i = 0; i < values.size(); ++i) {
            // The loop never returns to the event loop, so the window's own timer cannot slip in
            // an extra tick.
            w->Timer1_Action();
            seen << w->Progress;
            shown << w->ProgressBar1()->value();
        }
        QCOMPARE(seen, values);
        QCOMPARE(shown, values);
    }

    void unknownOperationLeavesTheWindowAlone()
    {
        setFlag(false);
        W_Wait2 *w = W_Wait2::instance();
        w->ProgressBar1()->setMaximum(10);
        // Brings Progress to 5 while the flag is down; the last check can then tell an untouched
        // bar from one that moved on to 10 or was reset to 0.
        w->Timer1_Action();
        w->Operation = QStringLiteral("No_Such_Step");
        const TimerState before = stateOf(w->Timer1());

        setFlag(true);
        w->Timer1_Action();
        QCOMPARE(W_Wait2::ifOpen(), w);
        QCOMPARE(stateOf(w->Timer1()), before);
        QCOMPARE(w->Progress, 5); // the bar moves only while the job runs
        QVERIFY(t->dialogs->calls.isEmpty());
    }

    void starters_data()
    {
        QTest::addColumn<int>("starter");
        QTest::addColumn<bool>("wait2");
        QTest::addColumn<TimerState>("timer");
        QTest::addColumn<int>("barMaximum");
        QTest::addColumn<bool>("skytraxxNotice");
        QTest::newRow("busy bar") << 0 << false << TimerState{true, true, 500} << 0 << false;
        QTest::newRow("second window's own rhythm") << 1 << true << TimerState{true, false, 1000} << 0 << false;
        // With steps of 5 and a maximum of 10, the bar comes round in three ticks, or 1.5 seconds.
        QTest::newRow("stepping bar") << 2 << true << TimerState{true, false, 500} << 10 << false;
        QTest::newRow("Skytraxx") << 3 << true << TimerState{true, false, 1000} << 0 << true;
    }

    void starters()
    {
        QFETCH(int, starter);
        QFETCH(bool, wait2);
        QFETCH(TimerState, timer);
        QFETCH(int, barMaximum);
        QFETCH(bool, skytraxxNotice);
        // Holds the job back until gate.open(), so the window is examined while its job is still
        // running.
        Gate gate;
        auto job = std::make_unique<FunctionJob>([&gate] { gate.pass(); });
        const QString op = QStringLiteral("Test_Step");
        bool started = false;
        switch (starter) {
        case 0: started = W_Wait::start(std::move(job), op, 492); break;
        case 1: started = W_Wait2::start(std::move(job), op, 492); break;
        case 2: started = W_Wait2::startStepping(std::move(job), op, 492); break;
        case 3: started = W_Wait2::startSkytraxx(std::move(job), op, 492); break;
        }
        QVERIFY(started);
        // The pointer turns null when the window is destroyed, so the final check asks for its
        // deletion and not just for a hidden window.
        QPointer<WaitDialog> w = wait2 ? static_cast<WaitDialog *>(W_Wait2::ifOpen()) : W_Wait::ifOpen();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->Operation, op);
        QCOMPARE(w->lbTitle()->text(), QStringLiteral("Logbook(s) copy"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Logbook(s) copy"));
        QCOMPARE(w->lbStop()->text(), QStringLiteral("Do not stop..."));
        QCOMPARE(stateOf(w->Timer1()), timer);
        QCOMPARE(w->ProgressBar1()->maximum(), barMaximum);
        QCOMPARE(w->lbSkytraxx()->isVisible(), skytraxxNotice);
        if (skytraxxNotice)
            QCOMPARE(w->lbSkytraxx()->text(), QStringLiteral("The first access may take very long"));

        gate.open();
        QTRY_COMPARE_WITH_TIMEOUT(stepsRun, QStringList{op}, 5000);
        QTRY_VERIFY(w.isNull());
    }

    void failingJobClosesItsWindowAndReports()
    {
        // The exception must not escape the runner: its text has to come back in a single dialog,
        // and the window has to close without help.
        auto job = std::make_unique<FunctionJob>([] { throw std::runtime_error("disk full"); });
        QVERIFY(W_Wait::start(std::move(job), QStringLiteral("CopieCarnet"), 492));
        QTRY_COMPARE_WITH_TIMEOUT(W_Wait::ifOpen(), nullptr, 5000);
        QCOMPARE(t->dialogs->messages(), QStringList{"Unexpected error: disk full"});
    }

    void windowStaysWhileItsJobRuns()
    {
        Gate gate;
        // A step name that is not registered keeps the window open after the job has ended, which
        // leaves the last close() something to close.
        QVERIFY(W_Wait::start(std::make_unique<FunctionJob>([&gate] { gate.pass(); }),
                              QStringLiteral("No_Such_Step"), 492));
        W_Wait *w = W_Wait::ifOpen();

        // Neither the user nor a second job takes the window away.
        w->close();
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!W_Wait2::startStepping(std::make_unique<FunctionJob>([] {}), QStringLiteral("Test_Step"), 492));
        QCOMPARE(W_Wait::ifOpen(), w);
        QVERIFY(w->isVisible());
        QCOMPARE(W_Wait2::ifOpen(), nullptr);
        QCOMPARE(w->Operation, QStringLiteral("No_Such_Step"));

        gate.open();
        // close() was ignored while the job ran, so the test waits for the runner to be idle
        // before it tries again.
        QTRY_VERIFY(!JobRunner::running());
        w->close(); // the job is over: the user may close the window
        QCOMPARE(W_Wait::ifOpen(), nullptr);
    }

    void stepStartingTheNextJobGetsAFreshWindow()
    {
        QPointer<W_Wait> first, second;
        CompletionSteps::add(QStringLiteral("Test_Chain"), [&](WaitWindow &w) {
            // Closing first makes ifOpen forget this window, so the start below opens a new one
            // instead of taking this one over.
            w.closeWindow();
            W_Wait::start(std::make_unique<FunctionJob>([] {}), QStringLiteral("Test_Step"), 492);
            second = W_Wait::ifOpen();
        }, {.closing = CompletionSteps::Closing::ByStep});

        setFlag(true);
        first = W_Wait::instance();
        first->Operation = QStringLiteral("Test_Chain");
        first->Timer1_Action();

        QVERIFY(second);
        QVERIFY(second != first);
        QCOMPARE(second->Operation, QStringLiteral("Test_Step"));
        // The new window begins with its own single shot and inherits nothing from the first one's
        // timer. That tick can only come once the polling below runs the event loop.
        QCOMPARE(stateOf(second->Timer1()), (TimerState{true, true, 500}));
        QTRY_COMPARE_WITH_TIMEOUT(stepsRun, QStringList{"Test_Step"}, 5000);
        QTRY_VERIFY(first.isNull() && second.isNull());
    }
};

QTEST_MAIN(TestWaitWindows)
#include "test_wait_windows.moc"
