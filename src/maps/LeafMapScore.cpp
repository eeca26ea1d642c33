/*
 * Writes the scored flight into a map page as script: markers for start, turnpoints and end, and
 * leg lines with their distances. jsVisuBal and jsVisuScore serve the flight view and are chained
 * by Html_Add_Score, while jsScoreBal and jsScoreTrace fill the placeholders of a separate score
 * page. Each of these four parses the trace's ScoreJSON again, so they share no parsed state. A
 * text of the wrong shape ends in a ScoreTextError before any script is put into the page, whereas
 * a bad point index costs just that marker's popup.
 */
#include "maps/LeafMap.h"

#include "maps/PageText.h"
#include "track/NumberText.h"
#include "track/TraceIGC.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// The score text comes from an external program or a stored logbook column: it is read as
// JSON structure, coordinates must be numbers and are written as number text, and an index is
// used only when it points into Tb_Calcul.

namespace {

// Valid JSON is not enough: a text such as [] parses but is refused, since the callers look up
// members by name.
QJsonObject scoreRoot(const QString &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw ScoreTextError("The score text is not a JSON object.");
    return doc.object();
}

// A missing member reads as an undefined value, so it fails the same test as one of the wrong type
// and gives the same error.
QJsonArray memberArray(const QJsonObject &root, const char *name)
{
    const QJsonValue v = root.value(QLatin1String(name));
    if (!v.isArray())
        throw ScoreTextError(std::string("The score text has no array \"") + name + "\".");
    return v.toArray();
}

QJsonObject memberObject(const QJsonObject &root, const char *name)
{
    const QJsonValue v = root.value(QLatin1String(name));
    if (!v.isObject())
        throw ScoreTextError(std::string("The score text has no object \"") + name + "\".");
    return v.toObject();
}

// "lat,lon" of a [lat, lon, ...] entry; both must be numbers.
QString entryPosition(const QJsonValue &entry, qsizetype first = 0)
{
    // `first` is where the latitude sits: 0 for a point [lat, lon, index], 1 for a label entry
    // [label, lat, lon]. Whole numbers pass too, because isDouble() is true for any JSON number.
    if (!entry.isArray())
        throw ScoreTextError("A score entry is not an array.");
    const QJsonArray a = entry.toArray();
    if (a.size() < first + 2 || !a.at(first).isDouble() || !a.at(first + 1).isDouble())
        throw ScoreTextError("A score position is not a pair of numbers.");
    return plainNumber(a.at(first).toDouble()) + QLatin1Char(',') + plainNumber(a.at(first + 1).toDouble());
}

// The Tb_Calcul index of a drawPoints entry; -1 when it holds none.
int entryIndex(const QJsonValue &entry)
{
    // toArray() gives an empty array for anything that is not one, so such an entry also ends as
    // -1. [45.1, 5.2, 37] gives 37 and [45.1, 5.2] gives -1, which scorePopup turns into a marker
    // without popup.
    const QJsonArray a = entry.toArray();
    if (a.size() < 3 || !a.at(2).isDouble())
        return -1;
    return toInt32Trunc(a.at(2).toDouble());
}

// A label as script: its content is shown as HTML, so a text goes in escaped as a string
// literal; numbers as number text; anything else as the escaped text of its JSON.
QString labelScript(const QJsonValue &v)
{
    // Numbers, booleans and null go in bare, so the page receives them as script values and not as
    // strings.
    if (v.isDouble())
        return plainNumber(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isNull())
        return QStringLiteral("null");
    // Both escapes are needed, in this order: the script engine undoes the string literal, and the
    // HTML escapes have to survive that to reach the popup or label.
    if (v.isString())
        return jsStringLiteral(htmlEscaped(v.toString()));
    return jsStringLiteral(htmlEscaped(QString::fromUtf8(v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                                                                     : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact))));
}

QString turnpointIconLine(const MapAssets &a, int k)
{
    // Turnpoints 1 to 6 map to icon8.png to icon13.png. For any other k the line stays empty, so
    // the icon class sets no iconUrl of its own and keeps what L.Icon.Default provides.
    if (k < 1 || k > 6)
        return QString();
    return QStringLiteral("iconUrl: '") + jsSingleQuotedText(a.kmlIcons) + QStringLiteral("/mapfiles/kml/pal3/icon")
        + QString::number(7 + k) + QStringLiteral(".png',");
}

