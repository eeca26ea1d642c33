/*
 * Runs the statistics' SQL with bound values and converts between years and take-off texts:
 * runInRange pairs a first day with the bound from startOfNextMonth and passes both to
 * runStatement, and takeOffTime turns a stored text back into a date and time.
 */
#include "stats/StatQueries.h"

#include <QTimeZone>

bool runStatement(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}

bool runInRange(QSqlQuery &q, const QString &sql, const QString &first, const QString &last)
{
    return runStatement(q, sql, {first + QStringLiteral("-01-01"), startOfNextMonth(last, 12)});
}

QString startOfNextMonth(const QString &year, int month)
{
    // December rolls over: month 12 of 2016 gives year 2017 and month 12 % 12 + 1 = 1, so
    // "2017-01-01".
    const int y = year.toInt() + (month >= 12 ? 1 : 0);
    return QStringLiteral("%1-%2-01").arg(y, 4, 10, QLatin1Char('0')).arg(month % 12 + 1, 2, 10, QLatin1Char('0'));
}

QDateTime takeOffTime(const QString &sqlText)
{
    const QDate date = QDate::fromString(sqlText.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return {};
    // The time, when there is one, follows a blank or a "T"; missing seconds read as 0.
    QTime time = QTime::fromString(sqlText.mid(11, 8), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(sqlText.mid(11, 5), QStringLiteral("HH:mm"));
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), QTimeZone::utc());
}
