/*
 * Gives the section methods their shared tools: checked access to the track and its points,
 * number, time and geodesy helpers, the tags around the coloured-track folders, the two end-of-run
 * reports and the choice of thinning step. The geodesy helpers take point indices and go through
 * goodPoint(), which goes through track(), so a missing track, a bad index or an empty slot ends
 * in a KmlRunError instead of a null access. The reports pass their outcome on through two fields
 * of App, a flag and a text, and each report replaces both.
 */
#include "kml/Kml.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "common/Outils_Geo.h"
#include "kml/KmlText.h"
#include "track/NumberText.h"
#include "track/TraceIGC.h"

Kml::Kml() = default;
Kml::~Kml() = default;

TraceIGC &Kml::track()
{
    if (!KmlTrace)
        throw KmlRunError("the KML writer holds no track");
    return *KmlTrace;
}

// The reference points into the track's own list, so it must not be kept beyond the life of that
// list. On an empty list even index 0 throws.
const PointIGC &Kml::goodPoint(int i)
{
    const PointList &points = track().Tb_Good_Points;
    if (i < 0 || static_cast<size_t>(i) >= points.size())
        throw KmlRunError("good point index out of range");
    if (!points[static_cast<size_t>(i)])
        throw KmlRunError("missing good point");
    return *points[static_cast<size_t>(i)];
}

int Kml::altitudeOf(const PointIGC &p) const
{
    return GraphAltiBaro ? p.AltiBaro : p.AltiGPS;
}

// ---- Value and geodesy helpers ----------------------------------------------------------

QString Kml::mValeur_Verifiee(double value, const QString &kind)
{
    // "C" asks for the signed form and "S" for the unsigned one. Another kind yields a null string
    // rather than an error, so a mistyped kind shows up as an empty value in the document.
    const bool signedForm = kind == QLatin1String("C");
    if (!signedForm && kind != QLatin1String("S"))
        return QString();
    // Always a point as decimal mark, whatever the user's settings.
    return kmlMasked(value, 2, true, signedForm, QLatin1Char('.'));
}

QString Kml::mDateTime(const std::optional<CivilTime> &date)
{
    if (!date)
        throw KmlRunError("a fix without time");
    const QDate day = date->date();
    // Exactly 19 characters are filled and that length is passed to fromLatin1, so no terminator
    // is written.
    char text[20];
    // Writes two digits with a leading zero: 7 becomes "07". Hundreds are dropped, which is why
    // the year is written as two halves, 2015 as 20 and 15.
    const auto two = [&text](int at, int v) {
        text[at] = static_cast<char>('0' + v / 10 % 10);
        text[at + 1] = static_cast<char>('0' + v % 10);
    };
    const int year = day.year();
    two(0, year / 100);
    two(2, year % 100);
    text[4] = '-';
    two(5, day.month());
    text[7] = '-';
    two(8, day.day());
    text[10] = 'T';
    two(11, date->hour());
    text[13] = ':';
    two(14, date->minute());
    text[16] = ':';
    two(17, date->second());
    return QString::fromLatin1(text, 19);
}

// GMTOffset is in minutes and is subtracted: with an offset of 120, a local 12:03:45 becomes
// 10:03:45Z.
QString Kml::utcWhen(const PointIGC &p)
{
    // Tested here as well as in mDateTime, because addSecs is called on the time before mDateTime
    // sees it.
    if (!p.dHeure)
        throw KmlRunError("a fix without time");
    // The fixes hold the flight's local clock; the document's time stamps are UTC.
    return mDateTime(p.dHeure->addSecs(-static_cast<qint64>(track().GMTOffset) * 60)) + QLatin1Char('Z');
}

double Kml::mCalc_Bearing(int i, int j)
{
    const PointIGC &a = goodPoint(i);
    const PointIGC &b = goodPoint(j);
    return Geo_Cap(a.Latitude, a.Longitude, b.Latitude, b.Longitude);
}

PointIGC Kml::mCalc_Destination(int i, double bearing, int distance)
{
    const PointIGC &a = goodPoint(i);
    const GeoDestination d = Geo_Destination(a.Latitude, a.Longitude, bearing, static_cast<double>(distance));
    // Only the position and Cap are filled in. Time, altitudes and speeds keep the defaults of
    // PointIGC, so the result is no full fix.
    PointIGC p;
    p.Latitude = d.Latitude;
    p.Longitude = d.Longitude;
    p.Cap = d.Cap;
    return p;
}

