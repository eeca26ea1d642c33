#include "maps/MapView.h"
#include "maps/PageScript.h"
#include "support/FakeHttpServer.h"
#include "support/TestApp.h"
#include "tools/W_HTMLFinder.h"

#include <QtTest>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QWebEnginePage>

// The map finder in a real browser page, with the libraries the build ships and a fake
// geocoding service: the map centres on the place the service answers for a search, a dropped
// marker reaches the converter without a new page, names meant to break out of a page reach
// none, and a latitude beyond the pole is shown at 0.
//
// With VANTIL_SCREENSHOT set to a folder, the window is saved there once it shows the place
// (run under xvfb-run with QT_QPA_PLATFORM=xcb to see the map itself).
class TestMapFinderWeb : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    std::unique_ptr<FakeHttpServer> server;

    static W_HTMLFinder *finder() { return W_HTMLFinder::ifOpen(); }
    static QWebEnginePage *page() { return finder()->HTMLViewer1()->page(); }
    static QVariant js(const QString &script) { return runPageScript(page(), script); }
    static bool waitForJs(const QString &condition) { return waitForPageCondition(page(), condition, 15000); }

    // True once the page's marker stands on the position and the map is centred on it (to the
    // pixel: the centre is read back from the view).
    static bool showing(double lat, double lng)
    {
        return waitForJs(QStringLiteral("Math.abs(map.getCenter().lat - %1) < 1e-4 && Math.abs(map.getCenter().lng - %2) < 1e-4"
                                        " && marker.getLatLng().lat == %1 && marker.getLatLng().lng == %2"
                                        " && map.getZoom() == 14")
                             .arg(lat, 0, 'g', 17)
                             .arg(lng, 0, 'g', 17));
    }

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral(VANTIL_RESOURCES "/web/leaflet/dist/leaflet.js")))
            QSKIP("the build's web folder has no libraries: run scripts/deps.sh (npm ci) and build again");
    }

    void cleanup()
    {
        delete W_HTMLFinder::ifOpen();
        server.reset();
        t.reset();
    }

    void searchedPlaceCentresTheMap()
    {
        t = std::make_unique<TestApp>();
        server = std::make_unique<FakeHttpServer>();
        App &a = t->app;
        a.Ini_Langues();
        a.Lang = 1;
        a.paths.resources = QStringLiteral(VANTIL_RESOURCES); // its web folder is the map view's
        a.internetAvailable = true;
        a.FinderLat = QStringLiteral("45.863");
        a.FinderLong = QStringLiteral("6.1725");
        a.Hote_Geocodage = QStringLiteral("http://127.0.0.1:%1").arg(server->port());
        // Names that would end a script or a string if they were ever written into a page.
        const QString hostile = QStringLiteral("</script><script>window.broken = true</script><!--");
        const QString quotes = QStringLiteral("Genève\"), window.broken = (\"'), window.broken = ('\\");
        QJsonArray results;
        for (const auto &[name, lat, lng] : {std::tuple{hostile, 46.2044, 6.1432}, std::tuple{quotes, 46.5197, 6.6323}})
            results.append(QJsonObject{{"formatted_address", name},
                                       {"geometry", QJsonObject{{"location", QJsonObject{{"lat", lat}, {"lng", lng}}}}}});
        server->route("/maps/api/geocode/json", QJsonDocument(QJsonObject{{"results", results}}).toJson());

        W_HTMLFinder::Menu_MapFinder();
        W_HTMLFinder *w = finder();
        QVERIFY(w);
        QVERIFY(showing(45.863, 6.1725));
        QCOMPARE(w->TextField(1)->text(), QStringLiteral("45.8630"));

        // A search, answered by the fake service, then a click on each place.
        w->tx_Recherche()->setText(QStringLiteral("Genève"));
        QTest::keyClick(w->tx_Recherche(), Qt::Key_Return);
        QTRY_COMPARE(w->Lst_Communes()->count(), 2);
        QListWidget *list = w->Lst_Communes();
        QCOMPARE(list->item(0)->text(), hostile);
        QCOMPARE(list->item(1)->text(), quotes);
        for (const auto &[row, lat, lng] : {std::tuple{0, 46.2044, 6.1432}, std::tuple{1, 46.5197, 6.6323}}) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            QVERIFY2(showing(lat, lng), qPrintable(list->item(row)->text()));
            QCOMPARE(w->TextField(1)->text(), QString::number(lat, 'f', 4));
            QCOMPARE(w->TextField(2)->text(), QString::number(lng, 'f', 4));
            // The names reached no page.
            QCOMPARE(js(QStringLiteral("typeof window.broken")).toString(), QStringLiteral("undefined"));
            QCOMPARE(js(QStringLiteral("document.documentElement.outerHTML.indexOf('window.broken')")).toInt(), -1);
        }

        if (const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT"); !folder.isEmpty()) {
            w->raise();
            w->activateWindow();
            QTest::qWait(1500); // the tiles that can come
            QDir().mkpath(folder);
            QVERIFY(w->grab().save(QDir(folder).filePath(QStringLiteral("map-finder-web.png"))));
        }

        // A dropped marker moves the converter; the page stays (its zoom, its layer).
        QVERIFY(js(QStringLiteral("map.setZoom(11); window.samePage = true; true")).toBool());
        QVERIFY(js(QStringLiteral("marker.setLatLng([45.5, -6.25]); marker.fire('dragend'); true")).toBool());
        QTRY_COMPARE(w->TextField(1)->text(), QStringLiteral("45.5000"));
        QCOMPARE(w->TextField(2)->text(), QStringLiteral("-6.2500"));
        QCOMPARE(w->TextField(6)->text(), QStringLiteral("15.0000"));
        QVERIFY(w->tx_Recherche()->text().isEmpty());
        QVERIFY(list->isHidden());
        QTest::qWait(300);
        QVERIFY(waitForJs(QStringLiteral("window.samePage === true && map.getZoom() == 11")));

        // Beyond the pole the map is built at latitude 0; the field keeps what was typed.
        w->TextField(1)->setText(QStringLiteral("95"));
        w->TextField(1)->setFocus();
        QTest::keyClick(w->TextField(1), Qt::Key_Return);
        QCOMPARE(w->TextField(1)->text(), QStringLiteral("95.0000"));
        QVERIFY(showing(0, -6.25));
        QVERIFY(t->dialogs->messages().isEmpty());
    }
};

int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestMapFinderWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_map_finder_web.moc"
