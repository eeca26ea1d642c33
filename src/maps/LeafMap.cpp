/*
 * Turns a track or a list of positions into complete Leaflet map pages. The Data_ operations write
 * JavaScript lines into string members such as jstabPoints and jsInfo; the Html_ operations then
 * load a template, put in the asset addresses, replace the data placeholders and keep the page in
 * BuiltPage. So a Data_ operation has to run before its Html_ partner, except for the waypoint
 * page, which gathers its own data, and the single-position pages, which read Tb_Coord directly.
 * Tb_Coord is shared further: its first entry also steers DefaultLayer, which each Html_ operation
 * here uses to choose the starting background.
 */
#include "maps/LeafMap.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "maps/PageText.h"
#include "photos/GeoPhoto.h"
#include "track/NumberText.h"
#include "track/TraceIGC.h"

#include <QFile>
#include <QHash>
#include <QUrl>

#include <algorithm>

// Starts from the program's own asset set and passes it through localSet only when an asset folder
// is configured. The locale is not taken from the program, so it keeps the system default of the
// struct.
MapSettings MapSettings::fromApp()
{
    App &a = app();
    MapSettings s;
    s.assets = a.mapAssets;
    if (!a.mapAssetFolder.isEmpty())
        s.assets = MapAssets::localSet(s.assets, mapViewAssetRoot());
    s.Default_Map = a.Default_Map;
    s.FinderLat = a.FinderLat;
    s.FinderLong = a.FinderLong;
    // The lambda looks up the application object at each call instead of holding on to it, so a
    // row asked for after the application has gone gives an empty text. tilesUnavailable below is
    // fetched once, when the settings are made.
    s.text = [](int row) { return App::instance() ? App::instance()->T(row) : QString(); };
    s.tilesUnavailable = a.T(OwnText::mapTilesUnavailable);
    return s;
}

MapSettings MapSettings::current()
{
    return App::instance() ? fromApp() : MapSettings();
}

// The settings are a snapshot taken at construction: a later change of Default_Map or the finder
// position in the program does not reach an existing LeafMap.
LeafMap::LeafMap() : settings(MapSettings::current()) {}

LeafMap::LeafMap(MapSettings s) : settings(std::move(s)) {}

// Gives the track or throws MissingObject, so callers need no null check of their own. The
// reference stays valid only as long as something, normally LeafTrace, still owns the track.
TraceIGC &LeafMap::trace() const
{
    if (!LeafTrace)
        throw MissingObject("LeafMap.LeafTrace");
    return *LeafTrace;
}

QString LeafMap::text(int row) const
{
    // Default-made settings have no text function, and calling an empty std::function would throw;
    // an empty text is returned instead.
    return settings.text ? settings.text(row) : QString();
}

QString LeafMap::shortTime(const PointIGC &p) const
{
    // A point without a time gives an empty text. Otherwise only hour and minute are passed on, so
    // seconds are dropped: 14:05:59 is shown as 14:05 in the form the locale prescribes.
    if (!p.dHeure)
        return QString();
    return settings.locale.toString(QTime(p.dHeure->hour(), p.dHeure->minute()), QLocale::ShortFormat);
}

// Latitude comes first, with a bare comma between, because the text is pasted into script as two
// arguments. The numbers must not follow the user's locale: a decimal comma would split one number
// into two arguments.
QString LeafMap::position(const PointIGC &p) const
{
    return plainNumber(p.Latitude) + QLatin1Char(',') + plainNumber(p.Longitude);
}

int LeafMap::trackStep(int lastIndex)
{
    // The division is truncated: a last index of 399 gives 1.995 and so step 1, 400 gives step 2,
    // and 1000 gives step 5. The result must stay at 1 or more, since appendTrackLines divides by
    // it and advances its loop by it.
    return lastIndex > 200 ? std::max(1, toInt32Trunc(lastIndex / 200.0)) : 1;
}

int LeafMap::viewStep(int lastIndex)
{
    // Rounds where trackStep truncates, so the step changes halfway: a last index of 2249 gives
    // 1.499 and step 1, while 2250 gives 1.5 and step 2. Just below such a change a page can
    // therefore hold well over 1500 points.
    return lastIndex > 1500 ? std::max(1, qRound(lastIndex / 1500.0)) : 1;
}

