/*
 * Keeps the three notations of a position in step. Each public setter binds the fields of one axis
 * into an Axis and passes it to the converter for its input notation, which writes them all.
 * Latitude and longitude thus share the same arithmetic and differ only in the bound fields and
 * the letters.
 */
#include "track/Position.h"

#include "track/NumberText.h"

#include <cmath>

namespace {
// References into a Position, so an Axis must not outlive it; writing a member changes the
// Position itself.
struct Axis
{
    double &decimal;
    int &degrees;
    double &minDecimal;
    int &minWhole;
    double &seconds;
    QString &letter;
};

// -45.51 with "S" and "N" gives 45 degrees, about 30.6 minutes, 30 whole minutes, about 36 seconds
// and "S". Only the decimal field keeps the sign; zero takes the positive letter.
void fromDecimal(Axis a, double x, const char *negative, const char *positive)
{
    a.decimal = x;
    const double v = x < 0 ? -x : x;
    a.degrees = toInt32Trunc(std::floor(v));
    const double m = (v - a.degrees) * 60;
    a.minDecimal = m;
    a.seconds = (m - std::floor(m)) * 60;
    a.minWhole = toInt32Trunc(std::floor(m));
    a.letter = QLatin1String(x < 0 ? negative : positive);
}

void fromDegreesMinutes(Axis a, double d, double m, const QString &h, const char *negative)
{
    double t = m * 60;
    t = t / 3600;
    a.decimal = d + t;
    // Case is ignored here, but the letter is stored below as given. Any text other than the
    // negative letter leaves the sign alone.
    if (h.compare(QLatin1String(negative), Qt::CaseInsensitive) == 0)
        a.decimal = a.decimal * -1;
    a.degrees = toInt32Trunc(d);
    a.minWhole = toInt32Trunc(std::floor(m));
    a.minDecimal = m;
    a.seconds = (m - a.minWhole) * 60;
    a.letter = h;
}

void fromDegreesMinutesSeconds(Axis a, double d, double m, double s, const QString &h, const char *negative)
{
    double t = m * 60;
    t = t + s;
    t = t / 3600;
    a.decimal = d + t;
    if (h.compare(QLatin1String(negative), Qt::CaseInsensitive) == 0)
        a.decimal = a.decimal * -1;
    a.degrees = toInt32Trunc(d);
    a.minWhole = toInt32Trunc(m);
    // 30 minutes 36 seconds become 30.6 decimal minutes.
    a.minDecimal = m + s / 60;
    a.seconds = s;
    a.letter = h;
}
} // namespace

namespace {
Axis latitudeOf(Position &p)
{
    // The order must follow Axis's members: swapping two of the same type would still compile.
    return {p.Latitude, p.LatDegres, p.LatMin_mm, p.LatMin_ms, p.LatSec_ms, p.Hemisphere};
}
Axis longitudeOf(Position &p)
{
    return {p.Longitude, p.LongDegres, p.LongMin_mm, p.LongMin_ms, p.LongSec_ms, p.Meridien};
}
} // namespace

void Position::SetLatitudeDd(double x) { fromDecimal(latitudeOf(*this), x, "S", "N"); }
void Position::SetLatitudeDMm(double d, double m, const QString &h) { fromDegreesMinutes(latitudeOf(*this), d, m, h, "S"); }
void Position::SetLatitudeDMS(double d, double m, double s, const QString &h)
{
    fromDegreesMinutesSeconds(latitudeOf(*this), d, m, s, h, "S");
}
void Position::SetLongitudedeDd(double x) { fromDecimal(longitudeOf(*this), x, "W", "E"); }
void Position::SetLongitudeDMm(double d, double m, const QString &h) { fromDegreesMinutes(longitudeOf(*this), d, m, h, "W"); }
void Position::SetLongitudeDMS(double d, double m, double s, const QString &h)
{
    fromDegreesMinutesSeconds(longitudeOf(*this), d, m, s, h, "W");
}
