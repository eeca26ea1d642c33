#pragma once

#include "calendar/CalendarQueries.h"
#include "calendar/MonthGrid.h"

#include <QString>

#include <array>

// What the calendar's two views show, worked out from the logbook's flying days; the window
// only copies it into its controls.

// The texts the views use, in one language.
struct CalendarTexts
{
    QString monthNames;   // the twelve names, January first, separated by ","
    QString monthTotal;   // the month total's caption
    QString yearTotal;    // the year total's caption
    QString durationWord; // before a day's flying time on its badge
    // The program's texts in the current language.
    static CalendarTexts current();
};

// Field n (from 1) of a comma-separated text row, as it stands, blanks included; empty when the
// row has fewer fields.
QString textField(const QString &row, int n);

struct MonthCell
{
    int day = 0;       // 0: the cell lies outside the month
    bool flying = false;
    QString badge;     // a flying day: the site's first 12 characters, a line break, the time
};

struct MonthPage
{
    QString title; // "March 2015"
    std::array<MonthCell, MonthGrid::Cells> cells;
    QString total; // the caption and the month's flying time (empty time without flights)
};

MonthPage monthPage(int year, int month, const QList<FlyingDay> &days, const CalendarTexts &texts);

struct YearPage
{
    QString title; // the year
    // Per month (0 January) and cell: the day number (0 outside the month), and whether the
    // logbook holds a flight that day.
    std::array<std::array<int, MonthGrid::Cells>, 12> days{};
    std::array<std::array<bool, MonthGrid::Cells>, 12> flying{};
    QString total;
};

YearPage yearPage(int year, const QList<FlyingDay> &days, const CalendarTexts &texts);
