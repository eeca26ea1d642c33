/*
 * Compares this program's waypoint readers and CUP writer with the gpsbabel command on identical
 * input. The input files are generated once, in a temporary folder, when a benchmark first calls
 * files(); the thin functions below only choose a file and a format and pass them to readFile or
 * gpsbabel, which hold the timed loops. Two command-line options bypass the benchmarks altogether,
 * so that one reading can be measured as a process of its own.
 */
#include "common/FileWriting.h"
#include "waypoints/CupFile.h"
#include "waypoints/GpxWaypointFile.h"
#include "waypoints/KmlWaypointFile.h"
#include "waypoints/OziExplorerFile.h"
#include "waypoints/WaypointFiles.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

// Reading SeeYou CUP, GPX, KML and OziExplorer files of 10,000 waypoints, and writing the CUP file,
// beside GPSBabel reading the same files in the same run. Every figure is wall-clock time;
// GPSBabel's include its process start, which BM_GpsbabelStart measures alone.

namespace {
constexpr int Count = 10000;
constexpr int LargeCount = 100000;

// Waypoints spread over the world the same way at every run.
WaypointRows makeWaypoints(int count = Count)
{
    WaypointRows rows;
    rows.reserve(count);
    for (int k = 0; k < count; ++k) {
        // Multiples of an irrational number, taken modulo 1, spread evenly without a random
        // generator. Latitudes stay within -85 to 85 and longitudes within -179.995 to 179.995,
        // clear of the poles and the date line. Waypoint 1 falls at about 20.066, -30.882.
        const double lat = std::fmod(k * 0.6180339887, 1.0) * 170 - 85;
        const double lon = std::fmod(k * 0.4142135623, 1.0) * 359.99 - 179.995;
        // Five digits are just enough for the large set, which ends at W99999. The name holds an
        // apostrophe and an accented letter, so every row carries more than plain ASCII letters.
        rows.append({QStringLiteral("W%1").arg(k, 5, 10, QLatin1Char('0')), QString::number((k * 37) % 4800),
                     QStringLiteral("Waypoint %1 - Col de l'Été").arg(k), QString::number(lat, 'f', 6),
                     QString::number(lon, 'f', 6)});
    }
    return rows;
}

struct Files
{
    // Must stay the first member: the paths below are initialised from it, in order of
    // declaration. Its destructor removes the folder with all the files.
    QTemporaryDir dir;
    QString cup = dir.filePath(QStringLiteral("waypoints.cup"));
    QString gpx = dir.filePath(QStringLiteral("waypoints.gpx"));
    QString ozi = dir.filePath(QStringLiteral("waypoints.wpt"));
    QString kml = dir.filePath(QStringLiteral("waypoints.kml"));
    QString largeGpx = dir.filePath(QStringLiteral("large.gpx"));
    QString empty = dir.filePath(QStringLiteral("empty.cup"));
    // The two output files, not created here: writeCup writes this one and gpsbabel the next.
    QString ours = dir.filePath(QStringLiteral("ours.cup"));
    QString theirs = dir.filePath(QStringLiteral("theirs.cup"));
    Files()
    {
        const WaypointRows rows = makeWaypoints();
        // A fixed time, so that the GPX files are the same at each run.
        const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
        writeWholeFile(cup, Ecrit_Cup(rows));
        writeWholeFile(gpx, Ecrit_GPX(rows, QStringLiteral("Vantil"), at));
        writeWholeFile(ozi, Ecrit_Ozi(rows));
        writeWholeFile(kml, Ecrit_Kml(rows, {QStringLiteral("waypoints"), QStringLiteral("Generated with "),
                                             QStringLiteral("Waypoints"), QStringLiteral("https://maps.google.com")}));
        writeWholeFile(largeGpx, Ecrit_GPX(makeWaypoints(LargeCount), QStringLiteral("Vantil"), at));
        // A CUP file without waypoints, which leaves gpsbabel little to do but start and stop.
        writeWholeFile(empty, Ecrit_Cup({}));
    }
};

// Built on the first call and kept until the program ends. The benchmarks name their file before
// their loop starts, so this work is not timed by them, and the command-line options in main never
// cause it.
Files &files()
{
    static Files f;
    return f;
}

// Our reading as the manager does it: the file read from disk, recognised and read by the
// reader of its format (readWaypointFile).
void readFile(benchmark::State &state, const QString &path)
{
    qsizetype rows = 0;
    for (auto _ : state) {
        // Opened and read inside the loop, so each pass includes the disk access, as gpsbabel's
        // passes do.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the waypoint file");
            return;
        }
        const WaypointReading r = readWaypointFile(f.readAll());
        rows = r.rows.size();
        benchmark::DoNotOptimize(r.rows.data());
    }
    state.counters["waypoints"] = static_cast<double>(rows);
}

