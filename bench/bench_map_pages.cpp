/*
 * Times how long LeafMap takes to turn one decoded flight into each of two HTML pages. The flight
 * is picked at run time: main decodes the test flights, keeps the one with the most good points
 * and registers both benchmarks with it, its file name being part of theirs. Each benchmark then
 * reports the flight's point count and the page's size beside the time.
 */
#include "BenchTrackEnv.h"
#include "maps/LeafMap.h"
#include "track/TraceIGC.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

// Building the track page and the flight view page (with its thermal overlay) for the longest
// real flight of tests/data/igc.

namespace {

// The decoded flight with the most good points.
std::shared_ptr<TraceIGC> longestFlight(QString &name)
{
    const auto env = std::make_shared<BenchTrackEnv>();
    std::shared_ptr<TraceIGC> best;
    const QDir dir(QStringLiteral(VANTIL_TEST_DATA_DIR "/igc"));
    for (const QString &file : dir.entryList({QStringLiteral("*.igc")}, QDir::Files)) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        auto t = std::make_shared<TraceIGC>();
        t->env = env;
        t->ficIGC = QString::fromLatin1(f.readAll());
        t->Decode_IGC(true);
        // The comparison is strict, so on a tie the flight read first stays. When no file decodes,
        // the result is null and main exits with 1.
        if (t->Decodage && (!best || t->Tb_Good_Points.size() > best->Tb_Good_Points.size())) {
            best = t;
            name = file;
        }
    }
    return best;
}

MapSettings benchSettings()
{
    MapSettings s;
    s.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    // The same word for every text number, so the pages need no text table.
    s.text = [](int) { return QStringLiteral("text"); };
    return s;
}

void report(benchmark::State &state, const TraceIGC &t, const QString &page)
{
    state.counters["good_points"] = static_cast<double>(t.Tb_Good_Points.size());
    state.counters["page_kB"] = static_cast<double>(page.toUtf8().size()) / 1024;
}

void flightView(benchmark::State &state, std::shared_ptr<TraceIGC> t)
{
    QString page;
    for (auto _ : state) {
        // A new LeafMap for each pass, so building it is timed too and nothing it holds carries
        // over. The data step comes before the HTML step.
        LeafMap m(benchSettings());
        m.LeafTrace = t;
        m.Data_Visu();
        page = m.Html_FullVisu();
        benchmark::DoNotOptimize(page.data());
    }
    report(state, *t, page);
}

void trackPage(benchmark::State &state, std::shared_ptr<TraceIGC> t)
{
    QString page;
    for (auto _ : state) {
        LeafMap m(benchSettings());
        m.LeafTrace = t;
        m.Data_PM(true);
        page = m.Html_PM();
        benchmark::DoNotOptimize(page.data());
    }
    report(state, *t, page);
}
} // namespace

int main(int argc, char **argv)
{
    QString name;
    const auto t = longestFlight(name);
    if (!t)
        return 1;
    const std::string suffix = "/" + name.toStdString();
    // Registered by call, not by macro, because the name and the flight are known only now. Each
    // registration holds its own shared pointer to the flight.
    benchmark::RegisterBenchmark(("flight_view_page" + suffix).c_str(), flightView, t)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("track_page" + suffix).c_str(), trackPage, t)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