// The icon class, the icon and the marker of turnpoint k at `where`; its popup follows.
QString turnpointMarker(const MapAssets &a, int k, const QString &where)
{
    // The number goes into the names of the icon class and the icon, so the turnpoints of one page
    // do not overwrite each other's. The last line has no semicolon, which lets scorePopup chain
    // .bindPopup onto it.
    const QString n = QString::number(k);
    return QStringLiteral("    var StylIcon") + n + QStringLiteral(" = L.Icon.Default.extend({\n")
        + QStringLiteral("        options: {\n") + turnpointIconLine(a, k) + QLatin1Char('\n')
        + QStringLiteral("            iconSize:     [32, 32]\n") + QStringLiteral("        }\n")
        + QStringLiteral("    });\n") + QStringLiteral("    var Icon") + n + QStringLiteral(" = new StylIcon") + n
        + QStringLiteral("();\n") + QStringLiteral("    var markerBal = new L.marker(new L.LatLng(") + where
        + QStringLiteral("), {icon: Icon") + n + QStringLiteral("})\n");
}

QChar decimalMark(const QLocale &locale)
{
    const QString mark = locale.decimalPoint();
    return mark.isEmpty() ? QLatin1Char('.') : mark.front();
}

} // namespace

// Appends the popup call that completes an open marker statement, including its closing semicolon.
// The index counts in Tb_Calcul, not in Tb_Good_Points.
void LeafMap::scorePopup(QString &out, const QString &title, int index) const
{
    const PointList &calc = trace().Tb_Calcul;
    // Without a usable point nothing is appended and the marker remains. The script still holds,
    // since the line that follows begins a new statement and JavaScript ends the open one at the
    // line break.
    if (index < 0 || static_cast<size_t>(index) >= calc.size() || !calc[static_cast<size_t>(index)])
        return;
    const PointIGC &p = *calc[static_cast<size_t>(index)];
    const QChar mark = decimalMark(settings.locale);
    out += QString(20, QLatin1Char(' ')) + QStringLiteral(".bindPopup(\"<b>") + jsHtmlText(title) + QStringLiteral("</b><br/>")
        + jsHtmlText(shortTime(p)) + QStringLiteral("<br/>Alt GPS : ") + QString::number(p.AltiGPS) + QStringLiteral("<br/>")
        + patternNumber(p.Vitesse, 2, true, false, mark) + QStringLiteral("km/h<br/>")
        + patternNumber(p.Vario, 2, true, true, mark) + QStringLiteral("m/s\");\n");
}

// Entry order decides the role: of 5 drawPoints, 0 is the start, 1 to 3 become B1 to B3 and 4 is
// the end. A single entry counts as the start, because that case is tested first.
QString LeafMap::jsVisuBal(const QString &page)
{
    const QJsonArray points = memberArray(scoreRoot(trace().ScoreJSON), "drawPoints");
    // The icon host is a setting placed inside a single-quoted script string, so it is escaped for
    // that first.
    const QString kml = jsSingleQuotedText(settings.assets.kmlIcons);
    QString s;
    s += QStringLiteral("    var SPIcon = L.Icon.Default.extend({\n");
    s += QStringLiteral("        options: {\n");
    s += QStringLiteral("        iconUrl: '") + kml + QStringLiteral("/mapfiles/kml/pal4/icon20.png',\n");
    s += QStringLiteral("        iconSize:     [32, 32]\n");
    s += QStringLiteral("        }\n");
    s += QStringLiteral("    });\n");
    s += QLatin1Char('\n');
    s += QStringLiteral("    var StartIcon = new SPIcon();\n");
    const auto n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        // at() returns a value, and binding it to a const reference keeps it alive for the whole
        // pass.
        const QJsonValue &entry = points.at(i);
        const QString where = entryPosition(entry);
        const int index = entryIndex(entry);
        if (i == 0) {
            s += QStringLiteral("    var markerBal = new L.marker(new L.LatLng(") + where + QStringLiteral("), {icon: StartIcon})\n");
            scorePopup(s, text(196), index);
            // Each marker reuses the script variable markerBal, so it has to join LayerBal before
            // the next one is assigned.
            s += QStringLiteral("    LayerBal.addLayer(markerBal);\n");
            s += QLatin1Char('\n');
        } else if (i == n - 1) {
            s += QLatin1Char('\n');
            s += QStringLiteral("    var IconEP = L.Icon.Default.extend({\n");
            s += QStringLiteral("        options: {\n");
            s += QStringLiteral("        iconUrl: '") + kml + QStringLiteral("/mapfiles/kml/pal4/icon21.png',\n");
            s += QStringLiteral("        iconSize:     [32, 32]\n");
            s += QStringLiteral("        }\n");
            s += QStringLiteral("    });\n");
            s += QStringLiteral("    var EndIcon = new IconEP();\n");
            s += QLatin1Char('\n');
            s += QStringLiteral("    var markerBal = new L.marker(new L.LatLng(") + where + QStringLiteral("), {icon: EndIcon})\n");
            scorePopup(s, text(197), index);
            s += QStringLiteral("    LayerBal.addLayer(markerBal);\n");
        } else {
            s += turnpointMarker(settings.assets, i, where);
            scorePopup(s, QStringLiteral("B") + QString::number(i), index);
            s += QStringLiteral("   LayerBal.addLayer(markerBal);\n");
        }
    }
    // The leading // belongs to the placeholder. A page that gets no score keeps a harmless script
    // comment there, and replacing the whole marker turns the line into live script.
    return replaceFirst(page, QStringLiteral("//%ScoreBalises%"), s);
}

