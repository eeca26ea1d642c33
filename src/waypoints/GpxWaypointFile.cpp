#include "waypoints/GpxWaypointFile.h"

#include "common/LeadingNumber.h"
#include "maps/PageText.h"
#include "waypoints/WaypointTexts.h"
#include "waypoints/WaypointXml.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {
// "-####.000000": 45.9 gives 45.900000, -0.5 gives -.500000, an empty cell .000000.
QString coordinate(const QString &cell)
{
    return patternNumber(leadingNumber(cell), 6, true, false);
}

// Whole metres in "####.0": 850.7 gives 850.0, an empty cell .0, -12 gives -12.0.
QString elevation(const QString &cell)
{
    return patternNumber(std::trunc(leadingNumber(cell)), 1, true, false);
}

// A short name of the first three letters of a name in upper case and the altitude in tens of
// metres on three digits, as the manager makes them (an altitude below 0 gives 000).
QString derivedCode(const QString &name, const QString &altitude)
{
    const int tens = static_cast<int>(std::max(0.0, std::trunc(leadingNumber(altitude) / 10)));
    return name.left(3).toUpper() + threeDigits(tens);
}

// Reads a "wpt" from its start tag to its end into rows, one for each name it holds (or one
// when it has none), each with the altitude read before its name.
void readWaypoint(XmlTokens &xml, WaypointReading &reading)
{
    const qint64 place = xml.place();
    const QString lat = xml.attribute(u"lat");
    const QString lon = xml.attribute(u"lon");
    QString altitude, desc, cmt;
    bool altitudeInRange = true;
    QVarLengthArray<std::pair<QString, QString>, 2> named;
    while (nextStartElement(xml)) {
        if (xml.is(u"ele")) {
            altitude = elementText(xml);
            altitudeInRange = altitudeInRange
                && (altitude.isEmpty() || (wholeNumber(altitude) && plausibleAltitude(leadingNumber(altitude))));
        } else if (xml.is(u"name")) {
            const QString name = elementText(xml);
            if (!name.isEmpty())
                named.append({name, altitude});
        } else if (xml.is(u"desc")) {
            desc = elementText(xml);
        } else if (xml.is(u"cmt")) {
            cmt = elementText(xml);
        } else {
            skipElement(xml);
        }
    }
    if (!xml.error().isEmpty())
        return;
    if (!coordinateValue(lat, 90) || !coordinateValue(lon, 180) || !altitudeInRange) {
        reading.badLines.append({xml.lineAt(place), QStringLiteral("<wpt lat=\"%1\" lon=\"%2\">").arg(lat, lon)});
        return;
    }
    // A waypoint without a name is kept all the same, with an empty short name.
    if (named.isEmpty())
        named.append({QString(), altitude});
    const QString description = desc.isEmpty() ? cmt : desc;
    for (const auto &[name, alt] : named) {
        WaypointRow &row = reading.rows.emplace_back();
        if (!name.isEmpty())
            row.code = description.isEmpty() ? derivedCode(name, alt) : name.toUpper();
        row.alt = alt;
        row.desc = description.isEmpty() ? name : description;
        row.lat = lat;
        row.lon = lon;
    }
}

WaypointReading readGpx(XmlTokens &xml)
{
    WaypointReading reading;
    reading.format = WaypointFormat::Gpx;
    // The waypoints are the "wpt" children of the document element; the rest of the document
    // (routes, tracks, extensions) is passed over whole.
    if (nextStartElement(xml)) {
        while (nextStartElement(xml)) {
            if (xml.is(u"wpt"))
                readWaypoint(xml, reading);
            else
                skipElement(xml);
        }
    }
    // What follows the document element must be well formed too.
    for (XmlTokens::Token t = XmlTokens::Characters; t != XmlTokens::EndDocument && t != XmlTokens::Invalid;)
        t = xml.next();
    keepXmlError(xml, reading);
    return reading;
}
} // namespace

QByteArray Ecrit_GPX(const WaypointRows &rows, const QString &creator, const QDateTime &now)
{
    const QString time = now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    const QString ns = QStringLiteral("http://www.topografix.com/GPX/1/1");
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx xmlns=\"") + ns
        + QStringLiteral("\"\r\n     creator=\"") + xmlText(creator).replace(QLatin1Char('"'), QLatin1String("&quot;"))
        + QStringLiteral("\"\r\n     version=\"1.1\"\r\n"
                         "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
                         "     xsi:schemaLocation=\"")
        + ns + QLatin1Char(' ') + ns + QStringLiteral("/gpx.xsd\">\r\n     <metadata>\r\n          <time>") + time
        + QStringLiteral("</time>\r\n     </metadata>\r\n");
    for (const WaypointRow &row : rows) {
        out += QStringLiteral("     <wpt lat=\"") + coordinate(row.lat) + QStringLiteral("\" lon=\"") + coordinate(row.lon)
            + QStringLiteral("\">\r\n        <ele>") + elevation(row.alt) + QStringLiteral("</ele>\r\n        <time>") + time
            + QStringLiteral("</time>\r\n        <name>") + xmlText(row.code) + QStringLiteral("</name>\r\n        <cmt>")
            + xmlText(row.desc) + QStringLiteral("</cmt>\r\n        <desc>") + xmlText(row.desc)
            + QStringLiteral("</desc>\r\n        <sym>Dot</sym>\r\n     </wpt>\r\n");
    }
    out += QStringLiteral("</gpx>\r\n");
    return out.toUtf8();
}

WaypointReading Lit_GPX(const QString &text)
{
    return readXmlDocument<WaypointReading>(text, readGpx);
}

WaypointReading readGpxUtf8(QByteArrayView utf8)
{
    return readXmlDocument<WaypointReading>(utf8, nullptr, readGpx);
}
