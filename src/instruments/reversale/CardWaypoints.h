#pragma once

#include "waypoints/WaypointFiles.h"

#include <QFileInfoList>
#include <QString>

#include <functional>

class Rever_Acces;

// Waypoint files on the Reversale's card: OziExplorer files in WPTS, KML documents in GOOGLE.

// What the card's waypoint windows use of the waypoint manager: its list at the moment of
// writing, its current file, and the hand-over of a file read from the card (its text and path:
// the manager keeps the file as its current one and reads the waypoints). The manager installs
// it; without one the list is empty and nothing is handed over.
struct WaypointManagerLink
{
    std::function<WaypointRows()> rows;
    std::function<QString()> currentFile;
    std::function<void(const QString &file)> setCurrentFile;
    std::function<void(const QString &text, const QString &file)> open;
};
WaypointManagerLink &waypointManagerLink();

// A name typed for a card file: its outer blanks removed. Allowed when it holds only letters
// A-Z and a-z, digits, "_", "-" and inner blanks, so that it never names a file outside its
// folder.
QString cardFileName(const QString &typed);
bool cardFileNameAllowed(const QString &name);

// Writes `rows` as NAME.WPT in WPTS (or NAME.KML in GOOGLE), making the folder when the card
// has none, replacing a file of that name, then removes its "._" twin. The card must have been
// read (Lit_SD). Returns the file written; throws FileWriteError.
QString writeCardWaypoints(Rever_Acces &card, bool kml, const QString &name, const WaypointRows &rows,
                           const WaypointWriteContext &context);

// Every entry of a folder (files, folders, hidden ones), in the folder's order.
QFileInfoList folderEntries(const QString &folder);
