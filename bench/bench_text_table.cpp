#include "app/App.h"

#include <benchmark/benchmark.h>

// Every caption and message is read from the text table; reading must stay cheap.
static void BM_TextTableRead(benchmark::State &state)
{
    App a;
    a.Ini_Langues();
    int row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.LangRef(row, 2));
        row = (row + 1) % 697;
    }
}
BENCHMARK(BM_TextTableRead);

BENCHMARK_MAIN();
