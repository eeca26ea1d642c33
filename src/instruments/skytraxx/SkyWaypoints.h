#pragma once

#include "waypoints/WaypointRow.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// Waypoint files on a Skytraxx: the manager's list written as a CompeGPS file into the
// instrument's waypoint folder, and the entries of that folder listed for reading back.

// What the Skytraxx waypoint windows need of the waypoint manager, which registers it: its list
// as it stands, and the hand-over of a file read from the instrument (path and text) to its
// format recognition. Unset members mean no manager: an empty list, nothing loaded.
struct SkyWaypointManager
{
    std::function<WaypointRows()> rows;
    std::function<void(const QString &path, const QString &text)> load;
};
SkyWaypointManager &skyWaypointManager();

// The file name typed for the instrument: blanks around it dropped, upper case. Empty when
// nothing is left.
QString skyWaypointName(const QString &typed);
// Whether a name may stand as a file directly in the waypoint folder: no separator, no control
// character, none of the characters the card's file system refuses (: * ? " < > |), no leading
// dot (so neither "." nor "..").
bool isSafeWaypointName(const QString &name);

// Writes `rows` as NAME.wpt (CompeGPS) into `folder`, creating the folder when missing and
// replacing a file of that name, then removes "._NAME.wpt". Throws FileWriteError.
// Returns the written path.
QString writeSkyWaypoints(const QString &folder, const QString &name, const WaypointRows &rows,
                          const QDateTime &now);

// Every entry of the waypoint folder (files of any kind, folders, "._" twins), as absolute
// paths in name order; nothing when the folder is missing.
QStringList skyWaypointEntries(const QString &folder);
