// The contest folder's route table: the start point, the route points with the legs that lead
// to them, the end point and, for a triangle, its closing side and the start-to-end gap. Built
// with it, the coordinates of the route line (sCoordTrace).

#include "kml/Kml.h"

#include "app/Texts.h"
#include "kml/KmlPlaces.h"
#include "kml/KmlText.h"
#include "track/TraceIGC.h"

namespace {
const QLatin1StringView RightCell("<TD  align=\"right\">");
const QLatin1StringView EmptyCells("<TD></TD><TD></TD><TD></TD><TD></TD><TD></TD>");

// A route index with at least three digits, leading zeros first.
QString threeDigits(int v)
{
    const QString digits = QString::number(qAbs(static_cast<qint64>(v)));
    return (v < 0 ? QStringLiteral("-") : QString()) + QString(qMax(0, 3 - digits.size()), QLatin1Char('0')) + digits;
}
} // namespace

QString Kml::kml_I_CFD_Detail()
{
    const TraceIGC &t = track();
    const auto &route = t.Score_Tb_Balises;
    const int n = routePointCount(t);
    // Without a route point after the start there is no leg to show: the run fails.
    if (n < 1)
        throw KmlRunError("the score has no route point after the start");
    const bool triangle = t.Score_Triangle;
    const QChar mark = userDecimalMark();
    const auto element = [&route](int k) { return route[static_cast<size_t>(k)]; };
    const auto point = [&t](int index) -> const PointIGC & { return calcPoint(t, index); };
    const auto length = [mark](double km) { return kmlMasked(km, 2, true, false, mark); };
    const QString shareKind = QStringLiteral("S");
    const auto share = [&](double km) { return mValeur_Verifiee(km / t.Score_Route_Km * 100, shareKind); };
    // The six cells of a point: time, index, latitude, longitude, altitude.
    const auto pointCells = [&](KmlOut &o, const PointIGC &p, const QString &index) {
        o.more("<TD>", shortTimeOf(p), "</TD>");
        o.more(RightCell, index, "</TD>");
        o.more(RightCell, kmlMasked(p.Latitude, 5, true, false, mark), "</TD>");
        o.more(RightCell, kmlMasked(p.Longitude, 5, true, false, mark), "</TD>");
        o.more("<TD>", QString::number(altitudeOf(p)), "m</TD>");
    };
    const auto appendTriple = [this](const PointIGC &p) {
        sCoordTrace += coordinateTriple(p, altitudeOf(p)) + QLatin1Char(' ');
    };
    const QString pointLabel = kmlHtml(T(198));
    const QString startLabel = kmlHtml(T(196));
    const QString endLabel = kmlHtml(T(197));

    // Each run draws its own route, from nothing.
    sCoordTrace.clear();
    KmlOut o(4096);
    o.line(35, "<TABLE><TR><TD></TD></TR>");

    const int start = element(0);
    const PointIGC &s = point(start);
    o.begin(50, "<TR><TD nowrap>", startLabel, "</TD>");
    pointCells(o, s, threeDigits(start));
    o.more("</TR>");
    o.end();
    if (!triangle)
        appendTriple(s);

    for (int k = 1; k <= n - 1; ++k) {
        const PointIGC &p = point(element(k));
        o.begin(50, "<TR><TD>", pointLabel, QString::number(k), "</TD>");
        pointCells(o, p, QString::number(element(k)));
        if (k == 1 && triangle) {
            // The leg from the start to the first turnpoint is no side of the triangle.
            o.more("<TD></TD><TD></TD></TR>");
        } else {
            const double d = mCalc_Dist_TbCalc(element(k), element(k - 1));
            o.more("<TD nowrap>", length(d), " km", "</TD>");
            o.more(RightCell, share(d), "%</TD></TR>");
        }
        o.end();
        // The route points' longitudes keep five decimals when the altitudes are barometric.
        sCoordTrace += (GraphAltiBaro ? kmlMasked(p.Longitude, 5, true, false, QLatin1Char('.')) : kmlNumber(p.Longitude))
            + QLatin1Char(',') + kmlNumber(p.Latitude) + QLatin1Char(',') + QString::number(altitudeOf(p)) + QLatin1Char(' ');
    }

    const int end = element(n);
    const PointIGC &e = point(end);
    o.begin(50, "<TR><TD>", endLabel, "</TD>");
    pointCells(o, e, QString::number(end));
    if (!triangle) {
        appendTriple(e);
        const double d = mCalc_Dist_TbCalc(end, element(n - 1));
        o.more("<TD nowrap>", length(d), " km", "</TD>");
        o.more(RightCell, share(d), "%</TD></TR></Table>");
        o.end();
        return o.text();
    }

    o.more("<TD></TD><TD></TD></TR>");
    o.end();
    const int first = element(1);
    const double side = mCalc_Dist_TbCalc(element(n - 1), first);
    o.begin(50, "<TR><TD>", pointLabel, "3 -> ", pointLabel, "1</TD>", EmptyCells);
    o.more("<TD nowrap>", length(side), " km", "</TD>");
    o.more(RightCell, share(side), "%</TD></TR>");
    o.end();
    // The line closes on the first turnpoint.
    appendTriple(point(first));
    const double gap = mCalc_Dist_TbCalc(end, start);
    o.begin(50, "<TR><TD>", startLabel, " -> ", endLabel, "</TD>", EmptyCells);
    o.more("<TD nowrap>", length(gap), " km", "</TD>");
    o.more("<TD></TD></TR></TABLE>");
    o.end();
    return o.text();
}
