/*
 * Writes a waypoint list as a KML document and reads such documents back into rows. Reading runs
 * through one XmlTokens stream that the functions hand on in turn: readKml looks for placemarks,
 * readPlacemark consumes one up to its end tag, and readCoordinates checks the tuple found in its
 * point. Each function must leave the stream just behind what it read, because the next one
 * carries on from there. Coordinates and altitudes stay texts in both directions; numbers are made
 * from them for the range checks and for the short name.
 */
#include "waypoints/KmlWaypointFile.h"

#include "common/LeadingNumber.h"
#include "waypoints/WaypointTexts.h"
#include "waypoints/WaypointXml.h"

#include <QRegularExpression>

namespace {
// A coordinate text with at most six decimals, cut (not rounded).
QString sixDecimals(QStringView text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // The characters behind the point are counted: "6.1234567" has seven, so it is cut to point +
    // 7 = 8 characters, "6.123456".
    if (point < 0 || text.size() - point - 1 <= 6)
        return text.toString();
    return text.left(point + 7).toString();
}

// What readPlacemark gathers for readKml. The position and altitude members mean something only
// when hasPoint is true; name can be set without it and then serves the report of the refused
// placemark.
struct Placemark
{
    QString name, description, lon, lat, altText;
    int altNumber = 0;
    bool hasPoint = false;
};

// The first tuple of a coordinates text: longitude, latitude and an optional altitude, each
// a number in its range. False when there is none.
bool readCoordinates(QString text, Placemark &p)
{
    static const QRegularExpression blanksAroundComma(QStringLiteral("\\s*,\\s*"));
    // ", ", " ," or ",\n" somewhere: one pass over the text instead of three searches.
    bool blankBesideComma = false;
    for (qsizetype k = text.indexOf(QLatin1Char(',')); k >= 0 && !blankBesideComma; k = text.indexOf(QLatin1Char(','), k + 1))
        blankBesideComma = (k > 0 && text[k - 1] == QLatin1Char(' '))
            || (k + 1 < text.size() && (text[k + 1] == QLatin1Char(' ') || text[k + 1] == QLatin1Char('\n')));
    // The tuple ends at the first white space further down, so "6.1, 45.2, 850" would be cut to
    // "6.1," if the blanks beside its commas stayed. The blanks between tuples are not touched.
    if (blankBesideComma)
        text.replace(blanksAroundComma, QStringLiteral(","));
    QStringView tuple = QStringView(text).trimmed();
    // Further tuples are dropped: "6.1,45.2,850 6.2,45.3,900" leaves "6.1,45.2,850".
    for (qsizetype k = 0; k < tuple.size(); ++k)
        if (tuple[k].isSpace()) {
            tuple = tuple.left(k);
            break;
        }
    const QList<QStringView> fields = tuple.split(QLatin1Char(','));
    if (fields.size() != 2 && fields.size() != 3)
        return false;
    // KML puts the longitude first, hence 180 before 90: "120,45.9" passes, "45.9,120" is refused.
    if (!coordinateValue(fields[0], 180) || !coordinateValue(fields[1], 90))
        return false;
    QString altText;
    // A missing or blank altitude is accepted and leaves the text empty, but an unreadable one
    // refuses the whole tuple, position included.
    if (fields.size() == 3 && !fields[2].trimmed().isEmpty()) {
        const std::optional<double> alt = wholeNumber(fields[2]);
        if (!alt || !plausibleAltitude(*alt))
            return false;
        altText = fields[2].trimmed().toString();
        // "850.7" becomes "850"; without a point indexOf gives -1, and left(-1) keeps the whole
        // text.
        altText = altText.left(altText.indexOf(QLatin1Char('.')));
    }
    // The placemark is filled only after every check has passed, so a refused tuple leaves it
    // unchanged.
    p.lon = sixDecimals(fields[0].trimmed());
    p.lat = sixDecimals(fields[1].trimmed());
    p.altText = altText;
    p.altNumber = leadingInt(altText);
    return true;
}

// Reads a placemark from its start tag to its end: its own name and description, and the
// first point anywhere inside it.
Placemark readPlacemark(XmlTokens &xml)
{
    Placemark p;
    // Open elements below the placemark: 0 directly inside it, 1 in one of its children. In
    // Placemark > MultiGeometry > Point the point has depth 2.
    int depth = 0;
    bool inPoint = false;
    int pointDepth = 0;
    for (;;) {
        const XmlTokens::Token token = xml.next();
        if (token == XmlTokens::EndDocument || token == XmlTokens::Invalid)
            break;
        if (token == XmlTokens::EndElement) {
            // Compared before depth is lowered, since the end tag of the point arrives at the
            // depth its start tag set.
            if (inPoint && depth == pointDepth)
                inPoint = false;
            // An end tag at depth 0 is the placemark's own.
            if (depth-- == 0)
                break;
        } else if (token == XmlTokens::StartElement) {
            ++depth;
            // Only direct children count, so a "name" deeper inside, for instance in a style or
            // extended data, does not replace the placemark's.
            if (depth == 1 && xml.is(u"name")) {
                p.name = elementText(xml);
                // elementText has consumed the end tag, which this loop therefore never sees.
                // Without the step back the placemark's own end tag would not be met at depth 0
                // and reading would run on into the following elements.
                --depth;
            } else if (depth == 1 && xml.is(u"description")) {
                p.description = elementText(xml);
                // As for the name.
                --depth;
            } else if (xml.is(u"Point") && !p.hasPoint) {
                // Coordinates are read only within a point, so those of a line or an area are
                // ignored. A point whose tuple was refused leaves hasPoint false, and a later
                // point in the placemark is still tried.
                inPoint = true;
                pointDepth = depth;
            } else if (inPoint && xml.is(u"coordinates")) {
                p.hasPoint = readCoordinates(elementText(xml), p);
                --depth;
            }
        }
    }
    return p;
}

WaypointReading readKml(XmlTokens &xml)
{
    WaypointReading reading;
    reading.format = WaypointFormat::Kml;
    for (;;) {
        const XmlTokens::Token token = xml.next();
        if (token == XmlTokens::EndDocument || token == XmlTokens::Invalid)
            break;
        // No depth is tracked here: folders and other elements are simply walked through, which
        // finds placemarks at every level.
        if (token != XmlTokens::StartElement || !xml.is(u"Placemark"))
            continue;
        // Taken before readPlacemark moves the stream on, so that a report names the line of the
        // start tag.
        const qint64 place = xml.place();
        const Placemark p = readPlacemark(xml);
        if (!p.hasPoint) {
            // A placemark of a line or an area, or with a point that is no position.
            reading.badLines.append({xml.lineAt(place), QStringLiteral("<Placemark> ") + p.name});
            continue;
        }
        WaypointRow &row = reading.rows.emplace_back();
        if (!p.name.isEmpty())
            row.code = p.description.isEmpty() ? p.name.left(3).toUpper() + threeDigits(p.altNumber) : p.name.toUpper();
        row.alt = p.altText;
        // Without a description the whole name is kept here, because the short name then holds
        // only its first three letters.
        row.desc = p.description.isEmpty() ? p.name : p.description;
        row.lat = p.lat;
        row.lon = p.lon;
    }
    // Comes after the loop because an error can lie behind the last placemark, when rows have
    // already been gathered.
    keepXmlError(xml, reading);
    return reading;
}
} // namespace

