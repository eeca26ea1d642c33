#include "app/App.h"
#include "kml/Kml.h"
#include "track/ScorerRun.h"
#include "track/TrackFixtures.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The KML document of the longest real flight (bigflat.igc, about 28,000 fixes) with every
// option of the writer's track sections (simple track, the three coloured tracks and their
// legend pictures), written to a file, beside GPSBabel's plain KML of the same file in the
// same run. Wall-clock times; GPSBabel's include its process start (BM_GpsbabelStart). The same
// document with the contest score, as our scorer answers for the flight, and the flight
// analysis (BM_VantilKmlAnalysed).

namespace {
const QString Flight = QStringLiteral(VANTIL_TEST_DATA_DIR "/igc/bigflat.igc");

struct Setup
{
    QTemporaryDir dir;
    App app;
    std::shared_ptr<TraceIGC> track = trackWithEnv();
    QString empty = dir.filePath(QStringLiteral("empty.igc"));
    Setup()
    {
        app.Ini_Langues();
        app.Lang = 1;
        QFile f(Flight);
        f.open(QIODevice::ReadOnly);
        track->ficIGC = QString::fromLatin1(f.readAll());
        track->Decode_IGC(true);
        QFile e(empty);
        e.open(QIODevice::WriteOnly);
        e.write("AXXX001\r\nHFDTE140715\r\n");
        // The score, once, by the scorer the program ships.
        ScorerPlaces places;
        places.library = QStringLiteral(VANTIL_LIBRARY_DIR);
        places.work = dir.path();
        track->Score_Type = QStringLiteral("FR");
        std::atomic<bool> done{false};
        if (track->Decodage)
            track->Score_Calc(places, done);
        try {
            track->Score_Decode();
            scored = true;
        } catch (const std::exception &) {
        }
    }
    bool scored = false;
};

Setup &setup()
{
    static Setup s;
    return s;
}

void vantilKml(benchmark::State &state, bool analysed)
{
    Setup &s = setup();
    if (!s.track->Decodage) {
        state.SkipWithError("bigflat.igc did not decode");
        return;
    }
    if (analysed && !s.scored) {
        state.SkipWithError("the scorer gave no score for bigflat.igc");
        return;
    }
    qint64 size = 0;
    for (auto _ : state) {
        Kml k;
        k.KmlTrace = s.track;
        k.GraphAltiBaro = true;
        k.T_Deg_Vario = k.T_Deg_Alti = k.T_Deg_Speed = true;
        k.T_CFD = k.T_Thermique = analysed;
        k.Kml_Rec = true;
        k.Kml_Path = s.dir.filePath(QStringLiteral("ours.kml"));
        k.mMakeKml();
        if (s.app.Thread_Bad_Kml) {
            state.SkipWithError("the KML run failed");
            return;
        }
        size = QFileInfo(k.Kml_Path).size();
    }
    state.counters["fixes"] = static_cast<double>(s.track->Tb_Good_Points.size());
    state.counters["bytes"] = static_cast<double>(size);
}

void gpsbabel(benchmark::State &state, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty()) {
        state.SkipWithError("gpsbabel is not installed");
        return;
    }
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("gpsbabel"), arguments);
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("gpsbabel failed");
            return;
        }
    }
}

void gpsbabelStart(benchmark::State &state)
{
    gpsbabel(state, {"-i", "igc", "-f", setup().empty, "-o", "kml", "-F", "/dev/null"});
}

void gpsbabelKml(benchmark::State &state)
{
    gpsbabel(state, {"-i", "igc", "-f", Flight, "-o", "kml", "-F", setup().dir.filePath(QStringLiteral("theirs.kml"))});
}
} // namespace

BENCHMARK_CAPTURE(vantilKml, full, false)->Name("BM_VantilKmlFull")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(vantilKml, analysed, true)->Name("BM_VantilKmlAnalysed")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelStart)->Name("BM_GpsbabelStart")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelKml)->Name("BM_GpsbabelIgcToKml")->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // The legend pictures draw their labels with the fonts of a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication gui(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