namespace {

// Without a network the page still draws; a tile that cannot come puts one short line into the
// map, which goes again once a whole view of tiles loads.
QString tileWatch(const QString &line)
{
    // tileLine is shared by the whole page, so several failing layers show one line, while failed
    // is counted separately for each layer and restarts with each loading round. Leaflet fires
    // "load" even when some tiles failed, hence the test for zero failures before the line is
    // removed. The _map tests cover a layer that has meanwhile been taken off the map. textContent
    // keeps the message from being read as HTML, and jsStringLiteral has to bring its own quotes.
    return QStringLiteral(
               "    var tileLine = null;\n"
               "    function watchTiles(layer) {\n"
               "        var failed = 0;\n"
               "        layer.on('loading', function () { failed = 0; });\n"
               "        layer.on('tileerror', function (e) {\n"
               "            failed++;\n"
               "            var m = e.target._map;\n"
               "            if (tileLine || !m) return;\n"
               "            tileLine = L.control({position: 'bottomleft'});\n"
               "            tileLine.onAdd = function () {\n"
               "                var d = L.DomUtil.create('div', 'vantil-tile-line');\n"
               "                d.textContent = ")
        + jsStringLiteral(line)
        + QStringLiteral(";\n"
                         "                d.style.cssText = 'background: rgba(255,255,255,0.85); color: #333; padding: 2px 6px; "
                         "font: 12px sans-serif; border-radius: 3px;';\n"
                         "                return d;\n"
                         "            };\n"
                         "            tileLine.addTo(m);\n"
                         "        });\n"
                         "        layer.on('load', function (e) {\n"
                         "            if (failed == 0 && tileLine && e.target._map) { e.target._map.removeControl(tileLine); tileLine = null; }\n"
                         "        });\n"
                         "        return layer;\n"
                         "    }\n");
}

// Declares the script variables osmlayer, OpenTopoMap, mtklayer and fouryoulayer. DefaultLayer
// writes calls on exactly these names, so a renamed variable has to be changed there too.
QString tileLayers(const MapAssets &a, const QString &unavailable)
{
    const auto js = [](const QString &s) { return jsSingleQuotedText(s); };
    QString out;
    out += QStringLiteral("    var osmlayer = new L.TileLayer('") + js(a.osmTiles)
        + QStringLiteral("', {attribution: '&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors'});\n");
    out += QStringLiteral("    var OpenTopoMap = L.tileLayer('") + js(a.openTopoTiles)
        + QStringLiteral("', {maxZoom: 16, attribution: 'Map data: &copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a>, "
                         "<a href=\"http://viewfinderpanoramas.org\">SRTM</a> | Map style: &copy; <a href=\"https://opentopomap.org\">OpenTopoMap</a> "
                         "(<a href=\"https://creativecommons.org/licenses/by-sa/3.0/\">CC-BY-SA</a>)'});\n");
    out += QStringLiteral("    var mtklayer = L.tileLayer('") + js(a.mtkTiles) + QStringLiteral("');\n");
    out += QStringLiteral("    var fouryoulayer = L.tileLayer('") + js(a.fourUTiles) + QStringLiteral("');\n");
    out += tileWatch(unavailable);
    // Has to come after the four declarations: before them the variables would still be undefined
    // and the first layer.on call would stop the script.
    out += QStringLiteral("    [osmlayer, OpenTopoMap, mtklayer, fouryoulayer].forEach(watchTiles);\n");
    // A layer whose plug-in or service script did not load is left out, never stops the page.
    out += QStringLiteral("    function optionalLayer(make) { try { return make(); } catch (e) { return null; } }");
    return out;
}

// Google's scripts come from the network and may never arrive: they load without holding up
// the page, and wake the Google layers (and the page's own onGoogleReady) when they do.
QString googleScripts(const MapAssets &a)
{
    // googleReady is defined in a plain script ahead of the async ones, because the maps script
    // calls it by name through its callback parameter. Async scripts can finish in any order, so
    // the function tests for Leaflet, the plug-in and the page's own hook before using them. The
    // addresses stand in HTML attributes, which is why they are HTML-escaped and the ampersands
    // written as entities.
    return QStringLiteral("<script>\nfunction googleReady() {\n"
                          "    if (window.L && L.Google && L.Google.asyncInitialize) L.Google.asyncInitialize();\n"
                          "    if (window.onGoogleReady) window.onGoogleReady();\n}\n</script>\n"
                          "<script async src=\"")
        + htmlEscaped(a.googleLoader) + QStringLiteral("\"></script>\n<script async src=\"") + htmlEscaped(a.googleMapsApi)
        + QStringLiteral("?sensor=false&amp;v=3&amp;callback=googleReady\"></script>");
}

QString assetValue(const MapAssets &a, QStringView key)
{
    // Maps a template key to a member of MapAssets, so a new address placeholder needs an entry
    // here. The table holds member pointers rather than values; built once, it serves whichever
    // asset set is passed in. The tile addresses are absent because tileLayers writes them itself.
    static const QHash<QString, QString MapAssets::*> fields = {
        {QStringLiteral("leafletCss"), &MapAssets::leafletCss},
        {QStringLiteral("leafletJs"), &MapAssets::leafletJs},
        {QStringLiteral("finderLeafletCss"), &MapAssets::finderLeafletCss},
        {QStringLiteral("finderLeafletJs"), &MapAssets::finderLeafletJs},
        {QStringLiteral("googlePlugin"), &MapAssets::googlePlugin},
        {QStringLiteral("bingPlugin"), &MapAssets::bingPlugin},
        {QStringLiteral("googleLoader"), &MapAssets::googleLoader},
        {QStringLiteral("googleMapsApi"), &MapAssets::googleMapsApi},
        {QStringLiteral("jquery"), &MapAssets::jquery},
        {QStringLiteral("jqueryOld"), &MapAssets::jqueryOld},
        {QStringLiteral("drawJs"), &MapAssets::drawJs},
        {QStringLiteral("drawCss"), &MapAssets::drawCss},
        {QStringLiteral("measureJs"), &MapAssets::measureJs},
        {QStringLiteral("measureCss"), &MapAssets::measureCss},
        {QStringLiteral("labelJs"), &MapAssets::labelJs},
        {QStringLiteral("labelCss"), &MapAssets::labelCss},
        {QStringLiteral("awesomeJs"), &MapAssets::awesomeJs},
        {QStringLiteral("awesomeCss"), &MapAssets::awesomeCss},
        {QStringLiteral("fontAwesomeCss"), &MapAssets::fontAwesomeCss},
        {QStringLiteral("highchartsJs"), &MapAssets::highchartsJs},
        {QStringLiteral("photomarkerCss"), &MapAssets::photomarkerCss},
        {QStringLiteral("markerShadow"), &MapAssets::markerShadow},
        {QStringLiteral("colorMarkers"), &MapAssets::colorMarkers},
        {QStringLiteral("siteIcons"), &MapAssets::siteIcons},
        {QStringLiteral("kmlIcons"), &MapAssets::kmlIcons},
        {QStringLiteral("bingKey"), &MapAssets::bingKey},
    };
    const auto it = fields.constFind(key.toString());
    // An unknown key gives an empty text, so a misspelt placeholder vanishes from the page without
    // an error.
    return it == fields.cend() ? QString() : a.*(it.value());
}

QString trackLine(const PointIGC &p)
{
    return QStringLiteral("      tabPoints.push(new L.LatLng(") + plainNumber(p.Latitude) + QLatin1Char(',')
        + plainNumber(p.Longitude) + QStringLiteral(")); \n");
}

// The shared loop of the point lists: indices 0, step, 2 step ... below the last one.
void appendTrackLines(QString &out, const PointList &points, int step)
{
    // n is the last index, and k runs one ahead of the index it draws. With 11 points and step 4,
    // n is 10, k takes 1, 5 and 9, and points 0, 4 and 8 are written. A list with one point or
    // none writes nothing. The entries are dereferenced unchecked, so the list must not hold null
    // pointers.
    const int n = static_cast<int>(points.size()) - 1;
    out.reserve(out.size() + (n / step + 1) * 56);
    for (int k = 1; k <= n; k += step)
        out += trackLine(*points[static_cast<size_t>(k - 1)]);
}

} // namespace

