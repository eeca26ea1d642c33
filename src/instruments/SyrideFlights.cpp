/*
 * Finds IGC files below a folder, turns their headers into rows for a flight list, and moves
 * flight folders into an archive. The paths from LoadFolderMBS are the input of Display_Vols,
 * which also asks the logbook whether it holds the flight. Archivage_Vols works on folders
 * instead: it copies one, deletes its source, then takes the next. Copying and archiving let
 * waiting events run between entries, so the caller's window can receive clicks while the work is
 * under way.
 */
#include "instruments/SyrideFlights.h"

#include "common/Outils_Zip.h"
#include "logbook/FlightExists.h"
#include "track/TraceIGC.h"
#include "flight/TrackFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

QFileInfoList entriesOf(const QString &folder)
{
    // Hidden and system entries are asked for because Archivage_Vols deletes what it has copied:
    // an entry left out here would vanish with its source folder.
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name | QDir::IgnoreCase);
}

void scan(const QString &folder, QStringList &out)
{
    for (const QFileInfo &entry : entriesOf(folder)) {
        if (entry.isDir()) {
            if (!entry.isSymLink())
                scan(entry.absoluteFilePath(), out);
            continue;
        }
        if (!entry.isHidden() && entry.fileName().contains(u".igc", Qt::CaseInsensitive))
            out << entry.absoluteFilePath();
    }
}

QString number(double value)
{
    return QString::number(value, 'f', 6);
}

} // namespace

QStringList LoadFolderMBS(const QString &folder)
{
    QStringList out;
    if (!folder.isEmpty())
        scan(folder, out);
    return out;
}

QString SyrideFlight::latitudeText() const
{
    return number(latitude);
}

QString SyrideFlight::longitudeText() const
{
    return number(longitude);
}

QList<SyrideFlight> Display_Vols(const QStringList &files, QSqlDatabase &db)
{
    QList<SyrideFlight> out;
    const QLocale locale;
    TraceIGC scratch;
    for (const QString &path : files) {
        // The one scratch track serves all files, so its fields are read only after a decode that
        // succeeded and gave a take-off time.
        if (!Decodage_En_Tete(scratch, path) || !scratch.DT_Deco)
            continue;
        const CivilTime t = *scratch.DT_Deco;
        SyrideFlight f;
        f.date = locale.toString(t.date(), QLocale::ShortFormat);
        f.time = locale.toString(QTime(t.hour(), t.minute(), t.second()), QLocale::ShortFormat);
        f.site = scratch.sSite;
        f.latitude = scratch.LatDeco;
        f.longitude = scratch.LongDeco;
        f.sqlStart = t.sqlDateTime();
        f.path = path;
        const QDateTime start(t.date(), QTime(t.hour(), t.minute(), t.second()));
        f.known = Vol_Existe(db, start, f.latitude, f.longitude, scratch.GMTOffset);
        out << f;
    }
    // The text order is the time order, since the year comes first and the widths are fixed:
    // "2024-05-02 09:10:00" sorts before "2024-05-01 17:00:00". Equal starts keep the order of
    // `files`.
    std::stable_sort(out.begin(), out.end(),
                     [](const SyrideFlight &a, const SyrideFlight &b) { return a.sqlStart > b.sqlStart; });
    return out;
}

QString syrideRowNumber(int row)
{
    return QString::number(row + 1).rightJustified(2, u'0');
}

bool CopyFileOrFolder(const QString &source, const QString &destination)
{
    const QFileInfo from(source);
    const QString target = QDir(destination).filePath(from.fileName());
    // Tested before isDir(), which is also true for a link to a folder and would lead to copying
    // the linked tree.
    if (from.isSymLink()) {
        QFile::remove(target);
        return QFile::link(from.symLinkTarget(), target);
    }
    if (from.isDir()) {
        // The result of mkdir is ignored because it also fails when the folder exists; the test
        // that follows decides, and an existing folder is merged into.
        QDir().mkdir(target);
        if (!QFileInfo(target).isDir())
            return false;
        for (const QFileInfo &entry : entriesOf(source)) {
            if (!CopyFileOrFolder(entry.absoluteFilePath(), target))
                return false;
            QCoreApplication::processEvents();
        }
        return true;
    }
    // A missing source, a pipe or a socket ends here as a failure, which keeps Archivage_Vols from
    // deleting the folder that holds it.
    if (!from.isFile())
        return false;
    // QFile::copy refuses to overwrite, so an older file has to go first.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    return QFile::copy(source, target);
}

int Delete_Vols(const QString &folder, bool continueIfErrors)
{
    return Supprime_Dossier(folder, continueIfErrors);
}

SyrideArchiving Archivage_Vols(const QString &flights, const QString &archive)
{
    SyrideArchiving result;
    // A snapshot of the folder, taken before anything in it changes.
    const QFileInfoList entries = entriesOf(flights);
    for (const QFileInfo &entry : entries) {
        if (!entry.isDir() || entry.isSymLink())
            continue;
        if (!CopyFileOrFolder(entry.absoluteFilePath(), archive)) {
            result.outcome = SyrideArchiving::CopyFailed;
            result.failedName = entry.fileName();
            return result;
        }
        // Reached only after the whole tree was copied. A failed copy leaves the source complete
        // and may leave a partial folder in the archive, which a new run merges into.
        if (Delete_Vols(entry.absoluteFilePath(), false) > 0) {
            result.outcome = SyrideArchiving::DeleteFailed;
            result.failedName = entry.fileName();
            return result;
        }
        ++result.archived;
        QCoreApplication::processEvents();
    }
    result.outcome = result.archived > 0 ? SyrideArchiving::Done : SyrideArchiving::NothingToArchive;
    return result;
}

QString syrideMarkerText(const QString &date, const QString &time, const QString &site, const QString &takeOff)
{
    return date + QStringLiteral("  ") + time + QStringLiteral("<BR>[Syride] ") + takeOff + QStringLiteral(" : ") + site;
}
