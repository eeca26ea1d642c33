/*
 * Runs the scoring of a track against small shell scripts installed as the scorer, and compares
 * the text left in ScoreJSON with the expected answer or error report. A test writes a script into
 * a temporary library folder, builds a synthetic flight and calls Score_Calc with places that
 * point at temporary folders. The scripts leave their arguments in a file beside themselves, which
 * the tests read back. The folders outlive the single test, so init clears the script, the
 * recorded arguments and the answer before each run. The last tests check the thinned input file
 * and the table of points behind it.
 */
#include "TrackFixtures.h"

#include "common/RunTempFolder.h"
#include "support/TestApp.h"
#include "track/ScorerRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The scorer run against shell-script stand-ins for `points`, one per way the scorer can fail.
namespace {
const QString Answer = QStringLiteral(R"({"drawScore":{"scoreLeague":"XC"},"drawPoints":[]})");

// Every script answers the trial run (no argument) with status 0 and records its arguments.
QString script(const QString &body)
{
    // The trial run leaves before anything is recorded, so an args file proves that a scoring run
    // took place. The count comes first, then one argument a line: a league of XC gives four
    // lines, 3, the input path, the output path and XC.
    return QStringLiteral("#!/bin/sh\n"
                          "[ $# -eq 0 ] && exit 0\n"
                          "dir=$(dirname \"$0\")\n"
                          "printf '%s\\n' \"$#\" \"$@\" > \"$dir/args\"\n")
        + body + QLatin1Char('\n');
}

std::shared_ptr<PointIGC> fix(const CivilTime &t, double lat, double lon, int gps)
{
    auto p = std::make_shared<PointIGC>();
    p->dHeure = t;
    p->Latitude = lat;
    p->Longitude = lon;
    p->AltiGPS = gps;
    return p;
}

// count good points one second apart over a flight of the given duration.
std::shared_ptr<TraceIGC> flight(int count, int duration)
{
    auto t = trackWithEnv();
    const CivilTime start = CivilTime::fromFields(2015, 7, 14, 14, 5, 7);
    // 0.0001 degree is 0.006 minute, so five points further on the latitude has moved by 0.030
    // minute, which the B records show as 4530000 becoming 4530030.
    for (int i = 0; i < count; ++i)
        t->Tb_Good_Points.push_back(fix(start.addSecs(i), 45.5 + i * 0.0001, 6.25, 1200 + i));
    // The duration is set apart from the point times, so a test can pose as a slower log: 101
    // points with 400 s stand for one point in 4 s.
    t->Duree_Vol = duration;
    return t;
}
} // namespace

class TestScorerRun : public QObject
{
    Q_OBJECT

    QTemporaryDir library;
    QTemporaryDir work;
    TestApp program; // the language of the program's own messages

    ScorerPlaces places() const
    {
        ScorerPlaces p;
        p.library = library.path();
        p.work = work.path();
        // Short limits in milliseconds: the hung script sleeps for 30 s, and its test must see the
        // time-out within 10 s.
        p.runTimeoutMs = 2000;
        p.trialTimeoutMs = 2000;
        return p;
    }

