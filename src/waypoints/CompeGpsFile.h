#pragma once

#include "waypoints/WaypointRow.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The CompeGPS waypoint file (".wpt"): the lines "G  WGS 84" and "U  1", then per waypoint a
// "W" line of blank-separated pieces (name, position with the degree mark "º", date, time,
// altitude, description) and a "w Waypoint" line; every line ended by CR LF, UTF-8.

// The file of the rows, stamped with `now` on every W line. A blank inside a short name would
// shift the pieces of its line, so it is written as "_" (an empty name as "_" alone); line breaks
// and tabs in a description as blanks.
QByteArray Ecrit_CompeGPS(const WaypointRows &rows, const QDateTime &now);

// The waypoints of a decoded file. Pieces are cut at runs of blanks; a name of any length and an
// empty description are read, and the degree mark may be any character ("º", "°", or what a
// file's code page made of it). A W line without a position in range or an altitude within
// 100 km is reported and gives no row. A file whose positions are UTM ("U  0") is not read:
// `compeGpsUtm` says so.
WaypointReading Lit_CompeGps(const QString &text);
