/*
 * Loads the pages that LeafMap builds into one shared MapView and reads the outcome back through
 * JavaScript conditions. The data functions build the HTML and pair it with a condition; the test
 * functions hand the HTML to load() and then poll the condition with waitForJs(). The later tests
 * also drag markers or call page functions, and compare the view's title and signals with where
 * the marker really stands. initTestCase() must first copy the script libraries and install the
 * recording page. cleanup() fails a test whose page logged an error, and since load() empties that
 * record, the errors belong to the page loaded last.
 */
#include "maps/PageScript.h"
#include "MapFixtures.h"
#include "WebPageAssets.h"
#include "RecordingPage.h"

#include "maps/MapView.h"
#include "photos/GeoPhoto.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

// Every map page in a real browser page: local script libraries (from node_modules), stand-ins
// for the chart library and Google's scripts, no network. A page passes when its whole script
// runs without a JavaScript error; then the test drives it as the windows and the user do.

class TestMapPagesWeb : public QObject
{
    Q_OBJECT

    QTemporaryDir assets;
    // One view and one page serve the whole run. Both stay null until initTestCase() has found the
    // script libraries.
    MapView *view = nullptr;
    RecordingPage *page = nullptr;

    // Takes the ordinary test settings and swaps only the asset addresses for the ones the copied
    // folder serves. The result is a copy, so a test may change its own settings without touching
    // those of another.
    MapSettings webSettings() const
    {
        MapSettings s = testMapSettings();
        s.assets = webPageAssets(s.assets);
        return s;
    }

    // Gives a fresh LeafMap per page, so the track or points of one row cannot leak into the next.
    LeafMap builder() const { return LeafMap(webSettings()); }

    // Hands the script's value straight back to the caller, so a test can compare it at once. A
    // script that yields nothing usable reads as false, 0 or an empty string after conversion.
    QVariant js(const QString &script) { return runPageScript(page, script); }

    // Polls until the condition is true or the time is up. It suits changes that are still on
    // their way; to prove that nothing changes, a test has to wait first and then look once.
    bool waitForJs(const QString &condition, int ms = 10000) { return waitForPageCondition(page, condition, ms); }

    // Loads a page and waits until it has loaded and its deferred handlers have run.
    bool load(const QString &html, MapView::Access access = MapView::Access::Network)
    {
        // Errors and alerts of the previous page must go before the new one starts, or cleanup()
        // and the alert checks would blame this page for them.
        page->errors.clear();
        page->alerts.clear();
        // The spy has to exist before showPage() starts the load. wait() counts only a signal that
        // arrives while it waits, so this relies on pageLoaded coming through the event loop and
        // not from inside showPage().
        QSignalSpy loaded(view, &MapView::pageLoaded);
        if (!view->showPage(html, access))
            return false;
        // Two failures end here: no signal within 20 seconds, or a signal whose first argument
        // says that the load failed.
        if (!loaded.wait(20000) || !loaded.first().first().toBool())
            return false;
        // The load signal alone does not prove that the scripts are in place, so this also waits
        // for Leaflet's global L. A page without Leaflet therefore fails here and not in a later
        // condition.
        return waitForJs(QStringLiteral("document.readyState == 'complete' && typeof L != 'undefined'"));
    }

    // The marker is a JavaScript expression, such as gmarkers[2], put into the script as it
    // stands. The distances are screen pixels, with dy growing downwards: dy = -40 moves the
    // marker up and so raises its latitude.
    void drag(const QString &marker, int dx, int dy)
    {
        js(QString::fromLatin1(markerDragScript).arg(marker).arg(dx).arg(dy));
    }

