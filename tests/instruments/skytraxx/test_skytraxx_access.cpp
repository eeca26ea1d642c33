// Finding a Skytraxx among the mounted volumes, binding its folders and years, gathering its
// flight files, and the reading job's result: volume trees laid out in temporary folders.
#include "instruments/skytraxx/Sky_Acces.h"
#include "instruments/skytraxx/SkyFlights.h"
#include "instruments/skytraxx/SkyReading.h"
#include "SkyVolumes.h"

#include <QTemporaryDir>
#include <QtTest>

// Each test builds its tree in a temporary folder, installs it as the volume list, then runs
// detection and binding in that order: Detecte_SD or Detecte_SD3 sets No_Volume, and the matching
// Lit_SD or Lit_SD3 fills the folders and years from it.
class TestSkytraxxAccess : public QObject
{
    Q_OBJECT

private slots:
    // Drops the provider after each test and data row, as its roots lie in a temporary folder that
    // is gone by then.
    void cleanup() { setVolumeProvider(nullptr); }

    void detectionWalksDownAndFiltersBySize_data()
    {
        QTest::addColumn<QList<qint64>>("sizes");
        QTest::addColumn<QStringList>("layouts"); // per volume: "2", "3", "2-noflights", "2-noairspaces", ""
        // The three expected results are indexes into the volumes, with -1 for none found.
        QTest::addColumn<int>("sd2");
        QTest::addColumn<int>("sd3");
        QTest::addColumn<int>("airspaces");
        QTest::newRow("one") << QList<qint64>{2000000} << QStringList{"2"} << 0 << -1 << 0;
        // Both bounds are excluded: 1000000 and 8000000 KB are each refused although the folders
        // are right.
        QTest::newRow("exactly the bounds") << QList<qint64>{1000000, 8000000} << QStringList{"2", "2"} << -1 << -1
                                            << -1;
        // The walk starts from the last volume and stops at the first match, so index 1 is taken
        // before 0.
        QTest::newRow("highest index wins") << QList<qint64>{2000000, 3000000} << QStringList{"2", "2"} << 1 << -1 << 1;
        // 1500000 KB is enough for the flight detection but below what the airspace search asks
        // for.
        QTest::newRow("small for airspaces") << QList<qint64>{1500000} << QStringList{"2"} << 0 << -1 << -1;
        // Without FLIGHTS, volume 1 is skipped by the flight detection, which goes on to 0. The
        // airspace search does not need that folder and keeps volume 1.
        QTest::newRow("no FLIGHTS passed over")
            << QList<qint64>{2000000, 2000000} << QStringList{"2", "2-noflights"} << 0 << -1 << 1;
        // Volume 1 lacks both FLIGHTS and AIRSPACES but still has the first markers. The flight
        // detection goes on to volume 0, while the airspace search stops at 1 and gives -1,
        // without trying the complete volume 0.
        QTest::newRow("airspaces stop at the first three markers")
            << QList<qint64>{2000000, 2000000} << QStringList{"2", "2-noairspaces"} << 0 << -1 << -1;
        QTest::newRow("models not confused")
            << QList<qint64>{2000000, 2000000} << QStringList{"3", "2"} << 1 << 0 << 1;
        QTest::newRow("nothing") << QList<qint64>{2000000} << QStringList{""} << -1 << -1 << -1;
    }
    void detectionWalksDownAndFiltersBySize()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QStringList, layouts);
        QFETCH(int, sd2);
        QFETCH(int, sd3);
        QFETCH(int, airspaces);
        QTemporaryDir dir;
        QList<SizedVolumes::Volume> volumes;
        for (int i = 0; i < sizes.size(); ++i) {
            const QString root = dir.filePath(QString::number(i));
            QDir().mkpath(root);
            const QString &layout = layouts[i];
            // Every layout starting with 2 first gets the full tree; the variants then lose
            // folders from it below.
            if (layout.startsWith(u'2'))
                makeSkytraxx2(root);
            else if (layout == u"3")
                makeSkytraxx3(root);
            if (layout == u"2-noflights")
                QDir(root + QStringLiteral("/FLIGHTS")).removeRecursively();
            if (layout == u"2-noairspaces") {
                QDir(root + QStringLiteral("/FLIGHTS")).removeRecursively();
                QDir(root + QStringLiteral("/AIRSPACES")).removeRecursively();
            }
            volumes.append({root, sizes[i]});
        }
        installVolumes(volumes);
        // A fresh object for each search, so that No_Volume cannot carry over from the one before.
        Sky_Acces two;
        two.Detecte_SD();
        QCOMPARE(two.No_Volume, sd2);
        Sky_Acces three;
        three.Detecte_SD3();
        QCOMPARE(three.No_Volume, sd3);
        Sky_Acces air;
        const QString folder = air.Detecte_Airsp();
        QCOMPARE(air.No_Volume, airspaces);
        QCOMPARE(folder.isEmpty(), airspaces < 0);
        if (airspaces >= 0)
            QCOMPARE(folder, volumes[airspaces].root + QStringLiteral("/AIRSPACES"));
    }

    void bindingProbesTheYearsNewestFirst()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("SKY"));
        // 2010 is the first year the walk looks at, 2009 is before it, 2017 after the current year.
        makeSkytraxx2(root, {QStringLiteral("2009"), QStringLiteral("2010"), QStringLiteral("2012"), QStringLiteral("2017")});
        makeFile(root + QStringLiteral("/FLIGHTS/2015")); // a file counts as a year entry too
        installVolumes({{root, 2000000}});
        Sky_Acces sky;
        sky.Detecte_SD();
        // The year given is the current one. The walk goes down from it to 2010, so 2017 and 2009
        // are left out and 2015, 2012 and 2010 remain, newest first; CurrYear 0 is the index of
        // the newest.
        sky.Lit_SD(2016);
        QCOMPARE(sky.Tb_Year, (QStringList{root + QStringLiteral("/FLIGHTS/2015"), root + QStringLiteral("/FLIGHTS/2012"),
                                            root + QStringLiteral("/FLIGHTS/2010")}));
        QCOMPARE(sky.CurrYear, 0);
        QCOMPARE(sky.fRepSetup, root + QStringLiteral("/SETUP"));
        QCOMPARE(sky.fRepElevation, root + QStringLiteral("/ELEVATION"));

        Sky_Acces empty;
        empty.Detecte_SD();
        empty.Lit_SD(2009); // nothing before the first year, not even the 2009 folder
        QCOMPARE(empty.CurrYear, -1);
        QVERIFY(empty.Tb_Year.isEmpty());
    }

    void skytraxx3BindsItsFourFolders()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("S3"));
        makeSkytraxx3(root, {QStringLiteral("2015")});
        installVolumes({{root, 4000000}});
        Sky_Acces sky;
        sky.Detecte_SD3();
        sky.Lit_SD3(2015);
        QCOMPARE(sky.CurrYear, 0);
        QCOMPARE(sky.fRepVols, root + QStringLiteral("/flights"));
        QCOMPARE(sky.fRepSetup, root + QStringLiteral("/pilot_profiles"));
        QCOMPARE(sky.fRepWpts, root + QStringLiteral("/waypoints"));
        QCOMPARE(sky.fRepAirSpace, root + QStringLiteral("/airspaces"));
        // The Skytraxx 3 tree has no such folders, so these paths must stay empty rather than
        // point to places that do not exist.
        QVERIFY(sky.fRepSystem.isEmpty() && sky.fRepCompet.isEmpty() && sky.fRepElevation.isEmpty());
    }

    void aVolumeGoneBeforeTheBindingGivesNoYear()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("SKY"));
        makeSkytraxx2(root, {QStringLiteral("2015")});
        SizedVolumes &volumes = installVolumes({{root, 2000000}});
        Sky_Acces sky;
        sky.Detecte_SD();
        // The volume vanishes between detection and binding. No_Volume is still 0 but the list is
        // now empty, so the binding must not trust the index it was given.
        volumes.list.clear();
        sky.Lit_SD(2015);
        QCOMPARE(sky.CurrYear, -1);
    }

    void exploFolderTakesEntriesBackLastFirst()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath(QStringLiteral("F"));
        makeFile(f + QStringLiteral("/A.IGC"));
        makeFile(f + QStringLiteral("/b.igc"));
        makeFile(f + QStringLiteral("/notes.txt"));
        makeFile(f + QStringLiteral("/sub/c.IGC"));
        Sky_Acces sky;
        // The subfolder is entered and its file comes first, then b.igc and A.IGC: the reverse of
        // name order. The extension counts in either case, and notes.txt is left out.
        sky.Explo_Folder(f);
        // A missing folder adds nothing and leaves the files already gathered in place.
        sky.Explo_Folder(dir.filePath(QStringLiteral("missing")));
        QStringList names;
        for (const QString &path : sky.Tb_Log)
            names << QFileInfo(path).fileName();
        QCOMPARE(names, (QStringList{"c.IGC", "b.igc", "A.IGC"}));
    }

    void yearWalkSkipsDayFoldersAndHiddenFiles()
    {
        QTemporaryDir dir;
        const QString y = dir.filePath(QStringLiteral("2023"));
        for (const char *name : {"05/a.igc", "05/21/x.igc", "05/Archive/x.igc", "06/B.IGC", "06/.hidden.igc",
                                 "06/notes.txt", "Archive/c.igc", "d.IGC.bak"})
            makeFile(y + u'/' + QLatin1String(name));
        QStringList files;
        // The walk goes one folder deep: 05/a.igc is taken, but 05/21/x.igc and 05/Archive/x.igc
        // are not. The first level need not be a month, as Archive/c.igc shows, and d.IGC.bak is
        // taken although .IGC is not at its end.
        Explo_Folder_Annuel(y, files);
        for (QString &path : files)
            path = QDir(y).relativeFilePath(path);
        QCOMPARE(files, (QStringList{"05/a.igc", "06/B.IGC", "Archive/c.igc", "d.IGC.bak"}));
    }

    void serialFileNeedsCrLfLines()
    {
        QString firmware, serial;
        QVERIFY(Decodage_Serial(SampleSystem, firmware, serial));
        QCOMPARE(firmware, QStringLiteral("2.16 build 7"));
        // The serial number is kept as text, so its leading zeros survive.
        QCOMPARE(serial, QStringLiteral("00421"));
        QString fw2, serial2;
        QVERIFY(!Decodage_Serial("Firmware:2.1\nHardware:B\nSerial:7\n", fw2, serial2));
        // With LF alone the lines are not separated, and the value runs on to the next colon,
        // taking in the word Hardware. The firmware is filled even though the result is false, so
        // a caller must look at the result first.
        QCOMPARE(fw2, QStringLiteral("2.1\nHardware"));
        QVERIFY(serial2.isEmpty());
    }

    void readingJobResults()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("SKY"));
        makeSkytraxx2(root, {QStringLiteral("2015")});
        SizedVolumes &volumes = installVolumes({{root, 2000000}});
        // Without setupdata.txt the flights are there but not the settings.
        auto sky = Sky_Carnet::read(Sky_Carnet::Model::Skytraxx2, 2015);
        QCOMPARE(sky->CurrYear, 0);
        QVERIFY(!sky->ParamOK);
        // Default settings written by Make_Setup are enough here: with this file and system.txt in
        // place, the next reading sets ParamOK and the serial number.
        makeFile(root + QStringLiteral("/SETUP/setupdata.txt"), Make_Setup(Sky_Param()));
        makeFile(root + QStringLiteral("/SYSTEM/system.txt"), SampleSystem);
        sky = Sky_Carnet::read(Sky_Carnet::Model::Skytraxx2, 2015);
        QVERIFY(sky->ParamOK);
        QCOMPARE(sky->SerialNo, QStringLiteral("00421"));
        // A Skytraxx 2 is not read as a 3.
        QCOMPARE(Sky_Carnet::read(Sky_Carnet::Model::Skytraxx3, 2015)->CurrYear, -1);
        // A volume list that fails while it is walked ends the reading with no year.
        volumes.throwing = true;
        sky = Sky_Carnet::read(Sky_Carnet::Model::Skytraxx2, 2015);
        QCOMPARE(sky->CurrYear, -1);
    }
};

// No window is opened here, so the tests run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestSkytraxxAccess)
#include "test_skytraxx_access.moc"
