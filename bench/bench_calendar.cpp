// The flight calendar on a logbook of 100,000 flights over ten years, each with a track of real
// size: the window opened as its menu item opens it (span of months, the newest month and its
// year), and a step of a month, back and forth (month query; a step over a year's end adds the
// year's). The queries alone beside them.
#include "TenYearLogbook.h"

#include "calendar/CalendarQueries.h"
#include "calendar/W_Cal.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {
TenYearLogbook *logbook = nullptr;
constexpr int Flights = 100000;

W_Cal *openCalendar()
{
    W_Cal *w = W_Cal::instance();
    w->beep = [] {};
    return w;
}
} // namespace

static void BM_CalendarOpen(benchmark::State &state)
{
    for (auto _ : state) {
        W_Cal *w = openCalendar();
        benchmark::DoNotOptimize(w);
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalendarOpen)->Unit(benchmark::kMillisecond);

static void BM_CalendarMonthStep(benchmark::State &state)
{
    W_Cal *w = openCalendar();
    int i = 0;
    for (auto _ : state) {
        // Back twelve months, then forward twelve: every step one month, one in twelve over a year's end.
        if (i++ / 12 % 2 == 0)
            w->bvPrevMonth_Action();
        else
            w->bvNextMonth_Action();
    }
    delete w;
}
BENCHMARK(BM_CalendarMonthStep)->Unit(benchmark::kMillisecond);

static void BM_QuerySpan(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Query_Bornes(app().db));
}
BENCHMARK(BM_QuerySpan)->Unit(benchmark::kMillisecond);

static void BM_QueryMonth(benchmark::State &state)
{
    int m = 0;
    qsizetype days = 0;
    for (auto _ : state)
        days = Query_Month(app().db, 2010, m++ % 12 + 1).size();
    state.counters["days"] = double(days);
}
BENCHMARK(BM_QueryMonth)->Unit(benchmark::kMillisecond);

static void BM_QueryYear(benchmark::State &state)
{
    qsizetype days = 0;
    for (auto _ : state)
        days = Query_Year(app().db, 2010).size();
    state.counters["days"] = double(days);
}
BENCHMARK(BM_QueryYear)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    // VANTIL_BENCH_TRACK_FIXES sets a shorter track for a quick run (100,000 real-size tracks are 13 GB).
    const int fixes = qEnvironmentVariableIsSet("VANTIL_BENCH_TRACK_FIXES")
        ? qEnvironmentVariableIntValue("VANTIL_BENCH_TRACK_FIXES") : TenYearLogbook::TrackFixes;
    logbook = new TenYearLogbook(Flights, fixes);
    logbook->a.Ini_Langues();
    logbook->a.Lang = 1;
    logbook->a.paths.resources = QStringLiteral(VANTIL_RESOURCES);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete W_Cal::ifOpen();
    delete logbook;
    return 0;
}
