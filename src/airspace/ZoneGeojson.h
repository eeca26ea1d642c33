#pragma once

#include "airspace/ZoneRecords.h"

#include <QList>
#include <QString>

// The outline of a zone and its GeoJSON Feature text, as the map page draws it.

// The points of the zone's ring, in drawing order, closed on its first point:
// - a zone with arcs: its "DP" points and the points of its arcs in file order, each arc around
//   the centre and in the direction in force when it was read: its start point (a "DB" arc's
//   own first point), one point per whole degree strictly between its end bearings, its end
//   point; all on the WGS-84 ellipsoid;
// - else a circle ("DC"): 361 points on the ellipsoid from due east, anticlockwise;
// - else its "DP" points, with the first again at the end.
// Empty when the zone has nothing to draw.
QList<Coord> zoneRing(const ZA &zone);

// The points of one arc (index among all the zone's arcs); empty for an arc with no centre.
QList<Coord> arcPoints(const ZA &zone, int arc);

// Coordinate lists as the Feature holds them ("  [ lon, lat ]" items).
QString Geojson_Points(const ZA &zone);  // polygon: items joined by ",", first again, line end
QString Geojson_Cercle(const ZA &zone);  // circle: 361 items joined by ",", line end
QString Geojson_Arcs(const ZA &zone);    // arcs: "  [ lon, lat ]," items, closed by the first

// The Feature text of one zone.
QString zoneFeature(const ZA &zone);

// Builds the Feature text of every zone and widens each zone's box to its whole outline (an
// arc bulges beyond its end points; a zone of "DA" arcs has no other bounds).
void Make_Geojson(QList<ZA> &zones);

// A JSON string's content: RFC 8259 escapes, and "<" as \u003c so that a text inside a page's
// script can never close it.
QString jsonStringContent(const QString &text);

// A coordinate as the Feature writes it: shortest round-trip form, "." as decimal mark.
QString coordinateText(double v);
