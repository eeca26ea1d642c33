// The airspace map page in a real browser page, with the libraries the build ships: it reports
// the bounds of its zones when loaded, and the selection rectangle's after each move.
#include "airspace/AirspaceMapPage.h"
#include "airspace/DrawnShapes.h"
#include "airspace/OpenAirParser.h"
#include "airspace/ZoneGeojson.h"
#include "maps/MapView.h"
#include "support/TestApp.h"
#include "../maps/PageScript.h"

#include <QApplication>
#include <QWebEnginePage>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

// The page answers asynchronously: it reports through its title, and script results come back by
// callback. Each check of a new state therefore waits with a QTRY macro or a helper that polls the
// page, and plain comparisons follow only once the awaited value is there.
class TestAirspaceMapWeb : public QObject
{
    Q_OBJECT

private slots:
    // A skip in initTestCase skips every test of the class, so a build without the npm libraries
    // reports a skip and not a series of timeouts.
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral(VANTIL_RESOURCES "/web/leaflet/dist/leaflet.js")))
            QSKIP("the build's web folder has no libraries: run scripts/deps.sh (npm ci) and build again");
    }

    void boundsAndSelectionTitles()
    {
        TestApp t;
        t.app.paths.resources = QStringLiteral(VANTIL_RESOURCES);
        t.app.internetAvailable = true;
        // The first zone's name would close the page's script element and start one of its own if
        // it were written into the page as it is. Its outline also sets all four bounds: the
        // circle, at 44:45 N 3:00 E, lies inside them.
        OpenAirReading r = readOpenAir(QStringLiteral(
            "AC CTR\nAN </script><script>window.broken = true</script>\nDP 44:30:00 N 001:15:00 W\n"
            "DP 45:00:00 N 001:15:00 W\nDP 45:00:00 N 006:07:24 E\nAC D\nAN Circle\nV X=44:45:00 N 003:00:00 E\nDC 1\n"));
        // Fills the Geojson of each zone, so it must run before the features are collected.
        Make_Geojson(r.zones);
        QStringList features;
        for (const ZA &z : r.zones)
            features << z.Geojson;

        MapView view;
        view.resize(800, 600);
        view.show();
        QSignalSpy titles(&view, &MapView::titleChanged);
        QVERIFY(view.showPage(airspaceMapPage(features)));
        // South, west, north, east, with four decimals: 6:07:24 E is 6 + 7/60 + 24/3600 = 6.12333,
        // hence 6.1233. The long wait covers the start of the web engine and the loading of the
        // page.
        QTRY_VERIFY_WITH_TIMEOUT(view.title() == QStringLiteral("44.5000, -1.2500, 45.0000, 6.1233"), 30000);

        // broken starts as true, so that only a real answer from the page can clear it. The
        // callback writes to these locals, and the wait for answered keeps them alive until it has
        // run.
        bool broken = true;
        bool answered = false;
        view.page()->runJavaScript(QStringLiteral("window.broken === true"), [&](const QVariant &v) {
            broken = v.toBool();
            answered = true;
        });
        QTRY_VERIFY(answered);
        QVERIFY(!broken);

        view.callFunction(QStringLiteral("Add_Rect"));
        const QRegularExpression bounds(QStringLiteral("^-?\\d+\\.\\d{4}, -?\\d+\\.\\d{4}, -?\\d+\\.\\d{4}, -?\\d+\\.\\d{4}$"));
        // The old title has the same form as the new one, so the wait also asks for a change; the
        // form alone would be met at once by the bounds of the zones.
        QTRY_VERIFY(view.title() != QStringLiteral("44.5000, -1.2500, 45.0000, 6.1233") && bounds.match(view.title()).hasMatch());
        const QString rect = view.title();
        // Without animation the map moves in one step, and the rectangle's new bounds follow as
        // one new title.
        view.page()->runJavaScript(QStringLiteral("map.panBy([50, 0], {animate: false});"));
        QTRY_VERIFY(view.title() != rect);
        QVERIFY(bounds.match(view.title()).hasMatch());
        view.callFunction(QStringLiteral("Remove_Rect"));
        // The zone is called "Circle"; the search with a small c must still find it. The zoom of
        // 12 read below shows that the map went to it.
        view.callFunction(QStringLiteral("Search_Zone"), {QStringLiteral("circle")});
        answered = false;
        int zoom = 0;
        view.page()->runJavaScript(QStringLiteral("map.getZoom()"), [&](const QVariant &v) {
            zoom = v.toInt();
            answered = true;
        });
        QTRY_VERIFY(answered);
        QCOMPARE(zoom, 12);
    }

    // The drawing page: centred on the finder's position, its shapes sent as the title and read
    // back as the OpenAir lines of the drawn zones.
    void drawingPageSendsItsShapes()
    {
        TestApp t;
        t.app.paths.resources = QStringLiteral(VANTIL_RESOURCES);
        t.app.internetAvailable = true;
        MapView view;
        view.resize(800, 600);
        view.show();
        QVERIFY(view.showPage(airspaceDrawPage(QStringLiteral("45.863"), QStringLiteral("6.1725"))));
        QWebEnginePage *page = view.page();
        // The drawing control and its layer group are made by the page's own script. Asked for
        // earlier, the expressions below would name objects that do not exist yet.
        QVERIFY(waitForPageCondition(page, QStringLiteral("window.drawControl && window.drawnItems"), 30000));
        QCOMPARE(runPageScript(page, QStringLiteral("map.getZoom()")).toInt(), 12);
        // Within a pixel of the position asked for.
        QVERIFY(qAbs(runPageScript(page, QStringLiteral("map.getCenter().lat")).toDouble() - 45.863) < 1e-4);
        // At zoom 12 Leaflet's world is 256 × 4096 = 1048576 pixels wide, about 0.00034 degree of
        // longitude a pixel, so 1e-4 is less than one pixel.
        QVERIFY(qAbs(runPageScript(page, QStringLiteral("map.getCenter().lng")).toDouble() - 6.1725) < 1e-4);
        QVERIFY(runPageScript(page, QStringLiteral("map.hasLayer(osmlayer)")).toBool());
        // The tools offered: polygons (never crossing), rectangles and circles.
        QVERIFY(runPageScript(page, QStringLiteral("drawControl.options.draw.polyline === false && "
                                                   "drawControl.options.draw.marker === false && "
                                                   "drawControl.options.draw.polygon.allowIntersection === false"))
                    .toBool());

        // Shapes as the draw tools hand them over, one of them deleted before recording.
        runPageScript(page, QStringLiteral(
            "map.fire('draw:created', {layer: L.polygon([[45.5, 6.5], [45.6, 6.5], [45.6, 6.6]])});"
            "map.fire('draw:created', {layer: L.circle([45.2, 6.2], 2500)});"
            "var gone = L.circle([44, 5], 100); map.fire('draw:created', {layer: gone}); drawnItems.removeLayer(gone);"
            "map.fire('draw:created', {layer: L.rectangle([[44.0, 5.0], [44.5, 5.5]])}); true;"));
        // Three shapes are left, so their title holds two "%" signs. Waiting for that count also
        // passes over whatever title the page had before.
        view.callFunction(QStringLiteral("How_Shapes"));
        QTRY_VERIFY_WITH_TIMEOUT(view.title().count(u'%') == 2, 10000);
        const QList<ZA> zones = drawnShapeZones(view.title());
        QCOMPARE(zones.size(), 3);
        QCOMPARE(zones[0].Name, QStringLiteral("Polygone0"));
        QCOMPARE(zones[0].Code_Ascii, QStringLiteral("DP 45:30:00 N 006:30:00 E\r\nDP 45:36:00 N 006:30:00 E\r\n"
                                                     "DP 45:36:00 N 006:36:00 E\r\n"));
        // The circle deleted before recording takes no number: the names run 0, 1, 2 over the
        // shapes that are left. The radius of 2500 m is 1.35 nautical miles.
        QCOMPARE(zones[1].Name, QStringLiteral("Cercle1"));
        QCOMPARE(zones[1].Code_Ascii, QStringLiteral("V X=45:12:00 N 006:12:00 E\r\nDC 1.35"));
        QCOMPARE(zones[2].Name, QStringLiteral("Polygone2"));
        // A rectangle arrives as a polygon of its four corners, under the polygon's name.
        QCOMPARE(zones[2].Code_Ascii.count(QStringLiteral("DP ")), 4);

        // Nothing drawn: no shape in the title.
        runPageScript(page, QStringLiteral("drawnItems.clearLayers(); true;"));
        view.callFunction(QStringLiteral("How_Shapes"));
        // The title before held two "%" signs, so their absence shows that the page has answered
        // the second request.
        QTRY_VERIFY_WITH_TIMEOUT(!view.title().contains(u'%'), 10000);
        QVERIFY(drawnShapeZones(view.title()).isEmpty());
    }
};

// A main of its own, because Qt WebEngine wants custom URL schemes registered before the
// application object is made, which QTEST_MAIN gives no room for. qExec returns 0 when all tests
// pass, and that becomes the exit code.
int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestAirspaceMapWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_airspace_map_web.moc"
