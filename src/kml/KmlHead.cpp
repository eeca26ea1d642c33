// The document's head (XML declaration, root, name, the flight's summary table and help link,
// the snippet) and its foot.

#include "kml/Kml.h"

#include "app/App.h"
#include "kml/KmlText.h"
#include "track/TraceIGC.h"

#include <QTime>

namespace {
// Turns an extreme point that was not set into a failed run instead of a null dereference. The
// reference is to the track's own point.
const PointIGC &extreme(const std::shared_ptr<PointIGC> &p)
{
    if (!p)
        throw KmlRunError("the track's extreme points are missing");
    return *p;
}

// The same guard for the flight's date, take-off and landing times: an empty optional ends the run
// with KmlRunError.
const CivilTime &dateOf(const std::optional<CivilTime> &t)
{
    if (!t)
        throw KmlRunError("the track has no date");
    return *t;
}
} // namespace

// Opens the kml and Document elements and leaves them open for kml_Z_Header_Fin to close. The
// extremes and dates are all fetched before the first line is written, so a missing one throws
// before there is any output.
QString Kml::kml_A_Header_Deb()
{
    TraceIGC &t = track();
    const App &a = app();
    const auto shortTime = [&](const std::optional<CivilTime> &c) {
        const CivilTime &d = dateOf(c);
        return t.context().shortTime(QTime(d.hour(), d.minute(), d.second()));
    };
    const QChar mark = userDecimalMark();
    const auto decimals = [&](double v) { return kmlMasked(v, 2, false, false, mark); };

    const QString pilot = t.sPilote.trimmed();
    // GraphAltiBaro chooses between the two sources here and again in the rows below, where the
    // label number changes with it. Value and label must switch together, or a barometric altitude
    // would stand under the GPS label.
    const PointIGC &altMax = extreme(GraphAltiBaro ? t.Alt_Maxi_Baro : t.Alt_Maxi_GPS);
    const PointIGC &altMin = extreme(GraphAltiBaro ? t.Alt_Mini_Baro : t.Alt_Mini_GPS);
    const PointIGC &climb = extreme(t.Vario_Max);
    const PointIGC &sink = extreme(t.Vario_Mini);
    const PointIGC &speed = extreme(t.Vit_Max);
    const QString deco = shortTime(t.DT_Deco);
    const QString attero = shortTime(t.DT_Attero);
    const QString date = t.context().shortDate(dateOf(t.Date_Vol).date());

    struct Row
    {
        // Set by hand for each row, not derived from its position: the second and third rows are
        // both white.
        bool grey;
        int label;
        // Ready HTML, since the loop below adds it unescaped. Texts therefore pass through kmlHtml
        // when the row is built; plain numbers need no escaping.
        QString value;
        // Carries its own leading space because it is joined directly to the value; empty where
        // the row has no unit.
        const char *unit;
    };
    // The order here is the order of the table. The take-off altitude, for example, is label 25
    // with Alt_Deco_Baro, or label 14 with Alt_Deco_GPS.
    const Row rows[] = {
        {true, 8, kmlHtml(pilot), ""},
        {false, 9, kmlHtml(t.sVoile), ""},
        {false, 11, kmlHtml(deco), ""},
        {true, 12, kmlHtml(attero), ""},
        {false, 13, kmlHtml(t.sDuree_Vol), ""},
        {true, GraphAltiBaro ? 25 : 14, QString::number(GraphAltiBaro ? t.Alt_Deco_Baro : t.Alt_Deco_GPS), " m"},
        {false, GraphAltiBaro ? 27 : 15, QString::number(altitudeOf(altMax)), " m"},
        {false, GraphAltiBaro ? 28 : 16, QString::number(altitudeOf(altMin)), " m"},
        {false, GraphAltiBaro ? 26 : 17, QString::number(GraphAltiBaro ? t.Alt_Attero_Baro : t.Alt_Attero_GPS), " m"},
        {true, 19, decimals(climb.Vario), " m/s"},
        {false, 22, decimals(sink.Vario), " m/s"},
        {true, 23, decimals(speed.Vitesse), " km/h"},
    };

    QString description = QStringLiteral("<description><![CDATA[<table cellpadding=\"1\" cellspacing=\"1\">");
    for (const Row &r : rows) {
        description += r.grey ? QLatin1String("<tr bgcolor=\"#dddddd\"><th align=\"right\">")
                              : QLatin1String("<tr bgcolor=\"#ffffff\"><th align=\"right\">");
        description += kmlHtml(a.T(r.label)) + QLatin1String("</th><td>") + r.value + QLatin1String(r.unit)
                       + QLatin1String("</td></tr>");
    }
    // A language other than 1 or 2 leaves the lang parameter of the help link present but empty.
    const QString lang = a.Lang == 1 ? QStringLiteral("en") : a.Lang == 2 ? QStringLiteral("fr") : QString();
    // The site's address is a setting: escaped, so that it stays inside its quoted attribute.
    const QString help = kmlHtml(a.urlSite).replace(QLatin1Char('\''), QLatin1String("&#39;"))
                         + QStringLiteral("/index.php?id=google-earth-utilisation&lang=") + lang;
    description += QLatin1String("</table><br><br><a href='") + help + QLatin1String("' target='_blank'>") + kmlHtml(a.T(363)) + QLatin1String("</a>]]></description>");

    KmlOut o;
    o.line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    o.line(0, "<kml xmlns=\"http://www.opengis.net/kml/2.2\"");
    o.line(0, " xmlns:gx=\"http://www.google.com/kml/ext/2.2\">");
    o.line(0, "<Document>");
    o.line(5, "<open>1</open>");
    if (t.sPilote.isEmpty())
        o.line(5, "<name>Pilot X</name>");
    else
        o.line(5, "<name>", kmlText(pilot), "</name>");
    o.line(0, description);
    o.line(5, "<Snippet maxLines=\"1\"> ", kmlText(date), "  ", kmlText(deco), " ", kmlText(attero), "</Snippet>");
    return o.text();
}

// Closes what kml_A_Header_Deb opened, so it has to come after all the sections, innermost element
// first.
QString Kml::kml_Z_Header_Fin()
{
    return QStringLiteral("</Document>\n</kml>\n");
}
