/*
 * Builds the sets of addresses the map pages load from. publicSet fills in network addresses,
 * localSet replaces those of libraries, style sheets and most icons with paths under a folder, and
 * shippedSet applies the second to the first with the map view's own root. Because of that
 * layering, a field localSet does not assign keeps its network address.
 */
#include "maps/MapAssets.h"

#include <QDir>

MapAssets MapAssets::publicSet(const QString &siteUrl)
{
    // bingKey is not assigned here, so it stays empty until a caller sets it.
    MapAssets a;
    const QString leaflet = QStringLiteral("https://unpkg.com/leaflet@0.7.7/dist/");
    a.leafletCss = leaflet + QStringLiteral("leaflet.css");
    a.leafletJs = leaflet + QStringLiteral("leaflet.js");
    // The finder's pair is a copy, so it has to follow the two assignments above; a later change
    // to leafletJs does not carry over.
    a.finderLeafletCss = a.leafletCss;
    a.finderLeafletJs = a.leafletJs;
    // Has to be set before the plug-ins below, which append their file names to it. The slash
    // after siteUrl is added here, so one at its end would be doubled.
    a.siteIcons = siteUrl + QStringLiteral("/download/gmap/");
    a.googlePlugin = a.siteIcons + QStringLiteral("leaflet-google.js");
    a.bingPlugin = a.siteIcons + QStringLiteral("Bing.js");
    a.googleLoader = QStringLiteral("https://www.google.com/jsapi");
    a.googleMapsApi = QStringLiteral("https://maps.googleapis.com/maps/api/js");
    a.jquery = QStringLiteral("https://ajax.googleapis.com/ajax/libs/jquery/1.11.3/jquery.min.js");
    a.jqueryOld = QStringLiteral("https://code.jquery.com/jquery-1.9.1.min.js");
    a.drawJs = a.siteIcons + QStringLiteral("leaflet.draw.js");
    a.drawCss = a.siteIcons + QStringLiteral("leaflet.draw.css");
    a.measureJs = a.siteIcons + QStringLiteral("leaflet.measurecontrol.js");
    a.measureCss = a.siteIcons + QStringLiteral("leaflet.measurecontrol.css");
    a.labelJs = a.siteIcons + QStringLiteral("leaflet.label.js");
    a.labelCss = a.siteIcons + QStringLiteral("leaflet.label.css");
    a.awesomeJs = a.siteIcons + QStringLiteral("leaflet.awesome-markers.js");
    a.awesomeCss = a.siteIcons + QStringLiteral("leaflet.awesome-markers.css");
    a.fontAwesomeCss = QStringLiteral("https://maxcdn.bootstrapcdn.com/font-awesome/4.5.0/css/font-awesome.min.css");
    a.highchartsJs = QStringLiteral("https://code.highcharts.com/highcharts.js");
    a.photomarkerCss = a.siteIcons + QStringLiteral("leaflet.photomarker.css");
    a.markerShadow = QStringLiteral("https://cdnjs.cloudflare.com/ajax/libs/leaflet/0.7.3/images/marker-shadow.png");
    a.colorMarkers = QStringLiteral("https://raw.githubusercontent.com/pointhi/leaflet-color-markers/master/img/");
    a.kmlIcons = QStringLiteral("https://maps.google.com");
    // The parts in braces are not filled in here: Leaflet replaces them in the browser with
    // subdomain, zoom and tile position, so they have to reach the page unchanged.
    a.osmTiles = QStringLiteral("https://{s}.tile.openstreetmap.org/{z}/{x}/{y}.png");
    a.openTopoTiles = QStringLiteral("https://{s}.tile.opentopomap.org/{z}/{x}/{y}.png");
    a.mtkTiles = QStringLiteral("https://tile2.maptoolkit.net/terrain/{z}/{x}/{y}.png");
    a.fourUTiles = QStringLiteral("https://tileserver.4umaps.com/{z}/{x}/{y}.png");
    return a;
}

// The base comes in by value, so the caller's set is not altered. Google's loader and maps script,
// kmlIcons, the four tile addresses and bingKey pass through as they were given.
MapAssets MapAssets::localSet(MapAssets a, const QString &root)
{
    // Paths are joined without adding a separator: a root of "web/" gives
    // "web/leaflet/dist/leaflet.js", while "web" would give "webleaflet/dist/leaflet.js".
    a.leafletCss = root + QStringLiteral("leaflet/dist/leaflet.css");
    a.leafletJs = root + QStringLiteral("leaflet/dist/leaflet.js");
    a.finderLeafletCss = a.leafletCss;
    a.finderLeafletJs = a.leafletJs;
    a.googlePlugin = root + QStringLiteral("leaflet-plugins/layer/tile/Google.js");
    a.bingPlugin = root + QStringLiteral("leaflet-plugins/layer/tile/Bing.js");
    a.jquery = root + QStringLiteral("jquery/dist/jquery.min.js");
    a.jqueryOld = root + QStringLiteral("jquery-1.9.1/jquery.min.js");
    a.drawJs = root + QStringLiteral("leaflet-draw/dist/leaflet.draw.js");
    a.drawCss = root + QStringLiteral("leaflet-draw/dist/leaflet.draw.css");
    a.measureJs = root + QStringLiteral("leaflet.measurecontrol/leaflet.measurecontrol.js");
    a.measureCss = root + QStringLiteral("leaflet.measurecontrol/leaflet.measurecontrol.css");
    a.labelJs = root + QStringLiteral("leaflet.label/dist/leaflet.label.js");
    a.labelCss = root + QStringLiteral("leaflet.label/dist/leaflet.label.css");
    a.awesomeJs = root + QStringLiteral("leaflet.awesome-markers/dist/leaflet.awesome-markers.js");
    a.awesomeCss = root + QStringLiteral("leaflet.awesome-markers/dist/leaflet.awesome-markers.css");
    a.fontAwesomeCss = root + QStringLiteral("font-awesome/css/font-awesome.min.css");
    a.markerShadow = root + QStringLiteral("leaflet/dist/images/marker-shadow.png");
    a.highchartsJs = root + QStringLiteral("highcharts/highcharts.js");
    a.colorMarkers = root + QStringLiteral("leaflet-color-markers/img/");
    // photomarkerCss is built from this value, so the order of the two lines matters; reversed, it
    // would still point to the base set's folder.
    a.siteIcons = root + QStringLiteral("vantil/");
    a.photomarkerCss = a.siteIcons + QStringLiteral("leaflet.photomarker.css");
    return a;
}

MapAssets MapAssets::shippedSet(const QString &siteUrl)
{
    return localSet(publicSet(siteUrl), mapViewAssetRoot());
}

QString shippedWebFolder(const QString &resources)
{
    // An empty resource folder stays empty. Passed on to QDir it would mean the working directory,
    // and a "web" folder there could be taken for the shipped one.
    return resources.isEmpty() ? QString() : QDir(resources).filePath(QStringLiteral("web"));
}

QString mapViewAssetRoot()
{
    // Built from mapSchemeName, so the addresses in the pages follow the scheme's name if it
    // changes. The closing slash is the one localSet needs.
    return QLatin1String(mapSchemeName) + QStringLiteral("://assets/");
}
