#pragma once

#include "waypoints/WaypointRow.h"

#include <QString>

// What the waypoint manager shows of a row on its map page, and the short names it derives.

// The popup text of a waypoint's marker: the description, a line break ("<BR>"), the word for
// elevation, " : ", the altitude and " m". The page shows it as text: only the line break is
// markup, so a name with "<" or "&" shows as typed.
QString markerText(const QString &description, const QString &altitude, const QString &elevationWord);

// The short name the manager derives while its check box "Manage short names of turnpoints" is
// checked: the first three characters of the description in capitals, then the altitude in
// metres divided by ten, rounded, on at least three digits ("Col du Lac", 1850 gives COL185;
// "Ab", 40 gives AB004).
QString derivedShortName(const QString &description, double altitudeMetres);

// A dropped marker's position as the list keeps it: decimal degrees with four decimals and a
// full stop, the elevation in whole metres.
struct PlacedPosition
{
    QString latitude;
    QString longitude;
    QString elevation;
};
PlacedPosition placedPosition(double latitude, double longitude, int elevation);