    // Builds a straight track with three entries placed at a quarter, half and three quarters of
    // it: 500, 1000 and 1500 for 2000 points, 25, 50 and 75 for 100. The best-gain fields must
    // agree with the entry that holds the largest first value, here 500 at the last index.
    std::shared_ptr<TraceIGC> flightWithThermals(int count)
    {
        auto t = straightTrack(count);
        t->Tb_Thermique = {{300, 0, 0, 1.5, count / 4}, {-100, 0, 0, -1.0, count / 2}, {500, 0, 0, 2.4, 3 * count / 4}};
        t->BestGain = 500;
        t->BestGainIndice2 = 3 * count / 4;
        t->BestTransIndice1 = count / 4;
        t->BestTransIndice2 = count / 2;
        return t;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(assets.isValid());
        // Without the libraries no page could run, so the whole class is skipped instead of
        // failing row after row.
        if (!copyWebPageAssets(QStringLiteral(VANTIL_NODE_MODULES), QStringLiteral(VANTIL_WEB_STUBS), assets.path()))
            QSKIP("node_modules is missing: run scripts/deps.sh (npm ci) to install the map pages' script libraries");
        MapView::setAssetFolder(assets.path());

        view = new MapView;
        // The recording page must replace the view's own page before the first load, because only
        // this one keeps the errors and alerts that the tests read.
        page = new RecordingPage(QWebEngineProfile::defaultProfile(), view->view());
        view->view()->setPage(page);
        // The map needs a real, visible area: drags are measured in pixels, and Leaflet requests
        // tiles only for the part that shows.
        view->resize(900, 700);
        view->show();
    }

    // Runs even when initTestCase() skipped before making the view; deleting a null pointer does
    // nothing.
    void cleanupTestCase() { delete view; }

    // Qt Test calls this after every test function and after every data row, so an error is
    // reported under the row that caused it. It also covers errors raised after load() returned,
    // for example by a drag.
    void cleanup()
    {
        if (page)
            QVERIFY2(page->errors.isEmpty(), qPrintable(page->errors.join(QLatin1Char('\n'))));
    }

    // All pages are built here, before the first row loads. Each row carries finished HTML, and
    // later changes to a builder or its track no longer reach it.
    void everyPageRuns_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("check"); // true once the page shows what it should
        QTest::addColumn<bool>("localFiles");
        // Markup in a name: a script tag, and an image whose error handler would run at once.
        const QString hostile = QStringLiteral("Col de l'Arpette \\ \"q\"\r\nx<img src=x onerror=\"window.hacked=1;document.title='hacked'\">"
                                               "</script><script>window.hacked=1</script><b>bold</b>");

        LeafMap track = builder();
        // The page holds one point fewer than the track: 300 points give 299, and the single point
        // of the next row gives none. That row shows that a map must still appear with an empty
        // list.
        track.LeafTrace = straightTrack(300);
        track.Data_PM(true);
        QTest::newRow("track") << track.Html_PM() << "map !== null && tabPoints.length == 299 && map.hasLayer(track)" << false;

        LeafMap single = builder();
        single.LeafTrace = straightTrack(1);
        single.Data_PM(true);
        QTest::newRow("track of one point") << single.Html_PM() << "map !== null && tabPoints.length == 0" << false;

        LeafMap big = builder();
        big.LeafTrace = straightTrack(45000);
        big.Data_PM(false);
        const QString bigPage = big.Html_PM();
        // Qt WebEngine's own setHtml() cannot show content above 2 MB, so this row needs a page
        // that is really larger. The size is taken in UTF-8 bytes, and the check stops the row
        // from quietly shrinking below the limit.
        QVERIFY(bigPage.toUtf8().size() > 2 * 1024 * 1024);
        QTest::newRow("track page above 2 MB") << bigPage << "map !== null && tabPoints.length == 44999" << false;

        LeafMap marker = builder();
        marker.Tb_Coord = {mapPoint(46.5, 7.25, hostile)};
        // The popup must hold the name as plain text. The expected text has a space for each
        // apostrophe and no trace of the CR LF pair, while the popup holds a single br element.
        // Four backslashes in the C++ literal are two in JavaScript, which stand for the one in
        // the name.
        QTest::newRow("marker, hostile popup")
            << marker.Html_Marker()
            << "document.querySelectorAll('.leaflet-popup-content br').length == 1"
               " && document.querySelector('.leaflet-popup-content img, .leaflet-popup-content b') == null"
               " && document.querySelector('.leaflet-popup-content').textContent =="
               "    'Col de l Arpette \\\\ \"q\"x<img src=x onerror=\"window.hacked=1;document.title= hacked \"></script>"
               "<script>window.hacked=1</script><b>bold</b>'"
               " && !window.hacked"
            << false;

        LeafMap markers = builder();
        markers.Tb_Coord = {mapPoint(46.5, 7.25, hostile), mapPoint(46.6, 7.3, QStringLiteral("B")), mapPoint(46.7, 7.1)};
        markers.Data_X_Markers();
        QTest::newRow("markers, all popups open")
            << markers.Html_X_Markers()
            << "document.querySelectorAll('.leaflet-popup').length == 3 && document.querySelector('.leaflet-popup-content img') == null"
               " && !window.hacked"
            << false;

