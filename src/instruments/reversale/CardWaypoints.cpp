/*
 * Names, places and writes waypoint files on the card, and lists folders. A typed name goes
 * through cardFileName, then cardFileNameAllowed, before it reaches writeCardWaypoints, which does
 * not check it again. The manager's functions are shared through the one link object that
 * waypointManagerLink returns.
 */
#include "instruments/reversale/CardWaypoints.h"

#include "common/FileWriting.h"
#include "instruments/reversale/ReverAcces.h"

#include <QDir>
#include <QFile>

WaypointManagerLink &waypointManagerLink()
{
    static WaypointManagerLink link;
    return link;
}

QString cardFileName(const QString &typed)
{
    qsizetype from = 0;
    qsizetype to = typed.size();
    while (from < to && typed.at(from) == u' ')
        ++from;
    while (to > from && typed.at(to - 1) == u' ')
        --to;
    return typed.mid(from, to - from);
}

bool cardFileNameAllowed(const QString &name)
{
    if (name.isEmpty())
        return false;
    // Dots and slashes are refused along with the rest, so the name cannot carry an extension or a
    // path.
    for (const QChar c : name) {
        const bool allowed = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
                             || c == u'_' || c == u'-' || c == u' ';
        if (!allowed)
            return false;
    }
    return true;
}

QString writeCardWaypoints(Rever_Acces &card, bool kml, const QString &name, const WaypointRows &rows,
                           const WaypointWriteContext &context)
{
    const QString folderName = kml ? QStringLiteral("GOOGLE") : QStringLiteral("WPTS");
    // A reference, so a folder found or made below is also remembered in the card object for the
    // next write.
    QString &folder = kml ? card.fRepGoogle : card.fRepWpts;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = childCI(card.cardRoot(), folderName);
        if (folder.isEmpty() || !QDir().mkpath(folder))
            throw FileWriteError(folder.isEmpty() ? folderName : folder, QStringLiteral("the folder cannot be made"));
    }
    const QString fileName = name + (kml ? QStringLiteral(".KML") : QStringLiteral(".WPT"));
    const QString target = childCI(folder, fileName);
    writeWaypointFile(target, kml ? WaypointFormat::Kml : WaypointFormat::Ozi, rows, context);
    // Removed only after the write has succeeded, since a failed one throws first; the result of
    // the removal is ignored.
    const QString twin = childCI(folder, QStringLiteral("._") + fileName);
    if (QFileInfo(twin).isFile())
        QFile::remove(twin);
    return target;
}

QFileInfoList folderEntries(const QString &folder)
{
    // QDir takes an empty path as the current directory, which must not be listed in place of a
    // missing folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Unsorted);
}
