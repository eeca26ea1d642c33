/*
 * Turns a zone's points, arcs or circle into GeoJSON text and widens the zone's bounds to fit the
 * drawn outline. Geometry comes first: zoneRing builds a list of coordinates, calling arcPoints
 * for the arcs; ringText then writes that list, and featureText wraps it with the name, limits and
 * colour. Make_Geojson runs this path over a list and stores the results in the zones, while
 * zoneFeature returns the text and changes nothing. Arcs take precedence over a circle, and a
 * circle over plain points.
 */
#include "airspace/ZoneGeojson.h"

#include "airspace/OpenAirValues.h"
#include "airspace/ZoneColours.h"
#include "common/Outils_Geo.h"

#include <QLocale>

#include <cmath>

namespace {

// One point per degree: between two points the outline sags inside the circle by less than
// 4e-5 of its radius (6 m for a 90 nm circle).
constexpr int CircleSegments = 360;

// GeoJSON puts longitude before latitude, the reverse of Coord's order.
void appendItem(QString &out, const Coord &p)
{
    out += u"  [ ";
    out += coordinateText(p.Longitude);
    out += u", ";
    out += coordinateText(p.Latitude);
    out += u" ]";
}

QString ringText(const ZA &zone, const QList<Coord> &ring);

bool isCircle(const ZA &zone)
{
    return zone.arcCount() == 0 && zone.Radius > 0 && !zone.X_Center.isEmpty();
}

} // namespace

QString coordinateText(double v)
{
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(v))
        return QStringLiteral("0");
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString jsonStringContent(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out += u"\\\""; break;
        case u'\\': out += u"\\\\"; break;
        case u'\b': out += u"\\b"; break;
        case u'\f': out += u"\\f"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case u'\t': out += u"\\t"; break;
        // Keeps a closing script tag inside a name from ending the block if the text is put into a
        // page.
        case u'<': out += u"\\u003c"; break;
        // This separator and the next are legal in a JSON string but ended a line in older
        // JavaScript.
        case 0x2028: out += u"\\u2028"; break;
        case 0x2029: out += u"\\u2029"; break;
        default:
            if (u < 0x20)
                out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

// An arc index or centre index out of range gives an empty list, so zoneRing adds no arc points
// for it.
QList<Coord> arcPoints(const ZA &zone, int arc)
{
    if (arc < 0 || arc >= zone.arcCount())
        return {};
    const ZoneArc &a = zone.Arcs[arc];
    if (a.Centre < 0 || a.Centre >= zone.X_Center.size())
        return {};
    const Coord &centre = zone.X_Center[a.Centre];
    const bool clockwise = a.Direction != DirectionAnticlockwise;
    if (a.IsDB) {
        // Both ends measured on the ellipsoid that places the points between them, so that the
        // arc leaves and reaches the file's points with no step.
        const Coord first{a.Ends.Lat1, a.Ends.Long1};
        const Coord last{a.Ends.Lat2, a.Ends.Long2};
        const GeoInverse from = Geo_Inverse(centre.Latitude, centre.Longitude, first.Latitude, first.Longitude);
        const GeoInverse to = Geo_Inverse(centre.Latitude, centre.Longitude, last.Latitude, last.Longitude);
        // The sweep is measured in the direction of travel: clockwise from 10 to 50 and
        // anticlockwise from 50 to 10 both give 40.
        const double sweep = Geo_Modulo(clockwise ? to.Azimuth - from.Azimuth : from.Azimuth - to.Azimuth, 360);
        QList<Coord> points = Geo_Arc(centre, from.Azimuth, sweep, clockwise, from.Distance, to.Distance);
        // first() needs a non-empty list, so Geo_Arc has to return at least one point. The ends
        // are overwritten with the file's exact coordinates; a lone point has no separate end to
        // overwrite, so the last one is appended if it differs.
        points.first() = first;
        if (points.size() > 1)
            points.last() = last;
        else if (last != first)
            points.append(last);
        return points;
    }
    const Angle_Double &da = a.Angles;
    const double turn = clockwise ? da.AngleEnd - da.AngleStart : da.AngleStart - da.AngleEnd;
    // Equal start and end angles give a turn of 0 and keep a sweep of 0; only a nonzero turn that
    // wraps to 0 becomes a full circle.
    double sweep = Geo_Modulo(turn, 360);
    // "DA r,0,360" is the whole circle, not nothing.
    if (sweep == 0 && turn != 0)
        sweep = 360;
    return Geo_Arc(centre, da.AngleStart, sweep, clockwise, da.Radius, da.Radius);
}

QList<Coord> zoneRing(const ZA &zone)
{
    QList<Coord> ring;
    if (zone.arcCount() > 0) {
        int next = 0; // the next "DP" point to write
        for (int k = 0; k < zone.arcCount(); ++k) {
            // LastPoint is the index of the last point before the arc: with 2 on the first arc,
            // points 0 to 2 are written ahead of it, and with -1 none. It must stay below the size
            // of DP_Coord.
            for (; next <= zone.Arcs[k].LastPoint; ++next)
                ring.append(zone.DP_Coord[next]);
            ring.append(arcPoints(zone, k));
        }
        for (; next < zone.DP_Coord.size(); ++next)
            ring.append(zone.DP_Coord[next]);
    } else if (isCircle(zone)) {
        // Returned as Geo_Cercle gives it, without the closing point that is added to the other
        // rings.
        return Geo_Cercle(zone.X_Center.last(), zone.Radius, CircleSegments);
    } else {
        ring = zone.DP_Coord;
    }
    // A polygon ring in GeoJSON must end on its first position; an empty ring stays empty.
    if (!ring.isEmpty())
        ring.append(ring.first());
    return ring;
}

QString Geojson_Arcs(const ZA &zone)
{
    return zone.arcCount() > 0 ? ringText(zone, zoneRing(zone)) : QString();
}

QString Geojson_Points(const ZA &zone)
{
    QString out;
    out.reserve(zone.DP_Coord.size() * 36 + 40);
    for (qsizetype i = 0; i < zone.DP_Coord.size(); ++i) {
        if (i > 0)
            out += u',';
        appendItem(out, zone.DP_Coord[i]);
    }
    if (!zone.DP_Coord.isEmpty()) {
        out += u',';
        appendItem(out, zone.DP_Coord.first());
    }
    out += u'\n';
    return out;
}

// The caller must make sure that X_Center is not empty, since last() needs an element.
QString Geojson_Cercle(const ZA &zone)
{
    const QList<Coord> points = Geo_Cercle(zone.X_Center.last(), zone.Radius, CircleSegments);
    QString out;
    out.reserve(points.size() * 36 + 2);
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0)
            out += u',';
        appendItem(out, points[i]);
    }
    out += u'\n';
    return out;
}

