#pragma once

#include "track/TraceIGC.h"

#include <QStringList>

#include <cmath>
#include <memory>

// A track context for tests: a set integration span, a fixed zone (or a failing search), a
// fixed clock (13:05:22 UTC on 14 July 2015), ISO short dates, "HH:mm" short times and the
// version 4.5.6.
class FakeTrackEnv : public TrackEnv
{
public:
    int integration = 15;
    Outils_UTC::ZoneSearch zone{Outils_UTC::Found, 0, QStringLiteral("GMT+00:00"), QStringLiteral("Test Zone")};
    mutable QList<CivilTime> searchedAt;

    int integrationSeconds() const override { return integration; }
    Outils_UTC::ZoneSearch findZone(double, double, const CivilTime &utc) const override
    {
        searchedAt.append(utc);
        return zone;
    }
    QDateTime now() const override { return QDateTime(QDate(2015, 7, 14), QTime(13, 5, 22), Qt::UTC); }
    QString shortDate(const QDate &date) const override { return date.toString(Qt::ISODate); }
    QString shortTime(const QTime &time) const override { return time.toString(QStringLiteral("HH:mm")); }
    QString version() const override { return QStringLiteral("4.5.6"); }
    QString text(int row) const override { return QStringLiteral("row %1").arg(row); }

    void setOffset(int minutes)
    {
        zone = {Outils_UTC::Found, minutes, Outils_UTC::offsetText(minutes), QStringLiteral("Test Zone")};
    }
};

inline std::shared_ptr<TraceIGC> trackWithEnv(std::shared_ptr<FakeTrackEnv> env = std::make_shared<FakeTrackEnv>())
{
    auto t = std::make_shared<TraceIGC>();
    t->env = std::move(env);
    return t;
}

// A B record "Bhhmmss DDMMmmmN DDDMMmmmE A ppppp ggggg" with optional extension columns.
inline QString bRecord(int h, int m, int s, double lat, double lon, int baro, int gps, QChar validity = QLatin1Char('A'),
                       const QString &extension = QString())
{
    const auto coord = [](double v, int degDigits, QChar pos, QChar neg) {
        const double a = std::fabs(v);
        int deg = static_cast<int>(a);
        int thousandths = static_cast<int>(std::lround((a - deg) * 60000));
        if (thousandths >= 60000) {
            thousandths -= 60000;
            ++deg;
        }
        return QString::number(deg).rightJustified(degDigits, QLatin1Char('0'))
            + QString::number(thousandths).rightJustified(5, QLatin1Char('0')) + (v < 0 ? neg : pos);
    };
    const auto alt = [](int v) {
        return v < 0 ? QLatin1Char('-') + QString::number(-v).rightJustified(4, QLatin1Char('0'))
                     : QString::number(v).rightJustified(5, QLatin1Char('0'));
    };
    const auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QLatin1Char('B') + two(h) + two(m) + two(s) + coord(lat, 2, QLatin1Char('N'), QLatin1Char('S'))
        + coord(lon, 3, QLatin1Char('E'), QLatin1Char('W')) + validity + alt(baro) + alt(gps) + extension;
}

// Joins records into an IGC text; CR LF ends unless told otherwise.
inline QString igcText(const QStringList &lines, const QString &eol = QStringLiteral("\r\n"))
{
    return lines.join(eol) + eol;
}

// A header with the short date form, ready for B records.
inline QStringList igcHeader(const QString &date = QStringLiteral("140715"))
{
    return {QStringLiteral("AXXX001 test logger"), QStringLiteral("HFDTE") + date,
            QStringLiteral("HFPLTPILOTINCHARGE:Test Pilot"), QStringLiteral("HFGTYGLIDERTYPE:Test Wing")};
}

// Fixes going north 20 m a second from 45N 6E (or another start) at 1000 m, starting at the given UTC time.
inline QStringList climbingFixes(int count, int h = 12, int m = 0, int s = 0, double lat0 = 45, double lon0 = 6)
{
    QStringList out;
    for (int i = 0; i < count; ++i) {
        const int t = h * 3600 + m * 60 + s + i;
        out << bRecord(t / 3600 % 24, t / 60 % 60, t % 60, lat0 + i * 0.00018, lon0, 1000 + i, 1010 + i);
    }
    return out;
}

// A point of the full list with its time step, leg and speed as a decoder leaves them.
inline std::shared_ptr<PointIGC> pointAt(const CivilTime &t, int step, double leg, int baro = 1000, int gps = 1000)
{
    auto p = std::make_shared<PointIGC>();
    p->dHeure = t;
    p->Periode = t.hour() * 3600 + t.minute() * 60 + t.second();
    p->PeriodePtPcdt = step;
    p->DistPtPcdt = leg;
    p->Vitesse = step >= 1 ? leg / step * 3.6 : 0;
    p->AltiBaro = baro;
    p->AltiGPS = gps;
    return p;
}

// count points, step seconds apart, each leg the given metres long.
inline PointList evenPoints(int count, int step, double leg)
{
    PointList out;
    const CivilTime start = CivilTime::fromFields(2015, 7, 14, 12, 0, 0);
    for (int i = 0; i < count; ++i)
        out.push_back(pointAt(start.addSecs(static_cast<qint64>(i) * step), i == 0 ? 0 : step, i == 0 ? 0 : leg));
    return out;
}
