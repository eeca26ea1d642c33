/*
 * Turns the flights of a range of years into plans for the statistics window's charts. statChart
 * picks one of three builders by chart number: bars per month, a line per year, or lying bars per
 * glider or site. Each builder runs a grouped statement over Vol and copies its rows into
 * categories and series, with V_Duree going from seconds to hours. An empty result, neither
 * numbered nor with a chart, is how a builder reports that it has nothing to offer.
 */
#include "stats/StatCharts.h"

#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/LeadingNumber.h"
#include "stats/StatFigures.h"
#include "stats/StatQueries.h"

#include <QLocale>
#include <QVariant>

namespace {
constexpr quint32 Red = 0x00FF0000;
constexpr quint32 Green = 0x0000FF00;

// The monthly and yearly charts take this one answer for the SQL aggregate, the conversion from
// seconds and the axis title, so all three must keep agreeing on the unit.
bool ofHours(StatChart which)
{
    return which == StatChart::MonthlyHours || which == StatChart::YearlyHours || which == StatChart::Gliders;
}

// What the charts with a value axis share: the light blue plot area, its dotted grid, the
// legend in the top left corner and the value axis's texts.
void valueFrame(ChartPlan &c, QSize size, const QRect &plot, double titleSize, bool hours)
{
    c.size = size;
    c.background = kitColour(KitColour::Background);
    // These positions belong to the picture and do not follow `plot`, so charts with different
    // plot areas share the same gradient for the same size.
    c.plotBackground = {QPointF(0, 55), QPointF(0, size.height() - 95), kitColour(0x00AACCFF), kitColour(0x00F9FCFF)};
    c.gridColour = kitColour(0xAA000000);
    c.plotArea = plot;
    c.legend = true;
    c.legendAt = QPointF(50, 1);
    c.valueTitle = T(hours ? TextFlightHours : TextFlightNumber);
    c.valueTitleFont = kitFont(u"arialbi.ttf", titleSize);
    c.valueLabelFont = kitFont(u"arialbd.ttf", 8);
}

// The title of the charts over the range's flights: the first and last take-off's short dates.
QString spanTitle(const FlightSpan &span)
{
    const QLocale locale;
    return locale.toString(span.first.date(), QLocale::ShortFormat) + QStringLiteral(" - ")
           + locale.toString(span.last.date(), QLocale::ShortFormat);
}
} // namespace

StatChartResult monthlyChart(QSqlDatabase &db, StatChart which, const QString &first, const QString &last, QSize size)
{
    const bool hours = ofHours(which);
    QSqlQuery q(db);
    // The order by year, then month, matters: the loop below compares a row only with the last
    // series, so unsorted rows would split one year into several series.
    const QString sql = QStringLiteral("select strftime('%Y',V_date),strftime('%m',V_date),")
                        + (hours ? QStringLiteral("Sum(V_Duree)") : QStringLiteral("Count(V_ID)"))
                        + QStringLiteral(" from Vol WHERE ") + QLatin1String(InRange)
                        + QStringLiteral(" group by strftime('%Y',V_date),strftime('%m',V_date) order by 1, 2");
    if (!runInRange(q, sql, first, last))
        return {};
    StatChartResult result;
    // Set before any row is read, so a range without flights still changes the window's number
    // while `chart` stays unset.
    result.numbered = true;
    // One series per year with flights; a month without any stays at 0.
    QList<ChartSeries> series;
    while (q.next()) {
        const QString year = q.value(0).toString().trimmed();
        const int month = q.value(1).toInt();
        // Flights whose date SQLite cannot read form a group with a null year and month; they
        // belong to no series.
        if (year.isEmpty() || month < 1 || month > 12)
            continue;
        // A new year opens its series with twelve zeros, and the invalid colour leaves the choice
        // to the renderer's palette.
        if (series.isEmpty() || series.last().name != year)
            series.append({year, QColor(), QList<double>(12, 0.0)});
        // The month is 1 to 12 after the check above, so the index stays within the twelve values.
        // A sum of 5400 seconds becomes 1.5 hours, while a count is taken as it is.
        series.last().values[month - 1] = hours ? q.value(2).toLongLong() / 3600.0 : q.value(2).toDouble();
    }
    if (series.isEmpty())
        return result;
    ChartPlan c;
    c.kind = ChartPlan::Kind::Bars;
    valueFrame(c, size, QRect(50, 30, size.width() - 70, size.height() - 50), 8, hours);
    c.wholeValues = !hours;
    for (int m = 0; m < 12; ++m)
        c.categories << T(TextFirstMonth + m);
    c.series = series;
    c.barLook = ChartPlan::BarLook::Cylinder;
    c.barGap = 0.2;
    result.chart = c;
    return result;
}

