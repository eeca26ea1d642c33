#include "stats/StatFigures.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "stats/StatQueries.h"

#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Seconds in 30 days: the means of a logbook spanning several years count such periods.
constexpr double ThirtyDays = 2592000.0;

qint64 truncated(double value)
{
    return std::isfinite(value) ? static_cast<qint64>(std::trunc(value)) : 0;
}

// "###.00" and "###.##": the value rounded to cents, '#' digits only where significant.
QString masked(double value, bool keepDecimals)
{
    const qint64 cents = std::llround(value * 100);
    const qint64 whole = std::llabs(cents) / 100;
    const qint64 fraction = std::llabs(cents) % 100;
    QString text = cents < 0 ? QStringLiteral("-") : QString();
    if (whole != 0)
        text += QString::number(whole);
    QString decimals = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    if (!keepDecimals) {
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        if (decimals.isEmpty())
            return whole == 0 ? QStringLiteral("0") : text;
    }
    return text + QLocale().decimalPoint() + decimals;
}

QString shortDate(const QDateTime &t)
{
    return QLocale().toString(t.date(), QLocale::ShortFormat);
}

// The first column of the statement's only row, or nullopt when it fails.
std::optional<QVariant> single(QSqlQuery &q, bool ran)
{
    if (!ran || !q.next())
        return std::nullopt;
    return q.value(0);
}

// The first and last take-off of the whole logbook or of some years, each read through the
// date index; a date SQLite cannot read is neither.
std::optional<FlightSpan> spanOf(QSqlDatabase &db, const QString *firstYear = nullptr, const QString *lastYear = nullptr)
{
    FlightSpan span;
    for (const bool latest : {false, true}) {
        QSqlQuery q(db);
        const QString sql = QStringLiteral("select V_Date from Vol where julianday(V_Date) is not null")
                            + (firstYear ? QStringLiteral(" and ") + QLatin1String(InRange) : QString())
                            + QStringLiteral(" order by V_Date") + (latest ? QStringLiteral(" desc") : QString())
                            + QStringLiteral(" limit 1");
        const bool ran = firstYear ? runInRange(q, sql, *firstYear, *lastYear) : runStatement(q, sql);
        if (!ran || !q.next())
            return std::nullopt;
        (latest ? span.last : span.first) = takeOffTime(q.value(0).toString());
    }
    if (!span.first.isValid() || !span.last.isValid())
        return std::nullopt;
    return span;
}

// The whole logbook's or the range's figures; `range` decides the period's rule.
struct Source
{
    bool range = false;
    QString first, last;
    bool run(QSqlQuery &q, const QString &sql) const
    {
        return range ? runInRange(q, sql + QStringLiteral(" WHERE ") + QLatin1String(InRange), first, last)
                     : runStatement(q, sql);
    }
};

std::optional<LogbookTotals> totalsOf(QSqlDatabase &db, const Source &source)
{
    const std::optional<FlightSpan> span =
        source.range ? flightSpan(db, source.first, source.last) : flightSpan(db);
    if (!span)
        return std::nullopt;
    App &a = app();
    const QDateTime &f = span->first;
    const QDateTime &l = span->last;
    LogbookTotals t;
    t.first = f;
    t.last = l;
    t.firstDate = shortDate(f);
    t.lastDate = shortDate(l);
    const int fy = f.date().year(), fm = f.date().month(), ly = l.date().year(), lm = l.date().month();
    const qint64 periods30 = truncated(f.secsTo(l) / ThirtyDays);

    int years = 0;
    int months = 0;
    if (!source.range) {
        // Whole logbook: months between the two, at least one.
        if (lm < fm) {
            years = ly - fy - 1;
            months = 12 - fm + lm;
        } else {
            years = ly - fy;
            months = std::max(1, lm - fm);
        }
    } else {
        // A range counts the months at both ends.
        if (std::pair(lm, l.date().day()) < std::pair(fm, f.date().day())) {
            years = ly - fy - 1;
            months = lm - fm + 13;
        } else {
            years = ly - fy;
            months = lm - fm + 1;
        }
        // From a day of one month to an earlier day of that month years later: a whole year and
        // one month, not "13 months".
        if (months > 12) {
            years += 1;
            months -= 12;
        }
    }
    // One year, one month: the singular; French also says "0 an".
    const auto counted = [&a](int n, int many, OwnText one) {
        const bool singular = n == 1 || (n == 0 && a.Lang == 2);
        return QString::number(n) + u' ' + (singular ? a.T(one) : a.T(many));
    };
    t.period = counted(years, TextYears, OwnText::periodOneYear) + u' ' + counted(months, TextMonths, OwnText::periodOneMonth);
    const QString yearsText = QStringLiteral(" %1-%2").arg(fy).arg(ly);
    t.totalsTitle = a.T(TextTotals) + yearsText;
    t.meansTitle = a.T(TextMeans) + yearsText;

    QSqlQuery count(db);
    qint64 flights = 0;
    if (const std::optional<QVariant> v = single(count, source.run(count, QStringLiteral("select Count(V_ID) from Vol")))) {
        t.flights = v->toString();
        flights = v->toLongLong();
    }
    // Within one calendar year the means divide by the month of the last flight, otherwise by
    // the 30-day periods between the first and the last; never by 0 (two flights of different
    // years less than 30 days apart).
    const double divisor = double(std::max<qint64>(1, ly - fy < 1 ? lm : periods30));
    t.flightsPerYear = upToTwoDecimals(flights / divisor * 12);

    QSqlQuery sum(db);
    qint64 hours = 0;
    qint64 minutes = 0;
    if (const std::optional<QVariant> v = single(sum, source.run(sum, QStringLiteral("select SUM(V_Duree) from Vol")))) {
        const qint64 seconds = v->toLongLong();
        hours = truncated(seconds / 3600.0);
        minutes = truncated((seconds - 3600 * hours) / 60.0);
        t.hours = statDuration(seconds);
    }
    const double total = double(3600 * hours + 60 * minutes);
    t.hoursPerYear = statDuration(truncated(total / divisor * 12));
    const double perMonth = flights / divisor;
    t.flightsPerMonth = twoDecimals(perMonth);
    // Without a count there is no mean flight.
    if (flights > 0) {
        const qint64 mean = truncated(total / double(flights));
        t.meanDuration = statDuration(mean);
        t.hoursPerMonth = statDuration(truncated(perMonth * double(mean)));
    }
    return t;
}
} // namespace

