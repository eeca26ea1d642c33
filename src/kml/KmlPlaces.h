#pragma once

#include "track/PointIGC.h"

#include <QString>

#include <array>

class TraceIGC;

// What the contest and analysis sections share about the points they place.

// The number of route points after the start: the elements 1 to 7 of the scored route that
// are above 0. The end point is element n.
int routePointCount(const std::array<int, 8> &route);

// Point i of the scorer's thinned track, or KmlRunError when there is none.
const PointIGC &calcPoint(const TraceIGC &track, int i);

// "longitude,latitude,altitude" of a point, the position in plain Double texts and the altitude
// given, as every point and line of these sections writes it.
QString coordinateTriple(const PointIGC &p, int altitude);
