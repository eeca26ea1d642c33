#pragma once

#include "airspace/ZoneRecords.h"

#include <QString>
#include <QStringView>

// The values of OpenAir records: line ends, altitudes, coordinates and radii.

// The line without one trailing CR or LF, followed by CR LF.
QString Nettoie_Ligne(QStringView line);

inline constexpr int UnlimitedMetres = 99999;
inline constexpr double MaxFlightLevel = 999;
// The largest radius of a "DC" or "DA" record: a quarter of the way round the Earth.
inline constexpr double MaxRadiusNm = 5400;

// A limit as read: whole metres, what they are counted from, and whether the text was a limit.
struct AltitudeLimit
{
    int metres = 0;
    int reference = RefSeaLevel;
    bool ok = true;
};

// An altitude text ("AL", "AH", the text after the two letters, trimmed) in whole metres:
// "SFC" 0 above ground; "FL" and a level (0 to 999), 30.48 m per whole level; else a number
// (digits, optional fraction) whose unit is the next token: "m" for metres, anything else feet,
// above ground when "AGL", "GND" or "SFC" stands in the text, else above sea level; no digit at
// all: 99999 when "UNL" stands in it (UNL, UNLTD, UNLIMITED), 0 with "GND", "SFC", "AGL" or
// "MSL". Fractions are dropped toward zero. Anything else, and a height of 99999 m or more, is
// no limit (ok false).
AltitudeLimit Decodage_Limite(QStringView text);
int Decodage_Alti(QStringView text);

// A limit as the program shows it: "762 m", "762 m AGL", "SFC", "FL 95", "UNL".
QString limitText(int metres, int reference);

// A coordinate text of "DP", "DB" or "V X=" ("45:30:00 N 006:10:30 E", "45:37:56N 13:55:08E",
// degrees and decimal minutes or degrees, minutes and seconds; anything after "*" is a
// comment). ok, when given, tells whether both a latitude and a longitude were read; a part
// that does not read counts 0. With bounds, they are widened to take the point in.
Coord Decodage_Coord(QStringView text, ZoneBounds *bounds = nullptr, bool *ok = nullptr);

// The radius of a "DC" line (the whole line) in metres: its value in nautical miles x 1852.
// The fields are separated by any run of blanks; ok tells whether a number of 0 to MaxRadiusNm
// was read.
double Decodage_Rayon(QStringView line, bool *ok = nullptr);

// Widens the bounds by the circle of `radius` metres around `centre` (its four extreme points).
void Limites_Cercle(const Coord &centre, double radius, ZoneBounds &bounds);

// The blank-separated fields of a text; a run of blanks or tabs is one separator.
QList<QStringView> blankFields(QStringView text);