double Kml::mCalc_Dist(int i, int j)
{
    const PointIGC &a = goodPoint(i);
    const PointIGC &b = goodPoint(j);
    // Divided by 1000 to give kilometres, the unit in which the glide folder compares and prints
    // lengths.
    return Geo_Distance(a.Latitude, a.Longitude, b.Latitude, b.Longitude) / 1000.0;
}

QString Kml::mRGB_To_HTML(const QColor &colour)
{
    const auto pair = [](int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("FF") + pair(colour.red()) + pair(colour.green()) + pair(colour.blue());
}

// ---- The coloured-track folder --------------------------------------------------------

QString Kml::kml_D_Folder_Rad_Deb()
{
    // The folder stays open here. kml_H_Folder_Rad_Fin writes its closing tag, so the two must be
    // used as a pair around the coloured tracks.
    KmlOut o;
    o.line(5, "<Folder>");
    o.line(10, "<styleUrl>#Liste_Radio</styleUrl>");
    o.line(10, "<open>1</open>");
    o.line(10, "<name>", kmlText(app().T(364)), "</name>");
    return o.text();
}

QString Kml::kml_H_Folder_Rad_Fin()
{
    return QStringLiteral("     </Folder>\n");
}

// ---- Run reports -----------------------------------------------------------------------

namespace {
const QString Hyphens(52, QLatin1Char('-'));
}

void Kml::mEnvoi_Normal()
{
    App &a = app();
    QString t;
    t += Hyphens + QLatin1Char('\n');
    t += QString(24, QLatin1Char(' ')) + a.T(OwnText::kmlMailTitle) + QLatin1Char('\n');
    t += Hyphens + QLatin1Char('\n');
    t += a.T(OwnText::kmlMailInvite) + QLatin1Char('\n');
    a.Thread_Bad_Kml = false;
    a.Thread_Bad_Kml_Msg = t;
}

// Lists the options in force so that the message describes the failed run by itself. The flag set
// at the end tells this text apart from that of mEnvoi_Normal.
void Kml::mEnvoi_Probleme()
{
    QStringList l;
    l << QStringLiteral("Une erreur est survenue pendant la génération du fichier Google Earth.")
      << QStringLiteral("Merci de bien nous faire parvenir ce message...")
      << QStringLiteral("Indiquer votre adresse mail et cliquer sur Envoyer.") << Hyphens;
    l << (GraphAltiBaro ? QStringLiteral("  - Altitude Baro sélectionnée") : QStringLiteral("  - Altitude GPS sélectionnée"));
    if (T_Deg_Alti)
        l << QStringLiteral("  - Trace colorée par altitude");
    if (T_Deg_Vario)
        l << QStringLiteral("  - Trace colorée par vario");
    if (T_Deg_Speed)
        l << QStringLiteral("  - ") + QStringLiteral("Trace colorée par vitesse");
    if (T_CFD)
        l << QStringLiteral("  - Scoring CFD");
    if (T_Thermique)
        l << QStringLiteral("  - Analyse thermique");
    if (T_Replay) {
        l << QStringLiteral("  - Replay") << QStringLiteral("      ->camDessus = ") + QString::number(camDessus)
          << QStringLiteral("      ->camTimer = ") + QString::number(camTimer)
          << QStringLiteral("      ->camRecul = ") + QString::number(camRecul)
          << QStringLiteral("      ->camIncli = ") + QString::number(camIncli)
          << QStringLiteral("      ->camStep = ") + QString::number(camStep);
    }
    // The path is reported only when it was used; without Kml_Rec the run writes to its own
    // folder.
    if (Kml_Rec)
        l << QStringLiteral("  - Rec : ") + Kml_Path;
    if (Kml_GE_Launch)
        l << QStringLiteral("  - Lancement GE demandé");
    App &a = app();
    a.Thread_Bad_Kml = true;
    a.Thread_Bad_Kml_Msg = l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// ---- Thinning ----------------------------------------------------------------------------

int Kml::reductionStep(int durationSeconds, int upperBound)
{
    // One good point or none: no interval to measure, keep the finest step.
    if (upperBound <= 0)
        return 5;
    // Average whole seconds between good points: 10000 s over 2400 intervals gives 4, hence step
    // 2. Fixes that lie far apart are all kept, dense ones are thinned more.
    const int m = toInt32Trunc(static_cast<double>(durationSeconds) / upperBound);
    if (m >= 5)
        return 1;
    if (m == 4)
        return 2;
    if (m == 3)
        return 3;
    if (m == 2)
        return 4;
    // Reached for an average below two seconds, zero and negative durations included, so the
    // result stays within 1 to 5.
    return 5;
}
