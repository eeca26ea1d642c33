// Decoding the German airspace (678 zones): the zones with their outlines and Feature texts
// alone, then the whole decoding job with the zone database written.
#include "airspace/OpenAirLib.h"
#include "airspace/OpenAirParser.h"
#include "airspace/ZoneGeojson.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString GermanyFile = QStringLiteral(VANTIL_TEST_DATA_DIR "/openair/2026_03_Airspace_Germany_OA1.txt");

QString germanyText()
{
    QFile f(GermanyFile);
    // qFatal ends the program, so no benchmark goes on to measure an empty text.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(GermanyFile));
    return openAirText(f.readAll());
}

void BM_ZonesWithOutlines(benchmark::State &state)
{
    // Read once before the loop, which keeps the disk out of the figure.
    const QString text = germanyText();
    qsizetype points = 0;
    int zones = 0;
    for (auto _ : state) {
        OpenAirReading r = readOpenAir(text);
        Make_Geojson(r.zones);
        zones = int(r.zones.size());
        // Set back on every pass, or the count would grow with the number of iterations. It counts
        // opening brackets: each GeoJSON position is an array of its own, and the arrays around
        // the positions add theirs.
        points = 0;
        for (const ZA &z : r.zones)
            points += z.Geojson.count(u'[');
        benchmark::DoNotOptimize(r);
    }
    state.counters["zones"] = zones;
    state.counters["outline_points"] = double(points);
}
BENCHMARK(BM_ZonesWithOutlines)->Unit(benchmark::kMillisecond);

void BM_DecodingJob(benchmark::State &state)
{
    QTemporaryDir dir;
    OpenAirLib &lib = openAirLib();
    lib.Texte_OA = germanyText();
    lib.Nom_Dbz = QStringLiteral("germany");
    for (auto _ : state) {
        // Folder and name stay the same for all passes, so from the second pass on the job finds
        // the folder as the pass before left it.
        lib.Decodage_OpenAir(dir.path());
        if (lib.Statut_OA != 0)
            state.SkipWithError("the zone database was not written");
    }
    // Both counters are read after the loop and describe lib as the last pass left it.
    state.counters["zones"] = double(lib.Tb_ZA.size());
    state.counters["job_ms"] = lib.Duree_OA;
}
BENCHMARK(BM_DecodingJob)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
