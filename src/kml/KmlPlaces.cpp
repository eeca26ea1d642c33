/*
 * Gives checked access to the scorer's route and track: a bad index or an empty slot ends the run
 * with KmlRunError instead of being read.
 */
#include "kml/KmlPlaces.h"

#include "kml/Kml.h"
#include "kml/KmlText.h"
#include "track/TraceIGC.h"

int routePointCount(const TraceIGC &track)
{
    // The scorer's count is capped by the array's size: a count of 9 with 7 slots is taken as 7
    // and gives 6.
    const int entries = qBound(0, track.Score_Nb_Balises, static_cast<int>(track.Score_Tb_Balises.size()));
    return qMax(0, entries - 1);
}

const PointIGC &calcPoint(const TraceIGC &track, int i)
{
    if (i < 0 || static_cast<size_t>(i) >= track.Tb_Calcul.size())
        throw KmlRunError("route point outside the scorer's track");
    const auto &p = track.Tb_Calcul[static_cast<size_t>(i)];
    if (!p)
        throw KmlRunError("missing point of the scorer's track");
    return *p;
}

QString coordinateTriple(const PointIGC &p, int altitude)
{
    return kmlNumber(p.Longitude) + QLatin1Char(',') + kmlNumber(p.Latitude) + QLatin1Char(',') + QString::number(altitude);
}
