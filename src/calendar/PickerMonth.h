#pragma once

#include "calendar/MonthGrid.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>

// The month the date picker shows, 1904 to 2039, and the time of day a picked day keeps.
class PickerMonth
{
public:
    static constexpr int FirstYear = 1904;
    static constexpr int LastYear = 2039;

    // The month of `date`, at its time of day. A date outside the years offered is brought to
    // the nearest of them; an invalid one is today.
    void start(const QDateTime &date, const QDateTime &now);
    // The current month, at the time of day of `now`.
    void currentMonth(const QDateTime &now);
    void setMonth(int month); // 1 to 12
    void setYear(int year);   // clamped to the years offered
    // One month on or back, across a year end; false at December 2039 and January 1904.
    bool nextMonth();
    bool previousMonth();

    int year() const { return first.year(); }
    int month() const { return first.month(); }
    std::array<int, MonthGrid::Cells> days() const { return MonthGrid::dayNumbers(year(), month()); }
    // Day `day` of the month shown, at the kept time of day.
    QDateTime pick(int day) const;

private:
    QDate first{FirstYear, 1, 1};
    QTime timeOfDay{0, 0};
};