        LeafMap wayp = builder();
        wayp.Tb_Coord = {mapPoint(45, 6, hostile), mapPoint(45.01, 6.01, QStringLiteral("Two<BR>Alt. : 1200 m")), mapPoint(45.02, 6.02)};
        // The comma expression opens the first popup and then yields true, so the conditions after
        // it find a popup to inspect. It may run again on each poll, so it must stay harmless when
        // repeated.
        QTest::newRow("waypoints")
            << wayp.Html_Wayp()
            << "gmarkers.length == 3 && map.getZoom() <= 15 && (myclick(0), true)"
               " && document.querySelector('.leaflet-popup-content').textContent.indexOf('x<img src=x') > 0"
               " && document.querySelector('.leaflet-popup-content img') == null && !window.hacked"
            << false;

        LeafMap noWayp = builder();
        // With no points there is nothing to fit the map to, and the page is expected to stay at
        // zoom 12.
        QTest::newRow("waypoints, none") << noWayp.Html_Wayp() << "gmarkers.length == 0 && map.getZoom() == 12" << false;

        LeafMap visu = builder();
        visu.LeafTrace = flightWithThermals(2000);
        visu.Data_Visu();
        const QString visuPage = visu.Html_FullVisu();
        // The chart series and the map must have the same number of points, since the chart's
        // index is used to find the map position. THmarkers is filled at load but not yet on the
        // map.
        QTest::newRow("flight view")
            << visuPage
            << "highchartsOptions.series[0].data.length == tabPoints.length && tabPoints.length == 1999"
               " && THmarkers.getLayers().length == 4 && !map.hasLayer(THmarkers) && map.hasLayer(track) && googleLayer !== null"
            << false;

        LeafMap scored = builder();
        // The track is shared with visu, not copied, so the score added here lands in both. That
        // is harmless only because visuPage was already built above.
        scored.LeafTrace = visu.LeafTrace;
        scored.LeafTrace->Tb_Calcul = {mapPoint(45, 6), mapPoint(45.05, 6.05), mapPoint(45.1, 6)};
        scored.LeafTrace->ScoreJSON = QStringLiteral(
            "{\"drawScore\":{\"scoreShape\":\"FAI Triangle </script><script>window.hacked=1</script>\","
            "\"scoreLeague\":\"\\u003c/script>\"},"
            "\"drawPoints\":[[45,6,0],[45.05,6.05,1],[45.1,6,7],[45,6.01,-4],[45.01,6,2]],"
            "\"drawLines\":[[[45,6],[45.05,6.05]],[[45.05,6.05]],[[45.05,6.05],[45.1,6]],[[45.1,6],[45,6.01],[45,6]]],"
            "\"drawTexts\":[[\"</script><script>window.hacked=1</script>\",45,6]]}");
        // The score is added to the finished flight page, not built with it. The line of one point
        // draws nothing, so Line0 exists and Line1 does not, though the lines after it are valid.
        QTest::newRow("flight view with a hostile score")
            << scored.Html_Add_Score(visuPage)
            << "ScoreMarkers.getLayers().length == 4 && LayerBal.getLayers().length == 5 && map.hasLayer(ScoreMarkers)"
               " && !map.hasLayer(LayerBal) && typeof Line0 == 'object' && typeof Line1 == 'undefined' && !window.hacked"
            << false;

        LeafMap visuOne = builder();
        visuOne.LeafTrace = straightTrack(1);
        visuOne.Data_Visu();
        QTest::newRow("flight view of one point") << visuOne.Html_FullVisu() << "tabPoints.length == 0 && altiVal.length == 0" << false;

