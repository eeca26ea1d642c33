#pragma once

#include "airspace/ZoneRecords.h"

#include <QList>
#include <QString>

// Shapes drawn on the drawing page, as OpenAir geometry. The page sends its shapes as items
// joined by "%": a polygon is the JSON array of its corners ({"lat":..,"lng":..}), a circle the
// JSON object of its centre, a blank and its radius in metres.

// "45:30:56 N 000:30:00 W": degrees, minutes and rounded seconds (a rounded 60 carried into the
// minutes, and 60 minutes into the degrees).
QString dmsPairText(double latitude, double longitude);

// A radius in metres as nautical miles with at most two decimals, "." as decimal mark and no
// zero before it (500 m gives ".27").
QString radiusNmText(double metres);

// One record per item that reads, named "Polygone<i>" or "Cercle<i>" after its index among all
// items; an item that does not read is left out.
QList<ZA> drawnShapeZones(const QString &text);
