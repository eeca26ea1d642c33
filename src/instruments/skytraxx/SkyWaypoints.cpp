/*
 * Writes waypoint lists into an instrument folder, lists what a folder holds, and keeps the link
 * to the waypoint manager. A typed name should pass through skyWaypointName before
 * writeSkyWaypoints, which tests the name but neither trims it nor changes its case. A refused
 * name or folder surfaces as FileWriteError, whereas listing a missing folder gives an empty list.
 */
#include "instruments/skytraxx/SkyWaypoints.h"

#include "common/FileWriting.h"
#include "instruments/skytraxx/Sky_Acces.h"
#include "waypoints/CompeGpsFile.h"

#include <QDir>
#include <QFileInfo>

SkyWaypointManager &skyWaypointManager()
{
    // Built on the first call and shared by later ones, so registration does not depend on the
    // order of static initialisation.
    static SkyWaypointManager manager;
    return manager;
}

QString skyWaypointName(const QString &typed)
{
    return typed.trimmed().toUpper();
}

bool isSafeWaypointName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control
            || QStringView(u":*?\"<>|").contains(c))
            return false;
    return true;
}

QString writeSkyWaypoints(const QString &folder, const QString &name, const WaypointRows &rows, const QDateTime &now)
{
    if (!isSafeWaypointName(name))
        throw FileWriteError(name, QStringLiteral("not a plain file name"));
    // The name is tested first, so a refused one creates no folder. The folder must exist before
    // the comparison below, because canonicalFilePath is empty for a missing path.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        throw FileWriteError(folder, QStringLiteral("the folder cannot be created"));
    const QString target = QDir(folder).filePath(name + QStringLiteral(".wpt"));
    // The name holds no separator, so the file lands directly in the folder.
    if (QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath() != QFileInfo(folder).canonicalFilePath())
        throw FileWriteError(target, QStringLiteral("outside the waypoint folder"));
    if (QFileInfo(target).isDir())
        throw FileWriteError(target, QStringLiteral("a folder has that name"));
    writeWholeFile(target, Ecrit_CompeGPS(rows, now));
    removeAppleDoubleTwin(target);
    return target;
}

QStringList skyWaypointEntries(const QString &folder)
{
    QStringList out;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return out;
    // Hidden is needed for the "._" twins, whose leading dot hides them on Unix.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries)
        out << entry.absoluteFilePath();
    return out;
}