        LeafMap photos = builder();
        photos.LeafTrace = straightTrack(50);
        auto photo = std::make_shared<GeoPhoto>();
        // The path holds characters that mean something in a URL. Space, quote and hash must come
        // out as %20, %22 and %23, so the part "#1" becomes "%231"; a bare hash would cut the file
        // name short.
        photo->sPath = QStringLiteral("/tmp/a \"b\" #1 </script>.jpg");
        photo->Latitude = 45.001;
        photo->Longitude = 6.001;
        photo->dDate = QDateTime(QDate(2021, 7, 14), QTime(14, 5, 9));
        // Copies the first photo with its position and date and then changes only the path, so the
        // page gets two photos on the same spot.
        auto other = std::make_shared<GeoPhoto>(*photo);
        other->sPath = QStringLiteral("/tmp/b.jpg");
        photos.Data_Photos({photo, other});
        QTest::newRow("photos")
            << photos.Html_Photos()
            << "photos.length == 2 && photos[0].src.indexOf('file:///tmp/a%20%22b%22%20%231') == 0 && !window.hacked" << true;

        LeafMap pick = builder();
        pick.Tb_Coord = {mapPoint(45.8631, -0.5)};
        QTest::newRow("position picking") << pick.Html_Find_Coord() << "document.title == '45.8631%-0.5000%1234'" << false;

