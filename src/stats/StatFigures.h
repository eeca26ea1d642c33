#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The figures of the statistics window's three panels, as the texts its labels show: the
// totals and means of the whole logbook or of a range of years, and the totals of one year.

// Hours and minutes of whole seconds, "1:30"; the seconds left over are dropped and, unlike
// the main window's totals, nothing is left empty: 59 seconds give "0:00".
QString statDuration(qint64 seconds);
// A number in the form "###.00": two decimals always, the integer part only when it is not 0
// (1/3 gives ".33"). The decimal separator is the locale's.
QString twoDecimals(double value);
// A number in the form "###.##": at most two decimals, trailing zeros and a lone separator
// left out (2 gives "2", 0.5 gives ".5").
QString upToTwoDecimals(double value);

// The first and last take-off of the whole logbook, or of the years `first` to `last`, among
// the flights whose date reads as one; nullopt when there is none or the statement fails.
struct FlightSpan
{
    QDateTime first, last;
};
std::optional<FlightSpan> flightSpan(QSqlDatabase &db);
std::optional<FlightSpan> flightSpan(QSqlDatabase &db, const QString &firstYear, const QString &lastYear);

// The totals and means panels.
struct LogbookTotals
{
    QDateTime first, last;       // the first and last flight
    QString totalsTitle;         // "Totals 2012-2015"
    QString meansTitle;          // "Mean values 2012-2015"
    QString firstDate, lastDate; // short dates
    QString period;              // "3 years 5 months"
    std::optional<QString> flights; // nullopt: the count failed and the label keeps its text
    std::optional<QString> hours;   // nullopt: the sum failed and the label keeps its text
    QString flightsPerYear;
    QString hoursPerYear;
    QString meanDuration;
    QString flightsPerMonth;
    QString hoursPerMonth;
};
// The whole logbook; nullopt when it holds no flight or cannot be read: nothing changes then.
std::optional<LogbookTotals> logbookTotals(QSqlDatabase &db);
// The flights from January of `firstYear` to December of `lastYear`; nullopt when there is
// none (also for a first year after the last).
std::optional<LogbookTotals> rangeTotals(QSqlDatabase &db, const QString &firstYear, const QString &lastYear);

// The year panel, for the year `yearsBefore` years before the year of `lastFlight` (0: that
// year, whose months count only up to the last flight's; -1: the year after it).
struct YearTotals
{
    std::optional<QString> flights; // nullopt: the count failed and the label keeps its text
    QString hours;
    QString meanDuration;
    QString flightsPerMonth;
    QString hoursPerMonth;
};
YearTotals yearTotals(QSqlDatabase &db, const QDateTime &lastFlight, int yearsBefore);
