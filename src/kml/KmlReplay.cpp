// The replay tours of the document: the globe viewer's camera flown along the track. The
// counter tour is the one the document carries; the plain, aircraft and segment tours share its
// pieces (sampling, flights, number forms).

#include "kml/Kml.h"

#include "app/TextRows.h"
#include "app/Texts.h"
#include "kml/KmlText.h"
#include "track/TraceIGC.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace {

// Good point i of the writer's track; a writer without track or an index outside the good
// points fails the section.
const PointIGC &replayPoint(Kml &k, int i)
{
    if (!k.KmlTrace)
        throw KmlRunError("the KML writer holds no track");
    const PointList &points = k.KmlTrace->Tb_Good_Points;
    if (i < 0 || static_cast<size_t>(i) >= points.size() || !points[static_cast<size_t>(i)])
        throw KmlRunError("good point index out of range");
    return *points[static_cast<size_t>(i)];
}

int replayAltitude(const Kml &k, const PointIGC &p)
{
    return k.GraphAltiBaro ? p.AltiBaro : p.AltiGPS;
}

// The mask "###": the value rounded to a whole number, an exact half away from zero; a value
// that rounds to 0 is written "0", never as an empty text.
QString wholeMask(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    const double r = std::round(v);
    if (r >= static_cast<double>(std::numeric_limits<qint64>::max()) || r <= static_cast<double>(std::numeric_limits<qint64>::min()))
        return QStringLiteral("0");
    return QString::number(static_cast<qint64>(r));
}

// Which good points the steps visit: 1, 1 + stride, ... up to the last index. A step count
// of 0 or less (a step length of 0 or less, a flight shorter than one step) gives no step; a
// stride that would be 0 (fewer points than steps) is taken as 1, so every loop ends.
struct Sampling
{
    int last = -1;  // last index L of the good points
    int stride = 0; // 0: no step

    Sampling(Kml &k)
    {
        if (!k.KmlTrace)
            throw KmlRunError("the KML writer holds no track");
        last = static_cast<int>(k.KmlTrace->Tb_Good_Points.size()) - 1;
        if (k.camStep <= 0)
            return;
        const double steps = std::trunc(static_cast<double>(k.KmlTrace->Duree_Vol) / k.camStep);
        if (!(steps >= 1))
            return;
        const double s = std::trunc(static_cast<double>(last) / steps);
        if (s < 0)
            return;
        stride = s < 1 ? 1 : static_cast<int>(qMin(s, static_cast<double>(std::numeric_limits<int>::max())));
    }
    // The sampled indices, in increasing order.
    std::vector<int> points() const
    {
        std::vector<int> out;
        if (stride <= 0)
            return out;
        for (qint64 i = 1; i <= last; i += stride)
            out.push_back(static_cast<int>(i));
        return out;
    }
};

void tourHead(KmlOut &o, const QString &name)
{
    o.line(10, "<gx:Tour>");
    o.line(13, "<visibility>0</visibility>");
    o.line(13, "<name>", kmlText(name), "</name>");
    o.line(13, "<gx:Playlist>");
}

void tourEnd(KmlOut &o)
{
    o.line(13, "</gx:Playlist>");
    o.line(12, "</gx:Tour>");
}

// A wide flight (the opening and closing flights): the LookAt at 22 spaces, its children at 25.
// `duration` is the text of the duration line; `tilt` and `range` the texts of their lines.
void wideFlight(KmlOut &o, const QString &duration, const PointIGC &p, int altitude, double heading,
                const QString &tilt, const QString &range)
{
    o.line(16, "<gx:FlyTo>");
    o.line(19, "<gx:duration>", duration, "</gx:duration>");
    o.line(22, "<!-- bounce is the default flyToMode -->");
    o.line(22, "<LookAt>");
    o.begin(25, "<longitude>");
    o.number(p.Longitude);
    o.more("</longitude>");
    o.end();
    o.begin(25, "<latitude>");
    o.number(p.Latitude);
    o.more("</latitude>");
    o.end();
    o.begin(25, "<altitude>");
    o.number(altitude);
    o.more("</altitude>");
    o.end();
    o.begin(25, "<heading>");
    o.number(heading);
    o.more("</heading>");
    o.end();
    o.line(25, "<tilt>", tilt, "</tilt>");
    o.line(25, "<range>", range, "</range>");
    o.line(25, "<altitudeMode>absolute</altitudeMode>");
    o.line(22, "</LookAt>");
    o.line(19, "</gx:FlyTo>");
}

