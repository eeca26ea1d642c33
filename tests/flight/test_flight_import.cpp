#include "FlightFixture.h"

#include "flight/FlightImport.h"
#include "flight/FolderClean.h"
#include "flight/FolderScan.h"
#include "flight/TrackFiles.h"
#include "logbook/LogbookFixture.h"
#include "track/TraceIGC.h"

#include <QFileInfo>
#include <QtTest>

class TestFlightImport : public QObject
{
    Q_OBJECT

    QString folder;

    QString in(const QString &name) const { return QDir(folder).filePath(name); }

    // The take-off of a file as its header gives it, or an empty text.
    static QString takeOffOf(const QString &path)
    {
        TraceIGC t;
        return Decodage_En_Tete(t, path) && t.DT_Deco ? t.DT_Deco->sqlDateTime() : QString();
    }

private slots:
    void init()
    {
        f = std::make_unique<LogbookFixture>();
        for (const auto &[row, text] : std::initializer_list<std::pair<int, const char *>>{
                 {49, "IGC File imported"}, {161, "Unable to add a record in database"},
                 {252, "Updating logbbok completed"}, {293, "Unable to read the track"}})
            f->app().LangRef(row, 1) = QString::fromUtf8(text);
        folder = f->t.home.path(QStringLiteral("tracks"));
        QDir().mkpath(folder);
    }
    void cleanup() { f.reset(); }

    void scanListsTrackFilesDepthFirstInNameOrder()
    {
        writeFile(in("b.igc"), flightAt(10));
        writeFile(in("A.IGC"), flightAt(9));
        writeFile(in("sub/e.igc"), flightAt(11));
        writeFile(in("x.IGC.bak"), flightAt(12));
        writeFile(in("z.igc"), flightAt(13));
        writeFile(in(".hidden.igc"), flightAt(14));
        writeFile(in("c.GPX"), QByteArray(200, 'x'));
        writeFile(in("d.gpx"), gpxTrack(30));
        writeFile(in("x.gpx.bak"), flightAt(15));
        writeFile(in("notes.txt"), flightAt(16));
        writeFile(in("short.igc"), flightAt(17).left(100));
        QVERIFY(QFile::link(folder, in("loop")));                 // back up the tree
        QVERIFY(QFile::link(in("A.IGC"), in("link.igc")));        // read through its target
        QVERIFY(QFile::link(in("gone.igc"), in("dangling.igc"))); // leads nowhere

        TraceIGC scratch;
        const FolderScan scan = scanTrackFolder(folder, scratch, f->db());
        QStringList names;
        for (const ScannedFile &file : scan.files)
            names.append(QDir(folder).relativeFilePath(file.path));
        QCOMPARE(names, (QStringList{"A.IGC", "b.igc", "d.gpx", "link.igc", "sub/e.igc", "x.IGC.bak", "z.igc"}));
        QStringList unreadable;
        for (const QString &path : scan.unreadable)
            unreadable.append(QFileInfo(path).fileName());
        QCOMPARE(unreadable, (QStringList{"c.GPX", "short.igc"}));

        const ScannedFile &a = scan.files.at(0);
        QCOMPARE(a.pilot, QStringLiteral("Synthetic Pilot"));
        QCOMPARE(a.sqlKey, takeOffOf(in("A.IGC")));
        QVERIFY(a.ticked);
        const ScannedFile &d = scan.files.at(2);
        QVERIFY(d.gpx);
        QCOMPARE(d.pilot, QString());
        QVERIFY(d.sqlKey.startsWith(QStringLiteral("2015-07-14 ")));
    }

    void rowsComeUntickedForFlightsTheLogbookHolds_data()
    {
        QTest::addColumn<int>("minutesApart");
        QTest::addColumn<double>("latitudeApart");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("same minute") << 0 << 0.0 << false;
        QTest::newRow("two minutes") << 2 << 0.0 << false;
        QTest::newRow("three minutes") << 3 << 0.0 << true;
        QTest::newRow("elsewhere") << 0 << 0.002 << true;
    }
    void rowsComeUntickedForFlightsTheLogbookHolds()
    {
        QFETCH(int, minutesApart);
        QFETCH(double, latitudeApart);
        QFETCH(bool, ticked);
        writeFile(in("a.igc"), flightAt(9));
        TraceIGC t;
        QVERIFY(Decodage_En_Tete(t, in("a.igc")));
        f->addFlight(t.DT_Deco->addSecs(minutesApart * 60).sqlDateTime(), 3600, t.LatDeco + latitudeApart, t.LongDeco);

        TraceIGC scratch;
        const FolderScan scan = scanTrackFolder(folder, scratch, f->db());
        QCOMPARE(scan.files.size(), 1);
        QCOMPARE(scan.files.at(0).ticked, ticked);
    }

