// The flight analysis folder of the document: the thermals, the best gain, the glides and the
// best glide, from the segments and best values of the track's own analysis.

#include "kml/Kml.h"

#include "app/Texts.h"
#include "kml/KmlPlaces.h"
#include "kml/KmlText.h"
#include "track/NumberText.h"
#include "track/TraceIGC.h"

namespace {
// The first lines of every sub-folder: hidden, listed as one entry with one check box.
void openSubFolder(KmlOut &o, const QString &name)
{
    o.line(14, "<Folder>");
    o.line(21, "<styleUrl>#Liste_Coche</styleUrl>");
    o.line(21, "<name>", kmlText(name), "</name>");
    o.line(21, "<visibility>0</visibility>");
}

void closeSubFolder(KmlOut &o)
{
    o.line(6, "</Folder>");
}

// A red point of a thermal or a glide, named or not.
void redPoint(KmlOut &o, const QString &triple, const QString &name)
{
    o.line(21, "<Placemark>");
    o.line(27, "<Point>");
    o.line(34, "<altitudeMode>absolute</altitudeMode>");
    o.line(34, "<coordinates>", triple, "</coordinates>");
    o.line(27, "</Point>");
    o.line(27, "<Snippet/>");
    o.line(27, "<styleUrl>#Point_Rouge</styleUrl>");
    if (!name.isNull())
        o.line(27, "<name>", name, "</name>");
    o.line(21, "</Placemark>");
}

// The best gain and best glide folders: a pushpin at each end, each named by its altitude, and
// the straight line between them.
QString pushpinFolder(const QString &folderName, const char *pushpinStyle, const char *lineStyle, const QString &lineName,
                      const QString &startTriple, int startAltitude, const QString &endTriple, int endAltitude)
{
    KmlOut o(4096);
    openSubFolder(o, folderName);
    for (const auto &[triple, altitude] : {std::pair{&startTriple, startAltitude}, std::pair{&endTriple, endAltitude}}) {
        o.line(21, "<Placemark>");
        o.line(27, "<Point>");
        o.line(34, "<altitudeMode>absolute</altitudeMode>");
        o.line(34, "<coordinates>", *triple, "</coordinates>");
        o.line(27, "</Point>");
        o.line(27, "<Snippet/>");
        o.line(27, "<styleUrl>#", pushpinStyle, "</styleUrl>");
        o.line(27, "<name>", QString::number(altitude), " m</name>");
        o.line(21, "</Placemark>");
    }
    o.line(21, "<Placemark>");
    o.line(27, "<name>", lineName, "</name>");
    o.line(27, "<styleUrl>#", lineStyle, "</styleUrl>");
    o.line(27, "<LineString>");
    o.line(34, "<altitudeMode>absolute</altitudeMode>");
    o.line(34, "<coordinates>", startTriple, QLatin1Char(' '), endTriple, "</coordinates>");
    o.line(27, "</LineString>");
    o.line(21, "</Placemark>");
    closeSubFolder(o);
    return o.text();
}
} // namespace

QString Kml::kml_J_Analyse()
{
    KmlOut o(16384);
    o.line(5, "<Folder>");
    o.line(10, "<open>1</open>");
    o.line(10, "<name>", kmlText(T(359)), "</name>");
    o.raw(kml_J_Ana_Therm());
    o.raw(kml_J_Ana_B_Gain());
    o.raw(kml_J_Ana_Trans());
    o.raw(kml_J_Ana_B_Trans());
    o.line(6, "</Folder>");
    return o.text();
}

QString Kml::kml_J_Ana_Therm()
{
    const TraceIGC &t = track();
    const int last = static_cast<int>(t.Tb_Thermique.size()) - 1;
    if (last < 1)
        return QString();
    // A climb is shown when it gained more than a tenth of the best gain, in whole metres.
    const int threshold = toInt32Trunc(t.BestGain * 0.1);
    const QChar mark = userDecimalMark();
    KmlOut o(4096);
    openSubFolder(o, T(358));
    for (const Thermique &segment : t.Tb_Thermique) {
        if (segment.DeltaAlt <= 0 || segment.DeltaAlt <= threshold)
            continue;
        const PointIGC &p = goodPoint(segment.NumPoint);
        redPoint(o, coordinateTriple(p, altitudeOf(p)),
                 QString::number(segment.DeltaAlt) + QStringLiteral(" m  ")
                     + kmlMasked(segment.MeanVarioValue, 2, false, true, mark) + QStringLiteral(" m/s"));
    }
    closeSubFolder(o);
    return o.text();
}

QString Kml::kml_J_Ana_Trans()
{
    const TraceIGC &t = track();
    // A glide is shown when it is longer than a tenth of the best glide, in kilometres.
    const double threshold = t.BestTransDist / 1000 * 0.1;
    const int last = static_cast<int>(t.Tb_Thermique.size()) - 1;
    if (last < 1)
        return QString();
    const QChar mark = userDecimalMark();
    KmlOut o(8192);
    openSubFolder(o, T(360));
    for (int i = 0; i <= last; ++i) {
        const Thermique &segment = t.Tb_Thermique[static_cast<size_t>(i)];
        if (segment.DeltaAlt >= 0)
            continue;
        // A segment starts where the one before it ended, the first at the first good point.
        const int end = segment.NumPoint;
        const int start = i >= 1 ? t.Tb_Thermique[static_cast<size_t>(i - 1)].NumPoint : 0;
        const double length = mCalc_Dist(end, start);
        if (!(length > threshold))
            continue;
        const PointIGC &e = goodPoint(end);
        const PointIGC &s = goodPoint(start);
        const QString endTriple = coordinateTriple(e, altitudeOf(e));
        const QString startTriple = coordinateTriple(s, altitudeOf(s));
        redPoint(o, endTriple,
                 kmlMasked(length, 2, true, false, mark) + QStringLiteral(" km ")
                     + kmlMasked(segment.GlideRatioValue, 1, false, false, mark));
        redPoint(o, startTriple, QString());
        o.line(21, "<Placemark>");
        o.line(27, "<styleUrl>#Line_Trans</styleUrl>");
        o.line(27, "<LineString>");
        o.line(34, "<altitudeMode>absolute</altitudeMode>");
        o.line(34, "<coordinates>", startTriple, QLatin1Char(' '), endTriple, "</coordinates>");
        o.line(27, "</LineString>");
        o.line(21, "</Placemark>");
    }
    closeSubFolder(o);
    return o.text();
}

QString Kml::kml_J_Ana_B_Gain()
{
    const TraceIGC &t = track();
    const PointIGC &s = goodPoint(t.BestGainIndice1);
    const PointIGC &e = goodPoint(t.BestGainIndice2);
    return pushpinFolder(T(215), "Pushpin_P", "Line_Gain", QString::number(t.BestGain) + QStringLiteral(" m"),
                         coordinateTriple(s, altitudeOf(s)), altitudeOf(s), coordinateTriple(e, altitudeOf(e)),
                         altitudeOf(e));
}

QString Kml::kml_J_Ana_B_Trans()
{
    const TraceIGC &t = track();
    const PointIGC &s = goodPoint(t.BestTransIndice1);
    const PointIGC &e = goodPoint(t.BestTransIndice2);
    return pushpinFolder(T(214), "Pushpin_G", "Line_Trans",
                         kmlMasked(t.BestTransDist / 1000.0, 2, true, false, userDecimalMark()) + QStringLiteral(" km"),
                         coordinateTriple(s, altitudeOf(s)), altitudeOf(s), coordinateTriple(e, altitudeOf(e)),
                         altitudeOf(e));
}
