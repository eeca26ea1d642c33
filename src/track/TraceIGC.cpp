/*
 * Gives a track its program context, distances, suggested file name and local time. UTC_Calc looks
 * up the zone at one fix and stores the offset, which UTC_Decalage adds to the fix times, so the
 * lookup must come first, while the times are still UTC. Nothing records that the shift was made:
 * a second call would add it again.
 */
#include "track/TraceIGC.h"

#include "common/VectorState.h"

#include "app/App.h"
#include "common/Outils_Geo.h"

TrackEnv &TraceIGC::context()
{
    if (!env)
        env = appTrackEnv();
    return *env;
}

TrackEnv &TraceIGC::context() const
{
    return env ? *env : *appTrackEnv();
}

double TraceIGC::Calc_Dist(int a, int b) const
{
    if (a < 0 || b < 0)
        throw std::out_of_range("good point index");
    const PointIGC &p = *Tb_Good_Points.at(static_cast<std::size_t>(a));
    const PointIGC &q = *Tb_Good_Points.at(static_cast<std::size_t>(b));
    return Geo_Distance(p.Latitude, p.Longitude, q.Latitude, q.Longitude);
}

QString TraceIGC::mDateTime(const std::optional<CivilTime> &d)
{
    if (!d)
        throw MissingObject("mDateTime without a date-time");
    QString s = d->sqlDateTime();
    // Index 10 is the blank between date and time in "2015-07-14 12:03:45".
    s[10] = QLatin1Char('T');
    return s;
}

QString TraceIGC::SuggNomTrace() const
{
    // Separators become "_" so that the name holds no folder part: pilot "a b/c" gives "a_b_c". No
    // extension is added.
    QString pilot = sPilote.trimmed();
    pilot.replace(QLatin1Char('.'), QLatin1Char('_'));
    pilot.replace(QLatin1Char(' '), QLatin1Char('_'));
    pilot.replace(QLatin1Char('/'), QLatin1Char('_'));
    pilot.replace(QLatin1Char('\\'), QLatin1Char('_'));
    QString date = Date_Vol_SQL;
    date.replace(QLatin1Char('-'), QLatin1Char('_'));
    date.replace(QLatin1Char(':'), QLatin1Char('_'));
    date.replace(QLatin1Char(' '), QLatin1Char('_'));
    return pilot + QLatin1Char('_') + date;
}

void TraceIGC::UTC_Calc(const PointIGC &point)
{
    const Outils_UTC::ZoneSearch r = context().findZone(point.Latitude, point.Longitude, point.dHeure.value_or(CivilTime()));
    clearUpperVectorState();
    // Only a found zone writes all three fields; the other cases put an error text in GMTName.
    switch (r.code) {
    case Outils_UTC::Found:
        GMTOffset = r.GMTOffset;
        GMTName = r.GMTName;
        GMTZone = r.GMTZone;
        break;
    case Outils_UTC::NotOpened:
        GMTOffset = 0;
        GMTName = QStringLiteral("Error 1");
        break;
    default:
        GMTName = QStringLiteral("Error 2");
        break;
    }
}

void TraceIGC::UTC_Decalage()
{
    // Minutes to seconds: an offset of 120 moves each timed fix 7200 s later.
    const qint64 shift = static_cast<qint64>(GMTOffset) * 60;
    for (const auto &p : Tb_Tot_Points) {
        if (p->dHeure)
            p->dHeure = p->dHeure->addSecs(shift);
    }
}
