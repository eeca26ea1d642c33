/*
 * Drives startTrackReading from the text of a track file to what the user meets at the end: the
 * preview, a message, or a question and then the preview. A counter takes the place of the
 * preview, and t.dialogs records the dialogs and supplies the answers. The outcome comes through
 * the event loop, so the tests poll for it with a time limit before they check the track left in
 * app.Thread_Trace.
 */
#include "jobs/CompletionSteps.h"
#include "jobs/JobRunner.h"
#include "jobs/TraceOrdiStep.h"
#include "jobs/TrackReaders.h"
#include "jobs/TrackReading.h"
#include "jobs/W_Wait2.h"
#include "support/TestApp.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QFile>
#include <QtTest>

namespace {
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// A track file read through the wait window ends in the preview, or in the decoding message.
class TestTrackPreviewStep : public QObject
{
    Q_OBJECT

    int previews = 0;

private slots:
    void init()
    {
        previews = 0;
        // Readers are kept outside the test object, so those of an earlier test are dropped first.
        clearTrackReaders();
        registerTrackPreview([this] { ++previews; });
    }

    // Also reached when a check has failed halfway: a job left running gets up to five seconds to
    // end before the next test.
    void cleanup() { JobRunner::waitForJobs(5000); }

    void readFileEndsInThePreview_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("IGC") << "IGC" << "igc/tri.igc";
        QTest::newRow("phone log") << "igc" << "igc/xctrack-2022-04-07.igc";
    }

    void readFileEndsInThePreview()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        TestApp t;
        t.app.Ini_Langues();
        t.app.Seuil_Aberrants = 1000000; // nothing to ask
        const QString path = testDataPath(file);
        QVERIFY(startTrackReading(kind, readText(path), path));
        QTRY_COMPARE_WITH_TIMEOUT(previews, 1, 20000);
        QVERIFY(t.app.Thread_Trace && t.app.Thread_Trace->Decodage);
        QCOMPARE(t.app.Thread_Trace->fOrigine, path);
        // The preview can be counted while the window is still closing, so this is polled; a
        // window that is gone and one that is only hidden both pass.
        QTRY_VERIFY(!W_Wait2::ifOpen() || !W_Wait2::ifOpen()->isVisible());
        QVERIFY(t.dialogs->calls.isEmpty());
    }

    void gpxFileEndsInThePreview()
    {
        TestApp t;
        t.app.Ini_Langues();
        t.app.Seuil_Aberrants = 1000000;
        // A GPX file of a real flight, written by the program's own writer.
        TraceIGC source;
        source.ficIGC = readText(testDataPath(QStringLiteral("igc/tri.igc")));
        source.Decode_IGC(true);
        QVERIFY(source.Decodage);
        const QString path = t.home.path(QStringLiteral("tri.gpx"));
        source.Export_GPX(path, false);
        QVERIFY(startTrackReading(QStringLiteral("gpx"), readText(path), path));
        QTRY_COMPARE_WITH_TIMEOUT(previews, 1, 20000);
        QVERIFY(t.app.Thread_Trace && t.app.Thread_Trace->Decodage);
        QVERIFY(t.app.Thread_Trace->ficIGC.contains(QStringLiteral("\r\nB")));
        // The date went out through Export_GPX and came back through the reader, so equality shows
        // that the round trip keeps it.
        QCOMPARE(t.app.Thread_Trace->Date_Vol_SQL, source.Date_Vol_SQL);
    }

    void undecodableTrackIsReportedAndNotShown()
    {
        TestApp t;
        t.app.Ini_Langues();
        // 300 characters is well above the 100 up to which a text is not decoded, so it is the
        // decoder that refuses this one.
        QVERIFY(startTrackReading(QStringLiteral("IGC"), QString(300, QLatin1Char('x')), QStringLiteral("/x.igc")));
        QTRY_COMPARE_WITH_TIMEOUT(t.dialogs->messages(), QStringList(t.app.T(50)), 20000);
        QCOMPARE(previews, 0);
    }

    void aberrantPointsAboveTheThresholdAreAskedAbout_data()
    {
        QTest::addColumn<int>("overThreshold");
        QTest::addColumn<bool>("asked");
        QTest::newRow("equal: no question") << 0 << false;
        QTest::newRow("one more: question") << 1 << true;
    }

    void aberrantPointsAboveTheThresholdAreAskedAbout()
    {
        QFETCH(int, overThreshold);
        QFETCH(bool, asked);
        TestApp t;
        t.app.Ini_Langues();
        // The flight's count of aberrant points is known once decoded; the threshold is set
        // from it before the step runs, through a first reading.
        const QString path = testDataPath(QStringLiteral("igc/bad-line.igc"));
        auto probe = std::make_shared<TraceIGC>();
        probe->ficIGC = readText(path);
        probe->Decode_IGC(true);
        // With 5 aberrant points, the first row sets the threshold to 5 and nothing is asked; the
        // second sets it to 4, and 5 is over it.
        t.app.Seuil_Aberrants = probe->NbPointsAberr - overThreshold;
        t.dialogs->yesNoAnswers = {true};
        QVERIFY(startTrackReading(QStringLiteral("IGC"), probe->ficIGC, path));
        // The sum waits for both events at once: one question and one preview make 2, a preview
        // alone makes 1.
        QTRY_COMPARE_WITH_TIMEOUT(previews + t.dialogs->calls.size(), asked ? 2 : 1, 20000);
        QCOMPARE(!t.dialogs->calls.isEmpty(), asked);
        // The blank after the number matters: without it a count of 5 would also match a message
        // that starts with 50.
        if (asked)
            QVERIFY(t.dialogs->calls.first().message.startsWith(QString::number(probe->NbPointsAberr) + QLatin1Char(' ')));
    }
};

QTEST_MAIN(TestTrackPreviewStep)
#include "test_track_preview_step.moc"
