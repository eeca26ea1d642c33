#pragma once

#include <QString>

// One position in three notations at once: decimal degrees, degrees and decimal minutes,
// degrees, whole minutes and decimal seconds. Each setter fills every field of its axis.
class Position
{
public:
    int Altitude = 0;
    QString Hemisphere;
    int LatDegres = 0;
    double Latitude = 0;
    double LatMin_mm = 0;
    int LatMin_ms = 0;
    double LatSec_ms = 0;
    int LongDegres = 0;
    double Longitude = 0;
    double LongMin_mm = 0;
    int LongMin_ms = 0;
    double LongSec_ms = 0;
    QString Meridien;

    void SetLatitudeDd(double x);
    void SetLatitudeDMm(double d, double m, const QString &h);
    void SetLatitudeDMS(double d, double m, double s, const QString &h);
    void SetLongitudedeDd(double x);
    void SetLongitudeDMm(double d, double m, const QString &h);
    void SetLongitudeDMS(double d, double m, double s, const QString &h);
};
