#pragma once

#include <QList>
#include <QString>

#include <optional>

// One waypoint of the waypoint manager's list, as every waypoint file and instrument line sees
// it. Every cell is text, kept as the source gave it:
//   code  short name (some formats hold exactly 6 characters)
//   alt   altitude above sea level in whole metres, "-" for negative values; may be empty (0)
//   desc  long name or description
//   lat   latitude in decimal degrees, "." as decimal point, negative south
//   lon   longitude in decimal degrees, negative west
// The list's marker number of a row is its index; the list shows alt right-aligned and desc
// left-aligned for every row a reader adds. Numbers are read back from the cells with
// leadingNumber (common/LeadingNumber.h).
struct WaypointRow
{
    QString code;
    QString alt;
    QString desc;
    QString lat;
    QString lon;

    friend bool operator==(const WaypointRow &, const WaypointRow &) = default;
};

// Five implicitly shared strings: a growing list moves its rows as bytes.
Q_DECLARE_TYPEINFO(WaypointRow, Q_RELOCATABLE_TYPE);

using WaypointRows = QList<WaypointRow>;

// The waypoint file formats, and the instrument answers, a reading can come from.
enum class WaypointFormat {
    None, // a text of no known format
    Ozi,
    Pcx,
    Kml,
    Gpx,
    Cup,
    CompeGps,
    Answer6020,
    Answer6015,
    AnswerFly,
};

// A line a reader could not take: its number in the text (from 1) and the line as read.
struct BadLine
{
    int number = 0;
    QString text;

    friend bool operator==(const BadLine &, const BadLine &) = default;
};

// What a reader found in a text. The rows replace the whole list; a reading of a text that
// holds no waypoint gives an empty list.
struct WaypointReading
{
    WaypointFormat format = WaypointFormat::None;
    WaypointRows rows;
    // Lines that look like waypoints but could not be read; they give no row.
    QList<BadLine> badLines;
    // The XML readers: why the text is not a well-formed document, with the line it fails at.
    // The rows are then empty, and the list's count and map stay as they were.
    QString xmlError;
    int xmlErrorLine = 0;
    // A CompeGPS file whose positions are UTM: not read, no row.
    bool compeGpsUtm = false;
    // The OziExplorer, CompeGPS and PCX5 readers: whether the file's first short name carries
    // its altitude (Verif_Noms_Courts); nothing when no row was read.
    std::optional<bool> shortNamesCarryAltitude;
};
