#include "track/Outils_UTC.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <random>

// An import looks up the zone of every flight; thousands of flights must not wait on it.
namespace {
QString database()
{
    return QStringLiteral(VANTIL_LIBRARY_DIR "/timezone.db");
}

const CivilTime Moment = CivilTime::fromFields(2019, 7, 15, 12);
} // namespace

// Take-off places: on land, many near borders where the points are densest.
static void BM_ZoneLookupFlyingPlaces(benchmark::State &state)
{
    if (!QFileInfo::exists(database())) {
        state.SkipWithError("no timezone.db in this build");
        return;
    }
    const double places[][2] = {{32.05, 76.72}, {45.81, 6.25},    {46.69, 7.86},    {46.40, 6.59},  {46.73, 12.28},
                                {36.55, 29.12}, {-23.55, -46.63}, {19.19, -100.13}, {32.51, -117.02}, {-20.21, -70.15},
                                {4.41, -76.15}, {-36.73, 146.96}, {-45.03, 168.66}, {28.21, 83.99}, {-33.92, 18.40}};
    size_t i = 0;
    for (auto _ : state) {
        const auto &p = places[i++ % std::size(places)];
        benchmark::DoNotOptimize(Outils_UTC::Cherche_Fuseau(database(), p[0], p[1], Moment).GMTOffset);
    }
}
BENCHMARK(BM_ZoneLookupFlyingPlaces)->Unit(benchmark::kMicrosecond);

// Anywhere between 50 S and 65 N, open sea included, where the nearest point can lie far off.
static void BM_ZoneLookupAnywhere(benchmark::State &state)
{
    if (!QFileInfo::exists(database())) {
        state.SkipWithError("no timezone.db in this build");
        return;
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> lat(-50, 65);
    std::uniform_real_distribution<double> lon(-180, 180);
    for (auto _ : state)
        benchmark::DoNotOptimize(Outils_UTC::Cherche_Fuseau(database(), lat(random), lon(random), Moment).GMTOffset);
}
BENCHMARK(BM_ZoneLookupAnywhere)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
