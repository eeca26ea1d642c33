/*
 * Reads the score's JSON text into the Score_ fields and works out the route's average speed. The
 * drawScore object supplies league, shape, distance and points, while drawPoints supplies indices
 * into Tb_Calcul. Those indices give the turnpoint table and the two fixes whose times the speed
 * is taken from, so Tb_Calcul must still be the table the score was computed on. Malformed
 * structure is reported by std::runtime_error.
 */
#include "track/TraceIGC.h"

#include "track/NumberText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <stdexcept>

namespace {
// The third value of a route entry: its index into Tb_Calcul; an entry too short gives 0.
int routeIndex(const QJsonValue &entry)
{
    // A wrong type stops the decoding, whereas a short entry or a third value that is not a number
    // counts as index 0.
    if (!entry.isArray())
        throw std::runtime_error("score: a drawPoints entry is not an array");
    const QJsonArray values = entry.toArray();
    if (values.size() < 3)
        return 0;
    return toInt32Trunc(values.at(2).toDouble(0));
}
} // namespace

// The reset comes before parsing, so a throw leaves the fields cleared, or holding the drawScore
// values when only drawPoints is bad. Callers must be ready for the exception.
void TraceIGC::Score_Decode()
{
    // Nothing of an earlier score may survive into this one.
    Score_League.clear();
    Score_Shape.clear();
    Score_Route_Km = 0;
    Score_Route_Pts = 0;
    Score_Moyenne = 0;
    Score_Triangle = false;
    Score_Tb_Balises.fill(0);
    Score_Nb_Balises = 0;

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(ScoreJSON.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw std::runtime_error("score: the text is not a JSON object");
    const QJsonObject root = doc.object();

    const QJsonValue scoreValue = root.value(QStringLiteral("drawScore"));
    if (!scoreValue.isObject())
        throw std::runtime_error("score: drawScore is missing or not an object");
    const QJsonObject score = scoreValue.toObject();
    TrackEnv &env = context();
    // Keys may come in any order and unknown ones are skipped. A missing key leaves its field at
    // the reset value.
    for (auto it = score.begin(); it != score.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("scoreLeague")) {
            const QString league = it.value().toString();
            if (league == QLatin1String("FR"))
                Score_League = env.text(575);
            else if (league == QLatin1String("CH"))
                Score_League = env.text(576);
            else if (league == QLatin1String("XC"))
                Score_League = QStringLiteral("World XContest");
            else
                Score_League = league;
        } else if (key == QLatin1String("scoreShape")) {
            // An unlisted shape leaves Score_Shape empty and Score_Triangle false; only the two
            // triangle shapes set the flag.
            const QString shape = it.value().toString();
            if (shape == QLatin1String("FAI Triangle")) {
                Score_Shape = env.text(580);
                Score_Triangle = true;
            } else if (shape == QLatin1String("Free flight 2 wpt")) {
                Score_Shape = env.text(577);
            } else if (shape == QLatin1String("Flat Triangle")) {
                Score_Shape = env.text(579);
                Score_Triangle = true;
            } else if (shape == QLatin1String("Free flight 1 wpt")) {
                Score_Shape = env.text(581);
            } else if (shape == QLatin1String("Free flight 3 wpt")) {
                Score_Shape = env.text(583);
            }
        } else if (key == QLatin1String("scoreDistance")) {
            Score_Route_Km = it.value().toDouble(0);
        } else if (key == QLatin1String("scorePoints")) {
            Score_Route_Pts = it.value().toDouble(0);
        }
    }

    const QJsonValue pointsValue = root.value(QStringLiteral("drawPoints"));
    if (!pointsValue.isArray())
        throw std::runtime_error("score: drawPoints is missing or not an array");
    const QJsonArray route = pointsValue.toArray();
    const qsizetype k = route.size();
    int first = 0;
    int last = 0;
    // With ten entries, the first eight fill the table and the count stays at 8, while last comes
    // from the tenth.
    for (qsizetype i = 0; i < k; ++i) {
        const int p = routeIndex(route.at(i));
        // Room for eight: start, turnpoints, end. Later entries still give the route's end.
        if (i < static_cast<qsizetype>(Score_Tb_Balises.size())) {
            Score_Tb_Balises[static_cast<size_t>(i)] = p;
            Score_Nb_Balises = static_cast<int>(i) + 1;
        }
        if (i == 0)
            first = p;
        // A single-entry route leaves last at 0, the table's first point.
        if (i > 0 && i == k - 1)
            last = p;
    }

    // A route may end on the table's last point.
    const qsizetype lastIndex = static_cast<qsizetype>(Tb_Calcul.size()) - 1;
    // The indices come from the text, so they are checked before use. An empty table makes
    // lastIndex -1, which no index passes.
    if (first >= 0 && last >= 0 && first <= lastIndex && last <= lastIndex) {
        const auto &a = Tb_Calcul[static_cast<size_t>(first)];
        const auto &b = Tb_Calcul[static_cast<size_t>(last)];
        if (a && b && a->dHeure && b->dHeure) {
            // Kilometres over seconds, times 3600: 45 km in 5400 s gives 30 km/h. A zero or
            // negative duration leaves the average at 0, which also avoids dividing by zero.
            const qint64 d = a->dHeure->secsTo(*b->dHeure);
            if (d > 0)
                Score_Moyenne = Score_Route_Km / static_cast<double>(d) * 3600.0;
        }
    }
    // A negative distance in the text would make the average negative.
    if (Score_Moyenne < 0)
        Score_Moyenne = 0;
}
