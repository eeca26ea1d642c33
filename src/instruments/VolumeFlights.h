#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// The flight list of an instrument mounted as a volume: the IGC files of its flight folder,
// each dated from its first fix and marked NEW or OLD against the logbook.

struct VolumeFlight
{
    int number = 0;  // its place among the folder's ".IGC" entries, from 1
    QString path;    // absolute
    QDateTime start; // local time of the first fix
    double latitude = 0;
    double longitude = 0;
    bool known = false; // OLD: the logbook holds it

    QString numberText() const; // "01", "02" ... "100"
};

// The folder's own entries (never its sub-folders), in name order with case ignored: every
// entry whose name holds ".IGC" in any case counts a number, and is listed when its header
// gives a first fix. Symbolic links are followed to files only. Sorted newest day first, the
// listing order kept within a day.
QList<VolumeFlight> List_USB_Vols(const QString &folder, QSqlDatabase &db, const QString &zoneFile = {});

// Whether a listed file may go into the logbook: its name ends in IGC or GPX (any case), so
// that a "d.IGC.bak" can be shown but never inserted.
bool insertableTrackName(const QString &path);
