/*
 * Moves a shown year and month about within a span of months. Start places it on the last month;
 * each step then first checks for room and changes nothing if there is none. Steps only ever raise
 * ChangeYear, so whoever draws the year has to clear it.
 */
#include "calendar/CalendarModel.h"

void CalendarModel::start(const MonthSpan &flights)
{
    span = flights;
    CurrYear = span.MaxYear;
    CurrMonth = span.MaxMonth;
    ChangeYear = true;
}

bool CalendarModel::Dec_Month()
{
    if (!hasSpan() || (CurrYear <= span.MinYear && CurrMonth <= span.MinMonth))
        return false;
    // Stepping back from January 2024 makes the month 0, which becomes December 2023.
    if (--CurrMonth < 1) {
        CurrMonth = 12;
        --CurrYear;
        ChangeYear = true;
    }
    return true;
}

bool CalendarModel::Inc_Month()
{
    if (!hasSpan() || (CurrYear >= span.MaxYear && CurrMonth >= span.MaxMonth))
        return false;
    if (++CurrMonth > 12) {
        CurrMonth = 1;
        ++CurrYear;
        ChangeYear = true;
    }
    return true;
}

bool CalendarModel::Dec_Year()
{
    if (!hasSpan() || CurrYear <= span.MinYear)
        return false;
    --CurrYear;
    ChangeYear = true;
    // With a span starting in May 2019, going back from March 2020 lands on March 2019 and is
    // raised to May.
    if (CurrYear == span.MinYear && CurrMonth < span.MinMonth)
        CurrMonth = span.MinMonth;
    return true;
}

bool CalendarModel::Inc_Year()
{
    if (!hasSpan() || CurrYear >= span.MaxYear)
        return false;
    ++CurrYear;
    ChangeYear = true;
    if (CurrYear == span.MaxYear && CurrMonth > span.MaxMonth)
        CurrMonth = span.MaxMonth;
    return true;
}
