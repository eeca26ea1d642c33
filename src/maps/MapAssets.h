#pragma once

#include <QString>

// Where the map pages take their libraries, plug-ins, icons and tiles from. Every address is a
// setting; the public set is the default, and a local set points the script libraries at a
// folder served by the map view (tiles, Google's scripts and the program's own icons stay
// public: there is no free local copy of them).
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
    // base with its script libraries and style sheets taken from a folder laid out as npm
    // installs them (node_modules), reached under root (ends with "/").
    static MapAssets localSet(MapAssets base, const QString &root);
};

// The URL scheme under which the map view serves pages and the local asset folder.
inline constexpr char mapSchemeName[] = "vantil";
// Root of the local asset set in the map view ("vantil://assets/").
QString mapViewAssetRoot();