StatChartResult yearlyChart(QSqlDatabase &db, StatChart which, const QString &first, const QString &last, QSize size)
{
    // The span comes first because the title needs both dates; without one the result is neither
    // numbered nor drawn.
    const std::optional<FlightSpan> span = flightSpan(db, first, last);
    if (!span)
        return {};
    const bool hours = ofHours(which);
    ChartPlan c;
    c.kind = ChartPlan::Kind::Lines;
    c.title = spanTitle(*span);
    c.titleFont = kitFont(u"arialbi.ttf", 12);
    valueFrame(c, size, QRect(50, 55, size.width() - 100, size.height() - 100), 10, hours);
    c.wholeValues = !hours;
    c.valueTickSpacing = 30;
    c.lineWidth = 3;
    ChartSeries points{QString(), kitColour(hours ? Red : Green), {}};
    c.symbol = hours ? ChartPlan::Symbol::Circle : ChartPlan::Symbol::Diamond;
    c.symbolSize = hours ? 9 : 11;
    QSqlQuery q(db);
    const QString sql = QStringLiteral("select strftime('%Y',V_date),")
                        + (hours ? QStringLiteral("Sum(V_Duree)") : QStringLiteral("Count(V_ID)"))
                        + QStringLiteral(" from Vol WHERE ") + QLatin1String(InRange)
                        + QStringLiteral(" group by strftime('%Y',V_date)");
    // A year without flights has no point: the line goes on to the next year.
    if (runInRange(q, sql, first, last))
        while (q.next()) {
            // A negative total is dropped before either list grows, so categories and values keep
            // the same length and each point stays above its own year.
            const qint64 value = q.value(1).toLongLong();
            if (value < 0)
                continue;
            c.categories << q.value(0).toString();
            points.values << (hours ? value / 3600.0 : double(value));
        }
    c.series = {points};
    return {true, c};
}

StatChartResult nameChart(QSqlDatabase &db, StatChart which, const QString &first, const QString &last, QSize size,
                          const QString &filter)
{
    // Gliders are measured in hours and sites in flights, but for both the threshold below is a
    // number of flights.
    const bool gliders = which == StatChart::Gliders;
    // The flights a name needs beyond the filter for a bar of its own.
    const double threshold = gliders ? leadingNumber(filter) : double(leadingInt(filter));
    const std::optional<FlightSpan> span = flightSpan(db, first, last);
    if (!span)
        return {};
    ChartPlan c;
    c.kind = ChartPlan::Kind::HorizontalBars;
    c.size = size;
    c.background = kitColour(KitColour::Background);
    c.title = spanTitle(*span);
    c.titleFont = kitFont(u"arialbi.ttf", 12);
    // 100 pixels are kept at the left for the names; withRoomForNames may move that edge when the
    // chart is drawn.
    c.plotArea = QRect(100, 30, size.width() - 120, size.height() - 100);
    // The gradient spans x = 100 to 900 of the picture whatever its size, so the colour at a point
    // follows its position in the picture and not the length of the bar.
    c.barGradient = {QPointF(100, 0), QPointF(900, 0), kitColour(gliders ? 0x00FFDD00 : 0x0003FF85),
                     kitColour(gliders ? 0x00D60F0F : 0x003455CF)};
    c.barGap = 0.1;
    c.barLabelDecimals = gliders ? 2 : 0;
    c.barLabelSuffix = gliders ? QStringLiteral(" h") : u' ' + T(TextFlights);
    c.barLabelFont = kitFont(u"timesbi.ttf", 8);
    c.categoryFont = kitFont(u"arial.ttf", 8);
    c.valueScale = false;

    ChartSeries bars;
    double others = 0;
    QSqlQuery q(db);
    const QString column = gliders ? QStringLiteral("V_Engin") : QStringLiteral("V_Site");
    // Grouping by upper() joins names that differ only in case, and the label is the spelling from
    // one of the group's rows. Ascending order matters because lying bars are placed from bottom
    // to top: the largest named bar ends up above the smaller ones.
    const QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(",Count(V_ID),Sum(V_Duree) FROM Vol WHERE ")
                        + QLatin1String(InRange) + QStringLiteral(" GROUP BY upper(") + column
                        + (gliders ? QStringLiteral(") ORDER BY Sum(V_Duree) ASC") : QStringLiteral(") ORDER BY Count(V_ID) ASC"));
    if (runInRange(q, sql, first, last))
        while (q.next()) {
            const qint64 flights = q.value(1).toLongLong();
            // `measured` gives the bar its length, in seconds for gliders; `flights` is kept apart
            // for the threshold.
            const qint64 measured = gliders ? q.value(2).toLongLong() : flights;
            if (measured < 0)
                continue;
            const double value = gliders ? measured / 3600.0 : double(measured);
            // The comparison is strict: with a threshold of 5, a name with 5 flights goes to the
            // shared bar and one with 6 gets its own.
            if (threshold < double(flights)) {
                c.categories << q.value(0).toString();
                bars.values << value;
            } else {
                // Adds up in the chart's own unit, hours or flights, so the shared bar fits the
                // same scale as the others.
                others += value;
            }
        }
    // The others come last, whatever their length.
    if (others > 0) {
        // Added after the sorted rows, the shared bar takes the top place. It is left out when its
        // total is 0, for example when every name passed the threshold.
        c.categories << T(TextMiscellaneous).toUpper();
        bars.values << others;
    }
    c.series = {bars};
    return {true, c};
}

StatChartResult statChart(QSqlDatabase &db, StatChart which, const QString &first, const QString &last, QSize size,
                          const QString &filter)
{
    switch (which) {
    case StatChart::MonthlyFlights:
    case StatChart::MonthlyHours:
        return monthlyChart(db, which, first, last, size);
    case StatChart::YearlyFlights:
    case StatChart::YearlyHours:
        return yearlyChart(db, which, first, last, size);
    case StatChart::Gliders:
    case StatChart::Sites:
        return nameChart(db, which, first, last, size, filter);
    case StatChart::None:
        break;
    }
    // StatChart::None and a number outside the enumeration both end here, with a result that
    // leaves the window's chart number and picture alone.
    return {};
}
