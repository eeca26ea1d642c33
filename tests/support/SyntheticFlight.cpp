/*
 * Generates the text of an IGC flight by stepping a simulated glider one fix at a time. Each step
 * moves position and height by the current phase, then appends one B line, so phase, position and
 * the random state carry over from fix to fix. Climb rates, thermal tops, glide lengths, headings
 * and altitude noise are drawn from a generator with a fixed seed, so the same settings give the
 * same text. Changing the order or number of draws changes the flight from that point on.
 */
#include "support/SyntheticFlight.h"

#include <QStringList>

#include <cmath>
#include <cstdint>

namespace {
class Random
{
public:
    double next() // 0 to 1
    {
        // Unsigned overflow wraps at 64 bits, which the generator relies on; the top 53 bits over
        // 2^53 give a value from 0 up to but not including 1.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state = 0x5eed;
};

QString pad(long long v, int width)
{
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}

QString coordinate(double v, int degreeDigits, char positive, char negative)
{
    const double a = std::fabs(v);
    int degrees = static_cast<int>(a);
    // Minutes in thousandths: 45.8 leaves 0.8 * 60000 = 48000, written 4548000N. Rounding can
    // reach 60000, as for 45.999999, which must carry to 4600000N.
    long long thousandths = std::llround((a - degrees) * 60000);
    if (thousandths >= 60000) {
        thousandths -= 60000;
        ++degrees;
    }
    return pad(degrees, degreeDigits) + pad(thousandths, 5) + QLatin1Char(v < 0 ? negative : positive);
}

QString altitude(int v)
{
    // The sign takes one of the five columns, so -40 gives -0040 and the field keeps its width.
    return v < 0 ? QLatin1Char('-') + pad(-v, 4) : pad(v, 5);
}
} // namespace

QString SyntheticFlight::igc() const
{
    const int rate = std::max(1, fixesPerSecond);
    const long long airborne = static_cast<long long>(hours) * 3600 * rate;
    const long long ground = 120LL * rate;
    const double dt = 1.0 / rate;
    constexpr double MetresPerDegree = 111195.0;

    QString out;
    out.reserve(static_cast<qsizetype>((airborne + 2 * ground) * 43 + 1000));
    out += QStringLiteral("AXSY001 synthetic flight\r\nHFDTE140715\r\nHFPLTPILOTINCHARGE:Synthetic Pilot\r\n"
                          "HFGTYGLIDERTYPE:Test Wing\r\nI023638FXA3940SIU\r\n");
    Random rng;
    double lat = latitude;
    double lon = longitude;
    double alt = 1200;
    const double groundAlt = 1200;
    enum { Ground, Thermal, Glide } phase = Ground;
    double phaseLeft = static_cast<double>(ground) * dt;
    double climb = 2;
    double angle = 0;
    double heading = rng.next() * 2 * M_PI;
    double thermalTop = 2000;
    const long long total = airborne + 2 * ground;
    for (long long i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) * dt;
        const double cosLat = std::cos(lat * M_PI / 180);
        if (i == ground) {
            phase = Thermal;
            climb = 1 + 2 * rng.next();
            thermalTop = alt + 400 + 600 * rng.next();
        }
        if (i == ground + airborne) {
            phase = Ground;
            alt = groundAlt;
        }
        // Seconds of flight left, and whether it is time for the final glide to the ground.
        const double left = static_cast<double>(ground + airborne - i) * dt;
        // From 1200 m above the ground the way down at 1.2 m/s takes 1000 s, so the final glide
        // starts with about 1120 s left, 120 s of it margin.
        const bool finalGlide = left < (alt - groundAlt) / 1.2 + 120;
        if (phase == Thermal && finalGlide && i < ground + airborne) {
            phase = Glide;
            phaseLeft = left;
        }
        if (phase == Thermal) {
            angle += dt * 2 * M_PI / 32; // a turn in 32 s, about 42 km/h
            const double v = 60 * 2 * M_PI / 32;
            lat += (v * std::cos(angle) + 1.5) * dt / MetresPerDegree; // drift 1.5 m/s north
            // Degrees of longitude shrink with latitude, hence the cosine.
            lon += v * std::sin(angle) * dt / (MetresPerDegree * cosLat);
            alt += climb * dt;
            if (alt >= thermalTop) {
                phase = Glide;
                phaseLeft = 300 + 600 * rng.next();
                heading += (rng.next() - 0.5) * 1.2;
            }
        } else if (phase == Glide) {
            const double v = 35 / 3.6;
            lat += v * std::cos(heading) * dt / MetresPerDegree;
            lon += v * std::sin(heading) * dt / (MetresPerDegree * cosLat);
            // The final glide spreads the remaining height over the remaining seconds, so it nears
            // ground level at landing.
            alt -= (finalGlide ? (alt - groundAlt) / std::max(left, 1.0) : 1.2) * dt;
            phaseLeft -= dt;
            if (!finalGlide && (phaseLeft <= 0 || alt < groundAlt + 300)) {
                phase = Thermal;
                climb = 1 + 2 * rng.next();
                thermalTop = std::min(alt + 400 + 600 * rng.next(), 4000.0);
            }
        }
        // The time of day wraps to 0 when the flight passes midnight.
        const long long seconds = (startUtc + static_cast<long long>(t)) % 86400;
        const int gps = static_cast<int>(std::lround(alt + 2 * (rng.next() - 0.5)));
        const int baro = static_cast<int>(std::lround(alt - 40));
        out += QLatin1Char('B') + pad(seconds / 3600, 2) + pad(seconds / 60 % 60, 2) + pad(seconds % 60, 2)
            + coordinate(lat, 2, 'N', 'S') + coordinate(lon, 3, 'E', 'W') + QLatin1Char('A') + altitude(baro)
            + altitude(gps) + QStringLiteral("00512\r\n");
    }
    out += QStringLiteral("LXSY end\r\nGAAAAAAAAAAAA\r\n");
    return out;
}
