#pragma once

#include "airspace/ZoneRecords.h"

#include <QString>
#include <QStringView>

// The values of OpenAir records: line ends, altitudes, coordinates and radii.

// The line without one trailing CR or LF, followed by CR LF.
QString Nettoie_Ligne(QStringView line);

// An altitude text ("AL", "AH", the text after the two letters, trimmed) in whole metres:
// "SFC" 0; "FL" and a level, 30.48 m per level; else a number (digits, optional fraction) whose
// unit is the next token: "m" for metres, anything else feet; no digit at all: 99999 when "UNL"
// stands in it (UNL, UNLTD, UNLIMITED), else 0 (GND). Fractions are dropped toward zero.
int Decodage_Alti(QStringView text);

// A coordinate text of "DP", "DB" or "V X=" ("45:30:00 N 006:10:30 E", "45:37:56N 13:55:08E",
// degrees and decimal minutes or degrees, minutes and seconds; anything after "*" is a
// comment). ok, when given, tells whether both a latitude and a longitude were read; a part
// that does not read counts 0. With bounds, they are widened to take the point in.
Coord Decodage_Coord(QStringView text, ZoneBounds *bounds = nullptr, bool *ok = nullptr);

// The radius of a "DC" line (the whole line) in metres: its value in nautical miles x 1852.
// The fields are separated by any run of blanks; ok tells whether a number was read.
double Decodage_Rayon(QStringView line, bool *ok = nullptr);

// Widens the bounds by the circle of `radius` metres around `centre` (its four extreme points).
void Limites_Cercle(const Coord &centre, double radius, ZoneBounds &bounds);

// The blank-separated fields of a text; a run of blanks or tabs is one separator.
QList<QStringView> blankFields(QStringView text);
