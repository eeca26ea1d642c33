/*
 * Turns a trace's good points into script text for the flight view page: the path, the value lists
 * for altitude, vario, speed and time, and the markers for climbs and the best transition.
 * Data_Visu samples the points into member strings and Html_FullVisu puts those strings into the
 * page template, so Data_Visu has to run first for the current trace. The climb and transition
 * script is not kept in a member: jsThermiques builds it from the trace while the page is being
 * filled, with mCalc_Dist giving the transition's length.
 */
#include "maps/LeafMap.h"

#include "common/Outils_Geo.h"
#include "maps/PageText.h"
#include "track/NumberText.h"
#include "track/TraceIGC.h"

#include <stdexcept>

namespace {

// Takes off one trailing comma at most; an empty list stays empty.
void chopComma(QString &s)
{
    if (s.endsWith(QLatin1Char(',')))
        s.chop(1);
}

// front() must not be called on an empty string, so a locale without a mark falls back to '.'.
QChar decimalMark(const QLocale &locale)
{
    const QString mark = locale.decimalPoint();
    return mark.isEmpty() ? QLatin1Char('.') : mark.front();
}

} // namespace

// One pass of the loop adds one entry to each list, so entries at the same position belong to the
// same point. The page depends on this to match a value with its time and place.
void LeafMap::Data_Visu()
{
    const TraceIGC &t = trace();
    const PointList &points = t.Tb_Good_Points;
    const int n = static_cast<int>(points.size()) - 1;
    // The step divides n and advances the loop below, so it has to be at least 1.
    const int step = viewStep(n);
    // Clearing comes before the empty check, so a trace without good points leaves no data of the
    // previous one behind.
    Tb_Coord.clear();
    jsaltiLg.clear();
    jsaltiVal.clear();
    jsHeure.clear();
    jsSpeed.clear();
    jstabPoints.clear();
    jsVario.clear();
    if (points.empty())
        return;
    Tb_Coord.push_back(points.front());
    // The sizes reserved are estimates of the text per entry; a longer entry just makes the string
    // grow.
    const int count = n / step + 1;
    jstabPoints.reserve(count * 56);
    jsaltiLg.reserve(count * 8);
    jsaltiVal.reserve(count * 5);
    jsVario.reserve(count * 6);
    jsSpeed.reserve(count * 6);
    jsHeure.reserve(count * 12);
    // j counts from 1 and the point read is j - 1. With 10 points and a step of 2, n is 9, j runs
    // 1, 3, 5, 7, 9 and the points read are 0, 2, 4, 6, 8, which are the 5 entries of count.
    for (int j = 1; j <= n; j += step) {
        const PointIGC &p = *points[static_cast<size_t>(j - 1)];
        jstabPoints += QStringLiteral("      tabPoints.push(new L.LatLng(") + plainNumber(p.Latitude) + QLatin1Char(',')
            + plainNumber(p.Longitude) + QStringLiteral(")); \n");
        jsaltiLg += QLatin1Char('\'') + jsSingleQuotedText(shortTime(p)) + QStringLiteral("',");
        jsaltiVal += QString::number(GraphAltiBaro ? p.AltiBaro : p.AltiGPS) + QLatin1Char(',');
        jsVario += pageDataNumber(p.Vario) + QLatin1Char(',');
        jsSpeed += pageDataNumber(p.Vitesse) + QLatin1Char(',');
        // A point without a time still adds an empty text, or the later times would slip against
        // the other lists. Numbers are not padded: 9:05:03 becomes '9h5mn3s'.
        if (p.dHeure)
            jsHeure += QStringLiteral("'%1h%2mn%3s',").arg(p.dHeure->hour()).arg(p.dHeure->minute()).arg(p.dHeure->second());
        else
            jsHeure += QStringLiteral("'',");
    }
    // jstabPoints is left out here because it holds complete push statements, not a comma list.
    chopComma(jsaltiLg);
    chopComma(jsaltiVal);
    chopComma(jsVario);
    chopComma(jsSpeed);
    chopComma(jsHeure);
}

QString LeafMap::Html_FullVisu()
{
    BuiltPage = fillTemplate(pageTemplate(QStringLiteral("flightview")),
                             {{QStringLiteral("%tabPoints%"), jstabPoints},
                              {QStringLiteral("%altiLg%"), jsaltiLg},
                              {QStringLiteral("%altiVal%"), jsaltiVal},
                              {QStringLiteral("%Vario%"), jsVario},
                              {QStringLiteral("%Speed%"), jsSpeed},
                              {QStringLiteral("%Heure%"), jsHeure},
                              {QStringLiteral("%layer%"), DefaultLayer()},
                              {QStringLiteral("%THmarker%"), jsThermiques()}});
    return BuiltPage;
}

// Indexes count in Tb_Good_Points, and one outside it throws instead of giving a distance. The
// division by 1000 gives the value the transition popup labels as km.
double LeafMap::mCalc_Dist(int a, int b)
{
    const PointList &points = trace().Tb_Good_Points;
    const auto size = static_cast<int>(points.size());
    if (a < 0 || b < 0 || a >= size || b >= size)
        throw std::out_of_range("LeafMap::mCalc_Dist: no good point at that index");
    const PointIGC &pa = *points[static_cast<size_t>(a)];
    const PointIGC &pb = *points[static_cast<size_t>(b)];
    return Geo_Distance(pa.Latitude, pa.Longitude, pb.Latitude, pb.Longitude) / 1000;
}

