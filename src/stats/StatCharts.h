#pragma once

#include "stats/ChartPlan.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The six charts of the statistics window over a range of years (first and last year as the
// range pop-ups show them). Each tells whether the window's chart number takes the chart's
// number, and gives the chart to draw, if any: a chart that finds nothing to show leaves the
// picture there was.

// The window's numbers of its charts.
enum class StatChart : int {
    None = 0,
    MonthlyFlights = 1,
    MonthlyHours = 2,
    Gliders = 3,
    Sites = 4,
    YearlyFlights = 5,
    YearlyHours = 6,
};

struct StatChartResult
{
    bool numbered = false; // the window's chart number becomes the chart's
    std::optional<ChartPlan> chart;
};

// Bars of every month, one series per year of the range that has flights. Numbered as soon as
// the statement answers, even with nothing to draw.
StatChartResult monthlyChart(QSqlDatabase &db, StatChart which, const QString &first, const QString &last, QSize size);
// A line through the years of the range that have flights, under the dates of the range's
// first and last flight. Nothing at all when the range has no flight.
StatChartResult yearlyChart(QSqlDatabase &db, StatChart which, const QString &first, const QString &last, QSize size);
// Lying bars of the hours of each glider, or of the flights from each site, in the range; those
// with no more flights than the number `filter` begins with share one last bar. Nothing at all
// when the range has no flight.
StatChartResult nameChart(QSqlDatabase &db, StatChart which, const QString &first, const QString &last, QSize size,
                          const QString &filter);

// Any of the six by its number; nothing for another number.
StatChartResult statChart(QSqlDatabase &db, StatChart which, const QString &first, const QString &last, QSize size,
                          const QString &filter);
