#pragma once

#include <array>

// The day grid shared by the calendar's month view, its year view and the date picker: 37
// cells, seven a row from Sunday (column 0) to Saturday (column 6). Rows 0 to 4 are full and
// row 5 holds cells 35 and 36 only: a 31-day month that begins on a Saturday ends in cell 36.
namespace MonthGrid {

constexpr int Cells = 37;

// The cell of day 1: the column of the month's first weekday, 0 Sunday to 6 Saturday; -1 for a
// month that is no date (month 0, year 0).
int firstCell(int year, int month);

// The cell of day `day` of the month: firstCell + day - 1.
int cellOfDay(int year, int month, int day);

// The day number shown in each cell, 0 for the cells before day 1 and after the last day (all
// 0 for a month that is no date).
std::array<int, Cells> dayNumbers(int year, int month);

} // namespace MonthGrid
