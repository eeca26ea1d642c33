#pragma once

#include <QString>

// Where the map pages take their libraries, plug-ins, icons and tiles from. Every address is a
// setting. The program ships its page libraries, plug-ins and icons in its web folder (laid out
// as npm installs them, plus "vantil/" for its own files) and uses them from there by default;
// only tiles, Google's scripts and Google's icons come from the network.
struct MapAssets
{
    QString leafletCss;
    QString leafletJs;
    QString finderLeafletCss; // the finder page asks for 0.7.7 by name
    QString finderLeafletJs;
    QString googlePlugin;   // leaflet-google.js: L.Google
    QString bingPlugin;     // Bing.js: L.BingLayer
    QString googleLoader;   // jsapi
    QString googleMapsApi;  // maps/api/js, the pages add their query
    QString jquery;         // 1.11.3
    QString jqueryOld;      // 1.9.1, photo page
    QString drawJs;
    QString drawCss;
    QString measureJs;
    QString measureCss;
    QString labelJs;
    QString labelCss;
    QString awesomeJs;
    QString awesomeCss;
    QString fontAwesomeCss;
    QString highchartsJs;
    QString photomarkerCss;
    QString markerShadow;   // marker-shadow.png
    QString colorMarkers;   // folder of the coloured marker images, ends with "/"
    QString siteIcons;      // the program's download/gmap/ folder, ends with "/"
    QString kmlIcons;       // host of the /mapfiles/kml/ images, no trailing "/"
    QString osmTiles;
    QString openTopoTiles;
    QString mtkTiles;
    QString fourUTiles;
    QString bingKey;        // no built-in value

    // The public addresses; siteUrl is the program's web site ("https://host", no "/" after).
    static MapAssets publicSet(const QString &siteUrl);
    // base with its script libraries, style sheets and icons taken from a folder laid out as
    // npm installs them (node_modules), reached under root (ends with "/").
    static MapAssets localSet(MapAssets base, const QString &root);
    // The program's default: its own web folder, served by the map view.
    static MapAssets shippedSet(const QString &siteUrl);
};

// The URL scheme under which the map view serves pages and the local asset folder.
inline constexpr char mapSchemeName[] = "vantil";
// Root of the local asset set in the map view ("vantil://assets/").
QString mapViewAssetRoot();
// The web folder the program ships beside its pictures (<resources>/web).
QString shippedWebFolder(const QString &resources);