// Reads the template from the Qt resources compiled into the program and throws MissingObject if
// there is none of that name. The result still contains the %name% data placeholders, which the
// Html_ operations fill afterwards.
QString LeafMap::pageTemplate(const QString &name) const
{
    QFile f(QStringLiteral(":/maps/templates/") + name + QStringLiteral(".html"));
    if (!f.open(QIODevice::ReadOnly))
        throw MissingObject(("map page template " + name).toStdString());
    const QString tpl = QString::fromUtf8(f.readAll());
    // Asset addresses: "@@name@@" in HTML attributes, "@@js:name@@" inside single-quoted script.
    QString out;
    out.reserve(tpl.size() + 2048);
    qsizetype at = 0;
    while (true) {
        const qsizetype open = tpl.indexOf(QLatin1String("@@"), at);
        // Placeholders are found as pairs of markers. In "a@@jquery@@b" open is 1 and close is 9,
        // which gives the six-letter key jquery, and the scan resumes at 11. When no marker or no
        // partner is left, the rest is copied unchanged, a lone "@@" included.
        const qsizetype close = open < 0 ? -1 : tpl.indexOf(QLatin1String("@@"), open + 2);
        if (close < 0) {
            out += QStringView(tpl).mid(at);
            break;
        }
        out += QStringView(tpl).mid(at, open - at);
        QStringView key = QStringView(tpl).mid(open + 2, close - open - 2);
        // The two block keys insert finished script or markup, whose addresses were escaped while
        // it was built; escaping it again would break it. The other keys insert a plain address,
        // escaped for the place it stands in.
        if (key == u"tileLayers")
            out += tileLayers(settings.assets, settings.tilesUnavailable);
        else if (key == u"googleScripts")
            out += googleScripts(settings.assets);
        else if (key.startsWith(u"js:"))
            out += jsSingleQuotedText(assetValue(settings.assets, key.mid(3)));
        else
            out += htmlEscaped(assetValue(settings.assets, key));
        // The scan moves on in the template, not in the output, so a "@@" inside an inserted value
        // is never taken for a placeholder.
        at = close + 2;
    }
    return out;
}

