#pragma once

#include "track/PointIGC.h"

#include <QString>

#include <array>

class TraceIGC;

// What the contest and analysis sections share about the points they place.

// The number of route points after the start: the entries the scorer gave, less the start.
// Index 0 is the track's first fix, a real turnpoint. The end point is element n.
int routePointCount(const TraceIGC &track);

// Point i of the scorer's thinned track, or KmlRunError when there is none.
const PointIGC &calcPoint(const TraceIGC &track, int i);

// "longitude,latitude,altitude" of a point, the position in plain Double texts and the altitude
// given, as every point and line of these sections writes it.
QString coordinateTriple(const PointIGC &p, int altitude);
