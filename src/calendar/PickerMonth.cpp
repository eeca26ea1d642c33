/*
 * Keeps the month as its first day, so a change of month or year can't land on a day the new month
 * lacks.
 */
#include "calendar/PickerMonth.h"

#include <algorithm>

void PickerMonth::start(const QDateTime &date, const QDateTime &now)
{
    const QDateTime from = date.isValid() ? date : now;
    timeOfDay = from.time();
    // Only the year is clamped: a date in March 2050 opens March 2039, not December.
    first = QDate(std::clamp(from.date().year(), FirstYear, LastYear), from.date().month(), 1);
}

void PickerMonth::currentMonth(const QDateTime &now)
{
    start(now, now);
}

void PickerMonth::setMonth(int month)
{
    first = QDate(first.year(), std::clamp(month, 1, 12), 1);
}

void PickerMonth::setYear(int year)
{
    first = QDate(std::clamp(year, FirstYear, LastYear), first.month(), 1);
}

bool PickerMonth::nextMonth()
{
    if (first.year() == LastYear && first.month() == 12)
        return false;
    first = first.addMonths(1);
    return true;
}

bool PickerMonth::previousMonth()
{
    if (first.year() == FirstYear && first.month() == 1)
        return false;
    first = first.addMonths(-1);
    return true;
}

QDateTime PickerMonth::pick(int day) const
{
    // A day past the month's end becomes its last: 31 in April gives the 30th.
    return QDateTime(QDate(first.year(), first.month(), std::clamp(day, 1, first.daysInMonth())), timeOfDay);
}