QString statDuration(qint64 seconds)
{
    const qint64 hours = truncated(seconds / 3600.0);
    const qint64 minutes = truncated((seconds - 3600 * hours) / 60.0);
    return QString::number(hours) + (minutes < 0 && hours == 0 ? QStringLiteral(":-") : QStringLiteral(":"))
           + QStringLiteral("%1").arg(std::llabs(minutes), 2, 10, QLatin1Char('0'));
}

QString twoDecimals(double value)
{
    return masked(value, true);
}

QString upToTwoDecimals(double value)
{
    return masked(value, false);
}

std::optional<FlightSpan> flightSpan(QSqlDatabase &db)
{
    return spanOf(db);
}

std::optional<FlightSpan> flightSpan(QSqlDatabase &db, const QString &firstYear, const QString &lastYear)
{
    return spanOf(db, &firstYear, &lastYear);
}

std::optional<LogbookTotals> logbookTotals(QSqlDatabase &db)
{
    return totalsOf(db, Source{});
}

std::optional<LogbookTotals> rangeTotals(QSqlDatabase &db, const QString &firstYear, const QString &lastYear)
{
    return totalsOf(db, Source{true, firstYear, lastYear});
}

YearTotals yearTotals(QSqlDatabase &db, const QDateTime &lastFlight, int yearsBefore)
{
    YearTotals y;
    if (!lastFlight.isValid()) {
        y.flights = QString();
        return y;
    }
    const QString year = QString::number(lastFlight.date().year() - yearsBefore);
    // The year of the last flight counts only the months up to that flight's.
    const int months = yearsBefore == 0 ? lastFlight.date().month() : 12;
    const QString condition = QStringLiteral(" from Vol where ") + QLatin1String(InRange);

    QSqlQuery count(db);
    qint64 flights = 0;
    if (const std::optional<QVariant> v =
            single(count, runInRange(count, QStringLiteral("select Count(V_ID)") + condition, year, year))) {
        flights = v->toLongLong();
        y.flights = flights >= 1 ? v->toString() : QString();
    }
    QSqlQuery sum(db);
    qint64 total = 0;
    if (const std::optional<QVariant> v =
            single(sum, runInRange(sum, QStringLiteral("select SUM(V_Duree)") + condition, year, year))) {
        const qint64 seconds = v->toLongLong();
        const qint64 hours = truncated(seconds / 3600.0);
        const qint64 minutes = truncated((seconds - 3600 * hours) / 60.0);
        total = 3600 * hours + 60 * minutes;
        if (hours != 0 || minutes != 0)
            y.hours = statDuration(seconds);
    }
    if (total > 0) {
        if (flights > 0)
            y.meanDuration = statDuration(truncated(double(total) / double(flights)));
        y.flightsPerMonth = upToTwoDecimals(double(flights) / months);
        y.hoursPerMonth = statDuration(truncated(double(total) / months));
    }
    return y;
}
