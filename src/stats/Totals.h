#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The totals beside the main window's flight list: flights and flying time by calendar month
// and by glider, for one year ("2019") or, with an empty year, for the whole logbook. One
// grouped query each.

// Whole seconds as hours and minutes, "1:30"; the seconds left over are dropped. Empty below
// one minute. A negative time keeps its sign on the hours ("-1:00"), and on the minutes too
// when there are no whole hours ("0:-01").
QString Calc_Duree_Vol(qint64 seconds);

struct MonthTotal
{
    int month = 0;   // 1 to 12; 0 for flights whose date SQLite cannot read
    QString flights; // the count as the database writes it
    qint64 seconds = 0;
};
// The months that have flights, in the database's order; nullopt when the query fails.
std::optional<QList<MonthTotal>> monthlyTotals(QSqlDatabase &db, const QString &year);

struct GliderTotal
{
    QString name; // as written in one of its flights; names differing in letter case are one row
    QString flights;
    qint64 seconds = 0;
};
// One row per glider, in the database's order (the upper-cased name); nullopt when the query
// fails.
std::optional<QList<GliderTotal>> gliderTotals(QSqlDatabase &db, const QString &year);

// The flying time of every flight whose glider is written exactly `name`, over all years;
// nullopt when the query fails.
std::optional<qint64> gliderSeconds(QSqlDatabase &db, const QString &name);
