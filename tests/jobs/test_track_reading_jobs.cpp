/*
 * Runs the track reading jobs without a wait window and checks the track each leaves in
 * app.Thread_Trace. The tests go through runReader, which makes the reader for a kind, starts it
 * and waits for Thread_Fin. They cover the length limit from both sides, a real IGC flight, and a
 * GPX text that must also get an IGC form.
 */
#include "jobs/JobRunner.h"
#include "jobs/TrackReaders.h"
#include "jobs/TrackReadingJobs.h"
#include "support/TestApp.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QFile>
#include <QtTest>

namespace {
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Runs a reading job to its end, as the wait window would see it.
std::shared_ptr<TraceIGC> runReader(const QString &kind, const QString &text, const QString &file)
{
    // A null result means that the start was refused or the flag did not come in time. A track
    // that could not be decoded still comes back as an object, with Decodage false.
    if (!JobRunner::start(makeTrackReader(kind, text, file)))
        return nullptr;
    if (!QTest::qWaitFor([] { return app().Thread_Fin.load(std::memory_order_acquire); }, 20000))
        return nullptr;
    JobRunner::waitForJobs(5000);
    return app().Thread_Trace;
}

// A short GPX track: ten fixes a second apart.
QString gpxText()
{
    QString points;
    // For i = 3 this gives latitude 45.8003, longitude 6.8003, altitude 1503 and time 10:00:03Z;
    // the padding to two digits keeps the time valid.
    for (int i = 0; i < 10; ++i)
        points += QStringLiteral("<trkpt lat=\"45.%1\" lon=\"6.%1\"><ele>%2</ele><time>2019-06-28T10:00:%3Z</time></trkpt>")
                      .arg(8000 + i)
                      .arg(1500 + i)
                      .arg(i, 2, 10, QLatin1Char('0'));
    return QStringLiteral("<?xml version=\"1.0\"?><gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                          "<trk><trkseg>")
           + points + QStringLiteral("</trkseg></trk></gpx>");
}
const QString Gpx = gpxText();
} // namespace

class TestTrackReadingJobs : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearTrackReaders();
        registerTrackReadingJobs();
    }

    void shortTextsAreNotDecoded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty IGC") << "IGC" << QString();
        // 100 is the longest text that is left undecoded; the test with 101 characters below takes
        // the other side of the limit.
        QTest::newRow("100 characters") << "IGC" << QString(100, QLatin1Char('B'));
        // 60 characters of two bytes each: the limit counts characters.
        QTest::newRow("120 bytes, 60 characters") << "IGC" << QString(60, QChar(0xE9));
        // The first 100 characters end inside the first trkpt tag, so no fix is complete in them.
        QTest::newRow("100 characters of GPX") << "gpx" << Gpx.left(100);
    }

    void shortTextsAreNotDecoded()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        TestApp t;
        // Marked as decoded, so a job that left Thread_Trace untouched would fail the checks
        // below.
        auto earlier = std::make_shared<TraceIGC>();
        earlier->Decodage = true;
        t.app.Thread_Trace = earlier;
        const auto track = runReader(kind, text, QStringLiteral("/flights/a.igc"));
        QVERIFY(track);
        QVERIFY(track != earlier); // a new track, never the one shown before
        QVERIFY(!track->Decodage);
        QCOMPARE(track->fOrigine, QStringLiteral("/flights/a.igc"));
    }

    void realIgcFlightIsDecoded()
    {
        TestApp t;
        const QString path = testDataPath(QStringLiteral("igc/tri.igc"));
        const QString text = readText(path);
        QVERIFY(text.size() > 100);
        const auto track = runReader(QStringLiteral("igc"), text, path);
        QVERIFY(track && track->Decodage);
        QCOMPARE(track->ficIGC, text);
        QVERIFY(!track->Tb_Good_Points.empty());
    }

    void textJustOverTheLimitGoesToTheDecoder()
    {
        TestApp t;
        const auto track = runReader(QStringLiteral("IGC"), QString(101, QLatin1Char('x')), QString());
        QVERIFY(track);
        QVERIFY(!track->Decodage); // the decoder refuses it, but it was asked
        // Decodage is false for short texts too, so the text kept in ficIGC is what this test
        // adds.
        QCOMPARE(track->ficIGC.size(), 101);
    }

    void decodedGpxGetsItsIgcText()
    {
        TestApp t;
        const auto track = runReader(QStringLiteral("GPX"), Gpx, QStringLiteral("/flights/b.gpx"));
        QVERIFY(track && track->Decodage);
        QCOMPARE(track->ficGPX, Gpx);
        // In the IGC format a line that starts with B is a fix, so this finds at least one in the
        // converted text.
        QVERIFY(track->ficIGC.contains(QStringLiteral("\r\nB")));
        QCOMPARE(track->fOrigine, QStringLiteral("/flights/b.gpx"));
    }
};

QTEST_GUILESS_MAIN(TestTrackReadingJobs)
#include "test_track_reading_jobs.moc"