// An explicit choice of 0 to 3 in Default_Map wins. Any other value, such as the default -1,
// leaves the choice to the position: the first entry of Tb_Coord, or the stored finder position
// when there is none.
QString LeafMap::DefaultLayer()
{
    double lat = 0;
    double lon = 0;
    if (!Tb_Coord.empty() && Tb_Coord.front()) {
        lat = Tb_Coord.front()->Latitude;
        lon = Tb_Coord.front()->Longitude;
    } else {
        lat = leadingNumber(settings.FinderLat);
        lon = leadingNumber(settings.FinderLong);
    }
    switch (settings.Default_Map) {
    case 0: return QStringLiteral("    osmlayer.addTo(map);");
    case 1: return QStringLiteral("    OpenTopoMap.addTo(map);");
    case 2: return QStringLiteral("    mtklayer.addTo(map);");
    case 3: return QStringLiteral("    fouryoulayer.addTo(map);");
    default: break;
    }
    // The limits themselves are excluded. Position 45.9, 6.1 lies inside and gets OpenTopoMap;
    // 40.7, -74.0 fails on longitude and gets the OpenStreetMap layer.
    if (lat > 35 && lat < 71 && lon > -10 && lon < 50)
        return QStringLiteral("    OpenTopoMap.addTo(map);");
    return QStringLiteral("    osmlayer.addTo(map);");
}

// ---- Track page ---------------------------------------------------------------------------

void LeafMap::Data_PM(bool thin)
{
    // The track is fetched before anything is cleared, so a missing track throws and leaves the
    // earlier data as it was.
    const TraceIGC &t = trace();
    Tb_Coord.clear();
    jstabPoints.clear();
    if (t.Tb_Good_Points.empty())
        return;
    // Keeps the start of the track so that DefaultLayer can choose the background by where the
    // flight began. With an empty track Tb_Coord stays empty and the finder position decides.
    Tb_Coord.push_back(t.Tb_Good_Points.front());
    const int n = static_cast<int>(t.Tb_Good_Points.size()) - 1;
    appendTrackLines(jstabPoints, t.Tb_Good_Points, thin ? trackStep(n) : 1);
}

