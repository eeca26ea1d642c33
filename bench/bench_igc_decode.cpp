/*
 * Times track decoding along two routes. The IgcFile cases start from a path and go through
 * Decodage_Complet, so reading the file and finding the time zone are part of the figure. The
 * IgcDecode cases start from a text already in memory and take their zone from BenchTrackEnv. The
 * cases are registered at run time from the files found in the folder, so main first takes out its
 * own options, then creates App with its library path, then registers and runs.
 */
#include "BenchTrackEnv.h"
#include "app/App.h"
#include "flight/TrackFiles.h"
#include "track/TraceIGC.h"

#include "support/SyntheticFlight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <benchmark/benchmark.h>

#include <cstring>

// Full IGC decoding (text checks, fixes, time zone, verification, mean speed, thermals) of the
// real flights in tests/data/igc and of a synthetic 10-hour flight at 5 fixes a second.
//
//   vantil_bench_igc [--write-synthetic=<file>] [Google Benchmark options]

namespace {

void decode(benchmark::State &state, const QString &text)
{
    const auto env = std::make_shared<BenchTrackEnv>();
    int fixes = 0;
    for (auto _ : state) {
        // A new track on each pass, so no result of an earlier decoding is reused; building and
        // freeing it belong to the measured time. Only the environment is shared.
        TraceIGC t;
        t.env = env;
        t.ficIGC = text;
        t.Decode_IGC(true);
        if (!t.Decodage)
            state.SkipWithError("not decoded");
        fixes = t.NbPoints;
        benchmark::DoNotOptimize(t.Tb_Good_Points.data());
    }
    state.counters["fixes"] = fixes;
    // The texts come from Latin-1, one character per byte, so 1,700,000 characters show as 1.7 MB.
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

QString synthetic()
{
    SyntheticFlight f;
    f.hours = 10;
    // 10 h x 3600 s x 5 makes about 180,000 fixes.
    f.fixesPerSecond = 5;
    return f.igc();
}

void decodeFile(benchmark::State &state, const QString &path)
{
    int fixes = 0;
    for (auto _ : state) {
        const std::unique_ptr<TraceIGC> t = Decodage_Complet(path, TrackDefaults{});
        // A missing zone counts as a failure too, since the figure would then lack part of the
        // work it stands for. The break is needed: SkipWithError does not leave a range-based
        // loop, and t may be null below.
        if (!t || t->GMTZone.isEmpty()) {
            state.SkipWithError("not decoded, or no zone found");
            break;
        }
        fixes = t->NbPoints;
        benchmark::DoNotOptimize(t->Tb_Good_Points.data());
    }
    state.counters["fixes"] = fixes;
}

void registerAll(const QString &syntheticDir)
{
    const QDir dir(QStringLiteral(VANTIL_TEST_DATA_DIR "/igc"));
    QStringList files;
    for (const QString &name : dir.entryList({QStringLiteral("*.igc")}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    // This case reads a file that must already be in the folder under this exact name; nothing
    // here writes it. Without the option the case is not registered.
    if (!syntheticDir.isEmpty())
        files << QDir(syntheticDir).filePath(QStringLiteral("synthetic-10h-5Hz.igc"));
    for (const QString &path : files) {
        // The path is captured by value because the lambda runs only after registerAll has
        // returned and its list is gone.
        benchmark::RegisterBenchmark(("IgcFile/" + QFileInfo(path).fileName().toStdString()).c_str(),
                                     [path](benchmark::State &s) { decodeFile(s, path); })
            ->Unit(benchmark::kMillisecond);
    }
    for (const QString &name : dir.entryList({QStringLiteral("*.igc")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(f.readAll());
        benchmark::RegisterBenchmark(("IgcDecode/" + name.toStdString()).c_str(),
                                     [text](benchmark::State &s) { decode(s, text); })
            ->Unit(benchmark::kMillisecond);
    }
    const QString big = synthetic();
    benchmark::RegisterBenchmark("IgcDecode/synthetic-10h-5Hz", [big](benchmark::State &s) { decode(s, big); })
        ->Unit(benchmark::kMillisecond);
    // The same text as the full case above, so the gap between the two figures is the cost of what
    // follows the header.
    benchmark::RegisterBenchmark("IgcDecode/header-only/synthetic-10h-5Hz", [big](benchmark::State &s) {
        const auto env = std::make_shared<BenchTrackEnv>();
        for (auto _ : s) {
            TraceIGC t;
            t.env = env;
            t.ficIGC = big;
            t.Decode_IGC(false);
            benchmark::DoNotOptimize(t.Decodage_En_Tete);
        }
    })->Unit(benchmark::kMillisecond);
}
} // namespace

int main(int argc, char **argv)
{
    QString syntheticDir;
    for (int i = 1; i < argc; ++i) {
        const char *folder = "--synthetic-dir=";
        if (std::strncmp(argv[i], folder, std::strlen(folder)) == 0) {
            syntheticDir = QString::fromLocal8Bit(argv[i] + std::strlen(folder));
            // Closes the gap so that Google Benchmark does not see this option. The step back of i
            // then makes the loop look at the argument that moved into the slot: with the option
            // at 1 and another at 2, the second is now at 1 and is read next.
            for (int j = i; j < argc - 1; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
            continue;
        }
        const char *prefix = "--write-synthetic=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
            // QSaveFile replaces the target only at commit, so a failed write leaves no
            // half-written flight. The program ends here either way, without running a benchmark.
            QSaveFile out(QString::fromLocal8Bit(argv[i] + std::strlen(prefix)));
            if (!out.open(QIODevice::WriteOnly) || out.write(synthetic().toLatin1()) < 0 || !out.commit())
                return 1;
            return 0;
        }
    }
    // The program around the real path: the library folder with timezone.db.
    App program;
    program.paths.library = QStringLiteral(VANTIL_LIBRARY_DIR);
    registerAll(syntheticDir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
