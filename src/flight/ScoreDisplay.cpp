/*
 * Turns the scorer's JSON text into panel labels, route and leg lines, an average speed and a
 * report block, and stores that text with its flight. decodeScore works in a fixed order: the
 * structure is checked first, "drawScore" then sets the panel, the distance and the triangle flag,
 * the route gives the start and end fixes, and these with the distance give the speed. The leg
 * lines need the triangle flag, and the report gathers all of it. The result is a separate object,
 * so an exception midway leaves the caller's panel as it was.
 */
#include "flight/ScoreDisplay.h"

#include "app/TextRows.h"
#include "common/LeadingNumber.h"
#include "maps/LeafMap.h"
#include "maps/PageText.h"
#include "track/NumberText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

namespace {
const QString eol = QStringLiteral("\n");

QJsonArray memberArray(const QJsonObject &root, const char *name)
{
    // An absent member gives an undefined value, which is no array either, so both cases throw the
    // same error.
    const QJsonValue v = root.value(QLatin1String(name));
    if (!v.isArray())
        throw ScoreTextError(std::string("The score text has no array \"") + name + "\".");
    return v.toArray();
}

// The fields of an element as its JSON text gives them: without its first "[" and first "]",
// cut at every comma; so a text holding a comma is cut there.
QStringList elementFields(const QJsonValue &element)
{
    if (!element.isArray())
        throw ScoreTextError("A score entry is not an array.");
    // The element [45.5,6.25,120] is written as text and cut into "45.5", "6.25" and "120".
    // Strings keep their JSON quotes, which the caller has to strip.
    QString text = QString::fromUtf8(QJsonDocument(element.toArray()).toJson(QJsonDocument::Compact));
    const qsizetype open = text.indexOf(u'[');
    if (open >= 0)
        text.remove(open, 1);
    const qsizetype close = text.indexOf(u']');
    if (close >= 0)
        text.remove(close, 1);
    return text.split(u',');
}

double numberField(const QStringList &fields, qsizetype i)
{
    // A short entry is no error: its missing fields count as 0.
    return i < fields.size() ? leadingNumber(fields.at(i)) : 0.0;
}

QString legLine(qsizetype k, qsizetype n, bool triangle, const QString &label)
{
    const auto num = [](qsizetype v) { return QString::number(v); };
    // In a triangle the second last leg closes the figure and the last one joins start and
    // landing. Four legs read B1 to B2, B2 to B3, B3 to B1, then BD to BA.
    if (triangle) {
        if (k == 0)
            return QStringLiteral("B") + num(k + 1) + QStringLiteral(" -> ") + QStringLiteral(" B") + num(k + 2)
                   + QStringLiteral(" : ") + label;
        if (k == n - 2)
            return QStringLiteral("B") + num(k + 1) + QStringLiteral(" -> ") + QStringLiteral(" B1 : ") + label;
        if (k == n - 1)
            return QStringLiteral("BD -> BA : ") + label;
        return QStringLiteral("B") + num(k + 1) + QStringLiteral(" -> ") + QStringLiteral(" B") + num(k + 2)
               + QStringLiteral(" : ") + label;
    }
    // An open route runs from start to landing through its turnpoints. Three legs read BD to B1,
    // B1 to B2, B2 to BA; a single leg takes this first form.
    if (k == 0)
        return QStringLiteral("BD") + QStringLiteral(" -> ") + QStringLiteral(" B") + num(k + 1) + QStringLiteral(" : ")
               + label;
    if (k == n - 1)
        return QStringLiteral("B") + num(k) + QStringLiteral(" -> ") + QStringLiteral(" BA : ") + label;
    return QStringLiteral("B") + num(k) + QStringLiteral(" -> ") + QStringLiteral(" B") + num(k + 1)
           + QStringLiteral(" : ") + label;
}

} // namespace

