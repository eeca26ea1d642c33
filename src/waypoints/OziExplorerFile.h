#pragma once

#include "waypoints/WaypointRow.h"

#include <QByteArray>
#include <QString>

// The OziExplorer waypoint file (".wpt"): a four-line header, then one record of 18
// comma-separated fields per waypoint, altitudes in feet, every line ended by CR LF. Written in
// Windows-1252, the code page of the program and of the tools that exchange its files.

// The file of the rows. Commas, line breaks and tabs inside a name or description would cut
// the record, so they are written as blanks.
QByteArray Ecrit_Ozi(const WaypointRows &rows);

// How many rows have a name or description with characters Windows-1252 lacks (other
// scripts, most symbols): the file holds "?" in their place.
qsizetype Ozi_UnkeptNames(const WaypointRows &rows);

// The waypoints of a decoded file: the first four lines are the header whatever they hold;
// lines are cut at line feeds, or at carriage returns in a text that has no line feed. A record
// without a name gives no row (a line of text without one is reported), and so does one whose
// position is no number in range or whose altitude is no number within 100 km (reported).
// Altitudes below sea level come back; -777 feet is OziExplorer's "none".
WaypointReading Lit_Ozi(const QString &text);
