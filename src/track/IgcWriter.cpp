#include "track/TraceIGC.h"

#include "app/App.h"
#include "common/CoordinateTexts.h"

// Track to IGC text: an A record, eight H records, one B record per good point with its time
// in UTC, two L records. Lines end in CR LF, all but the last.

namespace {
QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

// Five characters: "01234", or "-0012" below zero (the IGC form); out-of-range values clamp
// so that the record keeps its columns.
QString altitudeField(int metres)
{
    if (metres < 0) {
        const long long below = std::min(-static_cast<long long>(metres), 9999LL);
        return QLatin1Char('-') + QString::number(below).rightJustified(4, QLatin1Char('0'));
    }
    return QString::number(std::min(metres, 99999)).rightJustified(5, QLatin1Char('0'));
}
} // namespace

void TraceIGC::Encode_IGC()
{
    if (!Date_Vol)
        throw MissingObject("Encode_IGC without a flight date");
    for (const auto &p : Tb_Good_Points) {
        if (!p || !p->dHeure)
            throw MissingObject("Encode_IGC with a point without time");
    }
    const QLatin1String eol("\r\n");
    const qint64 toUtc = -static_cast<qint64>(GMTOffset) * 60;
    // The date of the fixes as they are written, so that a reader joining it with the first
    // fix's time finds the same moment.
    const CivilTime dated =
        (Tb_Good_Points.empty() ? *Date_Vol : *Tb_Good_Points.front()->dHeure).addSecs(toUtc);

    QString text;
    text.reserve(static_cast<qsizetype>(Tb_Good_Points.size()) * 37 + 400);
    text += QLatin1String("AXQV") + eol;
    text += QLatin1String("HFDTE") + twoDigits(dated.day()) + twoDigits(dated.month())
        + QString::number(dated.year()).mid(2, 2) + eol;
    text += QLatin1String("HFPLTPILOT:") + sPilote + eol;
    text += QLatin1String("HFGTYGLIDERTYPE:") + sVoile + eol;
    text += QLatin1String("HFGIDGLIDERID:") + eol;
    text += QLatin1String("HODTM100GPSDATUM: WGS-84") + eol;
    text += QLatin1String("HOCIDCOMPETITIONID:") + eol;
    text += QLatin1String("HOCCLCOMPETITION CLASS:") + eol;
    text += QLatin1String("HOSITSite:") + eol;
    for (const auto &p : Tb_Good_Points) {
        const CivilTime utc = p->dHeure->addSecs(toUtc);
        text += QLatin1Char('B') + twoDigits(utc.hour()) + twoDigits(utc.minute()) + twoDigits(utc.second())
            + Lat_IGC(p->Latitude) + Long_IGC(p->Longitude) + QLatin1String("A00000") + altitudeField(p->AltiGPS) + eol;
    }
    const TrackEnv &env = context();
    const QDateTime now = env.now();
    text += QLatin1String("LXQV Vantil version ") + env.version() + eol;
    text += QLatin1String("LXQV Downloaded ") + env.shortDate(now.date()) + QLatin1Char(' ') + env.shortTime(now.time());
    ficIGC = text;
}
