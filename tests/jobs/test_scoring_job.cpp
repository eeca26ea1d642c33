/*
 * Runs a Scoring_Points job through JobRunner, once with a decoded track in app.Thread_Trace and
 * once with none, and checks how each run ends. The order is the same in both: start the job, wait
 * for the Thread_Fin flag, let the runner finish with waitForJobs, and only then read the results.
 * A missing track must still raise the flag, with the failure told by lastError.
 */
#include "jobs/JobRunner.h"
#include "jobs/Scoring_Points.h"
#include "support/TestApp.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QFile>
#include <QtTest>

// The scoring job runs our scorer on the current track and leaves its answer for the window.
class TestScoringJob : public QObject
{
    Q_OBJECT

private slots:
    void scoresTheCurrentTrack()
    {
        TestApp t;
        t.app.paths.library = QStringLiteral(VANTIL_LIBRARY_DIR);
        t.app.Wpath = t.home.path(QStringLiteral("Documents"));
        QFile f(testDataPath(QStringLiteral("igc/tri.igc")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        auto track = std::make_shared<TraceIGC>();
        track->ficIGC = QString::fromUtf8(f.readAll());
        track->Decode_IGC(true);
        QVERIFY(track->Decodage);
        track->Score_Type = QStringLiteral("FR");
        t.app.Thread_Trace = track;

        QVERIFY(JobRunner::start(std::make_unique<Scoring_Points>()));
        // qWaitFor keeps the event loop turning, so queued events are still delivered while the
        // job works.
        QVERIFY(QTest::qWaitFor([&] { return t.app.Thread_Fin.load(std::memory_order_acquire); }, 60000));
        JobRunner::waitForJobs(5000);
        QVERIFY2(track->ScoreJSON.contains(QLatin1Char('{')), qPrintable(track->ScoreJSON));
        QVERIFY(JobRunner::lastError().isEmpty());
    }

    void withoutATrackTheJobFailsAndStillEnds()
    {
        TestApp t;
        QVERIFY(JobRunner::start(std::make_unique<Scoring_Points>()));
        QVERIFY(QTest::qWaitFor([&] { return t.app.Thread_Fin.load(std::memory_order_acquire); }, 10000));
        JobRunner::waitForJobs(5000);
        QVERIFY(!JobRunner::lastError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestScoringJob)
#include "test_scoring_job.moc"