// Fills a page that has separate places for start, turnpoints and end, hence the three strings.
// The script uses StartIcon without defining it, so the page has to do that, unlike in jsVisuBal,
// which writes the definition itself.
QString LeafMap::jsScoreBal(const QString &page)
{
    const QJsonObject root = scoreRoot(trace().ScoreJSON);
    const QJsonArray points = memberArray(root, "drawPoints");
    const QJsonArray texts = memberArray(root, "drawTexts");
    // Called for its check alone: a score without a drawScore object is refused here, although
    // nothing from it is used.
    memberObject(root, "drawScore");
    QString start;
    QString turnpoints;
    QString end;
    const auto n = static_cast<int>(points.size());
    for (int i = 0; i < n; ++i) {
        const QJsonValue &entry = points.at(i);
        const QString where = entryPosition(entry);
        const int index = entryIndex(entry);
        if (i == 0) {
            start += QStringLiteral("    var markerBal = new L.marker(new L.LatLng(") + where + QStringLiteral("), {icon: StartIcon})\n");
            scorePopup(start, text(196), index);
        } else if (i == n - 1) {
            end += QStringLiteral("    var markerBal = new L.marker(new L.LatLng(") + where + QStringLiteral("), {icon: StartIcon})\n");
            scorePopup(end, text(196), index);
        } else {
            // The turnpoints add themselves to LayerBal below. The start and end texts stop after
            // their popup, so adding those markers is left to the page.
            turnpoints += turnpointMarker(settings.assets, i, where);
            scorePopup(turnpoints, text(196), index);
            turnpoints += QStringLiteral("   LayerBal.addLayer(markerBal);\n");
        }
    }
    QString labels;
    for (const QJsonValue &entry : texts) {
        if (!entry.isArray())
            throw ScoreTextError("A score label entry is not an array.");
        const QJsonArray a = entry.toArray();
        // An array of another length is passed over, while an entry that is no array at all throws
        // above.
        if (a.size() != 3)
            continue;
        // Position and label are pushed as a pair, so the same index in tabDist and InfoDist means
        // the same label. The offset of 1 skips the label text at the front of the entry.
        labels += QStringLiteral("tabDist.push(new L.LatLng(") + entryPosition(entry, 1) + QStringLiteral("));\n");
        labels += QStringLiteral("InfoDist.push(") + labelScript(a.at(0)) + QStringLiteral(");\n");
    }
    return fillTemplate(page, {{QStringLiteral("%StartBal%"), start},
                               {QStringLiteral("%Balises%"), turnpoints},
                               {QStringLiteral("%EndBal%"), end},
                               {QStringLiteral("%Distances%"), labels}});
}