QByteArray Ecrit_Kml(const WaypointRows &rows, const KmlWaypointTexts &texts)
{
    // Used by both styles; the path starts with "/", so the host must not end with one.
    const QString icon = QStringLiteral("\t\t\t\t\t<href>") + xmlText(texts.iconHost)
        + QStringLiteral("/mapfiles/kml/pal4/icon61.png</href>\r\n");
    const QString name = texts.documentName.isEmpty() ? QStringLiteral("WAYPOINTS") : xmlText(texts.documentName);
    // The ids "waypoint_n", "waypoint_h" and "waypoint" are referred to by the styleUrl elements
    // of the style map and of each placemark below, and must change together with them.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<kml xmlns=\"http://www.opengis.net/kml/2.2\"\r\n"
                                 "         xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\r\n"
                                 "\t<Document>\r\n")
        + QStringLiteral("\t\t<name>") + name + QStringLiteral("</name>\r\n") + QStringLiteral("\t\t<snippet>")
        + xmlText(texts.generatedWith) + QStringLiteral("Vantil</snippet>\r\n")
        + QStringLiteral("\t\t<!-- Normal waypoint style -->\r\n"
                         "\t\t<Style id=\"waypoint_n\">\r\n"
                         "\t\t\t<IconStyle>\r\n"
                         "\t\t\t\t<Icon>\r\n")
        + icon
        + QStringLiteral("\t\t\t\t</Icon>\r\n"
                         "\t\t\t</IconStyle>\r\n"
                         "\t\t</Style>\r\n"
                         "\t\t<!-- Highlighted waypoint style -->\r\n"
                         "\t\t<Style id=\"waypoint_h\">\r\n"
                         "\t\t\t<IconStyle>\r\n"
                         "\t\t\t\t<scale>1.2</scale>\r\n"
                         "\t\t\t\t<Icon>\r\n")
        + icon
        + QStringLiteral("\t\t\t\t</Icon>\r\n"
                         "\t\t\t</IconStyle>\r\n"
                         "\t\t</Style>\r\n"
                         "\t\t<StyleMap id=\"waypoint\">\r\n"
                         "\t\t\t<Pair>\r\n"
                         "\t\t\t\t<key>normal</key>\r\n"
                         "\t\t\t\t<styleUrl>#waypoint_n</styleUrl>\r\n"
                         "\t\t\t</Pair>\r\n"
                         "\t\t\t<Pair>\r\n"
                         "\t\t\t\t<key>highlight</key>\r\n"
                         "\t\t\t\t<styleUrl>#waypoint_h</styleUrl>\r\n"
                         "\t\t\t</Pair>\r\n"
                         "\t\t</StyleMap>\r\n"
                         "\t\t<Folder>\r\n")
        + QStringLiteral("\t\t\t<name>") + xmlText(texts.folderName) + QStringLiteral("</name>\r\n");
    // Cells go out as they stand, only escaped, without number formatting. An empty altitude gives
    // "6.1,45.2,", which readCoordinates accepts as a tuple without altitude.
    for (const WaypointRow &row : rows) {
        out += QStringLiteral("\t\t\t<Placemark>\r\n\t\t\t\t<name>") + xmlText(row.code)
            + QStringLiteral("</name>\r\n\t\t\t\t<description>") + xmlText(row.desc)
            + QStringLiteral("</description>\r\n"
                             "\t\t\t\t<styleUrl>#waypoint</styleUrl>\r\n"
                             "\t\t\t\t<Point>\r\n"
                             "\t\t\t\t\t<coordinates>")
            + xmlText(row.lon) + QLatin1Char(',') + xmlText(row.lat) + QLatin1Char(',') + xmlText(row.alt)
            + QStringLiteral("</coordinates>\r\n"
                             "\t\t\t\t</Point>\r\n"
                             "\t\t\t</Placemark>\r\n");
    }
    // Closes what was opened before the loop, so an empty list still gives a complete document.
    out += QStringLiteral("\t\t</Folder>\r\n\t</Document>\r\n</kml>");
    return out.toUtf8();
}

WaypointReading Lit_Kml(const QString &text)
{
    return readXmlDocument<WaypointReading>(text, readKml);
}

// Shares readKml with Lit_Kml, so a change to the reading rules affects both entry points.
WaypointReading readKmlUtf8(QByteArrayView utf8)
{
    return readXmlDocument<WaypointReading>(utf8, nullptr, readKml);
}
