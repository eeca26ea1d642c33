#pragma once

#include "maps/MapAssets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

// The map pages' assets for tests in a real browser page: the script libraries of node_modules
// and the stand-ins of tests/maps/webstubs (the chart library, Google's scripts, the Bing layer,
// blank tiles), copied into a folder that the map view serves. No network is needed.

// Copies them into `folder`; false when node_modules has not been installed or a copy fails.
inline bool copyWebPageAssets(const QString &nodeModules, const QString &stubFolder, const QString &folder)
{
    static const char *const packages[] = {"leaflet", "leaflet-plugins", "jquery", "jquery-1.9.1", "leaflet-draw",
                                           "leaflet.measurecontrol", "leaflet.label", "leaflet.awesome-markers",
                                           "font-awesome"};
    if (!QFileInfo::exists(nodeModules + QStringLiteral("/leaflet/dist/leaflet.js")))
        return false;
    const QDir target(folder);
    for (const char *package : packages) {
        const QString from = nodeModules + QLatin1Char('/') + QLatin1String(package);
        QDirIterator it(from, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString to = target.filePath(QLatin1String(package) + file.mid(from.size()));
            QDir().mkpath(QFileInfo(to).path());
            if (!QFile::copy(file, to))
                return false;
        }
    }
    QDir().mkpath(target.filePath(QStringLiteral("stubs")));
    QDirIterator stubs(stubFolder, QDir::Files);
    while (stubs.hasNext()) {
        const QString file = stubs.next();
        if (!QFile::copy(file, target.filePath(QStringLiteral("stubs/") + QFileInfo(file).fileName())))
            return false;
    }
    QImage blank(256, 256, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    QFile css(target.filePath(QStringLiteral("stubs/none.css")));
    return blank.save(target.filePath(QStringLiteral("stubs/blank.png"))) && css.open(QIODevice::WriteOnly);
}

// `base` with every address pointing at the copied folder under the map view's asset root.
inline MapAssets webPageAssets(const MapAssets &base)
{
    const QString root = mapViewAssetRoot();
    MapAssets a = MapAssets::localSet(base, root);
    const QString stubs = root + QStringLiteral("stubs/");
    a.highchartsJs = stubs + QStringLiteral("highcharts.js");
    a.googleLoader = stubs + QStringLiteral("jsapi.js");
    a.googleMapsApi = stubs + QStringLiteral("google-maps.js");
    a.bingPlugin = stubs + QStringLiteral("bing.js");
    a.photomarkerCss = stubs + QStringLiteral("none.css");
    a.colorMarkers = stubs;
    a.siteIcons = stubs;
    a.kmlIcons = root + QStringLiteral("stubs");
    const QString tile = stubs + QStringLiteral("blank.png?z={z}&x={x}&y={y}");
    a.osmTiles = a.openTopoTiles = a.mtkTiles = a.fourUTiles = tile;
    a.bingKey = QStringLiteral("no-key");
    return a;
}
