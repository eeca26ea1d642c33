#pragma once

#include <QString>

#include <vector>

// One track fix, also used as a plain position holder.
class PointIGC
{
public:
    double Latitude = 0;  // decimal degrees, north positive
    double Longitude = 0; // decimal degrees, east positive
    int AltiGPS = 0;      // metres
    double Cap = 0;       // bearing in degrees
};

// One decoded flight track: the fields that storing a flight in the logbook reads.
class TraceIGC
{
public:
    QString Date_Vol_SQL; // local take-off "yyyy-MM-dd HH:mm:ss"
    int Duree_Vol = 0;    // seconds
    QString sDuree_Vol;   // "1h5mn"
    double LatDeco = 0;
    double LongDeco = 0;
    int Alt_Deco_GPS = 0;
    QString ficIGC;       // the whole IGC text
    int GMTOffset = 0;    // local time minus UTC, minutes
    QString sVoile;       // glider type from the header
    QString sEngin;       // glider name stored in the logbook
    std::vector<PointIGC> Tb_Good_Points;
};