namespace {

// The coordinate list of a zone from its ring (zoneRing).
QString ringText(const ZA &zone, const QList<Coord> &ring)
{
    QString out;
    out.reserve(ring.size() * 38 + 2);
    if (zone.arcCount() > 0) {
        if (ring.isEmpty())
            return out;
        // The ring's last element repeats its first, so the loop stops one short and the closing
        // item is written separately. A ring of A, B, C, A gives A, B, C here.
        for (qsizetype i = 0; i + 1 < ring.size(); ++i) {
            appendItem(out, ring[i]);
            out += u',';
        }
        // The first item again, with two blanks before its bracket and no comma.
        out += u"  [ ";
        out += coordinateText(ring.first().Longitude);
        out += u", ";
        out += coordinateText(ring.first().Latitude);
        out += u"  ]";
        return out;
    }
    for (qsizetype i = 0; i < ring.size(); ++i) {
        if (i > 0)
            out += u',';
        appendItem(out, ring[i]);
    }
    out += u'\n';
    return out;
}

QString featureText(const ZA &zone, const QString &ring)
{
    QString out;
    out.reserve(ring.size() + 300);
    out += u"{ \"type\": \"Feature\", \"properties\": { \"Class\": \"";
    // Class and name go through jsonStringContent, since a quote in them would otherwise end the
    // string early.
    out += jsonStringContent(zone.Classe);
    out += u"\", \"Name\": \"";
    out += jsonStringContent(zone.Name.trimmed());
    out += u"\",";
    out += u" \"Floor\": \"";
    out += QString::number(zone.Floor);
    out += u"\", \"Ceiling\": \"";
    out += QString::number(zone.Ceiling);
    out += u"\", \"FloorText\": \"";
    out += limitText(zone.Floor, zone.FloorRef);
    out += u"\", \"CeilingText\": \"";
    out += limitText(zone.Ceiling, zone.CeilingRef);
    out += u"\" },";
    out += u" \"geometry\": { \"type\": \"Polygon\", \"coordinates\": [ [";
    out += ring;
    out += u"] ] } ";
    out += u",\"style\": {'color': \"";
    out += Couleur_Classe(zone.Classe);
    out += u"\",'weight': 2,'opacity': 0.6}}";
    return out;
}

} // namespace

QString zoneFeature(const ZA &zone)
{
    return featureText(zone, ringText(zone, zoneRing(zone)));
}

void Make_Geojson(QList<ZA> &zones)
{
    for (ZA &zone : zones) {
        const QList<Coord> ring = zoneRing(zone);
        zone.Geojson = featureText(zone, ringText(zone, ring));
        // The box starts from the bounds the zone already has and is widened by each ring point,
        // so an arc that bulges past the listed points is included. An empty ring changes nothing.
        ZoneBounds box{zone.LatMini, zone.LatMaxi, zone.LongMini, zone.LongMaxi};
        for (const Coord &p : ring)
            box.widen(p.Latitude, p.Longitude);
        zone.LatMini = box.LatMini;
        zone.LatMaxi = box.LatMaxi;
        zone.LongMini = box.LongMini;
        zone.LongMaxi = box.LongMaxi;
        // The centre is the middle of the box: latitudes 45 to 47 give 2 / 2 + 45 = 46.
        if (zone.hasBox())
            zone.gmCenter = {(zone.LatMaxi - zone.LatMini) / 2 + zone.LatMini,
                             (zone.LongMaxi - zone.LongMini) / 2 + zone.LongMini};
    }
}
