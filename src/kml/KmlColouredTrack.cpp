// The track coloured by climb, altitude or speed: the folders and their colour-graded
// segments.

#include "kml/Kml.h"

#include "app/Texts.h"
#include "kml/KmlText.h"
#include "track/TraceIGC.h"

#include <QTime>

#include <cmath>

namespace {
// Turns an extreme the track does not hold into the error that ends the run. The reference stays
// owned by the track.
const PointIGC &extreme(const std::shared_ptr<PointIGC> &p)
{
    if (!p)
        throw KmlRunError("the track's extreme points are missing");
    return *p;
}

// Values other than 1 and 2 mean absolute heights; the three coloured sections pass 0.
const char *altitudeModeKeyword(int mode)
{
    switch (mode) {
    case 1:
        return "relativeToGround";
    case 2:
        return "clampedToGround";
    default:
        return "absolute";
    }
}
} // namespace

QString Kml::mGen_Trace_Degradee(int measure, int altitudeMode)
{
    KmlOut o;
    appendTraceDegradee(o, measure, altitudeMode);
    return o.text();
}

// Cuts the track into runs of points that show the same value text and writes one placemark per
// run, since a KML line has a single colour. The point that ends a run also starts the next, so
// the lines join without gaps. With texts A, A, B the first line runs through all three points and
// takes the colour of the third.
void Kml::appendTraceDegradee(KmlOut &o, int measure, int altitudeMode)
{
    TraceIGC &t = track();
    const int last = static_cast<int>(t.Tb_Good_Points.size()) - 1;
    // A step of 0 would keep the loop below from advancing.
    const int step = qMax(1, Kml_Reduc);

    double scaleMin = 0;
    double scaleMax = 0;
    const char *unit = " m</name>";
    switch (measure) {
    case 2:
        scaleMin = extreme(t.Vario_Mini).Vario;
        scaleMax = extreme(t.Vario_Max).Vario;
        unit = " m/s</name>";
        break;
    case 3:
        // Both ends are floored like the values in colourValue, so speed colours change by whole
        // km/h.
        scaleMin = std::floor(extreme(t.Vit_Mini).Vitesse);
        scaleMax = std::floor(extreme(t.Vit_Max).Vitesse);
        unit = " km/h</name>";
        break;
    default:
        // Picks the extremes by the same switch as altitudeOf, so that scale and points measure
        // the same altitude.
        scaleMin = altitudeOf(extreme(GraphAltiBaro ? t.Alt_Mini_Baro : t.Alt_Mini_GPS));
        scaleMax = altitudeOf(extreme(GraphAltiBaro ? t.Alt_Maxi_Baro : t.Alt_Maxi_GPS));
        break;
    }
    // These must be kinds mValeur_Verifiee knows. With an unknown one every text would be null,
    // all points would compare equal and the track would become a single run.
    const QString climbKind = QStringLiteral("C");
    const QString speedKind = QStringLiteral("S");
    // The text, not the number, decides where a run ends, so differences lost in formatting do not
    // start a new placemark.
    const auto valueText = [&](const PointIGC &p) {
        switch (measure) {
        case 2:
            return mValeur_Verifiee(p.Vario, climbKind);
        case 3:
            return mValeur_Verifiee(p.VitesseMoy, speedKind);
        default:
            return QString::number(altitudeOf(p));
        }
    };
    // Must stay in the unit and rounding of scaleMin and scaleMax, as mCouleur_Point sets the
    // three against each other.
    const auto colourValue = [&](const PointIGC &p) {
        switch (measure) {
        case 2:
            return p.Vario;
        case 3:
            return std::floor(p.VitesseMoy);
        default:
            return static_cast<double>(altitudeOf(p));
        }
    };
    // KML wants longitude before latitude and no space inside a tuple, because spaces separate the
    // tuples.
    const auto tuple = [&](const PointIGC &p) {
        o.number(p.Longitude);
        o.more(QLatin1Char(','));
        o.number(p.Latitude);
        o.more(QLatin1Char(','));
        o.number(altitudeOf(p));
    };
    const QLatin1StringView mode(altitudeModeKeyword(altitudeMode));

    // A placemark of about 560 characters at most taken points, a tuple at the others.
    o.reserveMore(static_cast<qsizetype>(last / step + 2) * 600 + 1024);
    // Leaves the coordinates element unfinished so that the loop can go on adding tuples. Each
    // call needs a close() before the next open().
    const auto open = [&](const PointIGC &p, const QString &text) {
        o.line(25, "<Placemark>");
        o.line(30, "<name>", shortTimeOf(p), QLatin1Char(' '), text, unit);
        o.line(30, "<LineString>");
        o.line(35, "<altitudeMode>", mode, "</altitudeMode>");
        o.begin(35, "<coordinates>");
        tuple(p);
    };
    const auto close = [&](const PointIGC &end) {
        o.more(QLatin1Char(' '));
        tuple(end);
        o.more("</coordinates>");
        o.end();
        o.line(30, "</LineString>");
        o.line(30, "<Style>");
        o.line(35, "<LineStyle>");
        // The run takes the colour of its end point. KML orders colours alpha, blue, green, red:
        // FF is opaque, and the maximum of an altitude scale from 500 to 1500 gives FF0000FF, red.
        o.line(40, "<color>FF", mCouleur_Point(colourValue(end), scaleMin, scaleMax), "</color>");
        o.line(40, "<width>3</width>");
        o.line(35, "</LineStyle>");
        o.line(30, "</Style>");
        o.line(25, "</Placemark>");
    };

    // Throws on an empty track, before a placemark is begun.
    const PointIGC &first = goodPoint(0);
    QString current = valueText(first);
    open(first, current);
    // Stops before the last point, which the final close() adds whatever the step. With last = 10
    // and step 3 the points used are 0, 1, 4, 7 and 10.
    for (int i = 1; i <= last - 1; i += step) {
        const PointIGC &p = goodPoint(i);
        QString text = valueText(p);
        if (text == current) {
            o.more(QLatin1Char(' '));
            tuple(p);
        } else {
            current = std::move(text);
            // The old run must be closed before the new one opens, as both write to the same text.
            close(p);
            open(p, current);
        }
    }
    // A track of one point gives a line with that point twice.
    close(goodPoint(last < 0 ? 0 : last));
}

