#pragma once

#include "waypoints/WaypointRow.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The Garmin PCX5 2.09 waypoint file (".pcx"): an eleven-line header, then one record of 120
// fixed columns per waypoint (identifier 4-9, latitude 11-21, longitude 23-34, date, time,
// altitude 55-59, description 61-100); every line ended by CR LF, UTF-8.

// The file of the rows, stamped with `now` on every record. Line breaks and tabs in a cell are
// written as blanks; an altitude takes its five columns whatever its value (-9999 to 99999).
QByteArray Ecrit_PCX(const WaypointRows &rows, const QDateTime &now);

// The waypoints of a decoded file: every line that begins with "W" or "w", taken by the columns
// of the file's heading line ("H  IDNT ...") and in the units of its "U" line (LAT LON DEG, DM
// or DMS; degrees when it has none). A record whose position is out of range, in other units,
// or whose altitude is no number within 100 km, is reported and gives no row; -9999 is no
// altitude. The description is read whole (40 columns).
WaypointReading Lit_PCX(const QString &text);
