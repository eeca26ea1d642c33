/*
 * Lays a month over the grid; every cell index derives from the column of day 1.
 */
#include "calendar/MonthGrid.h"

#include <QDate>

namespace MonthGrid {

int firstCell(int year, int month)
{
    // March 2015 begins on a Sunday: 7 % 7 gives 0, so day 31 falls in cell 30.
    const QDate first(year, month, 1);
    // Qt counts Monday 1 to Sunday 7; the grid begins on Sunday.
    return first.isValid() ? first.dayOfWeek() % 7 : -1;
}

int cellOfDay(int year, int month, int day)
{
    return firstCell(year, month) + day - 1;
}

std::array<int, Cells> dayNumbers(int year, int month)
{
    std::array<int, Cells> days{};
    const int first = firstCell(year, month);
    if (first < 0)
        return days;
    const int length = QDate(year, month, 1).daysInMonth();
    for (int day = 1; day <= length; ++day)
        days[first + day - 1] = day;
    return days;
}

} // namespace MonthGrid
