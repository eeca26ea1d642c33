/*
 * Converts between calendar fields and one signed count of seconds since 1970, without any time
 * zone. fromFields and withTime turn fields into seconds; ymd and the hour, minute and second
 * getters split them again, and the SQL texts are built from those. Both directions use floor
 * division, so dates before 1970 work like later ones.
 */
#include "track/CivilTime.h"

namespace {
constexpr qint64 SecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // January and February count as the end of the previous year, which puts the leap day last in
    // the year.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For 14 July the month index is 4, (153 * 4 + 2) / 5 gives the 122 days
    // of March to June, and 13 more make 135.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division rounds toward zero; this rounds down. One second before 1970 gives day -1, not
    // day 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

QString pad(qint64 v, int width)
{
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}
} // namespace

CivilTime CivilTime::fromFields(int year, int month, int day, int hour, int minute, int second)
{
    // Roll months into years first, then count days and seconds linearly.
    qint64 y = year;
    qint64 m0 = static_cast<qint64>(month) - 1;
    // Month 14 of 2020 has m0 = 13, which becomes 2021 with m0 = 1, February. Month 0 has m0 = -1
    // and becomes December of the year before.
    y += floorDiv(m0, 12);
    m0 -= floorDiv(m0, 12) * 12;
    const qint64 days = daysFromCivil(y, static_cast<unsigned>(m0 + 1), 1) + (static_cast<qint64>(day) - 1);
    return fromSeconds(days * SecondsPerDay + static_cast<qint64>(hour) * 3600
                       + static_cast<qint64>(minute) * 60 + second);
}

CivilTime::Ymd CivilTime::ymd() const
{
    const qint64 z = floorDiv(secs, SecondsPerDay) + 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing by 365. Day 1460 of an era gives 1459
    // / 365 = 3, still the fourth year, whose last day is 29 February; a plain division would give
    // 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 y = static_cast<qint64>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Undoes the March-based year: January and February belong to the next calendar year.
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

int CivilTime::year() const { return ymd().y; }
int CivilTime::month() const { return ymd().m; }
int CivilTime::day() const { return ymd().d; }

int CivilTime::hour() const
{
    // Subtracting the start of the day leaves 0 to 86399 even for negative counts: -1 leaves
    // 86399, hour 23.
    return static_cast<int>((secs - floorDiv(secs, SecondsPerDay) * SecondsPerDay) / 3600);
}

int CivilTime::minute() const
{
    return static_cast<int>((secs - floorDiv(secs, SecondsPerDay) * SecondsPerDay) % 3600 / 60);
}

int CivilTime::second() const
{
    return static_cast<int>((secs - floorDiv(secs, SecondsPerDay) * SecondsPerDay) % 60);
}

QDate CivilTime::date() const
{
    const Ymd v = ymd();
    return QDate(v.y, v.m, v.d);
}

CivilTime CivilTime::withTime(int hour, int minute, int second) const
{
    // Fields are not limited to one day: hour 25 lands at 01:00 on the next date.
    return fromSeconds(floorDiv(secs, SecondsPerDay) * SecondsPerDay + static_cast<qint64>(hour) * 3600
                       + static_cast<qint64>(minute) * 60 + second);
}

QString CivilTime::sqlDate() const
{
    const Ymd v = ymd();
    return pad(v.y, 4) + QLatin1Char('-') + pad(v.m, 2) + QLatin1Char('-') + pad(v.d, 2);
}

QString CivilTime::sqlDateTime() const
{
    return sqlDate() + QLatin1Char(' ') + pad(hour(), 2) + QLatin1Char(':') + pad(minute(), 2)
        + QLatin1Char(':') + pad(second(), 2);
}
