/*
 * Turns degrees, minutes and a hemisphere letter into the two stored forms of a coordinate, S and
 * W making it negative.
 */
#include "track/PointIGC.h"

#include "track/NumberText.h"

#include <cmath>

namespace {
// The logbook's radians use pi as 3.14159 and divide by 180 x 60000.
constexpr double SecToRad = 3.14159;
constexpr double SecPerHalfTurn = 10800000.0;

// sameText(h, letter) for an upper-case ASCII letter, an ASCII h compared directly.
bool isLetter(QStringView h, char16_t letter)
{
    // Clearing bit 0x20 folds 's' (0x73) onto 'S' (0x53); an empty, longer or non-ASCII text takes
    // the general comparison.
    if (h.size() == 1 && h.front().unicode() < 0x80)
        return (h.front().unicode() & ~char16_t(0x20)) == letter;
    return sameText(h, QStringView(&letter, 1));
}
} // namespace

void PointIGC::SetLatitudeDMS(double d, double m, double s, QStringView h)
{
    // 45, 30, 36 gives 1836 / 3600 = 0.51, so 45.51; the sign comes last, so d must arrive
    // unsigned.
    double t = m * 60;
    t = t + s;
    t = t / 3600;
    Latitude = d + t;
    if (isLetter(h, u'S'))
        Latitude = Latitude * -1;
}

void PointIGC::SetLatitudeSec(int d, int n, QStringView h)
{
    // 45 degrees and 30500 thousandths give 2730500. The 64-bit product cannot overflow before the
    // clamp.
    Lat_Sec = toInt32Clamp(static_cast<long long>(d) * 60000 + n);
    if (isLetter(h, u'S'))
        Lat_Sec = toInt32Clamp(-static_cast<long long>(Lat_Sec));
    const double r = static_cast<double>(Lat_Sec) * SecToRad / SecPerHalfTurn;
    Sin_Lat_Rad = std::sin(r);
    Cos_Lat_Rad = std::cos(r);
}

void PointIGC::SetLongitudeDMS(double d, double m, double s, QStringView h)
{
    double t = m * 60;
    t = t + s;
    t = t / 3600;
    Longitude = d + t;
    if (isLetter(h, u'W'))
        Longitude = Longitude * -1;
}

void PointIGC::SetLongitudeSec(int d, int n, QStringView h)
{
    Long_Sec = toInt32Clamp(static_cast<long long>(d) * 60000 + n);
    // Negated in 64 bits, since the lowest int has no positive counterpart.
    if (isLetter(h, u'W'))
        Long_Sec = toInt32Clamp(-static_cast<long long>(Long_Sec));
    Long_Rad = static_cast<double>(Long_Sec) * SecToRad / SecPerHalfTurn;
}