QString Kml::shortTimeOf(const PointIGC &p)
{
    if (!p.dHeure)
        throw KmlRunError("a fix without time");
    // The key is the second of the day, 36225 for 10:03:45, from which the hour, minute and second
    // are taken back below. Fixes at the same time on different days share an entry, since the
    // text shows no date.
    const int second = p.dHeure->hour() * 3600 + p.dHeure->minute() * 60 + p.dHeure->second();
    auto found = timeTexts.constFind(second);
    // Formatting and escaping are done once per distinct second; the three coloured tracks of a
    // run then reuse the text.
    if (found == timeTexts.cend())
        found = timeTexts.insert(second, kmlText(track().context().shortTime(QTime(second / 3600, second / 60 % 60, second % 60))));
    return *found;
}

// The name comes as a complete element, tags included, and is written as it is, so callers must
// pass valid markup.
static void placemark(KmlOut &o, const PointIGC &p, int altitude, bool maximum, const QString &name)
{
    o.line(25, "<Placemark>");
    o.line(30, "<Point>");
    o.line(35, "<altitudeMode>absolute</altitudeMode>");
    o.line(35, "<coordinates>", kmlNumber(p.Longitude), QLatin1Char(','), kmlNumber(p.Latitude), QLatin1Char(','),
           QString::number(altitude), "</coordinates>");
    o.line(30, "</Point>");
    o.line(30, "<Snippet/>");
    o.line(30, maximum ? "<styleUrl>#Point_Rouge</styleUrl>" : "<styleUrl>#Point_Bleu</styleUrl>");
    o.line(30, name);
    o.line(25, "</Placemark>");
}

// Leaves the folder, the CDATA section, the bold and the blue span open. The description passed in
// must close all but the folder, which folderFoot closes.
static void folderHead(KmlOut &o, int nameRow, const QString &description)
{
    o.line(10, "<Folder>");
    o.line(15, "<styleUrl>#Liste_Coche</styleUrl>");
    o.line(15, "<name>", kmlText(T(nameRow)), "</name>");
    o.line(15, "<visibility>0</visibility>");
    o.line(15, "<description><![CDATA[<b><span style=\" color:#0000FF\">", description);
}

static void folderFoot(KmlOut &o, const QString &legend)
{
    o.line(15, "<ScreenOverlay>");
    o.line(24, "<Icon>");
    o.line(32, "<href><![CDATA[", legend, "]]></href>");
    o.line(24, "</Icon>");
    // Pins the picture's top left corner to that of the screen: fractions count from the bottom
    // left, so y = 1 is the top.
    o.line(24, "<overlayXY y=\"1\" x=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>");
    o.line(24, "<screenXY y=\"1\" x=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>");
    o.line(24, "<size y=\"0\" x=\"0\" xunits=\"fraction\" yunits=\"fraction\"/>");
    o.line(15, "</ScreenOverlay>");
    o.line(10, "</Folder>");
}

