#include "track/NumberText.h"
#include "track/TraceIGC.h"
#include "common/Outils_Geo.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

// GPX text to track: the track points of every trk/trkseg, in document order, as one list of
// fixes; then the same end steps as IGC decoding.

namespace {
constexpr double SpeedLimit = 99; // km/h between two neighbours before the later one is "DIST"

struct GpxPoint
{
    double latitude = 0;
    double longitude = 0;
    int altitude = 0;
    std::optional<CivilTime> utc;
};

// The name of an element without its prefix: "gpx:trkpt" and "trkpt" read alike. Prefixes
// are taken off by hand so that a file using one it never declared still reads.
bool isNamed(const QXmlStreamReader &r, QLatin1String name)
{
    QStringView qualified = r.qualifiedName();
    const qsizetype colon = qualified.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0)
        qualified = qualified.mid(colon + 1);
    return qualified.compare(name, Qt::CaseInsensitive) == 0;
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// The decimal number at the start of a text (a point as decimal mark; blanks before it
// skipped), converted exactly so that a coordinate written with enough digits reads back as
// the same double; 0 when the text does not begin with a number.
double decimalAtStart(QStringView s)
{
    s = s.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        ++i;
    qsizetype digits = 0;
    for (; i < s.size() && isAsciiDigit(s[i]); ++i)
        ++digits;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        for (++i; i < s.size() && isAsciiDigit(s[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0;
    bool ok = false;
    const double v = s.left(i).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

int digitsAt(QStringView s, qsizetype from, qsizetype count)
{
    return toInt32Trunc(decimalAtStart(s.mid(from, count)));
}

bool twoDigits(QStringView s, qsizetype at)
{
    return at + 2 <= s.size() && isAsciiDigit(s[at]) && isAsciiDigit(s[at + 1]);
}

// Minutes east of UTC of a zone designator ("Z", "+02:00", "-0330", "+05"); a missing or
// unreadable one counts as UTC.
int zoneMinutes(QStringView zone)
{
    if (zone.isEmpty() || (zone[0] != QLatin1Char('+') && zone[0] != QLatin1Char('-')) || !twoDigits(zone, 1))
        return 0;
    const int sign = zone[0] == QLatin1Char('-') ? -1 : 1;
    const int hours = zone.mid(1, 2).toInt();
    qsizetype at = 3;
    if (at < zone.size() && zone[at] == QLatin1Char(':'))
        ++at;
    const int minutes = twoDigits(zone, at) ? zone.mid(at, 2).toInt() : 0;
    if (hours > 23 || minutes > 59)
        return 0;
    return sign * (hours * 60 + minutes);
}

// A GPX time "2021-06-05T10:20:30.500+02:00" as UTC: fields at fixed places in the trimmed
// text, the fraction of a second dropped, the zone designator honoured. A text whose fields
// make no real date and time gives none, like a missing time.
std::optional<CivilTime> gpxTime(QStringView raw)
{
    const QStringView s = raw.trimmed();
    const int year = digitsAt(s, 0, 4);
    const int month = digitsAt(s, 5, 2);
    const int day = digitsAt(s, 8, 2);
    const int hour = digitsAt(s, 11, 2);
    const int minute = digitsAt(s, 14, 2);
    const int second = digitsAt(s, 17, 2);
    if (!QDate::isValid(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0
        || second > 60)
        return std::nullopt;
    qsizetype at = 19;
    if (at < s.size() && (s[at] == QLatin1Char('.') || s[at] == QLatin1Char(','))) {
        ++at;
        while (at < s.size() && isAsciiDigit(s[at]))
            ++at;
    }
    const int offset = at < s.size() ? zoneMinutes(s.mid(at)) : 0;
    return CivilTime::fromFields(year, month, day, hour, minute, second).addSecs(-static_cast<qint64>(offset) * 60);
}

class GpxReader
{
public:
    explicit GpxReader(const QString &text) : r(text) { r.setNamespaceProcessing(false); }

    // Every track point of the document; false when the text is not well-formed XML.
    bool read(std::vector<GpxPoint> &out);

private:
    void track(std::vector<GpxPoint> &out);
    void segment(std::vector<GpxPoint> &out);
    GpxPoint point();

    QXmlStreamReader r;
};

bool GpxReader::read(std::vector<GpxPoint> &out)
{
    if (r.readNextStartElement()) {
        // The root's own name is not looked at.
        while (r.readNextStartElement()) {
            if (isNamed(r, QLatin1String("trk")))
                track(out);
            else
                r.skipCurrentElement();
        }
    }
    // The rest of the text must be well-formed too.
    while (!r.atEnd() && !r.hasError())
        r.readNext();
    return !r.hasError();
}

void GpxReader::track(std::vector<GpxPoint> &out)
{
    while (r.readNextStartElement()) {
        if (isNamed(r, QLatin1String("trkseg")))
            segment(out);
        else
            r.skipCurrentElement();
    }
}

void GpxReader::segment(std::vector<GpxPoint> &out)
{
    while (r.readNextStartElement()) {
        if (isNamed(r, QLatin1String("trkpt")))
            out.push_back(point());
        else
            r.skipCurrentElement();
    }
}

GpxPoint GpxReader::point()
{
    GpxPoint p;
    const QXmlStreamAttributes attributes = r.attributes();
    p.latitude = decimalAtStart(attributes.value(QLatin1String("lat")));
    p.longitude = decimalAtStart(attributes.value(QLatin1String("lon")));
    while (r.readNextStartElement()) {
        if (isNamed(r, QLatin1String("ele"))) {
            // An empty element counts as a missing one.
            p.altitude = toInt32Trunc(decimalAtStart(r.readElementText(QXmlStreamReader::SkipChildElements)));
        } else if (isNamed(r, QLatin1String("time"))) {
            p.utc = gpxTime(r.readElementText(QXmlStreamReader::SkipChildElements));
        } else {
            r.skipCurrentElement();
        }
    }
    return p;
}
} // namespace

void TraceIGC::Decode_GPX(bool /*full*/)
{
    Tb_Tot_Points.clear();
    Decodage = false;
    TrackLen = 0;

    std::vector<GpxPoint> read;
    if (!GpxReader(ficGPX).read(read))
        return;

    // The logbook keeps a track as IGC text, whose fixes all carry a time that moves on: a
    // point without time, or whose time does not come after the previous point's (the second
    // copy of a track that gpsbabel writes for each altitude), is left out here as the IGC
    // reading leaves it out, so that the stored text reopens as the flight decoded now.
    std::vector<const GpxPoint *> kept;
    kept.reserve(read.size());
    for (const GpxPoint &g : read) {
        if (g.utc && (kept.empty() || *kept.back()->utc < *g.utc))
            kept.push_back(&g);
    }
    if (kept.empty()) {
        // Not one time: the points stay, undated, and the track is not decoded.
        for (const GpxPoint &g : read) {
            auto p = std::make_shared<PointIGC>();
            p->Latitude = g.latitude;
            p->Longitude = g.longitude;
            p->AltiGPS = g.altitude;
            Tb_Tot_Points.push_back(std::move(p));
        }
        return;
    }
    // Altitude 0 (no "ele") is a missing one where the track has altitudes elsewhere, as in
    // IGC text; a track without any altitude is still a flight with positions.
    const bool hasAltitude = std::any_of(kept.begin(), kept.end(), [](const GpxPoint *g) { return g->altitude != 0; });

    NbPointsAberr = 0;
    Tb_Tot_Points.reserve(kept.size());
    for (const GpxPoint *g : kept) {
        auto p = std::make_shared<PointIGC>();
        p->Latitude = g->latitude;
        p->Longitude = g->longitude;
        p->AltiGPS = g->altitude;
        p->dHeure = g->utc;
        p->Periode = g->utc->hour() * 3600 + g->utc->minute() * 60 + g->utc->second();
        if (hasAltitude && p->AltiGPS == 0) {
            p->Comment = QStringLiteral("ZERO");
            ++NbPointsAberr;
        }
        if (Tb_Tot_Points.empty()) {
            DT_Deco = g->utc;
            Date_Vol = p->dHeure;
            Date_Vol_SQL = Date_Vol->sqlDate() + QLatin1Char(' ');
            sDate_Vol = context().shortDate(Date_Vol->date());
        } else {
            const PointIGC &prev = *Tb_Tot_Points.back();
            p->DistPtPcdt = Geo_Distance(p->Latitude, p->Longitude, prev.Latitude, prev.Longitude);
            p->PeriodePtPcdt = toInt32Clamp(prev.dHeure->secsTo(*p->dHeure));
            p->Vitesse = p->DistPtPcdt / p->PeriodePtPcdt * 3.6;
            if (p->Vitesse > SpeedLimit)
                p->Comment = QStringLiteral("DIST");
        }
        Tb_Tot_Points.push_back(std::move(p));
    }

    const int count = static_cast<int>(Tb_Tot_Points.size());
    if (count <= 5)
        return;
    UTC_Calc(*Tb_Tot_Points.front());
    UTC_Decalage();
    Verif_Tb_Tot_Points(false, false);
    const PointIGC &last = *Tb_Tot_Points.back();
    DT_Attero = last.dHeure;
    Alt_Attero_Baro = last.AltiBaro;
    Alt_Attero_GPS = last.AltiGPS;
    Duree_Vol = DT_Deco && DT_Attero ? toInt32Clamp(DT_Deco->secsTo(*DT_Attero)) : 0;
    const int hours = Duree_Vol / 3600;
    const int minutes = (Duree_Vol - hours * 3600) / 60;
    sDuree_Vol = QString::number(hours) + QLatin1Char('h') + QString::number(minutes) + QStringLiteral("mn");
    NbPoints = count;
    Moyenne_Vitesse();
    Calc_Thermiques();
    Decodage = true;
    Decodage_En_Tete = false;
}
