/*
 * Builds the texts of waypoint markers: the popup's HTML, a short name made from description and
 * altitude, and a position as strings.
 */
#include "waypoints/WaypointMarkers.h"

#include "waypoints/WaypointTexts.h"

#include <cmath>

QString markerText(const QString &description, const QString &altitude, const QString &elevationWord)
{
    return description + QStringLiteral("<BR>") + elevationWord + QStringLiteral(" : ") + altitude + QStringLiteral(" m");
}

QString derivedShortName(const QString &description, double altitudeMetres)
{
    // 1234 m gives 123, so "Annecy" becomes "ANN" plus threeDigits(123). A non-finite altitude
    // counts as 0.
    const double tens = std::isfinite(altitudeMetres) ? std::round(altitudeMetres / 10.0) : 0.0;
    // Clamped first, since casting a double outside int's range is undefined.
    const int clamped = tens > 1e9 ? 1000000000 : tens < -1e9 ? -1000000000 : static_cast<int>(tens);
    return description.left(3).toUpper() + threeDigits(clamped);
}

PlacedPosition placedPosition(double latitude, double longitude, int elevation)
{
    return {QString::number(latitude, 'f', 4), QString::number(longitude, 'f', 4), QString::number(elevation)};
}
