/*
 * Sums flights and flying time per month or per glider with one grouped statement, and writes
 * seconds as hours and minutes. Both grouped totals go through runGrouped, which adds the year
 * condition when a year is given.
 */
#include "stats/Totals.h"

#include "stats/StatQueries.h"

#include <QSqlQuery>
#include <QVariant>

#include <cmath>

QString Calc_Duree_Vol(qint64 seconds)
{
    // Both divisions cut toward zero, so the minutes take the sign of the total: -90 seconds give
    // 0 hours and -1 minute, written "0:-01".
    const qint64 hours = static_cast<qint64>(std::trunc(seconds / 3600.0));
    const qint64 minutes = static_cast<qint64>(std::trunc((seconds - 3600 * hours) / 60.0));
    if (hours == 0 && minutes == 0)
        return {};
    const QString mm = QStringLiteral("%1").arg(std::abs(minutes), 2, 10, QLatin1Char('0'));
    return QString::number(hours) + (minutes < 0 && hours == 0 ? QStringLiteral(":-") : QStringLiteral(":")) + mm;
}

namespace {
// The statement with, for a year, the condition before its grouping; the year is bound.
bool runGrouped(QSqlQuery &q, const QString &columns, const QString &grouping, const QString &year)
{
    // The year serves as both ends of the range: "2019" binds "2019-01-01" and "2020-01-01".
    const QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Vol")
                        + (year.isEmpty() ? QString() : QStringLiteral(" WHERE ") + QLatin1String(InRange))
                        + QStringLiteral(" GROUP BY ") + grouping;
    return year.isEmpty() ? runStatement(q, sql) : runInRange(q, sql, year, year);
}
} // namespace

std::optional<QList<MonthTotal>> monthlyTotals(QSqlDatabase &db, const QString &year)
{
    QSqlQuery q(db);
    if (!runGrouped(q, QStringLiteral("strftime('%m',V_date), Count(V_ID), Sum(V_Duree)"),
                    QStringLiteral("strftime('%m',V_date)"), year))
        return std::nullopt;
    QList<MonthTotal> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toLongLong()});
    return out;
}

std::optional<QList<GliderTotal>> gliderTotals(QSqlDatabase &db, const QString &year)
{
    QSqlQuery q(db);
    if (!runGrouped(q, QStringLiteral("V_Engin, Count(V_ID), Sum(V_Duree)"), QStringLiteral("upper(V_Engin)"), year))
        return std::nullopt;
    QList<GliderTotal> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong()});
    return out;
}

std::optional<qint64> gliderSeconds(QSqlDatabase &db, const QString &name)
{
    QSqlQuery q(db);
    // Upper-casing both sides matches names the way gliderTotals groups them, so "Delta" and
    // "DELTA" add up together.
    q.prepare(QStringLiteral("SELECT Sum(V_Duree) FROM Vol WHERE upper(V_Engin) = upper(?)"));
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        return std::nullopt;
    // Sum over no rows still returns one row, holding NULL, which reads as 0; a name without
    // flights therefore gives 0, not nullopt.
    return q.value(0).toLongLong();
}
