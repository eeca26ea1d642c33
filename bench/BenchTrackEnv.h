/*
 * Answers a track's questions from constants and the one offset given at construction, so decoding
 * gets the same zone for every position and date, and no zone search enters the measured time.
 */
#pragma once

#include "track/TrackEnv.h"

// The track context of the benchmarks: a fixed time zone (`offsetMinutes` east of UTC), no
// database, no clock, no text table.
class BenchTrackEnv final : public TrackEnv
{
public:
    explicit BenchTrackEnv(int offsetMinutes = 120) : offsetMinutes(offsetMinutes) {}

    int integrationSeconds() const override { return 20; }
    Outils_UTC::ZoneSearch findZone(double, double, const CivilTime &) const override
    {
        const int h = offsetMinutes / 60;
        // The sign comes from offsetMinutes, not from h, because the division loses it under one
        // hour: -30 gives h = 0 and still GMT-00:30. The default 120 gives GMT+02:00.
        const QString name = QStringLiteral("GMT%1%2:%3")
                                 .arg(offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                 .arg(qAbs(h), 2, 10, QLatin1Char('0'))
                                 .arg(qAbs(offsetMinutes % 60), 2, 10, QLatin1Char('0'));
        return {Outils_UTC::Found, offsetMinutes, name, QStringLiteral("Bench Zone")};
    }
    QDateTime now() const override { return {}; }
    QString shortDate(const QDate &d) const override { return d.toString(Qt::ISODate); }
    QString shortTime(const QTime &t) const override { return t.toString(QStringLiteral("HH:mm")); }
    QString version() const override { return {}; }
    QString text(int) const override { return {}; }

private:
    int offsetMinutes;
};
