#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

// A calendar date and time of day to the second, with no time zone. Track times are shifted
// by whole minutes and compared as calendar values only, so no daylight-saving gap of the
// machine's own zone can move a fix.
class CivilTime
{
public:
    CivilTime() = default;

    // Out-of-range fields roll over (hour 25 is 01:00 of the next day).
    static CivilTime fromFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static CivilTime fromSeconds(qint64 s) { CivilTime t; t.secs = s; return t; }

    qint64 seconds() const { return secs; } // since 1970-01-01 00:00:00
    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    QDate date() const;

    CivilTime addSecs(qint64 s) const { return fromSeconds(secs + s); }
    qint64 secsTo(const CivilTime &later) const { return later.secs - secs; }
    // Same date, with this time of day.
    CivilTime withTime(int hour, int minute, int second) const;

    QString sqlDate() const;     // 2015-07-14
    QString sqlDateTime() const; // 2015-07-14 12:03:45

    friend bool operator==(const CivilTime &a, const CivilTime &b) { return a.secs == b.secs; }
    friend auto operator<=>(const CivilTime &a, const CivilTime &b) { return a.secs <=> b.secs; }

private:
    struct Ymd { int y; int m; int d; };
    Ymd ymd() const;
    qint64 secs = 0;
};

// The full year of a two-digit year (IGC dates): one above the current year's two digits
// belongs to the 1900s.
inline int fullYear(int twoDigits, int currentYear)
{
    return twoDigits > currentYear % 100 ? 1900 + twoDigits : 2000 + twoDigits;
}
