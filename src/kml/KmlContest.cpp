// The contest score folder of the document: the summary, the route table (KmlContestTable.cpp),
// the route line and one placemark per route point.

#include "kml/Kml.h"

#include "app/App.h"
#include "common/Outils_Geo.h"
#include "kml/KmlPlaces.h"
#include "kml/KmlText.h"
#include "track/TraceIGC.h"

namespace {
// Every distance of this folder, in the table's legs through mCalc_Dist_TbCalc and in the
// placemarks, comes from this one formula, so the figures agree. The division takes Geo_Distance's
// result as metres.
double kilometres(const PointIGC &a, const PointIGC &b)
{
    return Geo_Distance(a.Latitude, a.Longitude, b.Latitude, b.Longitude) / 1000.0;
}

// A neighbour of a route point's placemark: its point and label, or no point for none.
struct Neighbour
{
    // Borrowed from the track, not owned: it has to stay valid only until the placemark text is
    // built.
    const PointIGC *point = nullptr;
    QString label;
};

// The placemark of one route point: hidden, with the viewer's own palette icon on an extruded
// stem, its time and GPS altitude and its distances to the neighbours it has.
QString routePointPlacemark(const PointIGC &p, const QString &timeText, const QString &label, const Neighbour &previous,
                            const Neighbour &next, int height)
{
    const QChar mark = userDecimalMark();
    const QString distanceWord = kmlText(app().T(354));
    KmlOut o(2048);
    o.line(35, "<Placemark>");
    o.line(44, "<name>", kmlText(label), "</name>");
    o.line(44, "<description>", timeText, " - ", QString::number(p.AltiGPS), "m");
    // The previous point comes first, then the next. With n = 3, points 1 and 2 get two distance
    // lines each, the start and the end one each.
    for (const Neighbour *n : {&previous, &next}) {
        if (n->point)
            o.line(55, distanceWord, kmlText(n->label), QLatin1Char(' '),
                   kmlMasked(kilometres(p, *n->point), 2, true, false, mark), " km");
    }
    o.line(44, "</description>");
    o.line(44, "<visibility>0</visibility>");
    o.line(44, "<styleUrl>root://styles#default+icon=0x307</styleUrl>");
    o.line(44, "<Style>");
    o.line(51, "<IconStyle>");
    o.line(58, "<Icon>");
    o.line(65, "<href>root://icons/palette-4.png</href>");
    o.line(66, "<x>64</x><y>128</y>");
    o.line(65, "<w>32</w>");
    o.line(65, "<h>32</h>");
    o.line(58, "</Icon>");
    o.line(51, "</IconStyle>");
    o.line(51, "<LabelStyle>");
    o.line(58, "<scale>1</scale>");
    o.line(51, "</LabelStyle>");
    o.line(44, "</Style>");
    o.line(44, "<Point>");
    o.line(51, "<altitudeMode>absolute</altitudeMode>");
    o.line(51, "<extrude>1</extrude>");
    // The placed altitude is the height the caller passes, while the description above quotes
    // AltiGPS whatever that height is.
    o.line(51, "<coordinates>", coordinateTriple(p, height), "</coordinates>");
    o.line(44, "</Point>");
    o.line(35, "</Placemark>");
    return o.text();
}
} // namespace

// There is no partial folder: if the route has no point after the start, kml_I_CFD_Detail throws
// KmlRunError and it passes through here uncaught.
QString Kml::kml_I_CFD()
{
    const TraceIGC &t = track();
    const App &a = app();
    const QChar mark = userDecimalMark();
    const QString row = QStringLiteral("<TR><TD>");
    KmlOut o(8192);
    o.line(6, "<Folder>");
    o.line(15, "<name>", kmlText(a.T(184)), "</name>");
    o.line(25, "<description>");
    // Up to the closing "]]>" below, the content is HTML for the balloon. That is why its texts go
    // through kmlHtml, while the name above goes through kmlText.
    o.line(25, "<![CDATA[");
    // The summary: one cell wide, its rows left open as the viewer's balloon takes them.
    o.line(35, "<TABLE><TR><TD><B><I>", kmlHtml(t.Score_League), "</I></B></TD></TR>");
    o.line(50, row, kmlHtml(t.Score_Shape), "</TD>");
    o.line(50, row, kmlMasked(t.Score_Route_Km, 2, false, false, mark), " km", "</TD>");
    o.line(50, row, kmlMasked(t.Score_Route_Pts, 2, false, false, mark), " pts", "</TD>");
    o.line(50, row, kmlHtml(a.T(582)), " : ", kmlMasked(t.Score_Moyenne, 2, true, false, mark), " km/h</TR></TABLE>");
    // The table fills sCoordTrace, which the route line then draws.
    o.raw(kml_I_CFD_Detail());
    o.line(25, "]]></description>");
    // Added only after the CDATA section is closed; inside it, the placemarks would be description
    // text instead of elements of the folder.
    o.raw(kml_I_CFD_Trace());
    o.line(5, "</Folder>");
    return o.text();
}

