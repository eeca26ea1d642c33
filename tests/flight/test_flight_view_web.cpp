#include "app/OwnTexts.h"
#include "maps/PageScript.h"
#include "flight/W_Grille.h"
#include "flight/W_HTMLVisu.h"
#include "maps/MapView.h"
#include "maps/LeafMap.h"
#include "support/TestApp.h"
#include "support/TestData.h"
#include "track/TrackFixtures.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QWebEnginePage>
#include <QtTest>

// The flight view of a real flight in a real browser page, with the libraries and addresses the
// program ships (its build's web folder; Google's servers out of reach, as tests have no
// network): the track, its markers and the chart are drawn, and the point table's rows move the
// page's cursor to their own fix, before and after a cut.
//
// With VANTIL_SCREENSHOT set to a file name, the screen is saved there once the view shows its
// flight (run under a display server, for example xvfb-run, to see the page itself).
class TestFlightViewWeb : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    QVariant js(const QString &script) { return runPageScript(W_HTMLVisu::ifOpen()->HTMLViewer1()->page(), script); }

    bool waitForJs(const QString &condition, int ms = 15000) { return waitForPageCondition(W_HTMLVisu::ifOpen()->HTMLViewer1()->page(), condition, ms); }

    // Clicks a row of the point table as the user does.
    static void clickRow(W_Grille *g, int row)
    {
        QTableView *list = g->Lsb_Point();
        const QModelIndex index = list->model()->index(row, 3);
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    }

    // True once the page's cursor stands on the fix.
    bool cursorOn(const PointIGC &p)
    {
        return waitForJs(QStringLiteral("mousemarker !== null && Math.abs(mousemarker.getLatLng().lat - %1) < 1e-9"
                                        " && Math.abs(mousemarker.getLatLng().lng - %2) < 1e-9"
                                        " && info._div.innerHTML.indexOf('Alt : %3m') > 0")
                             .arg(p.Latitude, 0, 'g', 17)
                             .arg(p.Longitude, 0, 'g', 17)
                             .arg(p.AltiGPS));
    }

    static int fullIndex(const TraceIGC &t, const std::shared_ptr<PointIGC> &p)
    {
        return static_cast<int>(std::find(t.Tb_Tot_Points.begin(), t.Tb_Tot_Points.end(), p) - t.Tb_Tot_Points.begin());
    }

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral(VANTIL_RESOURCES "/web/leaflet/dist/leaflet.js")))
            QSKIP("the build's web folder has no libraries: run scripts/deps.sh (npm ci) and build again");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }

    void cleanup()
    {
        delete W_Grille::ifOpen();
        delete W_HTMLVisu::ifOpen();
        t.reset();
    }

    void rowsMoveTheCursorToTheirFix()
    {
        t = std::make_unique<TestApp>();
        App &a = t->app;
        a.Ini_Langues();
        a.Lang = 1;
        a.Ini_GPSList();
        a.paths.resources = QStringLiteral(VANTIL_RESOURCES); // its web folder is the map view's
        a.internetAvailable = true;
        a.Hote_Geocodage = QStringLiteral("http://127.0.0.1:9"); // nobody answers there
        t->hostResolver->answer = true;

        QFile file(testDataPath(QStringLiteral("igc/dup-fixes.igc")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto track = trackWithEnv();
        track->ficIGC = QString::fromLatin1(file.readAll());
        track->fOrigine = file.fileName();
        track->Decode_IGC(true);
        QVERIFY(track->Decodage);
        a.Thread_Trace = track;
        const int last = static_cast<int>(track->Tb_Good_Points.size()) - 1;
        const int step = LeafMap::viewStep(last);
        QVERIFY2(step > 1, qPrintable(QString::number(last))); // a thinned page: rows are not page points

        W_HTMLVisu *view = W_HTMLVisu::instance();
        view->resize(1200, 800);
        QSignalSpy loaded(view->HTMLViewer1(), &MapView::pageLoaded);
        openFlightView();
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.first().first().toBool());
        QVERIFY(waitForJs(QStringLiteral("map !== null && tabPoints.length == %1").arg((last - 1) / step + 1)));
        QVERIFY(waitForJs(QStringLiteral("map.hasLayer(track) && track.getLatLngs().length == tabPoints.length"
                                         " && $('#graphe').highcharts().series[0].data.length == tabPoints.length"
                                         " && [].filter.call(document.querySelectorAll('img.leaflet-marker-icon'),"
                                         "     function (i) { return i.complete && i.naturalWidth > 0; }).length == 2")));

        view->Bv_Grille()->click();
        W_Grille *g = W_Grille::ifOpen();
        QVERIFY(g);
        QVERIFY(QTest::qWaitForWindowExposed(g));

        // Full list: the row of a page point that flagged fixes have pushed so far down the list
        // that its row number, taken as a good-point number, would name another page point.
        int good = 0;
        while (good <= last && fullIndex(*track, track->Tb_Good_Points[static_cast<size_t>(good)]) / step == good / step)
            good += step;
        QVERIFY2(good <= last, "the flight has no flagged fix");
        const auto &fix = track->Tb_Good_Points[static_cast<size_t>(good)];
        clickRow(g, fullIndex(*track, fix));
        QVERIFY(cursorOn(*fix));

        // Good-point list: a row between two page points lands on the page point before it.
        g->bevelButton(7)->click();
        clickRow(g, 200 * step + 1);
        QVERIFY(cursorOn(*track->Tb_Good_Points[static_cast<size_t>(200 * step)]));
        QVERIFY(waitForJs(QStringLiteral("mousemarker.getLatLng().equals(tabPoints[200])")));

        if (const QByteArray shot = qgetenv("VANTIL_SCREENSHOT"); !shot.isEmpty()) {
            view->raise();
            view->activateWindow();
            QTest::qWait(1500);
            QVERIFY(view->screen()->grabWindow(0).save(QString::fromLocal8Bit(shot)));
        }

        // A cut redraws the view; the good list's first row is then the first kept fix.
        g->bevelButton(4)->click();
        g->Lsb_Point()->selectRow(fullIndex(*track, track->Tb_Good_Points[2000]));
        t->dialogs->yesNoAnswers = {true};
        loaded.clear();
        g->bevelButton(6)->click();
        QVERIFY(loaded.wait(20000));
        QVERIFY(waitForJs(QStringLiteral("typeof tabPoints != 'undefined' && map !== null && mousemarker === null")));
        clickRow(g, 0);
        QVERIFY(cursorOn(*track->Tb_Good_Points.front()));

        // With the view closed a row opens it again on this flight and, once its page is there,
        // puts the cursor on the row's fix.
        view->close();
        QTRY_VERIFY(!W_HTMLVisu::ifOpen());
        a.Thread_Trace.reset();
        const int pageStep = LeafMap::viewStep(static_cast<int>(track->Tb_Good_Points.size()) - 1);
        clickRow(g, 100 * pageStep + 1);
        QVERIFY(W_HTMLVisu::ifOpen());
        QCOMPARE(a.Thread_Trace, track);
        QVERIFY(cursorOn(*track->Tb_Good_Points[static_cast<size_t>(100 * pageStep)]));
    }

    // With no network at all (the host look-up fails, every outside host is refused) the view
    // draws the track, its two signs and the altitude chart; the missing tiles are one short
    // line inside the map, in the pilot's language, and nothing else speaks of the network.
    void offlineTheViewDrawsTheFlight_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("de") << 0;
        QTest::newRow("en") << 1;
        QTest::newRow("fr") << 2;
    }
    void offlineTheViewDrawsTheFlight()
    {
        QFETCH(int, language);
        t = std::make_unique<TestApp>();
        App &a = t->app;
        a.Ini_Langues();
        a.Lang = language;
        a.Ini_GPSList();
        a.paths.resources = QStringLiteral(VANTIL_RESOURCES);
        a.internetAvailable = false;
        a.Hote_Geocodage = QStringLiteral("http://127.0.0.1:9");
        t->hostResolver->answer = false;

        QFile file(testDataPath(QStringLiteral("igc/fai.igc")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto track = trackWithEnv();
        track->ficIGC = QString::fromLatin1(file.readAll());
        track->fOrigine = file.fileName();
        track->Decode_IGC(true);
        QVERIFY(track->Decodage);
        a.Thread_Trace = track;

        W_HTMLVisu *view = W_HTMLVisu::instance();
        view->resize(1200, 800);
        QSignalSpy loaded(view->HTMLViewer1(), &MapView::pageLoaded);
        openFlightView();
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.first().first().toBool());
        QVERIFY(waitForJs(QStringLiteral("map !== null && map.hasLayer(track) && track.getLatLngs().length == tabPoints.length"
                                         " && tabPoints.length > 100"
                                         " && $('#graphe').highcharts().series[0].data.length == tabPoints.length"
                                         " && [].filter.call(document.querySelectorAll('img.leaflet-marker-icon'),"
                                         "     function (i) { return i.complete && i.naturalWidth > 0; }).length == 2")));
        QVERIFY(waitForJs(QStringLiteral("document.querySelectorAll('.vantil-tile-line').length == 1")));
        QCOMPARE(js(QStringLiteral("document.querySelector('.vantil-tile-line').textContent")).toString(),
                 a.T(OwnText::mapTilesUnavailable));
        QVERIFY(view->figures()->rowCount() > 0);
        QVERIFY(t->hostResolver->asked.isEmpty());
        QVERIFY(t->dialogs->calls.isEmpty());

        if (const QByteArray shot = qgetenv("VANTIL_SCREENSHOT"); !shot.isEmpty()) {
            view->show();
            view->raise();
            view->activateWindow();
            QTest::qWait(1500);
            const char *names[] = {"de", "en", "fr"};
            const QString name = QString::fromLocal8Bit(shot).replace(QLatin1String(".png"), QLatin1String("_offline_"))
                                 + QLatin1String(names[language]) + QLatin1String(".png");
            QVERIFY(view->screen()->grabWindow(0).save(name));
        }
    }
};

int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestFlightViewWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_flight_view_web.moc"
