#include "flight/TrackFiles.h"

#include "track/TraceIGC.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {
constexpr int ShortestTrack = 100;

bool longEnough(const QString &text)
{
    return text.size() > ShortestTrack;
}

// The GPX decoding read track points but not one time: the track cannot be dated.
bool lacksTimes(const TraceIGC &trace)
{
    return !trace.Decodage && !trace.Tb_Tot_Points.empty()
        && std::none_of(trace.Tb_Tot_Points.begin(), trace.Tb_Tot_Points.end(),
                        [](const auto &p) { return p->dHeure.has_value(); });
}
} // namespace

bool readTrackText(const QString &path, QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Track files carry no declared encoding; their headers may hold Latin-1 names.
    const QByteArray bytes = f.readAll();
    text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(bytes);
    return true;
}

bool isIgcName(const QString &name)
{
    return name.contains(QStringLiteral(".IGC"), Qt::CaseInsensitive);
}

bool isGpxName(const QString &name)
{
    return name.endsWith(QStringLiteral(".gpx"), Qt::CaseInsensitive);
}

bool Decodage_En_Tete(TraceIGC &trace, const QString &path)
{
    QString text;
    if (!readTrackText(path, text) || !longEnough(text))
        return false;
    trace.ficIGC = text;
    trace.Decode_IGC(false);
    return trace.Decodage_En_Tete;
}

bool Decodage_En_Tete_GPX(TraceIGC &trace, const QString &path, bool *undated)
{
    if (undated)
        *undated = false;
    QString text;
    if (!readTrackText(path, text) || !longEnough(text))
        return false;
    // The GPX decoding does not clear what an earlier file left in the scratch track.
    const std::shared_ptr<TrackEnv> env = trace.env;
    trace = TraceIGC();
    trace.env = env;
    trace.ficGPX = text;
    trace.Decode_GPX(false); // reads the whole track: a GPX file has no header to stop at
    if (undated)
        *undated = lacksTimes(trace);
    return trace.Decodage && trace.DT_Deco.has_value();
}

std::unique_ptr<TraceIGC> Decodage_Complet(const QString &path, const TrackDefaults &defaults, bool *undated)
{
    if (undated)
        *undated = false;
    const QString ending = QFileInfo(path).fileName().right(3).toUpper();
    if (ending != QLatin1String("IGC") && ending != QLatin1String("GPX"))
        return {};
    QString text;
    if (!readTrackText(path, text) || !longEnough(text))
        return {};
    auto trace = std::make_unique<TraceIGC>();
    if (ending == QLatin1String("IGC")) {
        trace->ficIGC = text;
        trace->Decode_IGC(true);
        if (!trace->Decodage)
            return {};
        return trace;
    }
    trace->ficGPX = text;
    trace->sPilote = defaults.pilot;
    trace->sVoile = defaults.glider;
    trace->Decode_GPX(true);
    if (!trace->Decodage) {
        if (undated)
            *undated = lacksTimes(*trace);
        return {};
    }
    try {
        trace->Encode_IGC(); // the logbook keeps every track as IGC text
    } catch (const std::exception &) {
        return {}; // a point without time cannot be written
    }
    // What the logbook will show is the decoding of that text: store that, or nothing.
    auto stored = std::make_unique<TraceIGC>();
    stored->env = trace->env;
    stored->ficIGC = trace->ficIGC;
    stored->Decode_IGC(true);
    if (!stored->Decodage)
        return {};
    return stored;
}