// The line is drawn from sCoordTrace as it stands, so kml_I_CFD_Detail must have run for the same
// track before; otherwise the line is empty or belongs to an earlier route. The placemarks are
// built from the route entries and do not depend on it.
QString Kml::kml_I_CFD_Trace()
{
    const TraceIGC &t = track();
    const App &a = app();
    const auto &route = t.Score_Tb_Balises;
    // Counts the points after the start, so it is also the index of the end point: four entries
    // give n = 3 and elements 0 to 3.
    const int n = routePointCount(t);
    KmlOut o(static_cast<qsizetype>(sCoordTrace.size()) + 4096);
    o.line(35, "<Placemark>");
    o.line(44, "<name>", kmlText(t.Score_Shape), "</name>");
    o.line(44, "<description></description>");
    o.line(44, "<visibility>0</visibility>");
    o.line(44, "<Style>");
    o.line(51, "<LineStyle>");
    o.line(58, "<color>FF00FFFF</color>");
    o.line(58, "<width>2</width>");
    o.line(51, "</LineStyle>");
    o.line(44, "</Style>");
    o.line(44, "<LineString>");
    o.line(51, "<tessellate>1</tessellate>");
    o.line(51, "<altitudeMode>absolute</altitudeMode>");
    o.line(51, "<coordinates>");
    o.line(58, sCoordTrace);
    o.line(51, "</coordinates>");
    o.line(44, "</LineString>");
    o.line(35, "</Placemark>");

    const QString pointLabel = a.T(198);
    const auto label = [&pointLabel](int k) { return pointLabel + QString::number(k); };
    const auto element = [&route](int k) { return route[static_cast<size_t>(k)]; };
    // The two ends have their own texts and look one way only; a point between them is named by
    // text 198 and its number and looks both ways. With n = 0 the start stands alone, without a
    // neighbour.
    for (int k = 0; k <= n; ++k) {
        if (k == 0)
            o.raw(mBalise_TbCalc(element(0), a.T(196), NoNeighbour, QString(), n > 0 ? element(1) : NoNeighbour, label(1)));
        else if (k == n)
            o.raw(mBalise_TbCalc(element(n), a.T(197), element(n - 1), label(n - 1), NoNeighbour, QString()));
        else
            o.raw(mBalise_TbCalc(element(k), label(k), element(k - 1), label(k - 1), element(k + 1), label(k + 1)));
    }
    return o.text();
}

// Both arguments index Tb_Calcul, the scorer's track, not the good points. An index outside it, or
// an empty slot, makes calcPoint throw KmlRunError.
double Kml::mCalc_Dist_TbCalc(int a, int b)
{
    const TraceIGC &t = track();
    return kilometres(calcPoint(t, a), calcPoint(t, b));
}

// A negative previous or next means no neighbour and is not looked up. The indices count in
// Tb_Calcul, as the route entries do.
QString Kml::mBalise_TbCalc(int point, const QString &label, int previous, const QString &previousLabel, int next,
                            const QString &nextLabel)
{
    const TraceIGC &t = track();
    const PointIGC &p = calcPoint(t, point);
    // The address stays valid because calcPoint returns a reference to the point the track holds,
    // not a copy.
    const Neighbour before = previous >= 0 ? Neighbour{&calcPoint(t, previous), previousLabel} : Neighbour{};
    const Neighbour after = next >= 0 ? Neighbour{&calcPoint(t, next), nextLabel} : Neighbour{};
    return routePointPlacemark(p, shortTimeOf(p), label, before, after, altitudeOf(p));
}

// Gives the same placemark as mBalise_TbCalc, but the indices count in the good points. The two
// numberings differ, so an index of one list must not be passed to the other method.
QString Kml::mBalise(int point, const QString &label, int previous, const QString &previousLabel, int next,
                     const QString &nextLabel)
{
    const PointIGC &p = goodPoint(point);
    const Neighbour before = previous >= 0 ? Neighbour{&goodPoint(previous), previousLabel} : Neighbour{};
    const Neighbour after = next >= 0 ? Neighbour{&goodPoint(next), nextLabel} : Neighbour{};
    return routePointPlacemark(p, shortTimeOf(p), label, before, after, altitudeOf(p));
}
