// Selecting a real flight in the main window shows its track on the map tab, with the map
// scripts of node_modules. Run under a display (xvfb-run) to keep a screenshot of the window.
#include "app/StartupWindows.h"

#include "logbook/FlightInsert.h"
#include "logbook/LogbookSchema.h"
#include "main/FlightListWidget.h"
#include "maps/MapView.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QtTest>

#include <QCheckBox>
#include <QScreen>
#include <QSqlQuery>
#include <QTabWidget>
#include <QWebEnginePage>

class TestFlightMapWeb : public QObject
{
    Q_OBJECT

private slots:
    void selectedFlightShowsItsTrack()
    {
        const QString modules = QStringLiteral(VANTIL_NODE_MODULES);
        if (!QFileInfo::exists(modules + QStringLiteral("/leaflet/dist/leaflet.js")))
            QSKIP("node_modules is missing: run scripts/deps.sh");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        StartupWindows s;
        App &a = s.t.app;
        s.t.hostResolver->answer = true;
        a.mapAssetFolder = modules;

        // A work folder with a logbook of real flights stored by the program's own import, and a
        // settings file naming them.
        const QString work = s.t.home.path(QStringLiteral("Documents/Vantil"));
        QDir().mkpath(work);
        QStringList durations;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
            QCOMPARE(Ouvre_Carnet(db, work, QStringLiteral("Vantil.db")), 0);
            QVERIFY(Cree_Carnet(db));
            for (const char *name : {"fai.igc", "line.igc", "flat-ffvl-26.37.igc"}) {
                QFile file(testDataPath(QStringLiteral("igc/") + QLatin1String(name)));
                QVERIFY(file.open(QIODevice::ReadOnly));
                TraceIGC t;
                t.ficIGC = QString::fromLatin1(file.readAll());
                t.Decode_IGC(true);
                QVERIFY2(t.Decodage, name);
                QCOMPARE(insertFlight(db, t), InsertResult::Inserted);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));
        QStringList lines(35);
        lines[0] = work;
        lines[1] = QStringLiteral("Vantil.db");
        lines[4] = work;
        lines[5] = QStringLiteral("1");
        lines[11] = QStringLiteral("900*681");
        lines[13] = work;
        QFile settings(a.paths.settingsFile());
        QDir().mkpath(QFileInfo(settings).path());
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write((lines.join(u'\n') + u'\n').toUtf8());
        settings.close();

        W_Main *w = s.open();
        QVERIFY(w->Chkb_Internet()->isChecked());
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

        // The track is a path drawn by the map library.
        auto pathCount = [&] {
            int paths = -1;
            w->MapViewer()->page()->runJavaScript(
                QStringLiteral("document.querySelectorAll('path.leaflet-clickable, svg path').length"),
                [&](const QVariant &v) { paths = v.toInt(); });
            QElapsedTimer waited;
            waited.start();
            while (paths < 0 && waited.elapsed() < 5000)
                QTest::qWait(20);
            return paths;
        };
        QTRY_VERIFY_WITH_TIMEOUT(pathCount() > 0, 20000);
        QTest::qWait(1500);
        const QString shot = qEnvironmentVariable("VANTIL_SCREENSHOT");
        if (!shot.isEmpty())
            QVERIFY(w->screen()->grabWindow(w->winId()).save(shot));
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
