#include "calendar/CalendarQueries.h"

#include <QSqlQuery>
#include <QVariant>

namespace {
// Only flights whose date SQLite can read have a day; the others would form one group
// with no day, ahead of all the rest.
const QString DayKey = QStringLiteral("strftime('%Y-%m-%d',V_Date)");

// Runs the day query over the flights from `from` (included) to `to` (excluded), bounds that the
// date index finds, with the condition `where` on the bound `value`, and keeps the rows whose day
// lies in `year` (and `month`, when not 0).
QList<FlyingDay> flyingDays(QSqlDatabase &db, const QString &from, const QString &to, const QString &where,
                            const QString &value, int year, int month)
{
    QList<FlyingDay> days;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT V_Date,SUM(V_Duree),V_Site FROM Vol WHERE V_Date >= ? AND V_Date < ? AND ")
                   + where + QStringLiteral(" GROUP BY ") + DayKey + QStringLiteral(" ORDER BY ") + DayKey))
        return days;
    q.addBindValue(from);
    q.addBindValue(to);
    q.addBindValue(value);
    if (!q.exec())
        return days;
    while (q.next()) {
        const QDate day = logbookDay(q.value(0).toString());
        if (!day.isValid() || day.year() != year || (month != 0 && day.month() != month))
            continue;
        days.append({day, q.value(1).toLongLong(), q.value(2).toString()});
    }
    return days;
}

QString dayText(int year, int month)
{
    return QStringLiteral("%1-%2-01").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

// The day of the first (or last) flight in V_Date order whose date both SQLite and logbookDay
// read, walking the date index from its end.
QDate endDay(QSqlDatabase &db, bool last)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT V_Date FROM Vol WHERE ") + DayKey + QStringLiteral(" IS NOT NULL ORDER BY V_Date")
                + (last ? QStringLiteral(" DESC") : QString())))
        return {};
    while (q.next()) {
        const QDate day = logbookDay(q.value(0).toString());
        if (day.isValid())
            return day;
    }
    return {};
}

int piece(QStringView text, qsizetype from, qsizetype length, bool &ok)
{
    const QStringView part = text.mid(from, length);
    int value = 0;
    for (const QChar c : part) {
        if (!c.isDigit()) {
            ok = false;
            return 0;
        }
        value = value * 10 + c.digitValue();
    }
    ok = ok && !part.isEmpty();
    return value;
}
} // namespace

QDate logbookDay(QStringView vDate)
{
    bool ok = true;
    const int year = piece(vDate, 0, 4, ok);
    const int month = piece(vDate, 5, 2, ok);
    const int day = piece(vDate, 8, 2, ok);
    return ok ? QDate(year, month, day) : QDate();
}

std::optional<MonthSpan> Query_Bornes(QSqlDatabase &db)
{
    const QDate first = endDay(db, false);
    const QDate last = first.isValid() ? endDay(db, true) : QDate();
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    return MonthSpan{first.year(), first.month(), last.year(), last.month()};
}

QList<FlyingDay> Query_Month(QSqlDatabase &db, int year, int month)
{
    const QString yearMonth =
        QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
    return flyingDays(db, dayText(year, month), month == 12 ? dayText(year + 1, 1) : dayText(year, month + 1),
                      QStringLiteral("strftime('%Y-%m',V_Date) = ?"), yearMonth, year, month);
}

QList<FlyingDay> Query_Year(QSqlDatabase &db, int year)
{
    const QString yearText = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    return flyingDays(db, dayText(year, 1), dayText(year + 1, 1), QStringLiteral("strftime('%Y',V_Date) = ?"),
                      yearText, year, 0);
}