    void installScorer(const QString &text)
    {
        QFile f(library.filePath(QStringLiteral("points")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    QStringList recordedArguments() const
    {
        QFile f(library.filePath(QStringLiteral("args")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(f.readAll());
        // Dropping the final line feed keeps split from adding an empty entry, while an empty last
        // argument survives: 3, two paths and an empty league still give four entries. A missing
        // file gives an empty list.
        text.chop(1);
        return text.split(QLatin1Char('\n'));
    }

    QString runScore(TraceIGC &t, const ScorerPlaces &p)
    {
        std::atomic<bool> done{false};
        t.Score_Calc(p, done);
        // The end flag must be set on success and on failure alike, so it is checked before the
        // text is; the sentence returned here matches no expected value.
        if (!done.load())
            return QStringLiteral("end flag not set");
        return t.ScoreJSON;
    }

private slots:
    void initTestCase() { program.app.Lang = 1; }

    void init()
    {
        // QtTest calls init before each data row too, so a row without a scorer finds none left by
        // the row before it.
        QFile::remove(library.filePath(QStringLiteral("points")));
        QFile::remove(library.filePath(QStringLiteral("args")));
        QFile::remove(work.filePath(QStringLiteral("tpoints.opt")));
    }

    // The program's own run leaves its two files in the run's private folder, never among the
    // pilot's files in the work folder.
    void programRunUsesThePrivateFolder()
    {
        program.app.Wpath = work.path();
        const ScorerPlaces p = ScorerPlaces::fromApp();
        QCOMPARE(p.work, runTempFolder());
        QVERIFY(QDir(p.work).canonicalPath() != QDir(work.path()).canonicalPath());
    }

    void answerIsKeptAndArgumentsArePlain_data()
    {
        QTest::addColumn<QString>("league");
        QTest::newRow("league") << "XC";
        QTest::newRow("no league yet") << "";
        QTest::newRow("blank and quote") << "F \"R";
    }

    void answerIsKeptAndArgumentsArePlain()
    {
        QFETCH(QString, league);
        installScorer(script(QStringLiteral("printf '%s' '") + Answer + QStringLiteral("' > \"$2\"")));
        auto t = flight(10, 9);
        t->Score_Type = league;
        QCOMPARE(runScore(*t, places()), Answer);
        QCOMPARE(t->Path_Points, library.filePath(QStringLiteral("points")));
        // An empty league is still passed as a third argument, and a league with a blank and a
        // quote arrives as one argument with the quote unchanged.
        const QStringList expected{QStringLiteral("3"), work.filePath(QStringLiteral("tpoints.igc")),
                                   work.filePath(QStringLiteral("tpoints.opt")), league};
        QCOMPARE(recordedArguments(), expected);
    }

    void everyFailureEndsTheRunWithItsReport_data()
    {
        QTest::addColumn<QString>("scorer"); // empty: no scorer at all
        QTest::addColumn<QString>("expected");
        const QString in = work.filePath(QStringLiteral("tpoints.igc"));
        const QString out = work.filePath(QStringLiteral("tpoints.opt"));
        const QString points = library.filePath(QStringLiteral("points"));
        const QString parameters = QLatin1Char('"') + in + QStringLiteral("\" \"") + out + QStringLiteral("\" \"FR\"");
        const QString tail = QStringLiteral("\nPath Points : ") + points + QStringLiteral("\nPath IGC : ") + in
            + QStringLiteral("\nPath OPT : ") + out + QStringLiteral("\nParameters : ") + parameters;
        const QString exception = QStringLiteral("Error : try exception\n") + points + QLatin1Char('\n') + parameters;

        QTest::newRow("missing") << QString() << "Error : unable to run points";
        // Written without script(), whose first line would let the trial run succeed.
        QTest::newRow("trial run fails") << "#!/bin/sh\nexit 1\n" << "Error : unable to run points";
        QTest::newRow("exit code") << script(QStringLiteral("exit 2")) << QStringLiteral("Error : 2") + tail;
        // The script ends well but writes nothing; the stale answer put in place by the test must
        // be gone by then, or it would be read as this run's result.
        QTest::newRow("no output") << script(QStringLiteral("exit 0")) << exception;
        QTest::newRow("bad JSON") << script(QStringLiteral("printf '{\"drawScore\":' > \"$2\"")) << exception;
        QTest::newRow("not an object") << script(QStringLiteral("printf '[1]' > \"$2\"")) << exception;
        // exec puts sleep in the shell's place, so ending the process at the time-out ends the
        // sleep as well.
        QTest::newRow("hung") << script(QStringLiteral("exec sleep 30")) << QStringLiteral("Error : time-out") + tail;
        QTest::newRow("killed") << script(QStringLiteral("kill -9 $$")) << QStringLiteral("Error : crash") + tail;
    }

    void everyFailureEndsTheRunWithItsReport()
    {
        QFETCH(QString, scorer);
        QFETCH(QString, expected);
        if (!scorer.isEmpty())
            installScorer(scorer);
        // An answer left by an earlier flight must not pass for this one.
        QFile stale(work.filePath(QStringLiteral("tpoints.opt")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(Answer.toUtf8());
        stale.close();

        auto t = flight(10, 9);
        t->Score_Type = QStringLiteral("FR");
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(runScore(*t, places()), expected);
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(!t->ScoreJSON.contains(QLatin1Char('{')));
        if (scorer.isEmpty())
            QVERIFY(t->Path_Points.isEmpty());
    }

    void missingOrUnwritableWorkFolderIsReported()
    {
        installScorer(script(QStringLiteral("exit 0")));
        auto t = flight(10, 9);
        ScorerPlaces p = places();
        p.work = work.filePath(QStringLiteral("no/such/folder"));
        // The user is told which file could not be written.
        const QStringList report = runScore(*t, p).split(QLatin1Char('\n'));
        // value() gives an empty string when the report is too short, so a missing line fails the
        // comparison instead of reading past the end.
        QCOMPARE(report.value(0), QStringLiteral("Error : temp igc creation"));
        QCOMPARE(report.value(1), QStringLiteral("The file could not be written:"));
        QCOMPARE(report.value(2), QDir(p.work).filePath(QStringLiteral("tpoints.igc")));
        QVERIFY(recordedArguments().isEmpty());

        p.work.clear();
        QCOMPARE(runScore(*t, p), QStringLiteral("Error : try exception\n") + library.filePath(QStringLiteral("points")) + QLatin1Char('\n'));
    }

    // The input file: B records of the chosen points with their local times, CR LF after each.
    void inputHoldsTheThinnedPointsInLocalTime()
    {
        installScorer(script(QStringLiteral("printf '%s' '") + Answer + QStringLiteral("' > \"$2\"")));
        auto t = flight(11, 10); // q = 1: every fifth point
        // The points start at 14:05:07 and the first record says 140507: the offset of 120 minutes
        // is not added again when the file is written.
        t->GMTOffset = 120;
        t->Tb_Good_Points[5]->AltiGPS = -12;
        runScore(*t, places());
        QFile f(work.filePath(QStringLiteral("tpoints.igc")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(f.readAll()), QStringLiteral("B1405074530000N00615000EA0000001200\r\n"
                                                                  "B1405124530030N00615000EA00000-0012\r\n"
                                                                  "B1405174530060N00615000EA0000001210\r\n"));
        QCOMPARE(t->Tb_Calcul.size(), size_t(3));
        QCOMPARE(t->Tb_Calcul[1], t->Tb_Good_Points[5]);
    }

    void thinningStep_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("lastKept");
        // The counts fit a step of 6 less the seconds per point: one point a second keeps each
        // fifth, 3600 / 5 + 1 = 721, and 4 s a point keeps each second one, 100 / 2 + 1 = 51. The
        // last point is kept when it falls on the step: index 3600 does, 3601 does not.
        QTest::newRow("1 s log, last on the step") << 3601 << 3600 << 721 << true;
        QTest::newRow("1 s log, last off the step") << 3602 << 3600 << 721 << false;
        QTest::newRow("4 s log") << 101 << 400 << 51 << true;
        QTest::newRow("3 s log") << 100 << 297 << 34 << true;
        QTest::newRow("2 s log") << 101 << 200 << 26 << true;
        QTest::newRow("5 s log") << 100 << 495 << 100 << true;
        QTest::newRow("one point") << 1 << 0 << 1 << true;
        QTest::newRow("no point") << 0 << 0 << 0 << true;
    }

    void thinningStep()
    {
        QFETCH(int, points);
        QFETCH(int, duration);
        QFETCH(int, kept);
        QFETCH(bool, lastKept);
        auto t = flight(points, duration);
        const QString file = t->Score_CreaIGC(work.path());
        QCOMPARE(file, work.filePath(QStringLiteral("tpoints.igc")));
        QCOMPARE(int(t->Tb_Calcul.size()), kept);
        // A B record is 35 characters, and CR LF makes it 37 bytes.
        QCOMPARE(QFileInfo(file).size(), qint64(kept) * 37);
        if (points > 0)
            QCOMPARE(t->Tb_Calcul.back() == t->Tb_Good_Points.back(), lastKept);

        // A stored score is read against the same table.
        const PointList run = t->Tb_Calcul;
        t->Tb_Calcul.clear();
        t->Score_Tb_Calcul();
        QVERIFY(t->Tb_Calcul == run);
    }
};

QTEST_GUILESS_MAIN(TestScorerRun)
#include "test_scorer_run.moc"
