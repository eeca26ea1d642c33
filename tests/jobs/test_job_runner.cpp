#include "TestJobs.h"
#include "jobs/JobRunner.h"
#include "support/TestApp.h"

#include <QPointer>
#include <QtTest>

#include <memory>
#include <stdexcept>

class TestJobRunner : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    App &a() { return t->app; }
    bool ended() { return a().Thread_Fin.load(std::memory_order_acquire); }

private slots:
    void init() { t = std::make_unique<TestApp>(); }

    void cleanup()
    {
        QVERIFY(JobRunner::waitForJobs(10000));
        t.reset();
    }

    void endOfAJob_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("error");
        QTest::newRow("normal end") << 0 << QString();
        QTest::newRow("expected failure") << 1 << QStringLiteral("The selected folder is not valid");
        QTest::newRow("standard exception") << 2 << QStringLiteral("Unexpected error: disk full");
        QTest::newRow("anything else thrown") << 3 << QStringLiteral("Unexpected error");
    }

    void endOfAJob()
    {
        QFETCH(int, ending);
        QFETCH(QString, error);
        const bool started = JobRunner::start(std::make_unique<FunctionJob>([this, ending] {
            a().Compteur = 42; // published before the flag, whatever follows
            switch (ending) {
            case 1:
                throw JobFailure(QStringLiteral("The selected folder is not valid"));
            case 2:
                throw std::runtime_error("disk full");
            case 3:
                throw 3;
            }
        }));
        QVERIFY(started);
        QTRY_VERIFY(ended());
        QCOMPARE(a().Compteur, 42);
        QCOMPARE(JobRunner::lastError(), error);
        QVERIFY(!JobRunner::running());

        // The next job starts with a clean slate.
        QVERIFY(JobRunner::start(std::make_unique<FunctionJob>([] {})));
        QTRY_VERIFY(ended());
        QCOMPARE(JobRunner::lastError(), QString());
    }

    void secondStartIsRefusedWhileOneRuns()
    {
        a().Thread_Fin = true; // left by an earlier job
        Gate gate;
        QVERIFY(JobRunner::start(std::make_unique<FunctionJob>([&gate] { gate.pass(); })));
        // Cleared at once, so that no window polling now takes the old flag for this job's end.
        QVERIFY(!ended());
        QVERIFY(JobRunner::running());

        bool secondRan = false;
        QVERIFY(!JobRunner::start(std::make_unique<FunctionJob>([&secondRan] { secondRan = true; })));

        gate.open();
        QTRY_VERIFY(ended());
        QVERIFY(!JobRunner::running());
        QVERIFY(JobRunner::waitForJobs(10000));
        QVERIFY(!secondRan);
        QVERIFY(JobRunner::start(std::make_unique<FunctionJob>([] {})));
        QTRY_VERIFY(ended());
    }

    void jobThatSetsTheFlagItselfLetsTheNextOneStart()
    {
        // Some operations set the flag as their own last step; the job's thread then winds down
        // while the completion step may already start the next job.
        Gate windDown, second;
        auto first = std::make_unique<FunctionJob>([this, &windDown] {
            a().Thread_Fin.store(true, std::memory_order_release);
            windDown.pass();
        });
        QPointer<Job> firstThread = first.get();
        QVERIFY(JobRunner::start(std::move(first)));
        QTRY_VERIFY(ended());
        QVERIFY(!JobRunner::running());

        QVERIFY(JobRunner::start(std::make_unique<FunctionJob>([&second] { second.pass(); })));
        windDown.open();
        QTRY_VERIFY(firstThread.isNull()); // the first job's thread is over and gone
        QVERIFY2(!ended(), "the end of the first job must not end the second");
        QVERIFY(JobRunner::running());

        second.open();
        QTRY_VERIFY(ended());
    }
};

QTEST_GUILESS_MAIN(TestJobRunner)
#include "test_job_runner.moc"
