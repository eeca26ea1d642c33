#pragma once

#include "track/CivilTime.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class TraceIGC;

// One track file of a folder whose header could be read.
struct ScannedFile
{
    QString path;        // the listed entry itself, even where it is a link to the file
    QString displayName;
    bool gpx = false;
    CivilTime takeOff;   // local
    QString sqlKey;      // take-off as "yyyy-MM-dd HH:mm:ss", the order of the date column
    QString pilot;       // IGC header; empty for GPX
    bool ticked = false; // the logbook holds no such flight yet
};

struct FolderScan
{
    QList<ScannedFile> files;
    QStringList unreadable; // track files that got no row
    QStringList undated;    // GPX tracks without times, which got no row either
};

// Lists the IGC and GPX files of `folder` and, depth first at their place in the listing, of
// its sub-folders; each listing in name order, letter case ignored. Folders reached through a
// link are never entered; a link to a file is read through its target. Invisible files are
// skipped. `scratch` receives each header in turn; each row is ticked when Vol_Existe finds no
// such flight in `db`.
FolderScan scanTrackFolder(const QString &folder, TraceIGC &scratch, QSqlDatabase &db);
