#include "waypoints/GpxWaypointFile.h"

#include "common/LeadingNumber.h"
#include "maps/PageText.h"
#include "waypoints/WaypointTexts.h"
#include "waypoints/WaypointXml.h"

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

void readWaypoint(const XmlElement &wpt, WaypointRows &rows)
{
    const QString lat = wpt.attribute(u"lat");
    const QString lon = wpt.attribute(u"lon");
    QString altitude, desc, cmt;
    // A row for each name, with the altitude known when the name came.
    QList<std::pair<QString, QString>> named;
    for (const XmlElement &child : wpt.children) {
        if (child.is(u"ele"))
            altitude = child.value;
        else if (child.is(u"name") && !child.value.isEmpty())
            named.append({child.value, altitude});
        else if (child.is(u"desc"))
            desc = child.value;
        else if (child.is(u"cmt"))
            cmt = child.value;
    }
    const QString description = desc.isEmpty() ? cmt : desc;
    for (const auto &[name, alt] : named) {
        WaypointRow row;
        row.code = description.isEmpty() ? derivedCode(name, alt) : name.toUpper();
        row.alt = alt;
        row.desc = description.isEmpty() ? name : description;
        row.lat = lat;
        row.lon = lon;
        rows.append(row);
    }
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
    WaypointReading reading;
    reading.format = WaypointFormat::Gpx;
    const XmlDocument doc = parseXml(text);
    if (!doc.ok()) {
        reading.xmlError = doc.error;
        reading.xmlErrorLine = doc.errorLine;
        return reading;
    }
    for (const XmlElement &child : doc.root.children)
        if (child.is(u"wpt"))
            readWaypoint(child, reading.rows);
    return reading;
}
