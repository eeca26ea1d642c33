/*
 * Computes bearings, destinations and outlines on decimal degrees with two separate models.
 * Geo_Cap and Geo_Destination work through the rounded pi of Geo_Rad and Geo_Deg, while the circle
 * and arc builders place their points through Geo_Direct, which hands degrees straight to
 * GeographicLib. Mixing the two models for one shape would shift points slightly. The functions
 * keep no state between calls.
 */
#include "common/Outils_Geo.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>

namespace {
// Has to equal the literal in Geo_Rad, so that Geo_Deg undoes it; TwoPi is exactly twice this
// value.
constexpr double Pi = 3.14159;
constexpr double TwoPi = 6.28318;


// WGS-84; f is the published constant, not derived from a and b.
constexpr double WgsA = 6378137.0;
constexpr double WgsB = 6356752.3142;
constexpr double WgsF = 1 / 298.257223563;

// The iteration converges in a handful of steps for any distance on Earth; for absurd
// distances the spacing of doubles near sigma exceeds the bound and it might never stop.
constexpr int MaxIterations = 200;
} // namespace

// Angles from atan2 use the full pi, so a half turn comes out as about 180.00015 degrees, not 180.
double Geo_Deg(double radians)
{
    return (radians / Pi) * 180;
}

// Unlike fmod, the result takes the sign of b: -1 modulo 360 gives 359. b must not be zero.
double Geo_Modulo(double a, double b)
{
    return a - b * std::floor(a / b);
}

double Geo_Cap(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double phi1 = Geo_Rad(latitude1);
    const double phi2 = Geo_Rad(latitude2);
    const double dLambda = Geo_Rad(longitude2) - Geo_Rad(longitude1);
    const double y = std::sin(dLambda) * std::cos(phi2);
    const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda);
    double theta = Geo_Deg(std::atan2(y, x));
    // atan2 gives west-going bearings as negative: due west along the equator is about -90 and
    // becomes about 270.
    if (theta < 0)
        theta += 360;
    return theta;
}

