#pragma once

#include "waypoints/WaypointFiles.h"

#include <QList>
#include <QString>

#include <optional>

// Waypoint files on instruments mounted as volumes: the entries of an instrument's waypoint
// folder, and the file the list is written to under a name the user types.

// One entry of a waypoint folder: its name as listed and its absolute path.
struct FolderEntry
{
    QString name;
    QString path;
};
// Every entry of the folder (files of any name, sub-folders, side files), in the listing's
// order; nothing when the folder does not exist.
QList<FolderEntry> waypointFolderEntries(const QString &folder);

// The format and extension an instrument takes: 7 (Oudie) SeeYou CUP ".cup", 8 (Element) and
// 12 (Connect) OziExplorer ".wpt", 14 (C Pilot Evo) CompeGPS ".wpt"; nothing for another code.
struct UsbWaypointFormat
{
    WaypointFormat format = WaypointFormat::None;
    QString extension;
};
std::optional<UsbWaypointFormat> usbWaypointFormat(int instrumentCode);

// The longest name the user types, extension excluded.
inline constexpr int UsbNameLength = 12;

enum class UsbNameCheck {
    Ok,
    Empty,  // nothing but white space
    Unsafe, // a name that would not stay a plain file inside the folder: a path separator, a
            // control character, "." or "..", a leading dot, or a character FAT refuses
};
// The check of the typed name, trimmed.
UsbNameCheck checkUsbFileName(const QString &typed);

// The file the list goes to: the trimmed name and the instrument's extension inside `folder`.
// Nothing for a name that fails the check or an instrument without a format.
std::optional<QString> usbWaypointPath(const QString &folder, const QString &typed, int instrumentCode);

// Writes the rows into that file in the instrument's format, replacing an earlier file of that
// name in one step (a link of that name is removed first, so nothing is written outside the
// folder), then removes the AppleDouble side file "._" + the file's name beside it. Throws
// FileWriteError when the file cannot be written; the earlier file then stays.
void writeUsbWaypoints(const QString &path, int instrumentCode, const WaypointRows &rows,
                       const WaypointWriteContext &context);
