#pragma once

#include <cmath>

namespace TrackGeo {

// Great-circle distance in metres between two positions in decimal degrees: haversine on a
// sphere of 6,371,000 m, degrees to radians with pi taken as 3.14159 as the logbook always has.
inline double Geo_Distance(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double ToRad = 3.14159 / 180.0;
    const double dLat = (lat2 - lat1) * ToRad;
    const double dLon = (lon2 - lon1) * ToRad;
    const double s1 = std::sin(dLat / 2);
    const double s2 = std::sin(dLon / 2);
    double a = s1 * s1 + std::cos(lat1 * ToRad) * std::cos(lat2 * ToRad) * s2 * s2;
    a = a < 0 ? 0 : (a > 1 ? 1 : a); // rounding must not reach the square root of a negative
    return 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a)) * 6371000.0;
}

} // namespace TrackGeo