GeoDestination Geo_Destination(double latitude, double longitude, double bearing, double distance)
{
    const double alpha1 = Geo_Rad(bearing);
    const double sinAlpha1 = std::sin(alpha1);
    const double cosAlpha1 = std::cos(alpha1);

    // U1 is the reduced latitude, the start's latitude carried over to the auxiliary sphere on
    // which the formula works.
    const double tanU1 = (1 - WgsF) * std::tan(Geo_Rad(latitude));
    const double cosU1 = 1 / std::sqrt(1 + tanU1 * tanU1);
    const double sinU1 = tanU1 * cosU1;

    const double sigma1 = std::atan2(tanU1, cosAlpha1);
    const double sinAlpha = cosU1 * sinAlpha1;
    // On a geodesic along the equator this is 0, which makes A 1 and B 0, so the correction
    // vanishes.
    const double cosSqAlpha = 1 - sinAlpha * sinAlpha;
    const double uSq = cosSqAlpha * (WgsA * WgsA - WgsB * WgsB) / (WgsB * WgsB);
    const double A = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double B = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));

    // First guess of the arc length on the sphere; the loop adds the ellipsoidal correction to
    // this same base on each pass rather than accumulating it.
    double sigma = distance / (WgsB * A);
    double sigmaP = TwoPi;
    // Values of the last iteration; set here too in case the loop does not run at all.
    double cos2SigmaM = std::cos(2 * sigma1 + sigma);
    double sinSigma = std::sin(sigma);
    double cosSigma = std::cos(sigma);
    // The bound of 1e-12 radian is about 6 micrometres on the ground.
    for (int n = 0; std::abs(sigma - sigmaP) > 1e-12 && n < MaxIterations; ++n) {
        cos2SigmaM = std::cos(2 * sigma1 + sigma);
        sinSigma = std::sin(sigma);
        cosSigma = std::cos(sigma);
        const double deltaSigma = B * sinSigma
            * (cos2SigmaM
               + B / 4
                   * (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)
                      - B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
        sigmaP = sigma;
        sigma = distance / (WgsB * A) + deltaSigma;
    }

    const double t = sinU1 * sinSigma - cosU1 * cosSigma * cosAlpha1;
    const double phi2 = std::atan2(sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1,
                                   (1 - WgsF) * std::sqrt(sinAlpha * sinAlpha + t * t));
    const double lambda = std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
    const double C = WgsF / 16 * cosSqAlpha * (4 + WgsF * (4 - 3 * cosSqAlpha));
    const double L = lambda
        - (1 - C) * WgsF * sinAlpha
            * (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
    // Adding three half turns before the modulo and taking one off after wraps the longitude: 179
    // degrees plus 2 gives 181 + 540 = 721, then 1, then -179.
    const double lambda2 = Geo_Modulo(Geo_Rad(longitude) + L + 3 * Pi, TwoPi) - Pi;
    const double alpha2 = std::atan2(sinAlpha, -t);

    GeoDestination d;
    d.Latitude = Geo_Deg(phi2);
    d.Longitude = Geo_Deg(lambda2);
    d.Cap = Geo_Deg(alpha2);
    return d;
}

namespace {
const GeographicLib::Geodesic &wgs84()
{
    return GeographicLib::Geodesic::WGS84();
}
} // namespace

GeoInverse Geo_Inverse(double latitude1, double longitude1, double latitude2, double longitude2)
{
    GeoInverse r;
    // The overload used here also returns the bearing at the second point, which is dropped.
    double azimuth2 = 0;
    wgs84().Inverse(latitude1, longitude1, latitude2, longitude2, r.Distance, r.Azimuth, azimuth2);
    return r;
}

GeoPosition Geo_Direct(const GeoPosition &start, double bearing, double distance)
{
    GeoPosition p;
    wgs84().Direct(start.Latitude, start.Longitude, bearing, distance, p.Latitude, p.Longitude);
    return p;
}

QList<GeoPosition> Geo_Cercle(const GeoPosition &centre, double radius, int count)
{
    QList<GeoPosition> points;
    if (count < 1)
        return points;
    points.reserve(count + 1);
    // With count 4 the bearings are 90, 0, -90 and -180: east, north, west, south.
    for (int i = 0; i < count; ++i)
        points.append(Geo_Direct(centre, 90.0 - 360.0 * i / count, radius));
    // Copied rather than computed again, so the ring closes on an exactly equal point.
    points.append(points.first());
    return points;
}

QList<GeoPosition> Geo_Arc(const GeoPosition &centre, double startBearing, double sweep, bool clockwise,
                           double startRadius, double endRadius)
{
    QList<GeoPosition> points;
    sweep = std::clamp(sweep, 0.0, 360.0);
    const double sign = clockwise ? 1.0 : -1.0;
    const auto at = [&](double travelled) {
        // A zero sweep would divide by zero, so it keeps startRadius. From 1000 to 1100 m over 50
        // degrees, the radius at 25 degrees is 1050.
        const double radius = sweep > 0 ? startRadius + (endRadius - startRadius) * travelled / sweep : startRadius;
        return Geo_Direct(centre, startBearing + sign * travelled, radius);
    };
    points.reserve(int(sweep) + 3);
    points.append(at(0));
    // The whole degrees strictly inside the arc; one closer than a hundredth of a degree to an
    // end would only double that end.
    constexpr double Margin = 0.01;
    // From 10.3 clockwise over 3 degrees this is 11, giving points at 10.3, 11, 12, 13 and 13.3;
    // anticlockwise it is 10, giving 10.3, 10, 9, 8 and 7.3. A start on a whole degree moves on to
    // the next one, so it is not repeated.
    const double firstWhole = clockwise ? std::floor(startBearing) + 1 : std::ceil(startBearing) - 1;
    for (double travelled = std::abs(firstWhole - startBearing); travelled < sweep - Margin; travelled += 1.0)
        if (travelled > Margin)
            points.append(at(travelled));
    if (sweep > 0)
        points.append(at(sweep));
    return points;
}
