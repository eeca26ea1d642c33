/*
 * Builds the plans of two small hours charts that compare a chosen year with the one before.
 * chartYears settles the two years, and each chart then starts from the shared frame and adds one
 * series per year, the previous year first. The values are sums of V_Duree from the table Vol,
 * held in seconds and divided by 3600 for the chart.
 */
#include "stats/HoursChart.h"

#include "common/LeadingNumber.h"
#include "stats/StatQueries.h"

#include <QVariant>

namespace {
constexpr quint32 PreviousColour = 0x00FF0000;
constexpr quint32 ChosenColour = 0x0000FF00;

// The frame both charts share: plot area, its light blue gradient, the dotted grid.
ChartPlan frame(QSize size)
{
    ChartPlan c;
    c.kind = ChartPlan::Kind::Bars;
    c.size = size;
    c.background = kitColour(KitColour::Background);
    // The gradient's ends are positions in the picture, not in the plot area: it runs from y = 55
    // down to 95 pixels above the bottom edge.
    c.plotBackground = {QPointF(0, 55), QPointF(0, size.height() - 95), kitColour(0x00AACCFF), kitColour(0x00F9FCFF)};
    c.gridColour = kitColour(0xAA000000);
    // The plot keeps 30 pixels free at the left and top and 20 at the right and bottom: a picture
    // 400 wide has a plot 350 wide.
    c.plotArea = QRect(30, 30, size.width() - 50, size.height() - 50);
    c.legend = true;
    return c;
}

QList<double> monthlyHours(QSqlDatabase &db, const QString &year)
{
    // All twelve months start at 0, so months without a row keep their place and a failed
    // statement still returns a full list.
    QList<double> hours(12, 0.0);
    QSqlQuery q(db);
    if (!runInRange(q,
                    QStringLiteral("SELECT strftime('%m',V_date),Sum(V_Duree) FROM Vol WHERE ") + QLatin1String(InRange)
                        + QStringLiteral(" group by strftime('%m',V_date)"),
                    year, year))
        return hours;
    while (q.next()) {
        const QString month = q.value(0).toString().trimmed();
        const int m = month.toInt();
        // A date SQLite cannot read gives a null month, which arrives here as empty text and is
        // skipped. "03" goes to index 2.
        if (!month.isEmpty() && m >= 1 && m <= 12)
            hours[m - 1] = q.value(1).toLongLong() / 3600.0;
    }
    return hours;
}

double hoursToMonth(QSqlDatabase &db, const QString &year, int month)
{
    QSqlQuery q(db);
    // From 1 January to the last day of the month.
    if (!runStatement(q, QStringLiteral("SELECT Sum(V_Duree) FROM Vol WHERE ") + QLatin1String(InRange),
                      {year + QStringLiteral("-01-01"), startOfNextMonth(year, month)})
        || !q.next())
        return 0;
    // Sum over no flights is one row holding null, which reads as 0; a negative sum is also shown
    // as 0.
    const qint64 seconds = q.value(0).toLongLong();
    return seconds >= 0 ? seconds / 3600.0 : 0;
}
} // namespace

ChartYears chartYears(int popupIndex, const QString &popupText, const QDate &today)
{
    // The index is -1 when the pop-up has no selection. The chosen year keeps the pop-up's own
    // text and only the previous one is built from the number: "2024" gives "2024" and "2023".
    // 1980 itself falls through to today's year.
    if (popupIndex >= 0) {
        const int year = leadingInt(popupText);
        if (year > 1980)
            return {popupText, QString::number(year - 1)};
    }
    return {QString::number(today.year()), QString::number(today.year() - 1)};
}

ChartPlan monthlyHoursChart(QSqlDatabase &db, const ChartYears &years, QSize size)
{
    ChartPlan c = frame(size);
    c.legendAt = QPointF(50, 1);
    c.categories = QStringList{"J", "F", "M", "A", "M", "J", "J", "A", "S", "O", "N", "D"};
    c.series = {{years.previous, kitColour(PreviousColour), monthlyHours(db, years.previous)},
                {years.chosen, kitColour(ChosenColour), monthlyHours(db, years.chosen)}};
    c.barLook = ChartPlan::BarLook::Cylinder;
    c.barGap = 0.2;
    return c;
}

ChartPlan yearToDateChart(QSqlDatabase &db, const ChartYears &years, int month, QSize size)
{
    ChartPlan c = frame(size);
    c.legendAt = QPointF(30, 1);
    // The month is padded to two digits, so March 2024 reads "01->03-2024" in the legend.
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    const QString prefix = QStringLiteral("01->") + mm + u'-';
    // A single category without a label holds both years, which puts their bars side by side.
    c.categories = QStringList{QString()};
    c.series = {{prefix + years.previous, kitColour(PreviousColour), {hoursToMonth(db, years.previous, month)}},
                {prefix + years.chosen, kitColour(ChosenColour), {hoursToMonth(db, years.chosen, month)}}};
    c.barLook = ChartPlan::BarLook::SoftLit;
    return c;
}
