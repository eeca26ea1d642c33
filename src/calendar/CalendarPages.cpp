/*
 * Turns a list of flying days into the contents of a month page or a year page, without drawing
 * anything. Each page starts from the day numbers of MonthGrid; the flying days of the period are
 * then marked in their cells and their seconds summed for the total line. The caller passes the
 * texts in, so the page functions look up none themselves.
 */
#include "calendar/CalendarPages.h"

#include "app/OwnTexts.h"
#include "app/Texts.h"
#include "stats/Totals.h"

namespace {
constexpr int MonthNamesRow = 160;
constexpr int MonthTotalRow = 480;
constexpr int YearTotalRow = 481;
// The site name is cut to what a badge holds on one line.
constexpr int SiteLength = 12;

QString totalText(const QString &caption, qint64 seconds)
{
    return caption + QLatin1Char(' ') + Calc_Duree_Vol(seconds);
}
} // namespace

CalendarTexts CalendarTexts::current()
{
    return {T(MonthNamesRow), T(MonthTotalRow), T(YearTotalRow), T(OwnText::calendarDuration)};
}

// Fields count from 1, while QString::section counts from 0: field 2 of "Jan,Feb,Mar" is "Feb". A
// number past the last field gives an empty text.
QString textField(const QString &row, int n)
{
    return row.section(QLatin1Char(','), n - 1, n - 1);
}

MonthPage monthPage(int year, int month, const QList<FlyingDay> &days, const CalendarTexts &texts)
{
    MonthPage page;
    page.title = textField(texts.monthNames, month) + QLatin1Char(' ') + QString::number(year);
    const std::array<int, MonthGrid::Cells> numbers = MonthGrid::dayNumbers(year, month);
    for (int i = 0; i < MonthGrid::Cells; ++i)
        page.cells[i].day = numbers[i];
    qint64 total = 0;
    for (const FlyingDay &d : days) {
        // The list may hold days of other months; they get no badge and don't count in the total.
        if (d.day.year() != year || d.day.month() != month)
            continue;
        MonthCell &cell = page.cells[MonthGrid::cellOfDay(year, month, d.day.day())];
        cell.flying = true;
        // The badge has two lines, the site and the duration. The duration word is joined to the
        // time with no space between, so any gap must come from the word itself.
        cell.badge = d.site.left(SiteLength) + QLatin1Char('\n') + texts.durationWord + Calc_Duree_Vol(d.seconds);
        total += d.seconds;
    }
    page.total = totalText(texts.monthTotal, total);
    return page;
}

YearPage yearPage(int year, const QList<FlyingDay> &days, const CalendarTexts &texts)
{
    YearPage page;
    page.title = QString::number(year);
    // Months are stored from 0 but MonthGrid counts them from 1; the flying marks below use the
    // same shift.
    for (int m = 0; m < 12; ++m)
        page.days[m] = MonthGrid::dayNumbers(year, m + 1);
    qint64 total = 0;
    for (const FlyingDay &d : days) {
        if (d.day.year() != year)
            continue;
        page.flying[d.day.month() - 1][MonthGrid::cellOfDay(year, d.day.month(), d.day.day())] = true;
        total += d.seconds;
    }
    page.total = totalText(texts.yearTotal, total);
    return page;
}