ScoreDecoding decodeScore(const QString &json, const PointList &tbCalcul, const ScorePanel &shown,
                          const std::function<QString(int)> &text, const QLocale &locale)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    // A valid JSON array is refused as well, since the members are looked up by name.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw ScoreTextError("The score text is not a JSON object.");
    const QJsonObject root = doc.object();
    const QJsonValue scoreValue = root.value(QLatin1String("drawScore"));
    if (!scoreValue.isObject())
        throw ScoreTextError("The score text has no object \"drawScore\".");
    // Both lists are checked before anything is worked out.
    const QJsonArray route = memberArray(root, "drawPoints");
    const QJsonArray legs = memberArray(root, "drawTexts");

    const QString markText = locale.decimalPoint();
    // Qt gives the decimal mark as a string, the number formatting takes one character; a point
    // stands in if the locale has none.
    const QChar mark = markText.isEmpty() ? QLatin1Char('.') : markText.front();
    ScoreDecoding d;
    // Starting from the shown panel is what lets a member missing from the score keep its label.
    // Only the speed is always set anew.
    d.panel = shown;
    // Kept outside the loop for the speed; without "scoreDistance" it stays 0 and no speed is
    // shown.
    double distance = 0;

    const QJsonObject score = scoreValue.toObject();
    // QJsonObject goes through its keys in sorted order, not in the order of the text, so no
    // branch may depend on another having run.
    for (auto it = score.begin(); it != score.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("scoreLeague")) {
            // Through a variant, a code given as a number still becomes text; toString on the JSON
            // value would give an empty string.
            const QString code = it.value().toVariant().toString();
            if (code == QLatin1String("FR")) {
                d.panel.league = text(TextFrenchLeague);
                d.panel.leagueFlag = ScorePicture::France;
            } else if (code == QLatin1String("CH")) {
                d.panel.league = text(TextSwissLeague);
                d.panel.leagueFlag = ScorePicture::Switzerland;
            } else if (code == QLatin1String("XC")) {
                d.panel.league = QStringLiteral("World XContest");
                d.panel.leagueFlag = ScorePicture::XContest;
            } else {
                // An unknown code is shown as it stands, under the XContest picture.
                d.panel.league = code;
                d.panel.leagueFlag = ScorePicture::XContest;
            }
            // Every code, not only the three named ones: a declaration must never go out for a
            // league other than the one drawn.
            d.league = code;
        } else if (key == QLatin1String("scoreShape")) {
            const QString shape = it.value().toVariant().toString();
            struct Shape
            {
                const char *name;
                int row;
                ScorePicture icon;
                bool triangle;
            };
            static const Shape shapes[] = {
                {"FAI Triangle", TextFaiTriangle, ScorePicture::FaiTriangle, true},
                {"Free flight 2 wpt", TextTwoPoints, ScorePicture::Distance, false},
                {"Flat Triangle", TextFlatTriangle, ScorePicture::FlatTriangle, true},
                {"Free flight 1 wpt", TextOnePoint, ScorePicture::Distance, false},
                {"Free flight 3 wpt", TextThreePoints, ScorePicture::Distance, false},
            };
            // A shape outside the table leaves the label and icon as they were and `triangle`
            // false, so its legs are named as an open route.
            for (const Shape &s : shapes) {
                if (shape == QLatin1String(s.name)) {
                    d.panel.shape = text(s.row);
                    d.panel.shapeIcon = s.icon;
                    d.triangle = s.triangle;
                    break;
                }
            }
        } else if (key == QLatin1String("scoreDistance")) {
            // Only a JSON number counts: a distance given as a string yields 0.
            distance = it.value().toDouble(0);
            d.panel.distance = patternNumber(distance, 2, false, false, mark) + QStringLiteral(" km");
        } else if (key == QLatin1String("scorePoints")) {
            d.panel.points = patternNumber(it.value().toDouble(0), 2, false, false, mark) + QStringLiteral(" pts");
        }
    }

    int startIndex = 0;
    int endIndex = 0;
    const qsizetype n = route.size();
    for (qsizetype j = 0; j < n; ++j) {
        // The fields are the two coordinates and then the fix's index in tbCalcul.
        const QStringList f = elementFields(route.at(j));
        const QString where = patternNumber(numberField(f, 0), 4, false, false, mark) + QLatin1Char(' ')
                              + patternNumber(numberField(f, 1), 4, false, false, mark);
        const int index = toInt32Trunc(numberField(f, 2));
        // The first entry is the start, the last the landing, the rest B1, B2 and so on: five
        // entries give three turnpoints. A lone entry is the start only, and endIndex stays 0.
        if (j == 0) {
            startIndex = index;
            d.startLine = QStringLiteral("BD : ") + where;
        } else if (j == n - 1) {
            endIndex = index;
            d.endLine = QStringLiteral("BA : ") + where;
        } else {
            d.turnpointLines += QStringLiteral("B") + QString::number(j) + QStringLiteral(" : ") + where + eol;
        }
    }

    // The route may end on the table's last fix.
    double speed = 0;
    // The indexes come from the score text, so range, pointer and time are all tested before the
    // fix is dereferenced.
    const auto inTable = [&tbCalcul](int i) {
        return i >= 0 && static_cast<size_t>(i) < tbCalcul.size() && tbCalcul[static_cast<size_t>(i)]
               && tbCalcul[static_cast<size_t>(i)]->dHeure;
    };
    if (inTable(startIndex) && inTable(endIndex)) {
        const qint64 duration = tbCalcul[static_cast<size_t>(startIndex)]->dHeure->secsTo(
            *tbCalcul[static_cast<size_t>(endIndex)]->dHeure);
        // Start and end on the same fix, or an end before the start, give no speed; this also
        // prevents a division by zero. Otherwise 42 km in 5400 s gives 42 * 3600 / 5400 = 28 km/h.
        if (duration > 0)
            speed = distance * 3600.0 / static_cast<double>(duration);
    }
    // Emptied rather than kept, so a speed from an earlier score can't stand beside new figures.
    d.panel.speed = speed > 0 ? patternNumber(speed, 2, true, false, mark) : QString();

    const qsizetype legCount = legs.size();
    for (qsizetype k = 0; k < legCount; ++k) {
        const QJsonValue element = legs.at(k);
        if (!element.isArray())
            throw ScoreTextError("A score label entry is not an array.");
        // A skipped entry still counts in k and legCount, so the other legs keep their names.
        if (element.toArray().size() != 3)
            continue;
        QString label = elementFields(element).value(0);
        // Strips the JSON quotes left by elementFields.
        label.remove(u'"');
        // Only the first minus goes: "-12.5 km" becomes "12.5 km", and later ones stay.
        const qsizetype minus = label.indexOf(u'-');
        if (minus >= 0)
            label.remove(minus, 1);
        d.legLines += legLine(k, legCount, d.triangle, label) + eol;
    }

    const QString rule(30, QChar(0x2014));
    // Built from the panel, so labels kept from before appear here too. The turnpoint and leg
    // lines bring their own line ends; the start and end lines need one added.
    d.report = d.panel.league + eol + d.panel.shape + QLatin1Char(' ') + d.panel.distance + QLatin1Char(' ')
               + text(TextScore) + QStringLiteral(" : ") + d.panel.points + eol + text(TextAverageSpeed)
               + QStringLiteral(" : ") + d.panel.speed + QStringLiteral(" km/h") + eol + rule + eol + d.startLine + eol
               + d.turnpointLines + d.endLine + eol + eol + d.legLines + rule + eol;
    return d;
}

// Both columns change in one statement, so the league can't be stored without its score.
QString storeFlightScore(QSqlDatabase &db, qint64 flightId, int leagueIndex, const QString &json)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE Vol SET V_League = ?, V_Score = ? WHERE V_ID = ?"));
    q.addBindValue(leagueIndex);
    // A null string would be bound as SQL NULL.
    q.addBindValue(json.isNull() ? QStringLiteral("") : json);
    q.addBindValue(flightId);
    // An id that matches no row is no failure for SQL: nothing is updated and the result is empty,
    // as on success.
    if (!q.exec())
        return q.lastError().text();
    return {};
}
