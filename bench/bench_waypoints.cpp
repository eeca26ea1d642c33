#include "common/FileWriting.h"
#include "waypoints/CupFile.h"
#include "waypoints/WaypointFiles.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

// Reading and writing a SeeYou CUP file of 10,000 waypoints, beside GPSBabel on the same file in
// the same run. Every figure is wall-clock time; GPSBabel's include its process start, which
// BM_GpsbabelStart measures alone.

namespace {
constexpr int Count = 10000;

// Waypoints spread over the world the same way at every run.
WaypointRows makeWaypoints()
{
    WaypointRows rows;
    rows.reserve(Count);
    for (int k = 0; k < Count; ++k) {
        const double lat = std::fmod(k * 0.6180339887, 1.0) * 170 - 85;
        const double lon = std::fmod(k * 0.4142135623, 1.0) * 359.99 - 179.995;
        rows.append({QStringLiteral("W%1").arg(k, 5, 10, QLatin1Char('0')), QString::number((k * 37) % 4800),
                     QStringLiteral("Waypoint %1 - Col de l'Été").arg(k), QString::number(lat, 'f', 6),
                     QString::number(lon, 'f', 6)});
    }
    return rows;
}

struct Files
{
    QTemporaryDir dir;
    QString cup = dir.filePath(QStringLiteral("waypoints.cup"));
    QString empty = dir.filePath(QStringLiteral("empty.cup"));
    QString ours = dir.filePath(QStringLiteral("ours.cup"));
    QString theirs = dir.filePath(QStringLiteral("theirs.cup"));
    Files()
    {
        writeWholeFile(cup, Ecrit_Cup(makeWaypoints()));
        writeWholeFile(empty, Ecrit_Cup({}));
    }
};

Files &files()
{
    static Files f;
    return f;
}

void readCup(benchmark::State &state)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        QFile f(files().cup);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the CUP file");
            return;
        }
        const WaypointReading r = Decodage(decodeWaypointFile(f.readAll()));
        rows = r.rows.size();
        benchmark::DoNotOptimize(r.rows.data());
    }
    state.counters["waypoints"] = static_cast<double>(rows);
}

void writeCup(benchmark::State &state)
{
    QFile f(files().cup);
    f.open(QIODevice::ReadOnly);
    const WaypointRows rows = Decodage(decodeWaypointFile(f.readAll())).rows;
    for (auto _ : state)
        writeWholeFile(files().ours, Ecrit_Cup(rows));
    state.counters["waypoints"] = static_cast<double>(rows.size());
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
    gpsbabel(state, {"-i", "cup", "-f", files().empty, "-o", "cup", "-F", "/dev/null"});
}

// Reading only: every waypoint is dropped before the (then empty) output is written.
void gpsbabelRead(benchmark::State &state)
{
    gpsbabel(state, {"-i", "cup", "-f", files().cup, "-x", "nuketypes,waypoints", "-o", "cup", "-F", "/dev/null"});
}

void gpsbabelReadWrite(benchmark::State &state)
{
    gpsbabel(state, {"-i", "cup", "-f", files().cup, "-o", "cup", "-F", files().theirs});
}
} // namespace

BENCHMARK(readCup)->Name("BM_VantilReadCup")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(writeCup)->Name("BM_VantilWriteCup")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelStart)->Name("BM_GpsbabelStart")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelRead)->Name("BM_GpsbabelReadCup")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelReadWrite)->Name("BM_GpsbabelReadWriteCup")->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
