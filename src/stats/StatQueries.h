#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// What the statistics' statements share: the range of whole years, bound values, and the
// take-off dates they read back.

// The flights of a range of years: those whose month ("2015-03") lies, compared as text, from
// January of the first year to December of the last. Both bounds are bound values.
inline constexpr char InRange[] = "strftime('%Y-%m',V_date) >= ? AND strftime('%Y-%m',V_date) <= ?";

// Prepares `sql` and runs it with `values` bound in order; false when it fails.
bool runStatement(QSqlQuery &q, const QString &sql, const QVariantList &values = {});
// The same for a statement holding InRange once: the bounds of the years `first` to `last`.
bool runInRange(QSqlQuery &q, const QString &sql, const QString &first, const QString &last);

// A take-off as the logbook writes it, "2015-07-14 13:05:22", read as a calendar date and time
// with no time zone (so that differences are plain calendar arithmetic); invalid when the text
// is not a date.
QDateTime takeOffTime(const QString &sqlText);
