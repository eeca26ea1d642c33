// The airspace map page in a real browser page, with the libraries the build ships: it reports
// the bounds of its zones when loaded, and the selection rectangle's after each move.
#include "airspace/AirspaceMapPage.h"
#include "airspace/OpenAirParser.h"
#include "airspace/ZoneGeojson.h"
#include "maps/MapView.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QWebEnginePage>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

class TestAirspaceMapWeb : public QObject
{
    Q_OBJECT

private slots:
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
        OpenAirReading r = readOpenAir(QStringLiteral(
            "AC CTR\nAN </script><script>window.broken = true</script>\nDP 44:30:00 N 001:15:00 W\n"
            "DP 45:00:00 N 001:15:00 W\nDP 45:00:00 N 006:07:24 E\nAC D\nAN Circle\nV X=44:45:00 N 003:00:00 E\nDC 1\n"));
        Make_Geojson(r.zones);
        QStringList features;
        for (const ZA &z : r.zones)
            features << z.Geojson;

        MapView view;
        view.resize(800, 600);
        view.show();
        QSignalSpy titles(&view, &MapView::titleChanged);
        QVERIFY(view.showPage(airspaceMapPage(features)));
        QTRY_VERIFY_WITH_TIMEOUT(view.title() == QStringLiteral("44.5000, -1.2500, 45.0000, 6.1233"), 30000);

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
        QTRY_VERIFY(view.title() != QStringLiteral("44.5000, -1.2500, 45.0000, 6.1233") && bounds.match(view.title()).hasMatch());
        const QString rect = view.title();
        view.page()->runJavaScript(QStringLiteral("map.panBy([50, 0], {animate: false});"));
        QTRY_VERIFY(view.title() != rect);
        QVERIFY(bounds.match(view.title()).hasMatch());
        view.callFunction(QStringLiteral("Remove_Rect"));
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
};

int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestAirspaceMapWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_airspace_map_web.moc"
