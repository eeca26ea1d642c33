#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The Syride's flights: IGC files in the folders below ~/syride/parapente, and their archive
// ~/syride/archives, into which every flight folder moves (copied, then deleted) once the
// flights have been taken.

// The visible files whose name holds ".igc" (any case) in `folder` and below, depth first in
// name order (case ignored); hidden folders are entered, symbolically linked ones never.
QStringList LoadFolderMBS(const QString &folder);

struct SyrideFlight
{
    QString date;     // short date of the take-off
    QString time;     // short time of the take-off
    QString site;
    double latitude = 0;
    double longitude = 0;
    QString sqlStart; // yyyy-MM-dd HH:mm:ss, the sort key
    QString path;
    bool known = false; // OLD: the logbook holds it

    QString latitudeText() const;
    QString longitudeText() const;
};

// One row per file whose header decodes, newest take-off first.
QList<SyrideFlight> Display_Vols(const QStringList &files, QSqlDatabase &db);
// Row i's number: "01", "02" ... "100".
QString syrideRowNumber(int row);

// Copies a file, or a folder with its whole tree, into the folder `destination`. A file already
// there is replaced; a symbolic link is copied as a link, never followed.
bool CopyFileOrFolder(const QString &source, const QString &destination);
// Deletes a folder with everything in it (links, not their targets): 0, or the error code of
// the deletion that failed.
int Delete_Vols(const QString &folder, bool continueIfErrors);

struct SyrideArchiving
{
    enum Outcome { Done, NothingToArchive, CopyFailed, DeleteFailed };
    Outcome outcome = NothingToArchive;
    QString failedName; // the folder the failure names
    int archived = 0;
};
// Every folder directly in `flights` (files there stay) is copied into `archive`, then deleted;
// the first failure stops the work, leaving the later folders untouched.
SyrideArchiving Archivage_Vols(const QString &flights, const QString &archive);

// The popup of a take-off marker: "<date>  <time><BR>[Syride] <take off> : <site>".
QString syrideMarkerText(const QString &date, const QString &time, const QString &site, const QString &takeOff);
