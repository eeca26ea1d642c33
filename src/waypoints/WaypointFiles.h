#pragma once

#include "waypoints/WaypointRow.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Waypoint files as the manager opens and saves them: the text of a file, the recognition of its
// format, the one reading and writing entry for every format, and what the user is told.

// The text of a waypoint file's bytes: UTF-8 (a byte-order mark dropped) when they are valid
// UTF-8, UTF-16 after its byte-order mark, and otherwise Windows-1252, the code page of the
// files Windows tools write.
QString decodeWaypointFile(const QByteArray &bytes);

// True when the text, cut at line feeds, has at least three pieces, the first holding "G" and
// the second "U" and "1" or "0" (letter case ignored): the two first lines of a CompeGPS file
// in degrees or in UTM.
bool Test_CompeGPS(const QString &text);

// The format of a waypoint file's text, by the first marker it holds anywhere (letter case
// ignored): "OziExplorer", "PCX5", "<kml xmlns", the GPX namespace declaration, "Code,Country";
// failing all of them a CompeGPS file by its two first lines; None otherwise.
WaypointFormat waypointFileFormat(const QString &text);

// The reading of a waypoint file's text by the reader of its format. A text of no known format
// gives the format None and no row: the list stays as it was.
WaypointReading Decodage(const QString &text);
// The reading of a waypoint file's bytes, as Decodage(decodeWaypointFile(bytes)) reads them. The
// manager reads files this way: a GPX or KML file in UTF-8 is read from its bytes, without a
// decoded copy of the whole file.
WaypointReading readWaypointFile(const QByteArray &bytes);

// What the user is told of a reading, one text per message box: the file of no known format
// (text row 321), the CompeGPS file in UTM, the document that is not well-formed XML with the line and the parser's
// reason, and one box listing the lines that could not be read, each with its number.
QStringList readingMessages(const WaypointReading &reading);
// Shows them, each in a box with one OK button.
void tellReadingProblems(const WaypointReading &reading);

// What the writers need besides the rows.
struct WaypointWriteContext
{
    QDateTime now;            // date and time stamped into CompeGPS, PCX5 and GPX files
    QString documentName;     // KML: the current file's name without its extension, or ""
    QString generatedWith;    // KML snippet: text row 328
    QString folderName;       // KML folder: text row 327
    QString iconHost;         // KML icon host
    QString creator;          // GPX: "Vantil" and the version

    // The context of the running program: its clock, texts in the current language, icon host
    // and version; the KML document takes its name from `currentFile` (may be empty).
    static WaypointWriteContext current(const QString &currentFile);
};

// The save dialog's file type of each format and whether a written file becomes the manager's
// current file (OziExplorer, KML and GPX do).
struct WaypointFileType
{
    QString name;      // "OZI Explorer (wpt)"
    QString extension; // "wpt"
    bool becomesCurrentFile = false;
};
WaypointFileType waypointFileType(WaypointFormat format);

// The bytes of a file of the rows in a format (None gives nothing).
QByteArray waypointFileBytes(WaypointFormat format, const WaypointRows &rows, const WaypointWriteContext &context);
// Writes them over `path` in one step: a failure leaves any earlier file whole and throws
// FileWriteError (common/FileWriting.h), which callers show with unwrittenFileMessage.
void writeWaypointFile(const QString &path, WaypointFormat format, const WaypointRows &rows,
                       const WaypointWriteContext &context);
