#pragma once

#include "waypoints/WaypointRow.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The CompeGPS waypoint file (".wpt"): the lines "G  WGS 84" and "U  1", then per waypoint a
// "W" line of blank-separated pieces (name, position with the degree mark "º", date, time,
// altitude, description) and a "w Waypoint" line; every line ended by CR LF, UTF-8.

// The file of the rows, stamped with `now` on every W line. A blank inside a short name would
// shift the pieces of its line, so it is written as "_"; line breaks and tabs in a description
// as blanks.
QByteArray Ecrit_CompeGPS(const WaypointRows &rows, const QDateTime &now);

// The waypoints of a decoded file (Windows-1252 files decode their degree mark to the same
// character). A W line whose short name is not 6 characters, that has fewer than ten pieces or
// whose position has no degree mark is reported and gives no row.
WaypointReading Lit_CompeGps(const QString &text);
