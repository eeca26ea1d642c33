#include "stats/StatsEntries.h"

#include "app/Openers.h"
#include "main/W_Main.h"
#include "stats/MainHoursChart.h"
#include "stats/TotalsPanels.h"
#include "stats/W_Stat.h"

void registerStatistics()
{
    registerMainTotals();
    Openers::add(MainOpeners::ChartMonthly, std::function<void()>(Maj_Chart_Mensuel));
    Openers::add(MainOpeners::ChartYearly, std::function<void()>(Maj_Chart_Annuel));
    // A logbook without flights opens no window, without a word: nothing failed.
    Openers::add(MainOpeners::Stat, std::function<void()>([] { W_Stat::openFromMain(); }));
}