        LeafMap finder = builder();
        finder.Tb_Coord = {mapPoint(45.8631, -0.5)};
        QTest::newRow("finder") << finder.Html_Finder() << "map.getZoom() == 14 && marker.dragging.enabled()" << false;
    }
    void everyPageRuns()
    {
        QFETCH(QString, html);
        QFETCH(QString, check);
        QFETCH(bool, localFiles);
        // The photo row needs access to file: addresses; the other rows run with the network
        // access the windows normally get.
        QVERIFY(load(html, localFiles ? MapView::Access::LocalFiles : MapView::Access::Network));
        QVERIFY2(waitForJs(check), qPrintable(check));
        QVERIFY2(page->alerts.isEmpty(), qPrintable(page->alerts.join(QLatin1Char('\n'))));
        // An image's error handler runs a moment after the page: give it that moment.
        QTest::qWait(200);
        QVERIFY(js(QStringLiteral("!window.hacked && document.title != 'hacked'")).toBool());
    }

    // Plug-ins and service scripts that do not load (a file missing, Google's and Bing's servers
    // out of reach, no chart library): their layers are left out and each page still draws.
    void pagesWithoutTheirOptionalScripts_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("check");
        MapSettings s = webSettings();
        // Goes through pointers so that the settings themselves change. Each address keeps its
        // file name but points into a folder that does not exist, so the script request fails
        // while Leaflet still loads.
        for (QString *address : {&s.assets.googlePlugin, &s.assets.googleLoader, &s.assets.googleMapsApi,
                                 &s.assets.bingPlugin, &s.assets.highchartsJs, &s.assets.measureJs})
            *address = mapViewAssetRoot() + QStringLiteral("missing/") + QFileInfo(*address).fileName();
        // Counts the choices in Leaflet's layer control: exactly four base layers must be offered
        // when the Google and Bing ones are left out.
        const QString baseLayers = QStringLiteral(" && document.querySelectorAll('.leaflet-control-layers-base input').length == 4");

        LeafMap track(s);
        track.LeafTrace = straightTrack(300);
        track.Data_PM(true);
        QTest::newRow("track") << track.Html_PM()
                               << "map.hasLayer(track) && track.getLatLngs().length == 299"
                                  " && document.querySelectorAll('.leaflet-marker-icon').length == 2" + baseLayers;
        LeafMap marker(s);
        marker.Tb_Coord = {mapPoint(46.5, 7.25, QStringLiteral("Site"))};
        QTest::newRow("marker") << marker.Html_Marker() << "document.querySelectorAll('.leaflet-popup').length == 1" + baseLayers;
        LeafMap markers(s);
        markers.Tb_Coord = {mapPoint(46.5, 7.25, QStringLiteral("A")), mapPoint(46.6, 7.3, QStringLiteral("B"))};
        markers.Data_X_Markers();
        QTest::newRow("markers") << markers.Html_X_Markers() << "document.querySelectorAll('.leaflet-popup').length == 2" + baseLayers;
        LeafMap visu(s);
        visu.LeafTrace = flightWithThermals(2000);
        visu.Data_Visu();
        QTest::newRow("flight view") << visu.Html_FullVisu()
                                     << "map.hasLayer(track) && track.getLatLngs().length == 1999 && googleLayer === null"
                                        " && googleSat === null && THmarkers.getLayers().length == 4 && info._div != null" + baseLayers;
        LeafMap wayp(s);
        wayp.Tb_Coord = {mapPoint(45, 6, QStringLiteral("A")), mapPoint(45.01, 6.01, QStringLiteral("B"))};
        QTest::newRow("waypoints") << wayp.Html_Wayp() << "gmarkers.length == 2 && bing === null" + baseLayers;
        LeafMap photos(s);
        photos.LeafTrace = straightTrack(50);
        photos.Data_Photos(std::vector<std::shared_ptr<GeoPhoto>>{});
        QTest::newRow("photos") << photos.Html_Photos() << "map.hasLayer(track) && googleLayer === null" + baseLayers;
        LeafMap pick(s);
        pick.Tb_Coord = {mapPoint(45.8631, -0.5)};
        // The title must stay empty: without the elevation service there is no height to complete
        // a report, yet the marker can still be dragged.
        QTest::newRow("position picking") << pick.Html_Find_Coord() << "marker.dragging.enabled() && document.title == ''" + baseLayers;
        LeafMap finder(s);
        finder.Tb_Coord = {mapPoint(45.8631, -0.5)};
        QTest::newRow("finder") << finder.Html_Finder() << "marker.dragging.enabled() && googleLayer === null" + baseLayers;
    }
    void pagesWithoutTheirOptionalScripts()
    {
        QFETCH(QString, html);
        QFETCH(QString, check);
        // The page error check in cleanup() holds here too, so a missing script must not lead to a
        // JavaScript error either.
        QVERIFY(load(html));
        QVERIFY2(waitForJs(check), qPrintable(check));
    }

    // The libraries the program ships in its build's web folder, with its own default addresses:
    // with Google's servers out of reach (tests have no network) the track, its markers and the
    // chart are drawn from local files alone.
    void shippedLibraries_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("check");
        const MapSettings s = testMapSettings();
        // Guards the purpose of this test: the settings must carry the shipped addresses, or the
        // pages would prove nothing about the shipped files.
        QCOMPARE(s.assets.leafletJs, MapAssets::shippedSet(QStringLiteral("https://www.vantil.org")).leafletJs);
        // An image that failed to load also counts as complete, so only a natural width above zero
        // proves an icon was drawn. The test is true for an empty list as well, which is why the
        // rows count the icons first.
        const QString iconsDrawn = QStringLiteral(
            " && [].every.call(document.querySelectorAll('img.leaflet-marker-icon'), function (i) { return i.complete && i.naturalWidth > 0; })");

        LeafMap track(s);
        track.LeafTrace = straightTrack(300);
        track.Data_PM(true);
        QTest::newRow("track") << track.Html_PM()
                               << "map.hasLayer(track) && track.getLatLngs().length == 299"
                                  " && document.querySelectorAll('img.leaflet-marker-icon').length == 2" + iconsDrawn;
        LeafMap visu(s);
        visu.LeafTrace = flightWithThermals(2000);
        visu.Data_Visu();
        QTest::newRow("flight view") << visu.Html_FullVisu()
                                     << "map.hasLayer(track) && track.getLatLngs().length == 1999"
                                        " && document.querySelectorAll('img.leaflet-marker-icon').length == 2"
                                        " && $('#graphe').highcharts().series[0].data.length == 1999" + iconsDrawn;
        LeafMap marker(s);
        marker.Tb_Coord = {mapPoint(46.5, 7.25, QStringLiteral("Site<BR>Alt. : 1200 m"))};
        QTest::newRow("marker") << marker.Html_Marker()
                                << "document.querySelectorAll('.leaflet-popup-content br').length == 1"
                                   " && document.querySelectorAll('img.leaflet-marker-icon').length == 1" + iconsDrawn;
    }
    void shippedLibraries()
    {
        QFETCH(QString, html);
        QFETCH(QString, check);
        if (!QFileInfo::exists(QStringLiteral(VANTIL_WEB_DIR "/leaflet/dist/leaflet.js")))
            QSKIP("the build's web folder has no libraries: run scripts/deps.sh (npm ci) and build again");
        MapView::setAssetFolder(QStringLiteral(VANTIL_WEB_DIR));
        // The asset folder is shared by the whole run. The guard puts it back even when a QVERIFY
        // below returns early; otherwise later tests would load the shipped files.
        const auto back = qScopeGuard([this] { MapView::setAssetFolder(assets.path()); });
        QVERIFY(load(html));
        QVERIFY2(waitForJs(check, 20000), qPrintable(check));
    }

    void positionPickingReportsAtLoadAndAfterEachDrag()
    {
        LeafMap m = builder();
        m.Tb_Coord = {mapPoint(45.8631, -0.5)};
        // The spy must be in place before the load, because the first report comes with it and not
        // from a drag.
        QSignalSpy picked(view, &MapView::positionPicked);
        QVERIFY(load(m.Html_Find_Coord()));
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("45.8631%-0.5000%1234"), 10000);
        QTRY_COMPARE(picked.size(), 1);
        QCOMPARE(picked.first().at(1).toDouble(), -0.5);
        QCOMPARE(picked.first().at(2).toInt(), 1234);

        // A height of -3.6 must be reported as -4. The sign and the fraction show that the page
        // rounds: cutting off the decimals would give -3.
        js(QStringLiteral("window.stubElevation = -3.6;"));
        drag(QStringLiteral("marker"), 60, -40);
        QVERIFY(waitForJs(QStringLiteral("marker.getLatLng().lat > 45.8631 && marker.getLatLng().lng > -0.5")));
        // How far 60 pixels reach in degrees depends on the zoom, so the expected title is taken
        // from the marker itself after the drag.
        const QString expected = js(QStringLiteral("marker.getLatLng().lat.toFixed(4) + '%' + marker.getLatLng().lng.toFixed(4) + '%-4'")).toString();
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), expected, 10000);
        QTRY_COMPARE(picked.size(), 2);
        QVERIFY(js(QStringLiteral("coordinates.innerHTML.indexOf('Altitude : -4 m') > 0")).toBool());

        // A failed elevation request changes nothing and says why in the page.
        js(QStringLiteral("window.stubElevationStatus = 'OVER_QUERY_LIMIT';"));
        drag(QStringLiteral("marker"), -30, 30);
        // The alert is awaited first because it shows that the request has been answered. Only
        // then does an unchanged title and count mean that the failure was ignored.
        QTRY_COMPARE(page->alerts, QStringList{QStringLiteral("Elevation service failed due to: OVER_QUERY_LIMIT")});
        QCOMPARE(view->title(), expected);
        QCOMPARE(picked.size(), 2);
    }

    void finderReportsAfterADragOnly()
    {
        LeafMap m = builder();
        m.Tb_Coord = {mapPoint(45.8631, -0.5)};
        QSignalSpy moved(view, &MapView::finderMoved);
        QSignalSpy titles(view, &MapView::titleChanged);
        QVERIFY(load(m.Html_Finder()));
        // Gives an unwanted report at load time the chance to arrive before the count is taken as
        // zero.
        QTest::qWait(300);
        QCOMPARE(moved.size(), 0);
        drag(QStringLiteral("marker"), -50, 50);
        QVERIFY(waitForJs(QStringLiteral("marker.getLatLng().lat < 45.8631")));
        const QString expected = js(QStringLiteral("marker.getLatLng().lat.toFixed(4) + '%' + marker.getLatLng().lng.toFixed(4)")).toString();
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), expected, 10000);
        QTRY_COMPARE(moved.size(), 1);
        // Formats both numbers with four decimals, so the signal is compared with the title digit
        // for digit.
        QCOMPARE(QString::number(moved.first().at(0).toDouble(), 'f', 4) + QLatin1Char('%')
                     + QString::number(moved.first().at(1).toDouble(), 'f', 4),
                 expected);
    }

    void waypointPageIsDrivenByTheProgram()
    {
        LeafMap m = builder();
        m.Tb_Coord = {mapPoint(45, 6, QStringLiteral("A")), mapPoint(45.01, 6.01, QStringLiteral("B")), mapPoint(45.02, 6.02, QStringLiteral("C"))};
        QSignalSpy moved(view, &MapView::waypointMoved);
        QVERIFY(load(m.Html_Wayp()));

        // Releases one marker for dragging and leaves the others fixed. The drag that follows
        // reports the marker's index first in the title, here 2.
        view->callFunction(QStringLiteral("ChangePos"), {2});
        QVERIFY(waitForJs(QStringLiteral("gmarkers[2].dragging.enabled() && !gmarkers[1].dragging.enabled()")));
        drag(QStringLiteral("gmarkers[2]"), 40, 40);
        QTRY_COMPARE_WITH_TIMEOUT(moved.size(), 1, 10000);
        QCOMPARE(moved.first().at(0).toInt(), 2);
        QVERIFY(view->title().startsWith(QStringLiteral("2, ")));
        QVERIFY(view->title().endsWith(QStringLiteral(", 1234")));
        // Both sides come from the same four-decimal text, so they can be compared as numbers.
        QCOMPARE(moved.first().at(1).toDouble(), js(QStringLiteral("Number(gmarkers[2].getLatLng().lat.toFixed(4))")).toDouble());
        QVERIFY(js(QStringLiteral("!gmarkers[2].dragging.enabled()")).toBool()); // one drag only

        const QString name = QStringLiteral("New \"one\" </script><script>window.hacked=1</script> x<img src=x onerror=\"window.hacked=1\"> l'été");
        view->callFunction(QStringLiteral("createNew"), {name});
        // A new waypoint goes to the end of the list, index 3 after the first three, and can be
        // dragged at once without ChangePos.
        QVERIFY(waitForJs(QStringLiteral("gmarkers.length == 4 && gmarkers[3].dragging.enabled()")));
        drag(QStringLiteral("gmarkers[3]"), -40, 20);
        QTRY_COMPARE_WITH_TIMEOUT(moved.size(), 2, 10000);
        QCOMPARE(moved.last().at(0).toInt(), 3);

        view->callFunction(QStringLiteral("ChangeDesc"), {0, name});
        QVERIFY(waitForJs(QStringLiteral("document.querySelector('.leaflet-popup-content') != null")));
        QCOMPARE(js(QStringLiteral("document.querySelector('.leaflet-popup-content').textContent")).toString(), name); // text, never markup
        QTest::qWait(200);
        QVERIFY(!js(QStringLiteral("!!window.hacked")).toBool());

        view->callFunction(QStringLiteral("myclick"), {1});
        // Deleting takes the marker off the map but keeps its place in gmarkers. The length stays
        // 4, so the indexes the program holds for the other waypoints remain valid.
        view->callFunction(QStringLiteral("DelMarker"), {1});
        view->callFunction(QStringLiteral("ChangePos"), {99});
        view->callFunction(QStringLiteral("alert(1);ChangePos"), {0}); // not a name: never run
        QVERIFY(waitForJs(QStringLiteral("!map.hasLayer(gmarkers[1]) && gmarkers.length == 4")));
        view->callFunction(QStringLiteral("markerDelAll"));
        QVERIFY(waitForJs(QStringLiteral("!map.hasLayer(gmarkers[0]) && !map.hasLayer(gmarkers[3])")));
        // Had the call with the invalid name been run, its alert(1) would be recorded here.
        QVERIFY(page->alerts.isEmpty());
    }

    void flightViewCursor()
    {
        LeafMap m = builder();
        m.LeafTrace = flightWithThermals(100);
        m.Data_Visu();
        QVERIFY(load(m.Html_FullVisu()));
        view->callFunction(QStringLiteral("GrillePos"), {0});
        QVERIFY(waitForJs(QStringLiteral("mousemarker !== null && mousemarker.getLatLng().equals(tabPoints[0])")));
        QCOMPARE(js(QStringLiteral("info._div.innerHTML")).toString(),
                 QStringLiteral("09:05<br>Alt : 1000m<br>Vz : 1m/s<br>Vit : 36.46 km/h"));
        // Outside the page's points: ignored.
        view->callFunction(QStringLiteral("GrillePos"), {99});
        view->callFunction(QStringLiteral("GrillePos"), {-1});
        QVERIFY(waitForJs(QStringLiteral("mousemarker.getLatLng().equals(tabPoints[0])")));
        // The chart's events move the same cursor and clear it.
        js(QStringLiteral("highchartsOptions.plotOptions.series.point.events.mouseOver.call({x: 5});"));
        QVERIFY(waitForJs(QStringLiteral("mousemarker.getLatLng().equals(tabPoints[5]) && info._div.innerHTML.indexOf('9h5mn8s') == 0")));
        js(QStringLiteral("highchartsOptions.plotOptions.series.events.mouseOut.call({});"));
        QVERIFY(waitForJs(QStringLiteral("mousemarker === null && info._div.innerHTML == ''")));
        js(QStringLiteral("highchartsOptions.plotOptions.series.point.events.click.call({x: 50});"));
        // A click centres the map on the point. The check allows 50 metres, as the centre need not
        // match the point exactly.
        QVERIFY(waitForJs(QStringLiteral("map.getCenter().distanceTo(tabPoints[50]) < 50")));
    }

    // Without a network every page is drawn all the same; tiles that cannot come put one short
    // line into the map, in the program's language, and a page whose tiles come shows none.
    void missingTilesShowOneShortLine_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<bool>("tilesCome");
        MapSettings offline = webSettings();
        // Nothing listens on the discard port: every tile is refused, as with no network.
        offline.assets.osmTiles = offline.assets.openTopoTiles = offline.assets.mtkTiles = offline.assets.fourUTiles =
            QStringLiteral("http://127.0.0.1:9/{z}/{x}/{y}.png");
        offline.tilesUnavailable = QStringLiteral("Pas de fond de carte : l'écran <b>reste</b> lisible.");
        // Builds the same four pages twice, once per tile setting, so the eight rows differ only
        // in whether tiles can arrive.
        for (const bool tilesCome : {false, true}) {
            const MapSettings s = tilesCome ? webSettings() : offline;
            const char *suffix = tilesCome ? ", tiles come" : ", no tiles";
            LeafMap track(s);
            track.LeafTrace = straightTrack(300);
            track.Data_PM(true);
            QTest::newRow(qPrintable(QStringLiteral("track") + suffix))
                << track.Html_PM() << "map.hasLayer(track) && track.getLatLngs().length == 299" << tilesCome;
            LeafMap visu(s);
            visu.LeafTrace = flightWithThermals(2000);
            visu.Data_Visu();
            QTest::newRow(qPrintable(QStringLiteral("flight view") + suffix))
                << visu.Html_FullVisu()
                << "map.hasLayer(track) && highchartsOptions.series[0].data.length == 1999" << tilesCome;
            LeafMap wayp(s);
            wayp.Tb_Coord = {mapPoint(45, 6, QStringLiteral("A")), mapPoint(45.01, 6.01, QStringLiteral("B"))};
            QTest::newRow(qPrintable(QStringLiteral("waypoints") + suffix)) << wayp.Html_Wayp() << "gmarkers.length == 2" << tilesCome;
            LeafMap marker(s);
            marker.Tb_Coord = {mapPoint(46.5, 7.25, QStringLiteral("Site"))};
            QTest::newRow(qPrintable(QStringLiteral("marker") + suffix))
                << marker.Html_Marker() << "document.querySelectorAll('.leaflet-marker-icon').length == 1" << tilesCome;
        }
    }
    void missingTilesShowOneShortLine()
    {
        QFETCH(QString, html);
        QFETCH(QString, drawn);
        QFETCH(bool, tilesCome);
        QVERIFY(load(html));
        QVERIFY2(waitForJs(drawn), qPrintable(drawn));
        const QString lines = QStringLiteral("document.querySelectorAll('.vantil-tile-line')");
        if (tilesCome) {
            // A loaded tile must be seen first. Before that, a count of zero lines would only mean
            // that no request had finished yet.
            QVERIFY(waitForJs(QStringLiteral("document.querySelectorAll('.leaflet-tile-loaded').length > 0")));
            QTest::qWait(300);
            QCOMPARE(js(lines + QStringLiteral(".length")).toInt(), 0);
            return;
        }
        QVERIFY(waitForJs(lines + QStringLiteral(".length == 1")));
        // Text, never markup, inside the map's own corner.
        QCOMPARE(js(lines + QStringLiteral("[0].textContent")).toString(),
                 QStringLiteral("Pas de fond de carte : l'écran <b>reste</b> lisible."));
        QVERIFY(js(lines + QStringLiteral("[0].closest('.leaflet-bottom.leaflet-left') !== null")).toBool());
        // Moving the map fetches more tiles that fail: still one line.
        js(QStringLiteral("map.setZoom(map.getZoom() - 1);"));
        // The count is already 1, so polling for it would succeed at once. The fixed wait lets the
        // new tiles fail before the line is counted again.
        QTest::qWait(500);
        QCOMPARE(js(lines + QStringLiteral(".length")).toInt(), 1);
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine accepts custom URL schemes only before the application object exists, so this
    // line must stay ahead of QApplication.
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestMapPagesWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_map_pages_web.moc"