void LeafMap::Data_TbCalcul()
{
    // Step 1 means no thinning here, however long the list is.
    appendTrackLines(jstabPoints, trace().Tb_Calcul, 1);
}

void LeafMap::Data_Therm()
{
    // Tb_Coord is left alone, so the background follows whatever position it already holds. An
    // empty track gives a last index of -1, hence step 1 and no lines.
    const TraceIGC &t = trace();
    jstabPoints.clear();
    appendTrackLines(jstabPoints, t.Tb_Good_Points, viewStep(static_cast<int>(t.Tb_Good_Points.size()) - 1));
}

QString LeafMap::Html_PM()
{
    // Uses jstabPoints as it stands, so Data_PM has to have run for the current track.
    BuiltPage = fillTemplate(pageTemplate(QStringLiteral("track")),
                             {{QStringLiteral("%tabPoints%"), jstabPoints}, {QStringLiteral("%layer%"), DefaultLayer()}});
    return BuiltPage;
}

// ---- Marker pages -------------------------------------------------------------------------

QString LeafMap::Html_Marker()
{
    // Without a position there is no page; BuiltPage is emptied too, so that a page built earlier
    // is not shown in its place.
    if (Tb_Coord.empty() || !Tb_Coord.front()) {
        BuiltPage.clear();
        return BuiltPage;
    }
    const PointIGC &p = *Tb_Coord.front();
    // The order matters: the browser first reads the script string and then the HTML inside it, so
    // the HTML form is made first and the script quoting is applied last.
    const QString comment = jsSingleQuotedText(popupHtml(p.Comment));
    QString popup;
    // A blank comment leaves out the whole bindPopup call, so the marker does not open an empty
    // popup.
    if (!comment.trimmed().isEmpty())
        popup = QStringLiteral("            .bindPopup('") + comment + QStringLiteral("')");
    BuiltPage = fillTemplate(pageTemplate(QStringLiteral("marker")),
                             {{QStringLiteral("%Coord%"), position(p), true},
                              {QStringLiteral("%Comment%"), popup},
                              {QStringLiteral("%layer%"), DefaultLayer()}});
    return BuiltPage;
}

void LeafMap::Data_X_Markers()
{
    jstabPoints.clear();
    jsInfo.clear();
    // Each position adds one line to both lists, even when its comment is empty, and a null entry
    // is skipped in both. That keeps the two script arrays in step, so the text at an index
    // belongs to the point at the same index.
    for (const auto &p : Tb_Coord) {
        if (!p)
            continue;
        jstabPoints += QStringLiteral("    tabPoints.push(new L.latLng(") + position(*p) + QStringLiteral(")); \n");
        jsInfo += QStringLiteral("    infoPoints.push('") + jsSingleQuotedText(popupHtml(p->Comment)) + QStringLiteral("'); \n");
    }
}

QString LeafMap::Html_X_Markers()
{
    // Relies on Data_X_Markers having run since Tb_Coord last changed.
    BuiltPage = fillTemplate(pageTemplate(QStringLiteral("markers")),
                             {{QStringLiteral("%tabPoints%"), jstabPoints},
                              {QStringLiteral("%infoPoints%"), jsInfo},
                              {QStringLiteral("%layer%"), DefaultLayer()}});
    return BuiltPage;
}

// ---- Waypoint page ------------------------------------------------------------------------

void LeafMap::Data_Wayp()
{
    jstabPoints.clear();
    jsInfo.clear();
    // As on the markers page, points and texts must be added in pairs, or the popups would move to
    // the wrong waypoints.
    for (const auto &p : Tb_Coord) {
        if (!p)
            continue;
        jstabPoints += QStringLiteral("tabPoints.push(new L.latLng(") + position(*p) + QStringLiteral(")); \n");
        jsInfo += QStringLiteral("      infoPoints.push('") + jsSingleQuotedText(popupHtml(p->Comment)) + QStringLiteral("'); \n");
    }
}

