// Selecting a real flight in the main window shows its track on the map tab, with the libraries
// and addresses the program ships (its build's web folder), whether the program found a network
// or not: every outside host is refused here (the test's proxy), so the tiles say so in the map.
// Run under a display (xvfb-run) to keep a screenshot of the window.
#include "app/OwnTexts.h"
#include "app/StartupWindows.h"

#include "logbook/FlightInsert.h"
#include "logbook/LogbookSchema.h"
#include "main/FlightListWidget.h"
#include "maps/MapView.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include "support/ProgramHome.h"
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QSqlQuery>
#include <QTabWidget>
#include <QWebEnginePage>

// Waits until the page shows exactly one tile line, with `text`.
bool waitForLine(MapView *view, const QString &text)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        QVariant found;
        bool answered = false;
        view->page()->runJavaScript(QStringLiteral("(function () { var l = document.querySelectorAll('.vantil-tile-line');"
                                                   " return l.length == 1 ? l[0].textContent : ''; })()"),
                                    [&](const QVariant &v) { found = v; answered = true; });
        if (!QTest::qWaitFor([&] { return answered; }, 5000))
            return false;
        if (found.toString() == text)
            return true;
        QTest::qWait(100);
    }
    return false;
}

class TestFlightMapWeb : public QObject
{
    Q_OBJECT

private slots:
    void selectedFlightShowsItsTrack_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("no network") << false;
        QTest::newRow("host look-up answered, no server reachable") << true;
    }
    void selectedFlightShowsItsTrack()
    {
        QFETCH(bool, online);
        if (!QFileInfo::exists(QStringLiteral(VANTIL_RESOURCES "/web/leaflet/dist/leaflet.js")))
            QSKIP("the build's web folder has no libraries: run scripts/deps.sh (npm ci) and build again");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        StartupWindows s;
        App &a = s.t.app;
        s.t.hostResolver->answer = online;
        a.paths.resources = QStringLiteral(VANTIL_RESOURCES); // its web folder is the map view's

        // A work folder with a logbook of real flights stored by the program's own import, and a
        // settings file naming them.
        setUpProgramHome(s.t, {QStringLiteral("fai.igc"), QStringLiteral("line.igc"), QStringLiteral("flat-ffvl-26.37.igc")});

        W_Main *w = s.open();
        QCOMPARE(w->Chkb_Internet()->isChecked(), online);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->Lst_Vol()->rowCount() >= 1);

        // Select the last row of the year: its flight is loaded and drawn.
        QSignalSpy loaded(w->MapViewer(), &MapView::pageLoaded);
        const int row = w->Lst_Vol()->rowCount() - 1;
        w->Lst_Vol()->selectOnly(row);
        QCOMPARE(w->Id_Vol, w->Lst_Vol()->rowTag(row));
        QVERIFY(w->CurrTrace && w->CurrTrace->Decodage);
        QCOMPARE(w->Lst_Vol()->cellText(row, 2), w->CurrTrace->sDuree_Vol);
        QCOMPARE(w->wPanel()->currentIndex(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), 30000);
        QVERIFY(loaded.last().first().toBool());

        // The track is drawn with its points, and the take-off and landing signs with their icons.
        bool drawn = false;
        QElapsedTimer waited;
        waited.start();
        while (!drawn && waited.elapsed() < 20000) {
            bool answered = false;
            w->MapViewer()->page()->runJavaScript(
                QStringLiteral("typeof track != 'undefined' && track !== null && map.hasLayer(track)"
                               " && track.getLatLngs().length == tabPoints.length && tabPoints.length > 100"
                               " && [].filter.call(document.querySelectorAll('img.leaflet-marker-icon'),"
                               "     function (i) { return i.complete && i.naturalWidth > 0; }).length == 2"),
                [&](const QVariant &v) { drawn = v.toBool(); answered = true; });
            QTRY_VERIFY_WITH_TIMEOUT(answered, 5000);
            if (!drawn)
                QTest::qWait(100);
        }
        QVERIFY(drawn);
        // The tiles cannot come: one short line inside the map says so, and nothing else does.
        QVERIFY(waitForLine(w->MapViewer(), s.t.app.T(OwnText::mapTilesUnavailable)));
        QVERIFY(w->lb_No_Web()->isHidden());
        QVERIFY(s.t.dialogs->calls.isEmpty());
        QTest::qWait(1500);
        const QString shot = qEnvironmentVariable("VANTIL_SCREENSHOT");
        if (!shot.isEmpty())
            QVERIFY(w->screen()->grabWindow(w->winId()).save(online ? shot : QString(shot).replace(QLatin1String(".png"), QLatin1String("_offline.png"))));
    }
};

int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestFlightMapWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_flight_map_web.moc"
