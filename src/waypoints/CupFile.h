#pragma once

#include "waypoints/WaypointRow.h"

#include <QByteArray>
#include <QString>

// SeeYou CUP waypoint files: a header line, then one line of eleven comma-separated fields per
// waypoint (title and code in double quotes, positions as DDMM.mmmN and DDDMM.mmmE, the
// elevation with its unit). Only waypoints: a task section is neither read nor written.
// Written as UTF-8, every line ended by CR LF.

// The file of the rows. Titles and codes are quoted as SeeYou does: a comma stays inside the
// quotes, a double quote is doubled; line breaks and tabs are written as blanks.
QByteArray Ecrit_Cup(const WaypointRows &rows);

// The waypoints of a decoded file, up to its task section ("-----Related Tasks"). Lines that do
// not begin with a double quote (the header, comments) are passed over; fields are cut at the
// commas outside double quotes. A waypoint line of fewer than six fields, or whose position is
// no DDMM.mmm / DDDMM.mmm text with its letter, or whose elevation is no number within 100 km,
// is reported and gives no row. Elevations in feet ("ft") become whole metres; in metres the text
// before "m" is kept, cut before its decimals.
WaypointReading Lit_Cup(const QString &text);