QString LeafMap::jsThermiques()
{
    const TraceIGC &t = trace();
    const PointList &points = t.Tb_Good_Points;
    const auto inRange = [&points](int i) { return i >= 0 && static_cast<size_t>(i) < points.size(); };
    const QChar mark = decimalMark(settings.locale);
    // A climb has to gain more than a tenth of the best gain: with a BestGain of 950 the threshold
    // is 95, so a DeltaAlt of 95 is skipped and 96 gets a marker. The separate test against 0
    // matters when the threshold is negative.
    const int threshold = toInt32Trunc(t.BestGain / 10.0);
    QString out;
    if (t.Tb_Thermique.size() >= 2) {
        for (size_t i = 0; i < t.Tb_Thermique.size(); ++i) {
            const Thermique &seg = t.Tb_Thermique[i];
            // A segment whose end point is not in the list (a stale analysis) gets no marker.
            if (seg.DeltaAlt <= 0 || seg.DeltaAlt <= threshold || !inRange(seg.NumPoint))
                continue;
            const PointIGC &p = *points[static_cast<size_t>(seg.NumPoint)];
            const bool best = seg.NumPoint == t.BestGainIndice2;
            // The marker's name carries the segment's index, so skipped segments leave gaps but no
            // two names collide. The statement stays open across the next two appends and is
            // closed by bindPopup.
            out += QStringLiteral("var TH") + QString::number(i) + QStringLiteral("marker = new L.marker([")
                + plainNumber(p.Latitude) + QLatin1Char(',') + plainNumber(p.Longitude)
                + QStringLiteral("],{icon: L.AwesomeMarkers.icon({icon: '")
                + (best ? QStringLiteral("fa-thumbs-up', markerColor: 'darkblue', prefix: 'fa', iconColor: 'white'}) })")
                        : QStringLiteral("fa-cloud-upload', markerColor: 'blue', prefix: 'fa', iconColor: 'white'}) })"))
                + QLatin1Char('\n');
            out += QStringLiteral("        .addTo(THmarkers)\n");
            const QString popup = shortTime(p) + QLatin1Char(' ') + text(67) + QLatin1Char(' ') + QString::number(p.AltiGPS)
                + QStringLiteral("m  \r\n") + text(213) + QStringLiteral(" : ") + QString::number(seg.DeltaAlt)
                + QStringLiteral(" m  ") + patternNumber(seg.MeanVarioValue, 2, false, true, mark) + QStringLiteral(" m/s");
            out += QStringLiteral("        .bindPopup(\"") + jsHtmlText(popup) + QStringLiteral("\");\n");
        }
    }
    // The best transition needs both of its points; a track without good points has none.
    if (!inRange(t.BestTransIndice1) || !inRange(t.BestTransIndice2))
        return out;
    const PointIGC &s = *points[static_cast<size_t>(t.BestTransIndice1)];
    const PointIGC &e = *points[static_cast<size_t>(t.BestTransIndice2)];
    // Both indexes passed inRange above, so mCalc_Dist does not throw here and the climb markers
    // already in out are not lost.
    const double d = mCalc_Dist(t.BestTransIndice2, t.BestTransIndice1);
    out += QLatin1Char('\n');
    out += QStringLiteral("   var tabBT = [\n");
    out += QStringLiteral("    new L.LatLng(") + position(s) + QStringLiteral("),\n");
    out += QStringLiteral("    new L.LatLng(") + position(e) + QStringLiteral(")\n");
    out += QStringLiteral("      ];\n");
    out += QStringLiteral("   var optionsBT = {\n");
    out += QStringLiteral("      map: map,\n");
    out += QStringLiteral("      strokeColor : \"#7FFF00\",\n");
    out += QStringLiteral("      strokeWeight : 3,\n");
    out += QStringLiteral("      path: tabBT\n");
    out += QStringLiteral("   };\n");
    out += QStringLiteral("var BTPolyline = L.polyline(tabBT, {color: '#848484',weight: 3, dashArray: '10,5', opacity: 1 });\n");
    out += QStringLiteral("BTPolyline.addTo(THmarkers);\n");
    out += QLatin1Char('\n');
    // The transition's marker stands on its second point, and its popup gives the length computed
    // above.
    out += QStringLiteral("var BT2marker = new L.marker([") + position(e)
        + QStringLiteral("],{icon: L.AwesomeMarkers.icon({icon: 'fa-external-link', markerColor: 'green', prefix: 'fa', iconColor: 'white'}) })\n");
    out += QStringLiteral("        .addTo(THmarkers)\n");
    out += QStringLiteral("        .bindPopup(\"") + jsHtmlText(text(214) + QStringLiteral(" : ") + patternNumber(d, 2, true, false, mark))
        + QStringLiteral(" km \");\n");
    return out;
}
