// The waypoint manager's map page in a real web page: a list with hostile names loads without a
// script error and shows every name as text, and dragging a marker writes its position and
// elevation into its row. With VANTIL_SCREENSHOT=<folder> under xvfb-run (platform xcb) it
// keeps a picture of the manager on a real waypoint file in each language.
#include "app/Openers.h"
#include "common/LeadingNumber.h"
#include "logbook/LogbookFixture.h"
#include "main/W_Main.h"
#include "maps/MapView.h"
#include "maps/PageScript.h"
#include "maps/WebPageAssets.h"
#include "maps/RecordingPage.h"
#include "support/TestData.h"
#include "waypoints/W_Balises_Full.h"
#include "waypoints/WaypointEntries.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

namespace {
// Each piece tries a different way out of the place where the page puts a name: closing the script
// element, ending a quoted string, escaping the next character, or running an image's error
// handler. Any success sets window.hacked, which the test reads at the end.
const QString Hostile = QStringLiteral("Col </script><script>window.hacked=1</script> \"x\" l'été \\ <img src=x onerror=\"window.hacked=1\">");
} // namespace

// The temporary asset folder belongs to the whole test object because MapView keeps using it
// across test functions.
class TestWaypointManagerWeb : public QObject
{
    Q_OBJECT

    QTemporaryDir assets;

private slots:
    void initTestCase()
    {
        QVERIFY(assets.isValid());
        // A skip here skips the whole class, since no map page can load without the libraries.
        if (!copyWebPageAssets(QStringLiteral(VANTIL_NODE_MODULES), QStringLiteral(VANTIL_WEB_STUBS), assets.path()))
            QSKIP("node_modules is missing: run scripts/deps.sh (npm ci) to install the map pages' script libraries");
        MapView::setAssetFolder(assets.path());
    }

    void hostileNamesLoadAndADragChangesTheRow()
    {
        LogbookFixture f;
        App &a = f.app();
        a.Ini_Langues();
        a.Lang = 1;
        a.internetAvailable = true;
        // The fixed answer makes the host lookup succeed without depending on a real network.
        f.t.hostResolver->answer = true;
        a.mapAssets = webPageAssets(a.mapAssets);
        registerWaypointManager();
        Openers::open(MainOpeners::BalisesFull);
        W_Balises_Full *manager = W_Balises_Full::ifOpen();
        QVERIFY(manager);
        manager->resize(1000, 700);
        auto *page = new RecordingPage(QWebEngineProfile::defaultProfile(), manager->HTMLViewer1()->view());
        // The recording page must be in place before the list is shown, otherwise script errors
        // raised during loading would go unnoticed.
        manager->HTMLViewer1()->view()->setPage(page);

        const WaypointRows rows = {
            {QStringLiteral("A'B"), QStringLiteral("1000"), Hostile, QStringLiteral("45.0"), QStringLiteral("6.0")},
            {QStringLiteral("MID"), QStringLiteral("1100"), QStringLiteral("Middle & <b>bold</b>"), QStringLiteral("45.01"),
             QStringLiteral("6.01")},
            {QStringLiteral("END"), QStringLiteral("1200"), QStringLiteral("End\\"), QStringLiteral("45.02"), QStringLiteral("6.02")},
        };
        // The spy is connected before the load starts, so the signal cannot be missed.
        QSignalSpy loaded(manager->HTMLViewer1(), &MapView::pageLoaded);
        manager->showList(rows);
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.last().first().toBool());
        // A finished load does not yet mean that the markers exist. The typeof test keeps the
        // polling itself from raising a script error while gmarkers is undefined.
        QVERIFY(waitForPageCondition(page, QStringLiteral("typeof gmarkers != 'undefined' && gmarkers.length == 3"), 10000));
        runPageScript(page, QStringLiteral("gmarkers[0].openPopup();"));
        QVERIFY(waitForPageCondition(page, QStringLiteral("document.querySelector('.leaflet-popup-content') != null"), 5000));
        // Had the name been parsed as markup, its tags would be missing from textContent. The
        // apostrophe arrives as a blank, and the line break before the elevation adds no
        // character, so the two parts touch.
        QCOMPARE(runPageScript(page, QStringLiteral("document.querySelector('.leaflet-popup-content').textContent")).toString(),
                 QString(Hostile).replace(QLatin1Char('\''), QLatin1Char(' ')) + QStringLiteral("Elevation : 1000 m"));