    void readingStopsAtOneHundredCharacters()
    {
        const QByteArray text = flightAt(9);
        writeFile(in("100.igc"), text.left(100));
        writeFile(in("101.igc"), text.left(101));
        QString read;
        QVERIFY(readTrackText(in("101.igc"), read));
        QCOMPARE(read.size(), 101);
        TraceIGC t;
        t.sPilote = QStringLiteral("kept");
        QVERIFY(!Decodage_En_Tete(t, in("100.igc")));
        QCOMPARE(t.sPilote, QStringLiteral("kept")); // never decoded
        QVERIFY(!Decodage_Complet(in("100.igc"), {}));
        QVERIFY(!Decodage_Complet(in("missing.igc"), {}));
        writeFile(in("full.igc"), text);
        QVERIFY(Decodage_Complet(in("full.igc"), {}));
        QVERIFY(QFile::copy(in("full.igc"), in("full.igc.bak")));
        QVERIFY(!Decodage_Complet(in("full.igc.bak"), {})); // listed by the scan, never inserted
    }

    void importStoresEachFlightOnceAndCountsTheRest()
    {
        writeFile(in("a.igc"), flightAt(9));
        writeFile(in("b.igc"), flightAt(10));
        writeFile(in("broken.igc"), QByteArray("HFDTE140715\r\n") + QByteArray(300, '#'));
        writeFile(in("c.gpx"), QByteArray(300, '<'));
        writeFile(in("d.gpx"), gpxTrack(30, QStringLiteral("2015-07-20")));
        QVERIFY(QFile::copy(in("a.igc"), in("copy of a.igc")));

        const ImportSummary s = importTrackFiles(
            f->db(), {in("a.igc"), in("broken.igc"), in("b.igc"), in("copy of a.igc"), in("c.gpx"), in("d.gpx")},
            {QStringLiteral("Default"), QStringLiteral("Wing")});
        QCOMPARE(s.inserted, 3);
        QCOMPARE(s.alreadyStored, 1);
        QCOMPARE(s.unreadable, 2);
        QCOMPARE(s.failed, 0);
        QVERIFY(f->messages().isEmpty()); // the counts tell it all, once, at the end
        const auto rows = f->rows(QStringLiteral("SELECT V_Date, V_Engin, length(V_IGC) > 100 FROM Vol ORDER BY V_Date"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).at(0).toString(), takeOffOf(in("a.igc")));
        QCOMPARE(rows.at(0).at(1).toString(), QStringLiteral("Test Wing"));
        QVERIFY(rows.at(0).at(2).toBool());
        // The GPX flight gets the default glider and is kept as IGC text.
        QVERIFY(rows.at(2).at(0).toString().startsWith(QStringLiteral("2015-07-20 ")));
        QCOMPARE(rows.at(2).at(1).toString(), QStringLiteral("Wing"));
        const QString igc = f->rows(QStringLiteral("SELECT V_IGC FROM Vol ORDER BY V_Date")).at(2).at(0).toString();
        QVERIFY(igc.contains(QStringLiteral("HFPLTPILOT:Default")));
        QVERIFY(igc.contains(QStringLiteral("\nB1000")));

        // The files that could not be read are named, not only counted.
        QCOMPARE(importEndMessage(s), QStringLiteral("Updating logbbok completed\n\nIGC File imported : 3\n"
                                                     "Flight already recorded : 1\nUnable to read the track : 2\n"
                                                     "    broken.igc\n    c.gpx"));
    }

    void refusedInsertsAreCountedWithTheDatabaseText()
    {
        writeFile(in("a.igc"), flightAt(9));
        f->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Vol BEGIN SELECT RAISE(ABORT, 'disk says no'); END"));
        const ImportSummary s = importTrackFiles(f->db(), {in("a.igc")}, {});
        QCOMPARE(s.inserted, 0);
        QCOMPARE(s.failed, 1);
        QVERIFY(s.firstError.contains(QStringLiteral("disk says no")));
        QVERIFY(importEndMessage(s).contains(QStringLiteral("Unable to add a record in database : 1")));
        QVERIFY(f->rows(QStringLiteral("SELECT * FROM Vol")).isEmpty());
    }

    void cleanRemovesFilesAndLinksButNeverTargetsOrFolders()
    {
        f->t.home.redirectProcessHome();
        writeFile(in("old.igc"), flightAt(9));
        writeFile(in("kept.igc"), flightAt(10));
        QVERIFY(QFile::link(in("kept.igc"), in("link.igc")));
        QDir().mkpath(in("now a folder"));

        const QList<CleanFailure> failures =
            removeTrackFiles({in("old.igc"), in("link.igc"), in("missing.igc"), in("now a folder")});
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.at(0).path, in("now a folder"));
        QVERIFY(!QFileInfo::exists(in("old.igc")));
        QVERIFY(!QFileInfo(in("link.igc")).isSymLink());
        QVERIFY(QFileInfo::exists(in("kept.igc")));
        QVERIFY(QFileInfo(in("now a folder")).isDir());
    }

private:
    std::unique_ptr<LogbookFixture> f;
};

QTEST_GUILESS_MAIN(TestFlightImport)
#include "test_flight_import.moc"
