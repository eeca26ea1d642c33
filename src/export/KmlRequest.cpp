/*
 * Turns the choices of an options window into a configured document writer, and holds the small
 * text and path rules that go with it. kmlFromChoices() only fills fields and starts no work. The
 * two scoring functions are meant in sequence: kmlNeedsScoring() tells whether an answer must be
 * fetched, prepareKmlScore() makes a fetched one usable.
 */
#include "export/KmlRequest.h"

#include "common/LeadingNumber.h"
#include "kml/Kml.h"
#include "track/TraceIGC.h"

std::shared_ptr<Kml> kmlFromChoices(const KmlChoices &c, std::shared_ptr<TraceIGC> track)
{
    auto k = std::make_shared<Kml>();
    k->KmlTrace = std::move(track);
    k->GraphAltiBaro = !c.altGps;
    k->Appli_Reduc = c.reduc;
    k->Kml_GE_Launch = c.runGE;
    k->T_Deg_Alti = c.degAlti;
    k->T_Deg_Vario = c.degVario;
    k->T_Deg_Speed = c.degSpeed;
    k->T_CFD = c.cfd;
    k->T_Thermique = c.thermique;
    k->T_Replay = c.replay;
    // A path left from an earlier choice is ignored when save is not ticked.
    if (c.save) {
        k->Kml_Rec = true;
        k->Kml_Path = c.path;
    }
    k->camDessus = cameraValue(c.camDessus);
    k->camTimer = cameraValue(c.camTimer);
    k->camRecul = cameraValue(c.camRecul);
    k->camIncli = cameraValue(c.camIncli);
    k->camStep = cameraValue(c.camStep);
    k->Kml_Debug = true;
    return k;
}

int cameraValue(const QString &text)
{
    return leadingInt(text);
}

QString suggestedKmlName(const QString &pilot, const QString &dateSql)
{
    // Only letters, digits, "-" and "_" stay: a "/" or a control character from the pilot's
    // name would name another folder or a file no dialog shows.
    const auto safe = [](QString text, bool keepHyphens) {
        // Works on the lambda's own copy. "Jean Paul " with "2012-07-27" gives
        // "Jean_Paul_2012_07_27".
        for (QChar &c : text)
            if (!c.isLetterOrNumber() && c != u'_' && !(keepHyphens && c == u'-'))
                c = u'_';
        return text;
    };
    return safe(pilot.trimmed(), true) + QLatin1Char('_') + safe(dateSql, false);
}

QString kmlPathForChoice(const QString &chosen)
{
    QString path = chosen;
    // Just one ending goes: "vol.KML" gives "vol.kmz", "vol.kml.kmz" stays as it is.
    if (path.endsWith(QLatin1String(".kml"), Qt::CaseInsensitive) || path.endsWith(QLatin1String(".kmz"), Qt::CaseInsensitive))
        path.chop(4);
    return path + QStringLiteral(".kmz");
}

bool prepareKmlScore(TraceIGC &track)
{
    // Points already there are kept, not rebuilt.
    if (track.Tb_Calcul.empty())
        track.Score_Tb_Calcul();
    try {
        track.Score_Decode();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool kmlNeedsScoring(bool cfd, const QString &scoreJson)
{
    return cfd && scoreJson.isEmpty();
}
