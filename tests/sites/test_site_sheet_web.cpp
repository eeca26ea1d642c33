// The site sheet's map in a real browser page (local script libraries, a stand-in for the
// elevation service, no network): the page's first position and a dragged marker reach the
// sheet's coordinate fields, and the place is looked up for them.
#include "SiteFixture.h"

#include "MapFixtures.h"
#include "PageScript.h"
#include "WebPageAssets.h"
#include "RecordingPage.h"

#include "maps/MapView.h"
#include "sites/W_Site_Fiche_M.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

class TestSiteSheetWeb : public QObject
{
    Q_OBJECT

    QTemporaryDir assets;

private slots:
    void initTestCase()
    {
        QVERIFY(assets.isValid());
        if (!copyWebPageAssets(QStringLiteral(VANTIL_NODE_MODULES), QStringLiteral(VANTIL_WEB_STUBS), assets.path()))
            QSKIP("node_modules is missing: run scripts/deps.sh (npm ci) to install the map pages' script libraries");
        MapView::setAssetFolder(assets.path());
    }

    void markerFillsTheCoordinates()
    {
        SiteFixture f;
        f.app().internetAvailable = true;
        W_Site_Fiche_M *sheet = W_Site_Fiche_M::instance();
        sheet->mapSettings = [] {
            MapSettings s = testMapSettings();
            s.assets = webPageAssets(s.assets);
            return s;
        };
        QStringList asked;
        sheet->geocode = [&](const QString &latLng, QObject *, std::function<void(const QString &)> done) {
            asked << latLng;
            done(QStringLiteral("74000%annecy%France"));
        };
        sheet->show();
        // A new site for the sites window, fields empty: the map stands at the finder's position
        // and its first report fills the fields.
        f.app().FinderLat = QStringLiteral("45.8631");
        f.app().FinderLong = QStringLiteral("6.1725");
        sheet->Ini_Fiche_Site(SheetMode::AddFromList);
        QTRY_COMPARE_WITH_TIMEOUT(sheet->tx_Lat()->text(), QStringLiteral("45.8631"), 20000);
        QCOMPARE(sheet->tx_Long()->text(), QStringLiteral("6.1725"));
        QCOMPARE(sheet->tx_Alt()->text(), QStringLiteral("1234"));
        QCOMPARE(sheet->tx_Localite()->text(), QStringLiteral("ANNECY"));
        QCOMPARE(asked, QStringList{QStringLiteral("45.8631,6.1725")});

        QWebEnginePage *page = sheet->HTMLViewer1()->page();
        QVERIFY(waitForPageCondition(page, QStringLiteral("typeof marker != 'undefined' && marker._icon"), 10000));
        runPageScript(page, QStringLiteral("window.stubElevation = 987;"));
        runPageScript(page, QString::fromLatin1(markerDragScript).arg(QStringLiteral("marker")).arg(80).arg(-60));
        QTRY_VERIFY_WITH_TIMEOUT(sheet->tx_Alt()->text() == u"987", 10000);
        const QString expected = runPageScript(page, QStringLiteral("marker.getLatLng().lat.toFixed(4)")).toString();
        QCOMPARE(sheet->tx_Lat()->text(), expected);
        QVERIFY(sheet->tx_Lat()->text().toDouble() > 45.8631);
        QVERIFY(sheet->tx_Long()->text().toDouble() > 6.1725);
        QCOMPARE(asked.size(), 2);
        sheet->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestSiteSheetWeb)
#include "test_site_sheet_web.moc"