QString Kml::kml_E_Track_Climb()
{
    KmlOut o;
    appendTrackClimb(o);
    return o.text();
}

void Kml::appendTrackClimb(KmlOut &o)
{
    TraceIGC &t = track();
    // Both extremes are fetched before anything is written, so a missing one leaves the text
    // untouched.
    const PointIGC &pMin = extreme(t.Vario_Mini);
    const PointIGC &pMax = extreme(t.Vario_Max);
    const QString c = QStringLiteral("C");
    const QString minText = mValeur_Verifiee(pMin.Vario, c);
    const QString maxText = mValeur_Verifiee(pMax.Vario, c);
    folderHead(o, 367, minText + QStringLiteral("m/s   </span><span style=\"color:#FF0000\">") + maxText
                           + QStringLiteral("m/s</span></b>]]></description>"));
    appendTraceDegradee(o, 2, 0);
    placemark(o, pMin, altitudeOf(pMin), false, QStringLiteral("<name>Min :") + minText + QStringLiteral("m/s</name>"));
    placemark(o, pMax, altitudeOf(pMax), true, QStringLiteral("<name>Max : ") + maxText + QStringLiteral("m/s</name>"));
    // Besides returning the link, this adds an entry to Legendes and sets ColorMini and ColorMaxi,
    // so building the section twice describes two pictures.
    folderFoot(o, mGen_Legende_Double(pMin.Vario, pMax.Vario));
}

QString Kml::kml_F_Track_Alti()
{
    KmlOut o;
    appendTrackAlti(o);
    return o.text();
}

void Kml::appendTrackAlti(KmlOut &o)
{
    TraceIGC &t = track();
    const PointIGC &pMin = extreme(GraphAltiBaro ? t.Alt_Mini_Baro : t.Alt_Mini_GPS);
    const PointIGC &pMax = extreme(GraphAltiBaro ? t.Alt_Maxi_Baro : t.Alt_Maxi_GPS);
    const int minimum = altitudeOf(pMin);
    const int maximum = altitudeOf(pMax);
    folderHead(o, 365, QString::number(minimum) + QStringLiteral("m    </span><span style=\"color:#FF0000\">")
                           + QString::number(maximum) + QStringLiteral("m</span></b>]]></description>"));
    appendTraceDegradee(o, 1, 0);
    placemark(o, pMin, minimum, false, QStringLiteral("<name>Min : ") + QString::number(minimum) + QStringLiteral("m</name>"));
    placemark(o, pMax, maximum, true, QStringLiteral("<name>Max : ") + QString::number(maximum) + QStringLiteral("m</name>"));
    // The end labels are widened to hundreds: for 812 to 1534 m the six labels are 800, 900, 1100,
    // 1200, 1400 and 1600. Labels outside the extremes take the colour of the nearest one.
    folderFoot(o, mGen_Legende_Int(minimum, maximum, 100));
}

QString Kml::kml_G_Track_Speed()
{
    KmlOut o;
    appendTrackSpeed(o);
    return o.text();
}

void Kml::appendTrackSpeed(KmlOut &o)
{
    TraceIGC &t = track();
    const PointIGC &pMin = extreme(t.Vit_Mini);
    const PointIGC &pMax = extreme(t.Vit_Max);
    // The extremes are shown with the user's decimal mark, while the segment names get a point
    // from mValeur_Verifiee.
    const QChar mark = userDecimalMark();
    const QString minMasked = kmlMasked(pMin.Vitesse, 2, true, false, mark);
    const QString maxMasked = kmlMasked(pMax.Vitesse, 2, true, false, mark);
    folderHead(o, 366, kmlNumber(pMin.Vitesse) + QStringLiteral("km/h    </span><span style=\"color:#FF0000\">")
                           + maxMasked + QStringLiteral("km/h</span></b>]]></description>"));
    appendTraceDegradee(o, 3, 0);
    placemark(o, pMin, altitudeOf(pMin), false, QStringLiteral("<name>Min : ") + minMasked + QStringLiteral("km/h</name>"));
    placemark(o, pMax, altitudeOf(pMax), true, QStringLiteral("<name>Max :") + maxMasked + QStringLiteral("km/h</name>"));
    // On the scale the segments take: whole km/h.
    folderFoot(o, mGen_Legende_Int(std::floor(pMin.Vitesse), std::floor(pMax.Vitesse), 10));
}
