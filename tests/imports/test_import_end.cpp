// The import starters under the wait window and their common end, by the window that asked.
#include "ImportFixture.h"

#include "app/Openers.h"
#include "flight/MainListHooks.h"
#include "imports/ImportCompletion.h"
#include "imports/ImportStarters.h"
#include "jobs/W_Wait2.h"
#include "main/W_Main.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

namespace {
// Builds a site line of 17 fields, 16 semicolons in all: siteLine("A", "45") starts ";A;45;6;" and
// the rest stays empty.
QString siteLine(const QString &name, const QString &lat)
{
    QStringList f(17);
    f[1] = name;
    f[2] = lat;
    f[3] = QStringLiteral("6");
    return f.join(u';');
}
} // namespace

// A case starts an import, lets the event loop run until the wait window closes, then compares the
// message boxes and the refresh calls with what the origin should give. The fixture is new for
// each case, whereas the refresh hooks are registered once and write into the test object.
class TestImportEnd : public QObject
{
    Q_OBJECT

    std::unique_ptr<ImportFixture> f;
    // Filled by the two hooks of initTestCase() in the order they are called, so a refresh that is
    // missing, doubled or misplaced fails the comparison.
    QStringList refreshed;

    // Starts through the main window's entry and waits until the wait window has gone.
    void runEntry(const QString &entry, const QString &file)
    {
        QVERIFY(Openers::open(entry, file));
        // The window is examined before the event loop runs again; the pointer is not used after
        // the wait below, which ends once the window is gone.
        W_Wait2 *w = W_Wait2::ifOpen();
        QVERIFY(w);
        QCOMPARE(w->lbStop()->text(), QStringLiteral("Do not stop..."));
        QCOMPARE(w->ProgressBar1()->maximum(), 10);
        QCOMPARE(w->Timer1()->interval(), 500);
        QTRY_VERIFY_WITH_TIMEOUT(!W_Wait2::ifOpen(), 10000);
        // A closed window does not prove that the jobs have ended, and cleanup() is about to
        // destroy the fixture with the logbook they work on.
        QVERIFY(JobRunner::waitForJobs(5000));
    }

private slots:
    void initTestCase()
    {
        registerImports();
        // Both hooks capture the test object and not the fixture, so they stay valid while init()
        // and cleanup() replace f.
        Openers::add(SiteListRefresh, std::function<void()>([this] { refreshed << QStringLiteral("sites"); }));
        mainListHooks().yearsChanged = [this] { refreshed << QStringLiteral("years"); };
    }

    void init()
    {
        f = std::make_unique<ImportFixture>();
        refreshed.clear();
    }

    // Without this reset, the assignment in init() would build the next fixture while the previous
    // one still existed.
    void cleanup() { f.reset(); }

    void byOrigin_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("refresh");
        // Two readable sites and one line without any separator, hence "2 site forms processed"
        // and "1 unreadable lines skipped".
        const QByteArray sites = (siteLine("A", "45") + "\n" + siteLine("B", "46") + "\nbad line\n").toUtf8();
        const QByteArray flights = "12.05.09;Annecy;x;Ozone;x;90;x;;;;x;x;x;x;x;x;x;14:30\n";
        QTest::newRow("sites window: count, then the list")
            << MainOpeners::ImportSitesCsv << "W_Site" << sites
            << QStringList{"2 site forms processed\n1 unreadable lines skipped"} << QStringList{"sites"};
        QTest::newRow("origin compared without letter case")
            << MainOpeners::ImportSitesCsv << "w_site" << sites
            << QStringList{"2 site forms processed\n1 unreadable lines skipped"} << QStringList{"sites"};
        QTest::newRow("site list downloaded from the main window: silent")
            << MainOpeners::ImportSitesCsv << "W_Sites_Web" << (siteLine("A", "45") + "\n").toUtf8() << QStringList{}
            << QStringList{};
        QTest::newRow("flights: count, then the years")
            << MainOpeners::ImportFlightsCsv << "W_Main_Vols" << flights << QStringList{"1 CSV Import"}
            << QStringList{"years"};
        // An empty file still ends with a message and a refresh, so a count of 0 must not be taken
        // for a silent end.
        QTest::newRow("flights, no valid line: 0 and the years")
            << MainOpeners::ImportFlightsCsv << "W_Main_Vols" << QByteArray() << QStringList{"0 CSV Import"}
            << QStringList{"years"};
        QTest::newRow("site directory from the main window: silent")
            << MainOpeners::ImportSitesGpx << ""
            << QByteArray("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"ParaglidingEarth\"></gpx>")
            << QStringList{} << QStringList{};
        // Even a silent origin hears that its file was no directory file.
        QTest::newRow("a foreign file is told")
            << MainOpeners::ImportSitesGpx << "" << QByteArray("<gpx creator=\"me\"/>")
            << QStringList{"This file is not in the expected format, nothing was imported: import.txt"} << QStringList{};
    }

    void byOrigin()
    {
        QFETCH(QString, entry);
        QFETCH(QString, origin);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, refresh);
        App &a = f->app();
        // The origin has to be in place before the start, since it decides which message and
        // refresh follow. It and the import folder are compared again at the end, because an
        // import must leave both as they were.
        a.Fen_Origine = origin;
        a.Wimport = QStringLiteral("/import/folder");
        const QString file = f->file(QStringLiteral("import.txt"), content);
        runEntry(entry, file);
        QCOMPARE(f->messages(), messages);
        QCOMPARE(refreshed, refresh);
        QCOMPARE(a.Fen_Origine, origin);
        QCOMPARE(a.Wimport, QStringLiteral("/import/folder"));
        QVERIFY(QFile::exists(file));
    }

    // The sites window's locality update names itself as the origin.
    void localityUpdate()
    {
        // With the origin emptied first, the "sites" refresh below can only come from the origin
        // that Maj_Communes() sets itself.
        f->app().Fen_Origine.clear();
        QVERIFY(Maj_Communes());
        QCOMPARE(W_Wait2::ifOpen()->lbTitle()->text(), QStringLiteral("Localities update"));
        QTRY_VERIFY_WITH_TIMEOUT(!W_Wait2::ifOpen(), 10000);
        QCOMPARE(f->messages(), QStringList{"0 site forms processed"});
        QCOMPARE(refreshed, QStringList{"sites"});
        QVERIFY(JobRunner::waitForJobs(5000));
    }
};

// The wait window is made of widgets, which need the full application object that this macro
// creates.
QTEST_MAIN(TestImportEnd)
#include "test_import_end.moc"
