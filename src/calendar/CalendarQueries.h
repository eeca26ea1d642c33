#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>

#include <optional>

// What the flight calendar reads of the logbook: one row per day with flights, the flights of a
// day summed, days in calendar order. Read only; every value is bound.

struct FlyingDay
{
    QDate day;
    qint64 seconds = 0; // the day's flying time
    QString site;       // the take-off site of one of the day's flights
};

// The first and the last month that hold a flight.
struct MonthSpan
{
    int MinYear = 0;
    int MinMonth = 0;
    int MaxYear = 0;
    int MaxMonth = 0;
};

// The day of a V_Date text, read by character position (year 1-4, month 6-7, day 9-10); the
// time may be missing. An invalid date when a piece is no number or the pieces make no day.
QDate logbookDay(QStringView vDate);

// The span of months with flights; nullopt when the logbook holds no dated flight or the query
// fails. Flights whose date cannot be read take no part.
std::optional<MonthSpan> Query_Bornes(QSqlDatabase &db);

// The days with flights of one month, or of one year; empty when there are none or the query
// fails. Rows whose date cannot be read are left out.
QList<FlyingDay> Query_Month(QSqlDatabase &db, int year, int month);
QList<FlyingDay> Query_Year(QSqlDatabase &db, int year);
