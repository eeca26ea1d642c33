#pragma once

#include "track/CivilTime.h"

#include <QString>

#include <optional>

// One fix of a track, or a plain position holder. Two forms of the position are kept, set by
// separate setters and never derived from one another: the decimal degrees, and the integer
// thousandths of a minute with the sine, cosine and radians taken from them.
class PointIGC
{
public:
    int AltiBaro = 0;
    int AltiGPS = 0;
    double Cap = 0;
    QString Comment; // the point flag: empty, "ZERO", "BAD", "DOUBLON", "DIST" or "PEV"
    double Cos_Lat_Rad = 0;
    std::optional<CivilTime> dHeure;
    double DistanceCum = 0;
    double DistPtPcdt = 0; // metres from the previous fix
    double GlideRatio = 0;
    double Latitude = 0;
    int Lat_Sec = 0;
    double Longitude = 0;
    double Long_Rad = 0;
    int Long_Sec = 0;
    int Main_Idx = 0;
    int Periode = 0;       // seconds since midnight of the written time
    int PeriodePtPcdt = 0; // whole seconds from the previous fix
    double Sin_Lat_Rad = 0;
    double TAS = 0;
    double Vario = 0;      // m/s
    double Vitesse = 0;    // km/h
    double VitesseMoy = 0; // km/h

    void SetLatitudeDMS(double d, double m, double s, QStringView h);
    void SetLatitudeSec(int d, int n, QStringView h);
    void SetLongitudeDMS(double d, double m, double s, QStringView h);
    void SetLongitudeSec(int d, int n, QStringView h);
};

// Text comparison of the track readers: letter case is ignored.
inline bool sameText(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
