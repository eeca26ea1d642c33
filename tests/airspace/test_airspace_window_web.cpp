// The airspace window with the Germany file, its map drawn in a real web page by the libraries
// the build ships: decoded once under the wait window, then opened again from its zone database,
// in the three languages. Prints how long each takes to show; with VANTIL_SCREENSHOT=<folder>
// (under xvfb-run, platform xcb) keeps a picture of each.
#include "airspace/AirspaceEntries.h"
#include "airspace/OpenAirLib.h"
#include "airspace/W_OpenGeo.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait2.h"
#include "maps/MapView.h"
#include "support/TestApp.h"
#include "support/TestData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

class TestAirspaceWindowWeb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral(VANTIL_RESOURCES "/web/leaflet/dist/leaflet.js")))
            QSKIP("the build's web folder has no libraries: run scripts/deps.sh (npm ci) and build again");
        registerAirspace();
    }

    void germanyShown_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("French") << 2;
    }

    void germanyShown()
    {
        QFETCH(int, language);
        TestApp t;
        t.app.Ini_Langues();
        t.app.Lang = language;
        t.app.paths.resources = QStringLiteral(VANTIL_RESOURCES);
        t.app.internetAvailable = true;
        const QString file = t.home.path(QStringLiteral("Germany.txt"));
        QVERIFY(QFile::copy(testDataPath(QStringLiteral("openair/2026_03_Airspace_Germany_OA1.txt")), file));

        const QRegularExpression bounds(QStringLiteral("^-?\\d+\\.\\d{4}, -?\\d+\\.\\d{4}, -?\\d+\\.\\d{4}, -?\\d+\\.\\d{4}$"));
        W_OpenGeo *w = W_OpenGeo::instance();
        w->resize(1280, 900);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        for (const bool decoded : {false, true}) {
            w->HTMLViewer1_TitleChanged(QString());
            QElapsedTimer clock;
            clock.start();
            w->Open_Dbz(file);
            QCOMPARE(W_Wait2::ifOpen() != nullptr, !decoded);
            QTRY_VERIFY_WITH_TIMEOUT(w->TreeView1()->topLevelItemCount() > 0, 60000);
            const qint64 tree = clock.elapsed();
            QTRY_VERIFY_WITH_TIMEOUT(bounds.match(w->Titre_Page).hasMatch(), 60000);
            const qint64 ms = clock.elapsed();
            qInfo().noquote() << (decoded ? "opened from its zone database:" : "decoded and shown:") << "tree" << tree
                              << "ms, map drawn" << ms << "ms";
            int zones = 0;
            for (int i = 0; i < w->TreeView1()->topLevelItemCount(); ++i)
                zones += w->TreeView1()->topLevelItem(i)->childCount();
            QCOMPARE(zones, 678); // the class G zone without a name included
            JobRunner::waitForJobs(10000);
            QTRY_VERIFY(!W_Wait2::ifOpen());
        }
        QVERIFY(t.dialogs->calls.isEmpty());
        // The whole of Germany lies in the bounds the page reports.
        const QStringList b = w->Titre_Page.split(QStringLiteral(", "));
        QVERIFY(b[0].toDouble() < 47.5 && b[2].toDouble() > 54.5 && b[1].toDouble() < 6.5 && b[3].toDouble() > 14.5);
        if (const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT"); !folder.isEmpty()) {
            QTest::qWait(1500);
            w->TreeView1()->topLevelItem(0)->setExpanded(true);
            QDir().mkpath(folder);
            QVERIFY(w->grab().save(QDir(folder).filePath(QStringLiteral("airspace-germany-%1.png")
                                                             .arg(QLatin1String(QTest::currentDataTag())))));
        }
        delete w;
        openAirLib().closeDbz();
    }
};

int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestAirspaceWindowWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_airspace_window_web.moc"
