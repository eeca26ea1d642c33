/*
 * Lists the waypoint folder of an instrument mounted as a volume and writes the waypoint list into
 * it. The instrument code selects format and extension for both the path and the writing, so the
 * same code must be given to both. A typed name becomes a path only after passing the name check.
 */
#include "waypoints/UsbWaypoints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QList<FolderEntry> waypointFolderEntries(const QString &folder)
{
    QList<FolderEntry> entries;
    // QDir takes an empty path for the working directory, which would list unrelated files.
    if (folder.isEmpty())
        return entries;
    const QDir dir(folder);
    if (!dir.exists())
        return entries;
    // Hidden and system entries have to be asked for; otherwise side files such as "._name" would
    // be left out.
    const QFileInfoList list = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Unsorted);
    for (const QFileInfo &info : list)
        entries.append({info.fileName(), info.absoluteFilePath()});
    return entries;
}

std::optional<UsbWaypointFormat> usbWaypointFormat(int instrumentCode)
{
    switch (instrumentCode) {
    case 7: return UsbWaypointFormat{WaypointFormat::Cup, QStringLiteral(".cup")};
    case 8:
    case 12: return UsbWaypointFormat{WaypointFormat::Ozi, QStringLiteral(".wpt")};
    case 14: return UsbWaypointFormat{WaypointFormat::CompeGps, QStringLiteral(".wpt")};
    default: return std::nullopt;
    }
}

UsbNameCheck checkUsbFileName(const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return UsbNameCheck::Empty;
    if (name.startsWith(QLatin1Char('.')))
        return UsbNameCheck::Unsafe;
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name)
        if (c.unicode() < 32 || c.unicode() == 127 || refused.contains(c))
            return UsbNameCheck::Unsafe;
    return UsbNameCheck::Ok;
}

std::optional<QString> usbWaypointPath(const QString &folder, const QString &typed, int instrumentCode)
{
    const std::optional<UsbWaypointFormat> format = usbWaypointFormat(instrumentCode);
    // Checked again here, so a caller that skipped the check still gets no path for a refused
    // name.
    if (!format || folder.isEmpty() || checkUsbFileName(typed) != UsbNameCheck::Ok)
        return std::nullopt;
    return QDir(folder).filePath(typed.trimmed() + format->extension);
}

void writeUsbWaypoints(const QString &path, int instrumentCode, const WaypointRows &rows,
                       const WaypointWriteContext &context)
{
    const std::optional<UsbWaypointFormat> format = usbWaypointFormat(instrumentCode);
    if (!format)
        return;
    const QFileInfo target(path);
    if (target.isSymLink())
        QFile::remove(path);
    // If this throws, the side file below is left alone together with the earlier file.
    writeWaypointFile(path, format->format, rows, context);
    const QString side = target.dir().filePath(QStringLiteral("._") + target.fileName());
    // isFile follows a link and is false for one whose target is gone, hence the second test.
    if (QFileInfo(side).isFile() || QFileInfo(side).isSymLink())
        QFile::remove(side);
}
