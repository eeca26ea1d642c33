// The statistics on the 10,000-flight logbook: the statistics window opened and each of its six
// charts drawn, and the main window's totals panels and hours chart refreshed for one year and
// for all years.
#include "TenYearLogbook.h"

#include "main/W_Main.h"
#include "stats/MainHoursChart.h"
#include "stats/TotalsPanels.h"
#include "stats/W_Stat.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {
TenYearLogbook *logbook = nullptr;

// The buttons of the five charts the window does not draw as it opens.
QList<QPushButton *> otherCharts(const W_Stat *w)
{
    return {w->btHeuresTotal(), w->btVolsCum(), w->btHeuresCum(), w->btVoiles(), w->btSites()};
}
} // namespace

// What the statistics button does, then every other chart in turn.
static void BM_StatWindowWithAllCharts(benchmark::State &state)
{
    for (auto _ : state) {
        W_Stat *w = W_Stat::openFromMain();
        for (QPushButton *b : otherCharts(w))
            b->click();
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StatWindowWithAllCharts)->Unit(benchmark::kMillisecond);

// The opening alone: captions, whole-logbook totals, year lists, year panel, first chart.
static void BM_StatWindowOpen(benchmark::State &state)
{
    for (auto _ : state) {
        W_Stat *w = W_Stat::openFromMain();
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StatWindowOpen)->Unit(benchmark::kMillisecond);

// One chart, by its button's place: monthly flights, monthly hours, annual flights, annual hours,
// gliders, sites.
static void BM_StatChart(benchmark::State &state)
{
    W_Stat *w = W_Stat::openFromMain();
    QPushButton *button = QList<QPushButton *>{w->btVolsTotal(), w->btHeuresTotal(), w->btVolsCum(),
                                               w->btHeuresCum(), w->btVoiles(), w->btSites()}[state.range(0)];
    for (auto _ : state)
        button->click();
    delete w;
}
BENCHMARK(BM_StatChart)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The refresh of the main window's panels beside its flight list: monthly totals, glider totals
// and the monthly hours chart; argument 0 for the year 2010, 1 for all years.
static void BM_MainPanels(benchmark::State &state)
{
    W_Main *main = W_Main::instance();
    // The year pop-up alone, without the flight list it rebuilds.
    W_Main::popupYearChangeHook() = [] {};
    main->refillYears();
    QComboBox *years = main->PopupYear();
    years->setCurrentIndex(state.range(0) == 0 ? years->findText(QStringLiteral("2010")) : years->count() - 1);
    for (auto _ : state) {
        Maj_Carnet_Annuel();
        Maj_Carnet_Voiles();
        Maj_Chart_Mensuel();
    }
}
BENCHMARK(BM_MainPanels)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    logbook = new TenYearLogbook;
    logbook->a.Ini_Langues();
    logbook->a.Lang = 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete W_Main::ifOpen();
    delete logbook;
    return 0;
}