        // Position on the second row: its marker can be dragged, and the drop fills the row.
        W_Balises_Full::menuChoice() = [](const QStringList &, const QStringList &) { return QStringLiteral("Coord"); };
        // The hook set above answers "Coord" in place of a menu that would wait for a user. It is
        // emptied right afterwards so that later menus are not answered by it.
        manager->rowMenu(1, {});
        W_Balises_Full::menuChoice() = {};
        QVERIFY(manager->Lsb_Point()->isHidden());
        QVERIFY(waitForPageCondition(page, QStringLiteral("gmarkers[1].dragging.enabled()"), 5000));
        runPageScript(page, QString::fromLatin1(markerDragScript).arg(QStringLiteral("gmarkers[1]")).arg(40).arg(40));
        // The list is hidden while a position is being chosen, so its return signals that the drop
        // has been handled and the row can be read.
        QTRY_VERIFY_WITH_TIMEOUT(!manager->Lsb_Point()->isHidden(), 10000);
        // The page's value is rounded to four decimals, the precision written into the row.
        const double lat = runPageScript(page, QStringLiteral("Number(gmarkers[1].getLatLng().lat.toFixed(4))")).toDouble();
        QCOMPARE(leadingNumber(manager->cell(1, W_Balises_Full::LatColumn)), lat);
        // Proves that the marker really moved, southwards from its starting latitude; the
        // comparison above would also hold for a marker that stayed put.
        QVERIFY(lat < 45.01);
        QCOMPARE(manager->cell(1, W_Balises_Full::AltColumn), QStringLiteral("1234")); // the stand-in's elevation
        QCOMPARE(manager->cell(0, W_Balises_Full::LatColumn), QStringLiteral("45.0"));
        // An image's error handler runs asynchronously, so it gets a moment to fire before the
        // flag is read.
        QTest::qWait(200);
        QVERIFY(!runPageScript(page, QStringLiteral("!!window.hacked")).toBool());
        QVERIFY2(page->errors.isEmpty(), qPrintable(page->errors.join(QLatin1Char('\n'))));
        QVERIFY(page->alerts.isEmpty());
        // The window goes before the fixture whose App it was opened with, and the opener is then
        // removed so that the next test can register its own.
        delete manager;
        Openers::remove(MainOpeners::BalisesFull);
    }

    void screenshotsOfARealFile()
    {
        const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT");
        if (folder.isEmpty())
            return; // pictures are kept only on request, so nothing is skipped in an ordinary run
        for (int language : {0, 1, 2}) {
            LogbookFixture f;
            App &a = f.app();
            a.Ini_Langues();
            a.Lang = language;
            a.internetAvailable = true;
            f.t.hostResolver->answer = true;
            // The program's own pictures and shipped map libraries, as it runs.
            a.paths.resources = QStringLiteral(VANTIL_RESOURCES_DIR);
            MapView::setAssetFolder(QStringLiteral(VANTIL_RESOURCES_DIR "/web"));
            registerWaypointManager();
            Openers::open(MainOpeners::BalisesFull);
            W_Balises_Full *manager = W_Balises_Full::ifOpen();
            QSignalSpy loaded(manager->HTMLViewer1(), &MapView::pageLoaded);
            manager->readFile(testDataPath(QStringLiteral("waypoints/simple.cup")));
            QVERIFY(loaded.wait(20000));
            // The load signal can precede the drawing of the map, so the picture waits a little
            // longer.
            QTest::qWait(1500);
            QDir().mkpath(folder);
            QVERIFY(manager->grab().save(QDir(folder).filePath(QStringLiteral("waypoint_manager_%1.png").arg(language))));
            delete manager;
            Openers::remove(MainOpeners::BalisesFull);
        }
        // Puts back the folder prepared by initTestCase, since the asset folder is shared by all
        // map views.
        MapView::setAssetFolder(assets.path());
    }
};

int main(int argc, char **argv)
{
    // Web engine URL schemes must be registered before the application object exists, which is why
    // the test has its own main instead of the usual QTest macro.
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestWaypointManagerWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_waypoint_manager_web.moc"
