#pragma once

#include "waypoints/WaypointRow.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The KML 2.2 waypoint document: two icon styles and a style map, then one point placemark per
// waypoint inside a folder. UTF-8, every line ended by CR LF but the last, "</kml>".

// What the document carries besides the rows.
struct KmlWaypointTexts
{
    QString documentName;  // the name of the file the list came from, without extension; "" gives WAYPOINTS
    QString generatedWith; // text row 328, ending with a blank: "Generated with "
    QString folderName;    // text row 327: "Waypoints"
    QString iconHost;      // scheme and host of the placemark icon, no trailing "/"
};

// The document of the rows; names, descriptions and the other texts are escaped, so any text
// keeps the document well-formed.
QByteArray Ecrit_Kml(const WaypointRows &rows, const KmlWaypointTexts &texts);

// The point placemarks of a KML text at any depth (in folders, nested folders or directly in the
// document), read from the stream; element names by their local part, letter case ignored. A
// placemark's first point gives its position: longitude, latitude and an optional altitude. A
// placemark without such a point (a line, an area, a position out of range) is reported and
// gives no row. A text that is not well-formed XML gives no row and its error.
WaypointReading Lit_Kml(const QString &text);
// The same for a document given as valid UTF-8 (a byte-order mark removed).
WaypointReading readKmlUtf8(QByteArrayView utf8);
