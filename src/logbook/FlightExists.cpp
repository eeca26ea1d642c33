#include "logbook/FlightExists.h"

#include "common/LeadingNumber.h"
#include "logbook/LogbookSchema.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {
// Stored positions differ from listed ones by decimal rounding; a difference of exactly the
// tolerance must pass.
bool samePlace(double a, double b)
{
    return std::fabs(a - b) <= 0.001 + 1e-9;
}

// Offsets from UTC run from -12 h to +14 h.
constexpr qint64 EarliestOffset = -12 * 60;
constexpr qint64 LatestOffset = 14 * 60;

// Whole minutes of a civil date and time, seconds dropped, with no time zone.
qint64 civilMinutes(const QDate &day, int hour, int minute)
{
    return day.toJulianDay() * 1440 + hour * 60 + minute;
}

qint64 civilMinutes(const QDateTime &dt)
{
    return civilMinutes(dt.date(), dt.time().hour(), dt.time().minute());
}

// A stored V_Date: the date, then hours and minutes joined by ":"; a missing time part is 0.
std::optional<qint64> storedMinutes(const QString &date)
{
    const QDate day = QDate::fromString(date.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    const QStringList time = date.mid(10).trimmed().split(QLatin1Char(':'));
    // Kept within a day's reach: a text of many digits would not fit an int.
    const auto field = [&](int n) { return int(std::clamp(leadingNumber(time.value(n)), -100000.0, 100000.0)); };
    return civilMinutes(day, field(0), field(1));
}

// The stored `UTC` column: minutes, or hours in old logbooks (strictly between -60 and 60);
// none for a flight without one (entered by hand).
std::optional<int> storedOffset(const QVariant &value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const int v = value.toString().trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v > -60 && v < 60 ? v * 60 : v;
}

struct StoredFlight
{
    QString date;
    int duration;
    double latitude;
    double longitude;
    std::optional<int> offset;
};

// How far apart two starts lie, stored minus listed, in minutes.
struct StartGap
{
    bool moments = false; // both offsets known: `minutes` is the gap between the UTC moments
    qint64 minutes = 0;   // otherwise the gap of the known parts, to be read within the hour
    qint64 low = 0;       // the unknown offsets allow a true gap of `minutes` less low..high
    qint64 high = 0;
    bool valid = false;   // the stored date could be read

    // The gap within the hour, 0 to 30.
    int withinHour() const
    {
        const int m = int(((minutes % 60) + 60) % 60);
        return m > 30 ? 60 - m : m;
    }
    // The unknown offsets can bring the starts within `tolerance` minutes of each other.
    bool reachable(int tolerance) const
    {
        return minutes >= low - tolerance && minutes <= high + tolerance && withinHour() <= tolerance;
    }
};

StartGap gapOf(const StoredFlight &f, qint64 listed, std::optional<int> listedOffset)
{
    StartGap g;
    const std::optional<qint64> stored = storedMinutes(f.date);
    if (!stored)
        return g;
    g.valid = true;
    g.moments = f.offset && listedOffset;
    g.minutes = (*stored - f.offset.value_or(0)) - (listed - listedOffset.value_or(0));
    if (g.moments)
        return g;
    if (!f.offset && !listedOffset) {
        // Two clocks of one pilot, at worst one in UTC and one in local time.
        g.low = -LatestOffset;
        g.high = LatestOffset;
    } else if (!f.offset) {
        g.low = EarliestOffset;
        g.high = LatestOffset;
    } else {
        g.low = -LatestOffset;
        g.high = -EarliestOffset;
    }
    return g;
}

// Runs fn on the flights stored within two days of the given one until it answers true; the
// day of a flight differs between its local time and UTC.
template <typename Fn>
bool anyFlightNear(QSqlDatabase &db, const QDate &day, Fn fn)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT V_Date, V_Duree, V_LatDeco, V_LongDeco, UTC FROM Vol WHERE V_Date >= ? AND V_Date <= ?"));
    q.addBindValue(day.addDays(-2).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    q.addBindValue(day.addDays(2).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"));
    if (!q.exec())
        return false;
    while (q.next()) {
        if (fn(StoredFlight{q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble(),
                            storedOffset(q.value(4))}))
            return true;
    }
    return false;
}

// Runs fn on the flights of one day until it answers true.
template <typename Fn>
bool anyFlightOfDay(QSqlDatabase &db, const QString &day, Fn fn)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT V_Date, V_Duree, V_LatDeco, V_LongDeco FROM Vol WHERE V_Date >= ? AND V_Date <= ?"));
    q.addBindValue(day + QStringLiteral(" 00:00:00"));
    q.addBindValue(day + QStringLiteral(" 23:59:59"));
    if (!q.exec())
        return false;
    while (q.next()) {
        if (fn(StoredFlight{q.value(0).toString(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble(), {}}))
            return true;
    }
    return false;
}

bool sameDuration(int a, int b)
{
    return std::abs(qint64(a) - qint64(b)) < 60;
}
} // namespace

bool Vol_Existe(QSqlDatabase &db, const QDateTime &takeOff, double latitude, double longitude,
                std::optional<int> utcOffset)
{
    if (!takeOff.isValid())
        return false;
    const qint64 listed = civilMinutes(takeOff);
    return anyFlightNear(db, takeOff.date(), [&](const StoredFlight &f) {
        if (!samePlace(f.latitude, latitude) || !samePlace(f.longitude, longitude))
            return false;
        const StartGap g = gapOf(f, listed, utcOffset);
        if (!g.valid)
            return false;
        return g.moments ? std::abs(g.minutes) <= 2 : g.reachable(2);
    });
}

bool Vol_Existe(const QDateTime &takeOff, double latitude, double longitude, std::optional<int> utcOffset)
{
    return Vol_Existe(logbookDb(), takeOff, latitude, longitude, utcOffset);
}

bool Vol_Existe_GPS(QSqlDatabase &db, const QDateTime &start, int duration, std::optional<int> utcOffset)
{
    if (!start.isValid())
        return false;
    const qint64 listed = civilMinutes(start);
    return anyFlightNear(db, start.date(), [&](const StoredFlight &f) {
        if (!sameDuration(duration, f.duration))
            return false;
        const StartGap g = gapOf(f, listed, utcOffset);
        if (!g.valid)
            return false;
        return g.moments ? std::abs(g.minutes) <= 5 : g.reachable(5);
    });
}

bool Vol_Existe_GPS(const QDateTime &start, int duration, std::optional<int> utcOffset)
{
    return Vol_Existe_GPS(logbookDb(), start, duration, utcOffset);
}

bool Vol_Existe_GPS_Decale(QSqlDatabase &db, const QDateTime &start, int duration, std::optional<int> utcOffset)
{
    if (!start.isValid())
        return false;
    const qint64 listed = civilMinutes(start);
    return anyFlightNear(db, start.date(), [&](const StoredFlight &f) {
        const StartGap g = gapOf(f, listed, utcOffset);
        if (!g.valid)
            return false;
        qint64 shift = 0;
        if (g.moments) {
            shift = std::abs(g.minutes);
            if (shift >= 60)
                return false;
        } else {
            if (!g.reachable(30))
                return false;
            shift = g.withinHour();
        }
        return std::abs(qint64(duration) + 60 * shift - f.duration) < 60;
    });
}

bool Vol_Existe_GPS_Decale(const QDateTime &start, int duration, std::optional<int> utcOffset)
{
    return Vol_Existe_GPS_Decale(logbookDb(), start, duration, utcOffset);
}

bool Vol_Existe_Reversale(QSqlDatabase &db, const QString &line, const QString &year)
{
    QStringList fields = line.split(QLatin1Char(';'));
    for (QString &f : fields)
        f = f.trimmed();
    const auto field = [&](int n) { return fields.value(n - 1); }; // numbered from 1; missing is empty

    const QString dayMonth = field(1);
    const QString day = year + QLatin1Char('-') + dayMonth.right(2) + QLatin1Char('-') + dayMonth.left(2);
    const QString minuteText = field(2).right(2);
    const QString time = field(3);
    const int duration = int(leadingNumber(time.left(2))) * 3600 + int(leadingNumber(time.right(2))) * 60;
    const auto degrees = [](QString text) {
        const qsizetype plus = text.indexOf(QLatin1Char('+'));
        if (plus >= 0)
            text.remove(plus, 1);
        return leadingNumber(text);
    };
    const double latitude = degrees(field(10));
    const double longitude = degrees(field(12));

    return anyFlightOfDay(db, day, [&](const StoredFlight &f) {
        if (!samePlace(f.latitude, latitude) || !samePlace(f.longitude, longitude))
            return false;
        return f.date.section(QLatin1Char(':'), 1, 1) == minuteText || std::abs(duration - f.duration) < 60;
    });
}

bool Vol_Existe_Reversale(const QString &line, const QString &year)
{
    return Vol_Existe_Reversale(logbookDb(), line, year);
}
