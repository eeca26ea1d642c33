#pragma once

#include "stats/ChartPlan.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The main window's small hours chart: the chosen year beside the year before, month by month
// or from 1 January to the end of the current month.

struct ChartYears
{
    QString chosen;
    QString previous;
};
// The year chosen in the main window's year pop-up (its index and text) and the one before;
// the current year and the one before when no year after 1980 is chosen ("All", none).
ChartYears chartYears(int popupIndex, const QString &popupText, const QDate &today);

// Twelve pairs of bars, the hours of each month: the previous year red, the chosen year green.
// A statement that fails counts as a year without flights.
ChartPlan monthlyHoursChart(QSqlDatabase &db, const ChartYears &years, QSize size);
// Two bars, the hours of each year from 1 January to the end of `month` (1 to 12).
ChartPlan yearToDateChart(QSqlDatabase &db, const ChartYears &years, int month, QSize size);