// A step flight: the LookAt at 19 spaces, its children at 22, the heading through "###".
void stepFlight(KmlOut &o, int duration, const PointIGC &p, int altitude, double heading, int tilt, int range)
{
    o.line(16, "<gx:FlyTo>");
    o.begin(19, "<gx:duration>");
    o.number(duration);
    o.more("</gx:duration>");
    o.end();
    o.line(19, "<gx:flyToMode>smooth</gx:flyToMode>");
    o.line(19, "<LookAt>");
    o.begin(22, "<longitude>");
    o.number(p.Longitude);
    o.more("</longitude>");
    o.end();
    o.begin(22, "<latitude>");
    o.number(p.Latitude);
    o.more("</latitude>");
    o.end();
    o.begin(22, "<altitude>");
    o.number(altitude);
    o.more("</altitude>");
    o.end();
    o.line(22, "<heading>", wholeMask(heading), "</heading>");
    o.begin(22, "<tilt>");
    o.number(tilt);
    o.more("</tilt>");
    o.end();
    o.begin(22, "<range>");
    o.number(range);
    o.more("</range>");
    o.end();
    o.line(22, "<altitudeMode>absolute</altitudeMode>");
    o.line(19, "</LookAt>");
    o.line(16, "</gx:FlyTo>");
}

// The switch that makes the counter overlay of step i visible.
void overlaySwitch(KmlOut &o, int i)
{
    o.line(16, "<gx:AnimatedUpdate>");
    o.line(19, "<Update>");
    o.line(25, "<targetHref/>");
    o.line(25, "<Change>");
    o.begin(29, "<ScreenOverlay targetId=\"Ov");
    o.number(i);
    o.more("\">");
    o.end();
    o.line(34, "<visibility>1</visibility>");
    o.line(29, "</ScreenOverlay>");
    o.line(25, "</Change>");
    o.line(19, "</Update>");
    o.line(16, "</gx:AnimatedUpdate>");
}

// The counter tour or the plain one: the same flights, with or without the overlay switches
// and the counter folder.
QString sampledTour(Kml &k, bool counters)
{
    const Sampling sampling(k);
    const int L = sampling.last;
    const int S = sampling.stride;
    const std::vector<int> sampled = sampling.points();
    const QString timer = QString::number(k.camTimer);
    KmlOut o(4096 + static_cast<qsizetype>(sampled.size()) * (counters ? 1900 : 900));

    tourHead(o, T(TextReplayTourName));
    double H = k.mCalc_Bearing(0, 1);
    const PointIGC &first = replayPoint(k, 0);
    wideFlight(o, timer, first, replayAltitude(k, first) + k.camDessus, H, QString::number(k.camIncli),
               QString::number(k.camRecul));

    for (const int i : sampled) {
        if (counters)
            overlaySwitch(o, i);
        if (static_cast<qint64>(i) + S < L)
            H = k.mCalc_Bearing(i, i + S);
        const PointIGC &p = replayPoint(k, i);
        stepFlight(o, k.camTimer, p, replayAltitude(k, p) + k.camDessus, H, k.camIncli, k.camRecul);
    }

    const PointIGC &end = replayPoint(k, L);
    wideFlight(o, timer, end, replayAltitude(k, end), H, QStringLiteral("90"), QStringLiteral("8"));
    tourEnd(o);
    if (!counters)
        return o.text();

    // The gauges are pictures of our own beside the document, as the colour legends are; the
    // counters that show the same speed and altitude share one picture.
    k.Gauges.clear();
    QHash<QString, QString> drawn; // speed and altitude -> picture
    o.line(12, "<Folder>");
    o.line(19, "<styleUrl>#Liste_Coche</styleUrl>");
    o.line(19, "<name>Compteurs</name>");
    for (const int i : sampled) {
        const PointIGC &p = replayPoint(k, i);
        const QString speed = wholeMask(p.Vitesse);
        o.begin(19, "<ScreenOverlay id=\"Ov");
        o.number(i);
        o.more("\">");
        o.end();
        const QString altitude = QString::number(replayAltitude(k, p));
        QString &href = drawn[speed + QLatin1Char('/') + altitude];
        if (href.isEmpty()) {
            href = k.sLegendFolder + QStringLiteral("/gauge") + QString::number(k.Gauges.size() + 1) + QStringLiteral(".png");
            k.Gauges.push_back(KmlGauge{href, speed, altitude});
        }
        o.line(24, "<Icon>");
        o.line(29, "<href><![CDATA[", href, "]]></href>");
        o.line(24, "</Icon>");
        o.line(24, "<overlayXY y=\"1\" x=\"0.5\" xunits=\"fraction\" yunits=\"fraction\"/>");
        o.line(24, "<screenXY y=\"1\" x=\"0.5\" xunits=\"fraction\" yunits=\"fraction\"/>");
        o.line(24, "<size y=\"0\" x=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>");
        o.line(24, "<visibility>0</visibility>");
        o.line(19, "</ScreenOverlay>");
    }
    o.line(12, "</Folder>");
    return o.text();
}

