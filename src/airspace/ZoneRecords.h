#pragma once

#include "common/GeoPosition.h"

#include <QList>
#include <QString>

// The records of one airspace set in memory: a zone (ZA) with its limits, its own OpenAir text,
// its GeoJSON text, its bounding box and its geometry as read.

// A geographic point, decimal degrees.
using Coord = GeoPosition;

// The two end points of a "DB" arc.
struct Coord_Double
{
    double Lat1 = 0;
    double Lat2 = 0;
    double Long1 = 0;
    double Long2 = 0;

    bool operator==(const Coord_Double &) const = default;
};

// The bearings of a "DA" arc in degrees as written (fractions kept), and its radius in metres.
struct Angle_Double
{
    double AngleStart = 0;
    double AngleEnd = 0;
    double Radius = 0;

    bool operator==(const Angle_Double &) const = default;
};

// What a limit is counted from: mean sea level, the ground below ("AGL", "GND", "SFC"), or the
// standard pressure of a flight level.
enum LimitReference : int { RefSeaLevel = 0, RefGround = 1, RefFlightLevel = 2 };

// Direction codes of the arcs: no "V D=" line read yet, "V D=+", "V D=-".
enum ArcDirection : int { DirectionDefault = 0, DirectionClockwise = 1, DirectionAnticlockwise = 2 };

// One arc of a zone's outline, a "DB" or a "DA" line, with what was in force when it was read.
struct ZoneArc
{
    bool IsDB = false;                 // a "DB" arc between two points, else a "DA" arc of bearings
    Coord_Double Ends;                 // "DB": its two end points
    Angle_Double Angles;               // "DA": its bearings and radius
    int Direction = DirectionDefault;  // the "V D=" code in force
    int LastPoint = -1;                // index in DP_Coord of the last "DP" point read before it, -1 none
    int Centre = -1;                   // index in X_Center of the centre in force, -1 none

    bool operator==(const ZoneArc &) const = default;
};

struct ZA
{
    int Ceiling = 0;        // metres; 99999 unlimited, 0 surface
    int CeilingRef = RefSeaLevel;
    QString Classe;         // as written after "AC"
    QString Code_Ascii;     // the zone's own OpenAir lines, each ended by CR LF
    QList<Coord> DP_Coord;
    int Floor = 0;          // metres
    int FloorRef = RefSeaLevel;
    Coord gmCenter;         // middle of the bounding box
    QString Geojson;        // the zone's GeoJSON Feature text
    bool Is_A_TMA = false;  // the floor is not the surface
    double LatMaxi = -90;
    double LatMini = 90;
    double LongMaxi = -180;
    double LongMini = 180;
    QString Name;           // from "AN"; a zone without one is named by its class and line
    int Nb_Segments = 0;
    double Radius = 0;      // metres: the "DC" circle, or the last "DA" arc
    QList<Coord> X_Center;  // one per "V X=", in reading order

    // The arcs in reading order. Each is drawn around its own centre, in its own direction,
    // after the "DP" points read before it.
    QList<ZoneArc> Arcs;

    int arcCount() const { return int(Arcs.size()); }
    bool hasBox() const { return LatMini <= LatMaxi && LongMini <= LongMaxi; }
};

// The running bounds of the zone being read, or a selection rectangle.
struct ZoneBounds
{
    double LatMini = 90;
    double LatMaxi = -90;
    double LongMini = 180;
    double LongMaxi = -180;

    void widen(double latitude, double longitude)
    {
        if (latitude < LatMini)
            LatMini = latitude;
        if (latitude > LatMaxi)
            LatMaxi = latitude;
        if (longitude < LongMini)
            LongMini = longitude;
        if (longitude > LongMaxi)
            LongMaxi = longitude;
    }
    bool isEmpty() const { return LatMini > LatMaxi || LongMini > LongMaxi; }
};
