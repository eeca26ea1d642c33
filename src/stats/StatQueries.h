#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// What the statistics' statements share: the range of whole years, bound values, and the
// take-off dates they read back.

// The flights of a range of years: from 1 January of the first year to the end of the last. Their
// take-off text itself is compared with the bounds (bound values), so that the logbook's index on
// the date finds them rather than a reading of every flight.
inline constexpr char InRange[] = "V_Date >= ? AND V_Date < ?";

// Prepares `sql` and runs it with `values` bound in order; false when it fails.
bool runStatement(QSqlQuery &q, const QString &sql, const QVariantList &values = {});
// The same for a statement holding InRange once: the bounds of the years `first` to `last`
// ("2015-01-01" and "2017-01-01" for 2015 to 2016; none for a first year after the last).
bool runInRange(QSqlQuery &q, const QString &sql, const QString &first, const QString &last);
// The first take-off text after the month `month` (1 to 12) of `year`: "2015-04-01" for March.
QString startOfNextMonth(const QString &year, int month);

// A take-off as the logbook writes it, "2015-07-14 13:05:22", read as a calendar date and time
// with no time zone (so that differences are plain calendar arithmetic); invalid when the text
// is not a date.
QDateTime takeOffTime(const QString &sqlText);
