#pragma once

#include "common/GeoPosition.h"

#include <QList>

// Geodesy on decimal degrees, bearings clockwise from north and distances in metres.
// Pi is taken as 3.14159 throughout, not full precision: the stored tracks, airspace shapes and
// distances of existing logbooks were computed that way, and results must stay the same.

// Degrees to radians and back, with pi as 3.14159.
double Geo_Rad(double degrees);
double Geo_Deg(double radians);
// a - b * floor(a / b): for b > 0 the result lies in [0, b).
double Geo_Modulo(double a, double b);

// Great-circle distance in metres on a sphere of radius 6,371,000 m (haversine).
double Geo_Distance(double latitude1, double longitude1, double latitude2, double longitude2);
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