QString LeafMap::Html_Wayp()
{
    // Rebuilds the lists from Tb_Coord at each call, so the caller need not do it. The call is
    // virtual, and a derived class can supply its own waypoint data.
    Data_Wayp();
    // The stored position texts are read as numbers: a text is never pasted into the script.
    const QString initial = plainNumber(leadingNumber(settings.FinderLat)) + QLatin1Char(',')
        + plainNumber(leadingNumber(settings.FinderLong));
    BuiltPage = fillTemplate(pageTemplate(QStringLiteral("waypoints")),
                             {{QStringLiteral("%tabPoints%"), jstabPoints},
                              {QStringLiteral("%infoPoints%"), jsInfo},
                              {QStringLiteral("%layer%"), DefaultLayer()},
                              {QStringLiteral("%CoordIni%"), initial}});
    return BuiltPage;
}

// ---- Position pages -----------------------------------------------------------------------

QString LeafMap::markerPage(const QString &name)
{
    // Shared by the findcoord and finder pages, which differ here only in their template. Without
    // a first position both give an empty page and clear BuiltPage.
    if (Tb_Coord.empty() || !Tb_Coord.front()) {
        BuiltPage.clear();
        return BuiltPage;
    }
    BuiltPage = fillTemplate(pageTemplate(name), {{QStringLiteral("%Coord%"), position(*Tb_Coord.front()), true},
                                                  {QStringLiteral("%layer%"), DefaultLayer()}});
    return BuiltPage;
}

QString LeafMap::Html_Find_Coord()
{
    return markerPage(QStringLiteral("findcoord"));
}

QString LeafMap::Html_Finder()
{
    return markerPage(QStringLiteral("finder"));
}

// ---- Photo page ---------------------------------------------------------------------------

void LeafMap::Data_Photos()
{
    // Stands in for the program's photo list when no application object exists; the page then
    // shows the track without photos.
    static const std::vector<std::shared_ptr<GeoPhoto>> none;
    Data_Photos(App::instance() ? App::instance()->Images_Tb : none);
}

void LeafMap::Data_Photos(const std::vector<std::shared_ptr<GeoPhoto>> &photos)
{
    // A track is required even though the photos bring their own positions: without one this
    // throws before any data is changed. Its first point becomes the position DefaultLayer goes
    // by.
    const TraceIGC &t = trace();
    Tb_Coord.clear();
    if (!t.Tb_Good_Points.empty())
        Tb_Coord.push_back(t.Tb_Good_Points.front());
    appendTrackLines(jstabPoints, t.Tb_Good_Points, viewStep(static_cast<int>(t.Tb_Good_Points.size()) - 1));
    jsPhotos.clear();
    const QString indent(18, QLatin1Char(' '));
    bool first = true;
    for (const auto &photo : photos) {
        if (!photo)
            continue;
        // The separator is written before an entry rather than after it, and only once an entry
        // has really been written. A list of photo, null, photo thus gives two entries with one
        // comma between them, and a leading null leaves no stray comma.
        if (!first)
            jsPhotos += QStringLiteral(",\n");
        first = false;
        // Turns the file path into a file URL with percent-encoding, so that spaces and accented
        // letters in folder names survive as an address in the page.
        const QString src = QUrl::fromLocalFile(photo->sPath).toString(QUrl::FullyEncoded);
        const QString title = settings.locale.toString(photo->dDate.time(), QLocale::LongFormat);
        // The pieces around src and title contain no quotes of their own, because jsStringLiteral
        // supplies them together with the escaping.
        jsPhotos += indent + QStringLiteral("{\"src\":") + jsStringLiteral(src)
            + QStringLiteral(",\"sizepm\":[\"250\",\"188\"],\"latLng\":[") + plainNumber(photo->Latitude) + QLatin1Char(',')
            + plainNumber(photo->Longitude) + QStringLiteral("],\"sizegm\":[\"750\",\"564\"],\"title\":")
            + jsStringLiteral(title) + QLatin1Char('}');
    }
}

QString LeafMap::Html_Photos()
{
    // Expects Data_Photos to have run. jsPhotos holds only the comma-separated entries, without
    // enclosing brackets.
    BuiltPage = fillTemplate(pageTemplate(QStringLiteral("photos")),
                             {{QStringLiteral("%tabPoints%"), jstabPoints},
                              {QStringLiteral("%photos%"), jsPhotos},
                              {QStringLiteral("%layer%"), DefaultLayer()}});
    return BuiltPage;
}
