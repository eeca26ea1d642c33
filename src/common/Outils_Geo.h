#pragma once

#include "common/GeoPosition.h"

#include <QList>

#include <algorithm>
#include <cmath>

// Geodesy on decimal degrees, bearings clockwise from north and distances in metres.
// Pi is taken as 3.14159 by the functions of the tracks and the KML documents, not full
// precision: the stored tracks and distances of existing logbooks were computed that way, and
// results must stay the same. The airspace outlines use the ellipsoid functions at the end.

// Degrees to radians and back, with pi as 3.14159.
inline double Geo_Rad(double degrees)
{
    return (degrees * 3.14159) / 180;
}
double Geo_Deg(double radians);
// a - b * floor(a / b): for b > 0 the result lies in [0, b).
double Geo_Modulo(double a, double b);

// Great-circle distance in metres on a sphere of radius 6,371,000 m (haversine).
// Inline: track decoding calls it once per fix.
inline double Geo_Distance(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double phi1 = Geo_Rad(latitude1);
    const double phi2 = Geo_Rad(latitude2);
    const double lambda1 = Geo_Rad(longitude1);
    const double lambda2 = Geo_Rad(longitude2);
    const double dPhi = phi2 - phi1;
    const double dLambda = lambda2 - lambda1;
    const double h = std::sin(dPhi / 2) * std::sin(dPhi / 2)
        + std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    // Rounding can push h a hair outside [0, 1] for antipodal points; sqrt of a negative is NaN.
    const double hc = std::clamp(h, 0.0, 1.0);
    const double c = 2 * std::atan2(std::sqrt(hc), std::sqrt(1 - hc));
    return 6371000.0 * c;
}

// Geo_Distance between nearby points, such as consecutive fixes of a track, whose cosines of
// latitude are known already (PointIGC keeps its own). Within about 10 km the sines of the half
// differences and the arc sine are taken from their Taylor series, whose first left-out terms lie
// below 1e-18 of the result: the value is the haversine's own to the rounding of a double, for
// two multiplications and a square root in place of four sines, two cosines and an arc tangent.
// Farther apart it is Geo_Distance.
inline double Geo_DistanceNear(double latitude1, double longitude1, double cosLatitude1, double latitude2,
                               double longitude2, double cosLatitude2)
{
    const double dPhi = Geo_Rad(latitude2) - Geo_Rad(latitude1);
    const double dLambda = Geo_Rad(longitude2) - Geo_Rad(longitude1);
    constexpr double Near = 1.6e-3; // radians, about 10 km
    if (!(std::abs(dPhi) < Near && std::abs(dLambda) < Near))
        return Geo_Distance(latitude1, longitude1, latitude2, longitude2);
    const auto halfSine = [](double x) {
        const double h = x / 2;
        const double h2 = h * h;
        return h * (1 - h2 / 6 * (1 - h2 / 20));
    };
    const double s1 = halfSine(dPhi);
    const double s2 = halfSine(dLambda);
    const double h = s1 * s1 + cosLatitude1 * cosLatitude2 * s2 * s2;
    const double y = std::sqrt(h);
    // 2 atan2(sqrt(h), sqrt(1 - h)) = 2 asin(y), y below 1e-3 here.
    const double y2 = h;
    const double arc = y * (1 + y2 * (1.0 / 6 + y2 * (3.0 / 40 + y2 * (5.0 / 112))));
    return 6371000.0 * 2 * arc;
}

// Initial bearing from point 1 towards point 2, degrees in [0, 360].
double Geo_Cap(double latitude1, double longitude1, double latitude2, double longitude2);

// The end of a geodesic on the WGS-84 ellipsoid. Cap is the bearing of the geodesic at the
// destination in the direction of travel, in about -180 ... 180 (not brought into 0 ... 360).
struct GeoDestination
{
    double Latitude = 0;
    double Longitude = 0; // normalised to -180 ... 180
    double Cap = 0;
};
// Vincenty's direct formula from a start, a bearing in degrees and a distance in metres.
GeoDestination Geo_Destination(double latitude, double longitude, double bearing, double distance);

// The outlines of airspace zones are measured and placed with one model, geodesics on the WGS-84
// ellipsoid (GeographicLib): a radius measured from a centre to a point gives that point back.

// The inverse problem: the length of the geodesic between two points (metres) and its bearing
// at the first point (degrees, -180 ... 180).
struct GeoInverse
{
    double Distance = 0;
    double Azimuth = 0;
};
GeoInverse Geo_Inverse(double latitude1, double longitude1, double latitude2, double longitude2);
// The direct problem: the point `distance` metres from `start` along the bearing (degrees).
GeoPosition Geo_Direct(const GeoPosition &start, double bearing, double distance);

// count + 1 points on the circle of `radius` metres around `centre`, from due east
// anticlockwise at equal steps; the last point is the first again. Empty when count < 1.
QList<GeoPosition> Geo_Cercle(const GeoPosition &centre, double radius, int count);

// The points of an arc around `centre`: the point at the start bearing, one at every whole
// degree strictly between the two bearings in the direction of travel, and the point at the
// end bearing. `sweep` is the angle travelled (degrees, 0 ... 360), clockwise when `clockwise`.
// The distance from the centre goes from startRadius to endRadius in proportion to the angle
// travelled, so that an arc between two points at slightly different distances meets both.
QList<GeoPosition> Geo_Arc(const GeoPosition &centre, double startBearing, double sweep, bool clockwise,
                           double startRadius, double endRadius);
