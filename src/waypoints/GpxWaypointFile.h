#pragma once

#include "waypoints/WaypointRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

// GPX waypoint files: the "wpt" elements of GPX 1.1 documents (1.0 documents read by the same
// rules). Written as UTF-8, every line ended by CR LF.

// The document of the rows: `creator` names the program and its version ("Vantil 1.2.3"),
// `now` is the time of the metadata and of every waypoint (local, no zone).
QByteArray Ecrit_GPX(const WaypointRows &rows, const QString &creator, const QDateTime &now);

// The "wpt" children of the document element (local names, letter case ignored), read from the
// stream. Every non-empty "name" adds a row with the altitude ("ele") read before it; a
// waypoint without a name gives one row with an empty short name. A waypoint whose position is
// missing or out of range, or whose altitude is no number within 100 km, is reported and gives
// no row. A waypoint that has a
// description ("desc", else "cmt") gives its whole name in upper case as short name and that
// description; one without gives the first three letters of its name in upper case and its
// altitude in tens of metres, and the name as description. A text that is not well-formed XML
// gives no row and its error.
WaypointReading Lit_GPX(const QString &text);
// The same for a document given as valid UTF-8 (a byte-order mark removed).
WaypointReading readGpxUtf8(QByteArrayView utf8);
