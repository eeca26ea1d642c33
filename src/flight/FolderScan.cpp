/*
 * Walks a folder tree and turns each readable track header into a row, ticked when the logbook
 * lacks the flight. One result object and one scratch track are passed down the recursion, so rows
 * from sub-folders land in listing order. Files that fail go to one of two separate lists and do
 * not stop the walk.
 */
#include "flight/FolderScan.h"

#include "flight/TrackFiles.h"
#include "logbook/FlightExists.h"
#include "track/TraceIGC.h"

#include <QDir>
#include <QFileInfo>

namespace {
// `scratch` is overwritten by each file, so whatever a row needs is copied out before the next one
// is read.
void scanInto(const QString &folder, TraceIGC &scratch, QSqlDatabase &db, FolderScan &out)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() && entry.isDir())
            continue; // a link to a folder may lead back up the tree
        if (entry.isDir()) {
            scanInto(entry.filePath(), scratch, db, out);
            continue;
        }
        // Tested after the folder branch, so hidden folders are still entered.
        if (entry.isHidden())
            continue;
        // The link's own name decides the format, even when its target is named differently.
        const bool igc = isIgcName(entry.fileName());
        if (!igc && !isGpxName(entry.fileName()))
            continue;
        const QString path = entry.absoluteFilePath();
        QString target = path;
        if (entry.isSymLink()) {
            target = entry.canonicalFilePath();
            if (target.isEmpty() || !QFileInfo(target).isFile())
                continue; // a link that leads nowhere gets no row
        }
        bool undated = false;
        const bool read = igc ? Decodage_En_Tete(scratch, target) : Decodage_En_Tete_GPX(scratch, target, &undated);
        // A header can be read and still give no take-off, without which a row has no key. Only
        // the GPX reader can set `undated`, so a failed IGC file counts as unreadable.
        if (!read || !scratch.DT_Deco) {
            (undated ? out.undated : out.unreadable).append(path);
            continue;
        }
        ScannedFile row;
        row.path = path;
        row.displayName = entry.fileName();
        row.gpx = !igc;
        row.takeOff = *scratch.DT_Deco;
        row.sqlKey = row.takeOff.sqlDateTime();
        row.pilot = igc ? scratch.sPilote : QString();
        // Vol_Existe gets the take-off time together with the position and the GMT offset from the
        // same header, so this must run before `scratch` is reused.
        const QDateTime start(row.takeOff.date(), QTime(row.takeOff.hour(), row.takeOff.minute(), row.takeOff.second()));
        row.ticked = !Vol_Existe(db, start, scratch.LatDeco, scratch.LongDeco, scratch.GMTOffset);
        out.files.append(row);
    }
}
} // namespace

FolderScan scanTrackFolder(const QString &folder, TraceIGC &scratch, QSqlDatabase &db)
{
    FolderScan out;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        scanInto(folder, scratch, db, out);
    return out;
}