void readCup(benchmark::State &state)
{
    readFile(state, files().cup);
}

void readGpx(benchmark::State &state)
{
    readFile(state, files().gpx);
}

void readOzi(benchmark::State &state)
{
    readFile(state, files().ozi);
}

void readKml(benchmark::State &state)
{
    readFile(state, files().kml);
}

void readLargeGpx(benchmark::State &state)
{
    readFile(state, files().largeGpx);
}

// The rows are read before the loop, so only the formatting and the writing are timed.
void writeCup(benchmark::State &state)
{
    QFile f(files().cup);
    f.open(QIODevice::ReadOnly);
    const WaypointRows rows = readWaypointFile(f.readAll()).rows;
    for (auto _ : state)
        writeWholeFile(files().ours, Ecrit_Cup(rows));
    state.counters["waypoints"] = static_cast<double>(rows.size());
}

// Runs the command once per pass with the given arguments. A missing program, a run longer than 60
// seconds or a non-zero exit code marks the benchmark as skipped with an error, so no time is
// reported for a failed run.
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
void gpsbabelRead(benchmark::State &state, const char *format, const QString &path)
{
    gpsbabel(state, {"-i", format, "-f", path, "-x", "nuketypes,waypoints", "-o", "cup", "-F", "/dev/null"});
}

// The overload that BENCHMARK registers, being the one with the signature of a benchmark function.
void gpsbabelRead(benchmark::State &state)
{
    gpsbabelRead(state, "cup", files().cup);
}

void gpsbabelReadGpx(benchmark::State &state)
{
    gpsbabelRead(state, "gpx", files().gpx);
}

void gpsbabelReadOzi(benchmark::State &state)
{
    gpsbabelRead(state, "ozi", files().ozi);
}

void gpsbabelReadKml(benchmark::State &state)
{
    gpsbabelRead(state, "kml", files().kml);
}

void gpsbabelReadLargeGpx(benchmark::State &state)
{
    gpsbabelRead(state, "gpx", files().largeGpx);
}

// Reads and writes in one process, since the command cannot write without reading first. Taking
// away the time of BM_GpsbabelReadCup leaves roughly the writing, to set beside BM_VantilWriteCup.
void gpsbabelReadWrite(benchmark::State &state)
{
    gpsbabel(state, {"-i", "cup", "-f", files().cup, "-o", "cup", "-F", files().theirs});
}
} // namespace

BENCHMARK(readCup)->Name("BM_VantilReadCup")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readGpx)->Name("BM_VantilReadGpx")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readOzi)->Name("BM_VantilReadOzi")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readKml)->Name("BM_VantilReadKml")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readLargeGpx)->Name("BM_VantilReadGpx100k")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(writeCup)->Name("BM_VantilWriteCup")->Unit(benchmark::kMillisecond)->UseRealTime();
// Real time matters most from here on: the work happens in a child process, which this process's
// own CPU time does not include.
BENCHMARK(gpsbabelStart)->Name("BM_GpsbabelStart")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelRead)->Name("BM_GpsbabelReadCup")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelReadGpx)->Name("BM_GpsbabelReadGpx")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelReadOzi)->Name("BM_GpsbabelReadOzi")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelReadKml)->Name("BM_GpsbabelReadKml")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelReadLargeGpx)->Name("BM_GpsbabelReadGpx100k")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(gpsbabelReadWrite)->Name("BM_GpsbabelReadWriteCup")->Unit(benchmark::kMillisecond)->UseRealTime();

// --write-gpx=<file> writes the 100,000-waypoint GPX file and exits; --read=<file> reads a waypoint
// file as the manager does and exits: the peak memory of a reading alone, measured from outside
// (/usr/bin/time -v).
int main(int argc, char **argv)
{
    // Handled before the benchmark library sees the arguments. The first option recognised
    // decides, and the program ends without generating the benchmark files, which would otherwise
    // add to the peak memory.
    for (int k = 1; k < argc; ++k) {
        const QString option = QString::fromLocal8Bit(argv[k]);
        if (option.startsWith(QLatin1String("--write-gpx="))) {
            // 12 is the length of the option up to and including its equals sign; for --read= it
            // is 7.
            writeWholeFile(option.mid(12), Ecrit_GPX(makeWaypoints(LargeCount), QStringLiteral("Vantil"),
                                                     QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
            return 0;
        }
        if (option.startsWith(QLatin1String("--read="))) {
            QFile f(option.mid(7));
            if (!f.open(QIODevice::ReadOnly))
                return 1;
            const WaypointReading r = readWaypointFile(f.readAll());
            std::printf("%lld waypoints\n", static_cast<long long>(r.rows.size()));
            return 0;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
