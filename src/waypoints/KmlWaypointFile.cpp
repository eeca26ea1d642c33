#include "waypoints/KmlWaypointFile.h"

#include "common/LeadingNumber.h"
#include "waypoints/WaypointTexts.h"
#include "waypoints/WaypointXml.h"

namespace {
// A coordinate text with at most six decimals, cut (not rounded).
QString sixDecimals(const QString &text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0 || text.size() - point - 1 <= 6)
        return text;
    return text.left(point + 7);
}

struct Placemark
{
    QString name, description, lon, lat, altText;
    int altNumber = 0;
};

void readCoordinates(const XmlElement &coordinates, Placemark &p)
{
    const QStringList fields = coordinates.value.split(QLatin1Char(','));
    if (fields.size() != 3)
        return;
    p.lon = sixDecimals(fields[0]);
    p.lat = sixDecimals(fields[1]);
    p.altText = fields[2].left(fields[2].indexOf(QLatin1Char('.')));
    p.altNumber = leadingInt(p.altText);
}

void readPlacemark(const XmlElement &placemark, WaypointRows &rows)
{
    Placemark p;
    for (const XmlElement &child : placemark.children) {
        if (child.is(u"name"))
            p.name = child.value;
        else if (child.is(u"description"))
            p.description = child.value;
        else if (child.is(u"Point"))
            for (const XmlElement &c : child.children)
                if (c.is(u"coordinates"))
                    readCoordinates(c, p);
    }
    if (p.name.isEmpty())
        return;
    WaypointRow row;
    row.code = p.description.isEmpty() ? p.name.left(3).toUpper() + threeDigits(p.altNumber) : p.name.toUpper();
    row.alt = p.altText;
    row.desc = p.description.isEmpty() ? p.name : p.description;
    row.lat = p.lat;
    row.lon = p.lon;
    rows.append(row);
}
} // namespace

QByteArray Ecrit_Kml(const WaypointRows &rows, const KmlWaypointTexts &texts)
{
    const QString icon = QStringLiteral("\t\t\t\t\t<href>") + xmlText(texts.iconHost)
        + QStringLiteral("/mapfiles/kml/pal4/icon61.png</href>\r\n");
    const QString name = texts.documentName.isEmpty() ? QStringLiteral("WAYPOINTS") : xmlText(texts.documentName);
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
    out += QStringLiteral("\t\t</Folder>\r\n\t</Document>\r\n</kml>");
    return out.toUtf8();
}

WaypointReading Lit_Kml(const QString &text)
{
    WaypointReading reading;
    reading.format = WaypointFormat::Kml;
    const XmlDocument doc = parseXml(text);
    if (!doc.ok()) {
        reading.xmlError = doc.error;
        reading.xmlErrorLine = doc.errorLine;
        return reading;
    }
    for (const XmlElement &document : doc.root.children) {
        if (!document.is(u"Document"))
            continue;
        for (const XmlElement &folder : document.children) {
            if (!folder.is(u"Folder"))
                continue;
            for (const XmlElement &placemark : folder.children)
                if (placemark.is(u"Placemark"))
                    readPlacemark(placemark, reading.rows);
        }
    }
    return reading;
}