namespace {

// The leg script of both score-line writers; dashed for the closing leg of a triangle.
QString legScript(const QJsonObject &root, bool flightView)
{
    // A missing drawScore or drawLines throws. A missing scoreShape does not: it reads as an empty
    // text, and the flight is drawn without a dashed leg.
    const QJsonObject score = memberObject(root, "drawScore");
    const QJsonArray lines = memberArray(root, "drawLines");
    const bool triangle = score.value(QLatin1String("scoreShape")).toString().contains(QLatin1String("Triangle"));
    QString s;
    const auto count = static_cast<int>(lines.size());
    for (int j = 0; j < count; ++j) {
        if (!lines.at(j).isArray())
            throw ScoreTextError("A score line is not an array.");
        const QJsonArray line = lines.at(j).toArray();
        // A line without exactly two ends is skipped but still counts in j, so the names Line0,
        // Line1 and so on can have gaps.
        if (line.size() != 2)
            continue;
        const QString a = entryPosition(line.at(0));
        const QString b = entryPosition(line.at(1));
        // In a triangle with 4 lines, leg 3 is the closing one and becomes dashed grey; legs 0 to
        // 2 stay solid yellow. For other shapes the last leg is solid too.
        const bool dashed = triangle && j == count - 1;
        const QString J = QString::number(j);
        s += QStringLiteral("var Line") + J + QStringLiteral(" = L.polyline([new L.LatLng(") + a + QStringLiteral("),\n");
        // The flight view collects lines and labels in ScoreMarkers, so they are shown and hidden
        // together. The score page puts the lines straight on the map and the labels in LayerDist.
        if (flightView) {
            s += QString(dashed ? 18 : 19, QLatin1Char(' ')) + QStringLiteral("new L.LatLng(") + b + QStringLiteral(")],\n");
            s += dashed ? QString(21, QLatin1Char(' ')) + QStringLiteral("{color: '#848484',weight: 3, dashArray: '10,5', opacity: 1 });\n")
                        : QString(22, QLatin1Char(' ')) + QStringLiteral("{color: '#FFFF00',weight: 3,opacity: 1 });\n");
            s += QStringLiteral("Line") + J + QStringLiteral(".addTo(ScoreMarkers);\n");
        } else {
            s += QStringLiteral("    new L.LatLng(") + b + QStringLiteral(")],\n");
            s += dashed ? QStringLiteral("        {color: '#848484',weight: 3, dashArray: '10,5', opacity: 1 });\n")
                        : QStringLiteral("        {color: '#FFFF00',weight: 3,opacity: 1 });\n");
            s += QStringLiteral("map.addLayer(Line") + J + QStringLiteral(");");
        }
        // labelDist and LabelInfo are reused by every leg, so a label has to be filled, placed and
        // added to its layer before the next leg begins.
        s += QStringLiteral("labelDist = new L.Label();\n");
        // The distance is worked out in the browser: distanceTo gives metres, so the division by
        // 1000 and toFixed(2) turn 12345 into '12.35 km' or the like.
        s += QStringLiteral("LabelInfo = (new L.LatLng(") + a + QStringLiteral(").distanceTo(new L.LatLng(") + b
            + QStringLiteral(")) / 1000).toFixed(2) + ' km';\n");
        s += QStringLiteral("labelDist.setContent(LabelInfo);\n");
        s += QStringLiteral("labelDist.setLatLng(Line") + J + QStringLiteral(".getBounds().getCenter());\n");
        s += flightView ? QStringLiteral("ScoreMarkers.addLayer(labelDist);\n") : QStringLiteral("LayerDist.addLayer(labelDist);\n");
        s += QLatin1Char('\n');
    }
    return s;
}

} // namespace

QString LeafMap::jsVisuScore(const QString &page)
{
    return replaceFirst(page, QStringLiteral("//%ScoreLines%"), legScript(scoreRoot(trace().ScoreJSON), true));
}

QString LeafMap::jsScoreTrace(const QString &page)
{
    return replaceFirst(page, QStringLiteral("%Lines%"), legScript(scoreRoot(trace().ScoreJSON), false));
}

// Takes a built flight view page and adds the score to it. The page has to define ScoreMarkers and
// LayerBal, since the inserted script uses them by name.
QString LeafMap::Html_Add_Score(const QString &page)
{
    QString out = jsVisuScore(jsVisuBal(page));
    // These are entries for the page's layer list, which let the user switch lines and turnpoints
    // separately.
    out = replaceFirst(out, QStringLiteral("//%ScoreOptions%"), QStringLiteral("\"Score\" : ScoreMarkers,\n\"Balises\" : LayerBal"));
    out = replaceFirst(out, QStringLiteral("//%AddScoreMarkers%"), QStringLiteral("    map.addLayer(ScoreMarkers);"));
    // Stored last, so a ScoreTextError from the steps above leaves the previous BuiltPage
    // untouched.
    BuiltPage = out;
    return out;
}
