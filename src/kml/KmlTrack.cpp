// The simple track: the whole flight once as a time-stamped gx:Track with its climb values,
// and the glider model it can carry.

#include "kml/Kml.h"

#include "app/Texts.h"
#include "kml/KmlText.h"
#include "track/TraceIGC.h"

namespace {
// The good points the track's entries take, in order: 0, s, 2s, ... and always the last one, so
// that the track ends where the flight did. Entry k takes its time and position from its point
// and its climb from the point after it (the last from itself).
std::vector<int> entryPoints(const TraceIGC &t, bool thinned, int step)
{
    const int n = static_cast<int>(t.Tb_Good_Points.size());
    const int s = thinned ? qMax(1, step) : 1;
    std::vector<int> points;
    points.reserve(static_cast<size_t>(n / s + 2));
    for (int i = 0; i < n; i += s)
        points.push_back(i);
    if (n > 0 && points.back() != n - 1)
        points.push_back(n - 1);
    return points;
}
} // namespace

QString Kml::kml_C_Track_Simple(bool Avec_Modele)
{
    KmlOut o;
    appendTrackSimple(o, Avec_Modele);
    return o.text();
}

void Kml::appendTrackSimple(KmlOut &o, bool Avec_Modele)
{
    const std::vector<int> points = entryPoints(track(), Appli_Reduc, Kml_Reduc);
    o.reserveMore(static_cast<qsizetype>(points.size()) * 140 + 4096);
    o.line(10, "<Folder>");
    o.line(15, "<name>", kmlText(T(361)), "</name>");
    o.line(15, "<description><![CDATA[", kmlHtml(T(362)), "]]></description>");
    o.line(15, "<Placemark>");
    o.line(20, "<styleUrl>#msn_track-0</styleUrl>");
    o.line(20, "<gx:balloonVisibility>1</gx:balloonVisibility>");
    o.line(20, "<gx:Track>");
    o.line(25, "<altitudeMode>absolute</altitudeMode>");
    for (const int i : points)
        o.line(25, "<when>", utcWhen(goodPoint(i)), "</when>");
    for (const int i : points) {
        const PointIGC &p = goodPoint(i);
        o.begin(25, "<gx:coord>");
        o.number(p.Longitude);
        o.more(QLatin1Char(' '));
        o.number(p.Latitude);
        o.more(QLatin1Char(' '));
        o.number(altitudeOf(p));
        o.more("</gx:coord>");
        o.end();
    }
    if (Avec_Modele)
        o.raw(kml_C_Model());
    appendExtData(o);
    o.line(20, "</gx:Track>");
    o.line(15, "</Placemark>");
    o.line(10, "</Folder>");
}

QString Kml::kml_C_Ext_Data()
{
    KmlOut o;
    appendExtData(o);
    return o.text();
}

void Kml::appendExtData(KmlOut &o)
{
    const std::vector<int> points = entryPoints(track(), Appli_Reduc, Kml_Reduc);
    const int last = points.empty() ? 0 : points.back();
    const QString climb = QStringLiteral("C");
    o.line(25, "<ExtendedData>");
    o.line(28, "<SchemaData schemaUrl=\"#schema\">");
    o.line(31, "<gx:SimpleArrayData name=\"", kmlText(T(262)), "\">");
    for (const int i : points)
        o.line(34, "<gx:value>", mValeur_Verifiee(goodPoint(qMin(i + 1, last)).Vario, climb), "</gx:value>");
    o.line(31, "</gx:SimpleArrayData>");
    o.line(28, "</SchemaData>");
    o.line(25, "</ExtendedData>");
}

QString Kml::kml_C_Model()
{
    const PointIGC &p = goodPoint(0);
    KmlOut o;
    o.line(25, "<Model id=\"model_4\">");
    o.line(28, "<Location id=\"model_4\">");
    o.line(31, "<longitude>", kmlNumber(p.Longitude), "</longitude>");
    o.line(31, "<latitude>", kmlNumber(p.Latitude), "</latitude>");
    o.line(31, "<altitude>", QString::number(altitudeOf(p)), "</altitude>");
    o.line(28, "</Location>");
    o.line(28, "<Orientation>");
    o.line(31, "<heading>90</heading>");
    o.line(31, "<tilt>0</tilt>");
    o.line(31, "<roll>0</roll>");
    o.line(28, "</Orientation>");
    o.line(28, "<Scale>");
    o.line(31, "<x>7</x>");
    o.line(31, "<y>7</y>");
    o.line(31, "<z>7</z>");
    o.line(28, "</Scale>");
    o.line(28, "<Link>");
    o.line(31, "<href>model2/untitled.dae</href>");
    o.line(28, "</Link>");
    o.line(28, "<ResourceMap>");
    o.line(28, "</ResourceMap>");
    o.line(25, "</Model>");
    return o.text();
}
