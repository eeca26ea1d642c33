#pragma once

#include "common/GeoPosition.h"

#include <QList>

#include <algorithm>
#include <cmath>

// Geodesy on decimal degrees, bearings clockwise from north and distances in metres.
// Pi is taken as 3.14159 throughout, not full precision: the stored tracks, airspace shapes and
// distances of existing logbooks were computed that way, and results must stay the same.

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

// count + 1 points on a circle of `radius` metres around `centre` (flat approximation), from due
// east counter-clockwise; the last point nearly closes the ring. Empty when count < 1.
QList<GeoPosition> Geo_Cercle(const GeoPosition &centre, double radius, int count);
// One point per whole degree strictly between the two bearings, at `radius` metres from
// `centre`, in increasing bearing (clockwise) when forward, else in the reverse order.
QList<GeoPosition> Geo_Arc(const GeoPosition &centre, int radius, int startBearing, int endBearing, bool forward);
