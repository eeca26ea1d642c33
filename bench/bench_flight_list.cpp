// Rebuilding the main window's flight list on a 10,000-flight logbook with tracks of real size:
// the query and rows of a year and of all years (core), and the list box filled with them (again,
// and new, with no text measured yet).
#include "TenYearLogbook.h"

#include "main/FlightList.h"
#include "main/FlightListWidget.h"

#include <QApplication>

#include <memory>

#include <benchmark/benchmark.h>

namespace {
using Logbook = TenYearLogbook;

Logbook *logbook = nullptr;

QList<FlightListRow> rowsOf(const QString &year)
{
    const std::optional<QList<FlightListEntry>> entries = readFlightList(app().db, year);
    QList<FlightListRow> rows;
    rows.reserve(entries->size());
    FlightListRowMaker flightListRow;
    for (const FlightListEntry &e : *entries)
        rows.append(flightListRow(e, listDuration(e)));
    return rows;
}
} // namespace

static void BM_YearRows(benchmark::State &state)
{
    qsizetype n = 0;
    for (auto _ : state)
        n = rowsOf(QStringLiteral("2010")).size();
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_YearRows)->Unit(benchmark::kMillisecond);

static void BM_AllYearsRows(benchmark::State &state)
{
    qsizetype n = 0;
    for (auto _ : state)
        n = rowsOf(QString()).size();
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_AllYearsRows)->Unit(benchmark::kMillisecond);

static void BM_YearListBox(benchmark::State &state)
{
    FlightListWidget list;
    list.resize(576, 228);
    for (auto _ : state) {
        list.setRows(rowsOf(QStringLiteral("2010")));
        list.selectOnly(0);
    }
    state.counters["rows"] = double(list.rowCount());
}
BENCHMARK(BM_YearListBox)->Unit(benchmark::kMillisecond);

static void BM_AllYearsListBox(benchmark::State &state)
{
    FlightListWidget list;
    list.resize(576, 228);
    for (auto _ : state) {
        list.setRows(rowsOf(QString()));
        list.selectOnly(0);
    }
    state.counters["rows"] = double(list.rowCount());
}
BENCHMARK(BM_AllYearsListBox)->Unit(benchmark::kMillisecond);

// The same in a new list box each time: no text's width is known yet, as at the first "All"
// after the program starts.
static void BM_AllYearsNewListBox(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<FlightListWidget>();
        list->resize(576, 228);
        state.ResumeTiming();
        list->setRows(rowsOf(QString()));
        list->selectOnly(0);
        state.PauseTiming();
        rows = list->rowCount();
        list.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_AllYearsNewListBox)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    logbook = new Logbook;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete logbook;
    return 0;
}
