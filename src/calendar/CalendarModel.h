#pragma once

#include "calendar/CalendarQueries.h"

// The month the flight calendar shows and its steps inside the span of months with flights.
// A step that finds no room changes nothing and answers false: the window beeps.
class CalendarModel
{
public:
    // Shows the span's last month; the year view is to be drawn.
    void start(const MonthSpan &flights);
    // False until start: no month is shown and every step finds no room.
    bool hasSpan() const { return CurrYear != 0; }

    // One month back or on; crossing a year end changes the year.
    bool Dec_Month();
    bool Inc_Month();
    // One year back or on, keeping the month but never leaving the span: landing in the span's
    // first year raises it to MinMonth at least, in its last year lowers it to MaxMonth at most.
    bool Dec_Year();
    bool Inc_Year();

    MonthSpan span;
    int CurrYear = 0;
    int CurrMonth = 0;
    // The year shown changed since the year view was drawn.
    bool ChangeYear = false;
};