// The camera of the aircraft tour: its time span and its children, the children at `children`
// spaces and its closing line at `closing` spaces.
void cameraView(KmlOut &o, Kml &k, const QString &begin, const QString &end, const PointIGC &camera, int altitude,
                const QString &heading, int children, int closing)
{
    o.line(19, "<Camera>");
    o.line(25, "<gx:TimeSpan>");
    o.line(29, "<begin>", begin, "</begin>");
    o.line(29, "<end>", end, "</end>");
    o.line(25, "</gx:TimeSpan>");
    o.begin(children, "<longitude>");
    o.number(camera.Longitude);
    o.more("</longitude>");
    o.end();
    o.begin(children, "<latitude>");
    o.number(camera.Latitude);
    o.more("</latitude>");
    o.end();
    o.begin(children, "<altitude>");
    o.number(altitude);
    o.more("</altitude>");
    o.end();
    o.line(children, "<heading>", heading, "</heading>");
    o.begin(children, "<tilt>");
    o.number(k.camIncli);
    o.more("</tilt>");
    o.end();
    o.line(children, "<altitudeMode>absolute</altitudeMode>");
    o.line(closing, "</Camera>");
}

} // namespace

QString Kml::kml_L_Anim_Compteur()
{
    return sampledTour(*this, true);
}

QString Kml::kml_L_Anim()
{
    return sampledTour(*this, false);
}

QString Kml::kml_L_Anim_Cessna()
{
    const Sampling sampling(*this);
    const int L = sampling.last;
    const int S = sampling.stride;
    const std::vector<int> sampled = sampling.points();
    KmlOut o(4096 + static_cast<qsizetype>(sampled.size()) * 1100);

    tourHead(o, T(TextReplayTourName));
    const QString start = utcWhen(replayPoint(*this, 0));
    double H = mCalc_Bearing(0, 1);

    o.line(16, "<gx:FlyTo>");
    o.line(19, "<gx:flyToMode>smooth</gx:flyToMode>");
    cameraView(o, *this, start, start, mCalc_Destination(0, H - 180, camRecul),
               replayAltitude(*this, replayPoint(*this, 0)) + camDessus, kmlNumber(H), 25, 22);
    o.line(19, "</gx:FlyTo>");

    for (const int i : sampled) {
        o.line(16, "<gx:FlyTo>");
        o.begin(19, "<gx:duration>");
        o.number(camTimer);
        o.more("</gx:duration>");
        o.end();
        o.line(19, "<gx:flyToMode>smooth</gx:flyToMode>");
        const bool ahead = static_cast<qint64>(i) + S < L;
        const QString end = utcWhen(replayPoint(*this, ahead ? i + S : i));
        if (ahead)
            H = mCalc_Bearing(i, i + S);
        cameraView(o, *this, start, end, mCalc_Destination(i - 1, H - 180, camRecul),
                   replayAltitude(*this, replayPoint(*this, i)) + camDessus, wholeMask(H), 22, 19);
        o.line(16, "</gx:FlyTo>");
    }
    tourEnd(o);
    return o.text();
}

QString Kml::kml_L_Anim_Th()
{
    if (!KmlTrace)
        throw KmlRunError("the KML writer holds no track");
    const std::vector<Thermique> &segments = KmlTrace->Tb_Thermique;
    if (segments.empty())
        throw KmlRunError("the track has no climb or glide segment");
    const int n = static_cast<int>(segments.size()) - 1;
    KmlOut o(4096 + static_cast<qsizetype>(segments.size()) * 900);

    o.line(10, "<gx:Tour>");
    o.line(13, "<visibility>0</visibility>");
    o.line(13, "<name>Play me!</name>");
    o.line(13, "<gx:Playlist>");
    double H = mCalc_Bearing(0, 1);
    const PointIGC &target = replayPoint(*this, segments[0].NumPoint);
    wideFlight(o, QStringLiteral("5.0"), target, replayAltitude(*this, target), H, QString::number(camIncli),
               QString::number(camRecul));
    camTimer = 8;

    for (int i = 1; i <= n; ++i) {
        const int p = segments[static_cast<size_t>(i)].NumPoint;
        if (i < n)
            H = mCalc_Bearing(p, segments[static_cast<size_t>(i) + 1].NumPoint);
        const PointIGC &point = replayPoint(*this, p);
        stepFlight(o, camTimer, point, replayAltitude(*this, point) + 10, H, camIncli, camRecul);
    }
    tourEnd(o);
    return o.text();
}
