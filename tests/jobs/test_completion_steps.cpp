/*
 * Checks what happens to a wait window once its job has ended, depending on the operation's name,
 * the kind of window and the job's error. Each case first runs a real job to its end, which leaves
 * its result with JobRunner, then hands a fake window to CompletionSteps::complete. The window and
 * the registered steps write to the same list, events, so one comparison covers both what was done
 * and in which order. The steps are registered once for all cases, while the application and the
 * list are renewed for each.
 */
#include "TestJobs.h"
#include "jobs/CompletionSteps.h"
#include "jobs/JobRunner.h"
#include "support/TestApp.h"

#include <QtTest>

#include <memory>

namespace {
// What the dispatch did with the window and what the steps did, in one record.
QStringList events;

// Records the calls instead of acting on them, so a close that is missing, doubled or too early
// shows up in the list.
class FakeWaitWindow : public WaitWindow
{
public:
    FakeWaitWindow(WaitKind kind, const QString &operation) : kind(kind), op(operation) {}
    WaitKind waitKind() const override { return kind; }
    QString operation() const override { return op; }
    void disableTimer() override { events << QStringLiteral("disable timer"); }
    void closeWindow() override { events << QStringLiteral("close"); }

private:
    WaitKind kind;
    QString op;
};
} // namespace

class TestCompletionSteps : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // Runs one job to its end; an empty text means a normal end, any other is thrown as a
    // JobFailure and becomes the last error.
    void endWithError(const QString &error)
    {
        QVERIFY(JobRunner::start(std::make_unique<FunctionJob>([error] {
            if (!error.isEmpty())
                throw JobFailure(error);
        })));
        QTRY_VERIFY(t->app.Thread_Fin.load(std::memory_order_acquire));
    }

private slots:
    void initTestCase()
    {
        using C = CompletionSteps;
        C::add(QStringLiteral("Test_After"), [](WaitWindow &) { events << QStringLiteral("step"); });
        // This step closes the window between its two records, so complete() must not add a close
        // of its own.
        C::add(QStringLiteral("Test_ByStep"), [](WaitWindow &w) {
            events << QStringLiteral("read results");
            w.closeWindow();
            events << QStringLiteral("open target");
        }, {.closing = C::Closing::ByStep});
        C::add(QStringLiteral("Test_Wait2Only"), [](WaitWindow &) { events << QStringLiteral("step"); },
               {.wait2Only = true});
        // With handlesJobError the step runs even after a failure and reports it itself, so no
        // message box may appear.
        C::add(QStringLiteral("Test_Reports"), [](WaitWindow &) {
            events << QStringLiteral("step sees: ") + JobRunner::lastError();
        }, {.handlesJobError = true});
    }

    void init()
    {
        t = std::make_unique<TestApp>();
        events.clear();
    }

    void cleanup()
    {
        // The application goes only after the job's thread has finished, since the job may still
        // use it.
        QVERIFY(JobRunner::waitForJobs(10000));
        t.reset();
    }

    // An empty expected list stands for a name that is not handled: complete() returns false and
    // leaves the window alone.
    void dispatch_data()
    {
        QTest::addColumn<bool>("wait2");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");
        const QStringList after{"disable timer", "step", "close"};
        QTest::newRow("closed after the step") << false << "Test_After" << after;
        QTest::newRow("letter case ignored") << true << "TEST_after" << after;
        QTest::newRow("step closes where it must")
            << true << "Test_ByStep" << QStringList{"disable timer", "read results", "close", "open target"};
        QTest::newRow("second window's own step") << true << "Test_Wait2Only" << after;
        QTest::newRow("not carried by the first window") << false << "Test_Wait2Only" << QStringList();
        QTest::newRow("unknown name") << true << "Trace_Ordi" << QStringList();
        QTest::newRow("empty name") << false << "" << QStringList();
        // Not registered by this test, yet handled: the window is closed without a step.
        QTest::newRow("logbook copy") << false << "CopieCarnet" << QStringList{"disable timer", "close"};
    }

    void dispatch()
    {
        QFETCH(bool, wait2);
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        endWithError(QString());
        FakeWaitWindow window(wait2 ? WaitKind::Wait2 : WaitKind::Wait, operation);
        QCOMPARE(CompletionSteps::complete(window), !expected.isEmpty());
        QCOMPARE(events, expected);
        QVERIFY(t->dialogs->calls.isEmpty());
    }

    void failedJob_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("messages");
        const QStringList closed{"disable timer", "close"};
        QTest::newRow("step left out") << "Test_After" << closed << QStringList{"disk full"};
        // After a normal end an unknown name is ignored, but after a failure the window is closed
        // and the error shown all the same.
        QTest::newRow("no step at all") << "No_Such_Step" << closed << QStringList{"disk full"};
        QTest::newRow("step that reports itself")
            << "Test_Reports" << QStringList{"disable timer", "step sees: disk full", "close"} << QStringList();
    }

    void failedJob()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, messages);
        endWithError(QStringLiteral("disk full"));
        FakeWaitWindow window(WaitKind::Wait, operation);
        QVERIFY(CompletionSteps::complete(window));
        QCOMPARE(events, expected);
        QCOMPARE(t->dialogs->messages(), messages);
    }
};

QTEST_GUILESS_MAIN(TestCompletionSteps)
#include "test_completion_steps.moc"
