// The zone database, the decoding job, the selection view, the map page and the writer.
#include "airspace/AirspaceMapPage.h"
#include "airspace/OpenAirDecodeJob.h"
#include "airspace/OpenAirLib.h"
#include "airspace/OpenAirWriter.h"
#include "airspace/ZoneDatabase.h"
#include "airspace/ZoneGeojson.h"
#include "airspace/ZoneTree.h"
#include "airspace/AirspaceFiles.h"
#include "common/Cp1252.h"
#include "jobs/JobRunner.h"
#include "support/TestApp.h"
#include "support/TestData.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A zone with a box and a floor, for the queries.
ZA boxZone(const QString &name, double s, double n, double w, double e, int floor = 0)
{
    // The text in Code_Ascii and the box are both built from the same arguments, so a zone can be
    // stored, written out and read back, then compared with what went in.
    ZA z;
    z.Name = name;
    z.Classe = QStringLiteral("C");
    z.Floor = floor;
    z.Ceiling = floor + 1000;
    // The corners run from south-west to north-west, north-east and south-east, and the first one
    // is not repeated at the end.
    z.DP_Coord = {{s, w}, {n, w}, {n, e}, {s, e}};
    z.LatMini = s;
    z.LatMaxi = n;
    z.LongMini = w;
    z.LongMaxi = e;
    z.Code_Ascii = QStringLiteral("AC C\r\nAN %1\r\nAL %2 m\r\nAH %3 m\r\n").arg(name).arg(floor).arg(floor + 1000);
    // Only whole degrees reach the text: 6.125 becomes "006:00:00 E". A test that compares
    // outlines after reading the text back must therefore use whole-degree boxes.
    for (const Coord &p : z.DP_Coord)
        z.Code_Ascii += QStringLiteral("DP %1:00:00 N %2:00:00 E\r\n").arg(int(p.Latitude)).arg(int(p.Longitude), 3, 10, QLatin1Char('0'));
    return z;
}

// Runs the query on the library's current connection, so a set must be open first, and returns the
// first column as text. Tests that need several columns join them in the SQL with ||.
QStringList column(const QString &sql)
{
    QStringList out;
    QSqlQuery q(openAirLib().Db_Zones());
    if (!q.exec(sql))
        qWarning() << q.lastError().text();
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots one by one. They share the library object behind openAirLib() and
// one folder, so a test sets the library fields it relies on before it calls the library.
class TestZoneDatabase : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one test are still there for the next.
    // Tests use different file names, except set.dbz, which openSet makes anew.
    QTemporaryDir dir;

    // A database of these zones, open as the library's set.
    void openSet(const QList<ZA> &zones)
    {
        // Make_Geojson works on the list it is given, so it gets a copy and the caller's zones
        // stay as they were.
        QList<ZA> z = zones;
        Make_Geojson(z);
        const QString path = dir.filePath(QStringLiteral("set.dbz"));
        QVERIFY(Cree_Dbz(z, path));
        // Ouvre_Dbz answers 2 for a file it opened and 0 for one that does not exist.
        QCOMPARE(openAirLib().Ouvre_Dbz(path), 2);
    }

private slots:
    // Runs after each test, also a failed one, so that no connection to set.dbz stays open when
    // the next test creates that file again.
    void cleanup() { openAirLib().closeDbz(); }

    void createdFile()
    {
        TestApp t;
        // The apostrophe would end a quoted SQL string early, so this name and its text only
        // arrive whole if values are passed to the database properly.
        ZA quoted = boxZone(QStringLiteral("It's"), 45, 46, 6, 7);
        ZA unnamed = boxZone(QString(), 1, 2, 1, 2);
        openSet({boxZone("A", 45.25, 45.5, 6.125, 6.5), unnamed, quoted, ZA{.Name = QStringLiteral("Bare")}});
        // SQLite keeps the text of the CREATE statement in sqlite_master, which lets the table be
        // compared with the constant word for word.
        QCOMPARE(column(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Zones'")),
                 QStringList{QString::fromLatin1(ZonesTableSql)});
        // The zone without a name is left out and uses up no number: "It's" was third in the list
        // and gets Z_ID 2. Every stored zone starts visible, with Visu 1.
        QCOMPARE(column(QStringLiteral("SELECT Z_ID || ' ' || Name || ' ' || Visu FROM Zones ORDER BY Z_ID")),
                 (QStringList{"1 A 1", "2 It's 1", "3 Bare 1"}));
        QCOMPARE(column(QStringLiteral("SELECT Openair FROM Zones WHERE Z_ID = 2")), QStringList{quoted.Code_Ascii});
        // The type is joined straight to the value, giving "real45.25". It shows that fractions of
        // a degree survive in the box columns.
        QCOMPARE(column(QStringLiteral("SELECT typeof(LatMini) || LatMini || ' ' || LongMaxi FROM Zones WHERE Z_ID = 1")),
                 QStringList{"real45.25 6.5"});
        // The limits are inverted, with a minimum of 90 above a maximum of -90, so no latitude
        // lies between them and such a zone cannot meet a rectangle.
        QCOMPARE(column(QStringLiteral("SELECT LatMini || ' ' || LatMaxi || ' ' || LongMini || ' ' || LongMaxi FROM Zones WHERE Z_ID = 3")),
                 QStringList{"90 -90 180 -180"}); // no geometry, no box
    }

    // A failed creation leaves no file and keeps an older one; a new one replaces it.
    void failedCreationKeepsTheOldFile()
    {
        const QString path = dir.filePath(QStringLiteral("keep.dbz"));
        QList<ZA> one{boxZone("Old", 45, 46, 6, 7)};
        QVERIFY(Cree_Dbz(one, path));
        // Creation goes through a file named like the target plus ".part". A folder of that name
        // blocks it, which makes the call fail before the old database is touched.
        QVERIFY(QDir().mkpath(path + QStringLiteral(".part"))); // the file beside it cannot be made
        QList<ZA> two{boxZone("New", 45, 46, 6, 7), boxZone("New2", 45, 46, 6, 7)};
        QVERIFY(!Cree_Dbz(two, path));
        QVERIFY(QDir().rmdir(path + QStringLiteral(".part")));
        // An empty list is refused as well, so it cannot replace a filled database with an empty
        // one.
        QVERIFY(!Cree_Dbz({}, path));
        // The target folder must exist already; it is not created on the way.
        QVERIFY(!Cree_Dbz(two, dir.filePath(QStringLiteral("missing/x.dbz"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/x.dbz"))));
        TestApp t;
        QCOMPARE(openAirLib().Ouvre_Dbz(path), 2);
        // After three failed calls the first database still holds its single zone.
        QCOMPARE(column(QStringLiteral("SELECT Name FROM Zones")), QStringList{"Old"});
        // The connection is closed before the file is replaced, because Windows does not let go of
        // a file that is still open.
        openAirLib().closeDbz();
        QVERIFY(Cree_Dbz(two, path));
        QCOMPARE(openAirLib().Ouvre_Dbz(path), 2);
        QCOMPARE(column(QStringLiteral("SELECT Name FROM Zones")), (QStringList{"New", "New2"}));
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }

    // Status 0 means zones were found and the database was written, 1 that zones were found but
    // the file could not be made, and 2 that the text held no zone.
    void decodingStatus()
    {
        TestApp t;
        OpenAirLib &lib = openAirLib();
        // The second zone has no DP points: its outline is a circle, with the centre from V X= and
        // the radius from DC.
        const QString two = QStringLiteral("AC C\nAN One\nDP 45:00:00 N 006:00:00 E\nAC D\nAN Two\nV X=45:00:00 N 006:00:00 E\nDC 1\n");
        // A missing or blank AN line still gives a stored zone, although Cree_Dbz drops nameless
        // ones, so decoding has to supply a name. The case with bare carriage returns checks that
        // they count as line ends.
        const struct { QString text; QString folder; int status; int zones; } cases[] = {
            {two, dir.path(), 0, 2},
            {QString(), dir.path(), 2, 0},
            {QStringLiteral("AC C\nDP 45:00:00 N 006:00:00 E\n"), dir.path(), 0, 1}, // "C, line 1"
            {QStringLiteral("AC C\nAN  \nDP 45:00:00 N 006:00:00 E\n"), dir.path(), 0, 1},
            {QStringLiteral("* no zone\n"), dir.path(), 2, 0},
            {QStringLiteral("AC C\rAN One\rDP 45:00:00 N 006:00:00 E\r"), dir.path(), 0, 1},
            {two, dir.filePath(QStringLiteral("no such folder")), 1, 2},
        };
        for (const auto &c : cases) {
            // Without this, the file of an earlier case would satisfy the existence check of a
            // later one.
            QFile::remove(dir.filePath(QStringLiteral("decoded.dbz")));
            lib.Texte_OA = c.text;
            lib.Nom_Dbz = QStringLiteral("decoded");
            // Both texts start with a leftover value, so the check below shows that decoding
            // clears them, whatever its status.
            lib.Texte_Page = QStringLiteral("x");
            lib.Fichier_Carte = QStringLiteral("x");
            lib.Decodage_OpenAir(c.folder);
            QCOMPARE(lib.Statut_OA, c.status);
            // With status 1 the two zones are still in Tb_ZA: a database that cannot be written
            // does not discard what was decoded.
            QCOMPARE(lib.Tb_ZA.size(), c.zones);
            QVERIFY(lib.Duree_OA >= 0);
            QVERIFY(lib.Texte_Page.isEmpty() && lib.Fichier_Carte.isEmpty());
            QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("decoded.dbz"))), c.status == 0);
            for (const ZA &z : lib.Tb_ZA)
                QVERIFY(z.Geojson.startsWith(QStringLiteral("{ \"type\": \"Feature\"")));
        }
    }

    // The job decodes on its own thread and raises the end flag after its results.
    void decodingJob()
    {
        TestApp t;
        openAirLib().Texte_OA = QString::fromUtf8(fileBytes(testDataPath(QStringLiteral("openair/si_asp_230525.openair"))));
        openAirLib().Nom_Dbz = QStringLiteral("slovenia");
        QVERIFY(JobRunner::start(std::make_unique<OpenAir_Db>(dir.path())));
        // Waits with the event loop running, for at most 20 seconds, until the job raises the
        // flag.
        QTRY_VERIFY_WITH_TIMEOUT(t.app.Thread_Fin.load(), 20000);
        // The flag goes up before the thread has ended, so the runner is waited for too before the
        // test goes on.
        QVERIFY(JobRunner::waitForJobs(5000));
        QCOMPARE(openAirLib().Statut_OA, 0);
        // A Qt database connection may only be used in the thread that opened it, so the test
        // opens its own on the file the job created.
        QVERIFY(openAirLib().connectDbz(openAirLib().Dbz_Cree));
        QCOMPARE(column(QStringLiteral("SELECT count(*) FROM Zones")), QStringList{"58"});
    }

    void openAndResetMarks()
    {
        TestApp t;
        OpenAirLib &lib = openAirLib();
        QCOMPARE(lib.Ouvre_Dbz(dir.filePath(QStringLiteral("none.dbz"))), 0);
        openSet({boxZone("A", 45, 46, 6, 7), boxZone("B", 45, 46, 6, 7)});
        QVERIFY(QSqlQuery(lib.Db_Zones()).exec(QStringLiteral("UPDATE Zones SET Visu = '0'")));
        // Opening the same file again through Ouvre_Dbz makes all zones visible, whatever marks
        // were saved in it.
        QCOMPARE(lib.Ouvre_Dbz(dir.filePath(QStringLiteral("set.dbz"))), 2);
        QCOMPARE(column(QStringLiteral("SELECT Visu FROM Zones")), (QStringList{"1", "1"}));
        QVERIFY(QSqlQuery(lib.Db_Zones()).exec(QStringLiteral("UPDATE Zones SET Visu = '0'")));
        lib.Reset_Visu();
        // Reset_Visu also leaves the library without an open set, so the file has to be connected
        // again before the marks can be read.
        QVERIFY(!lib.hasZones());
        // connectDbz is used here because Ouvre_Dbz resets the marks itself and would hide whether
        // Reset_Visu had done so.
        QVERIFY(lib.connectDbz(dir.filePath(QStringLiteral("set.dbz"))));
        QCOMPARE(column(QStringLiteral("SELECT Visu FROM Zones")), (QStringList{"1", "1"}));
        QVERIFY(t.dialogs->calls.isEmpty());

        // A file without the table opens, with the database's message.
        const QString empty = dir.filePath(QStringLiteral("empty.dbz"));
        // SQLite accepts a file of zero bytes as a database without tables, so opening succeeds
        // and the first statement on Zones is what fails.
        QVERIFY(QFile(empty).open(QIODevice::WriteOnly));
        QCOMPARE(lib.Ouvre_Dbz(empty), 2);
        QCOMPARE(t.dialogs->calls.size(), 1);
        QVERIFY(t.dialogs->calls[0].message.startsWith(t.app.T(681) + QStringLiteral(" :  ")));
    }

    // The selection view holds the visible zones whose box meets the rectangle.
    void selectionView()
    {
        TestApp t;
        // Against latitudes 45.1 to 45.3 and longitudes 5.9 to 6.2, "edge" starts exactly at 45.3
        // and counts, "outside" starts at 45.31 and does not, and "west" ends at 5.8999, just
        // short. "containing" has no corner in the rectangle, so comparing corners would miss it.
        openSet({boxZone("inside", 45.15, 45.25, 6.0, 6.1), boxZone("corner", 45.25, 45.4, 6.15, 6.3),
                 boxZone("containing", 44, 46, 5, 7), boxZone("edge", 45.3, 45.5, 6.0, 6.1),
                 boxZone("outside", 45.31, 45.5, 6.0, 6.1), boxZone("hidden", 45.15, 45.25, 6.0, 6.1),
                 boxZone("west", 45.15, 45.25, 5.0, 5.8999)});
        OpenAirLib &lib = openAirLib();
        QVERIFY(QSqlQuery(lib.Db_Zones()).exec(QStringLiteral("UPDATE Zones SET Visu = '0' WHERE Name = 'hidden'")));
        // The order is south, west, north, east: latitude before longitude, the minimum corner
        // before the maximum one.
        lib.Texte_Page = QStringLiteral("45.1000, 5.9000, 45.3000, 6.2000");
        QVERIFY(lib.Cree_Vue_Selection());
        QCOMPARE(lib.Lim.LatMini, 45.1);
        QCOMPARE(lib.Lim.LongMaxi, 6.2);
        QCOMPARE(column(QStringLiteral("SELECT Name FROM SELECT_VIEW ORDER BY Z_ID")),
                 (QStringList{"inside", "corner", "containing", "edge"}));
        // Hiding a zone takes it out of the view.
        QVERIFY(QSqlQuery(lib.Db_Zones()).exec(QStringLiteral("UPDATE Zones SET Visu = '0' WHERE Name = 'corner'")));
        // The view is not created again here; it reads the Zones table at each query, so a changed
        // mark shows at once.
        QCOMPARE(column(QStringLiteral("SELECT Name FROM SELECT_VIEW ORDER BY Z_ID")), (QStringList{"inside", "containing", "edge"}));
        // Swapped corners select nothing; too few parts change nothing.
        lib.Texte_Page = QStringLiteral("45.3000, 6.2000, 45.1000, 5.9000");
        // Creating the view succeeds even when nothing matches. A plain overlap test would still
        // accept "containing" here, since 44 is below 45.1 and 46 above 45.3, so the inverted
        // rectangle has to be excluded in its own right.
        QVERIFY(lib.Cree_Vue_Selection());
        QVERIFY(column(QStringLiteral("SELECT Name FROM SELECT_VIEW")).isEmpty());
        lib.Texte_Page = QStringLiteral("45.1, 5.9, 45.3");
        // Three numbers instead of four give false, without a message to the user.
        QVERIFY(!lib.Cree_Vue_Selection());
        QVERIFY(t.dialogs->calls.isEmpty());
    }

    void mapPage()
    {
        TestApp t;
        OpenAirLib &lib = openAirLib();
        // The name would close the page's script element and start another one if it were copied
        // into the page as it stands.
        ZA evil = boxZone(QStringLiteral("</script><script>alert(1)</script>"), 45, 46, 6, 7, 1500);
        openSet({boxZone("low", 45, 46, 6, 7, 0), evil, boxZone("high", 45, 46, 6, 7, 3000)});
        // A limit may have decimals. Floors 0 and 1500 are within 1500.5, while 3000 is not.
        QVERIFY(lib.Carte_Zones(QStringLiteral("1500.5"), false));
        const QString page = QString::fromUtf8(fileBytes(lib.Fichier_Carte));
        QVERIFY(lib.Fichier_Carte.endsWith(QStringLiteral("/OA_Carte.html")));
        QVERIFY(page.contains(QStringLiteral("\"Name\": \"low\"")));
        QVERIFY(page.contains(QStringLiteral("\\u003c/script>\\u003cscript>alert(1)")));
        QVERIFY(!page.contains(QStringLiteral("\"high\"")));
        QCOMPARE(page.count(QStringLiteral("</script>")), 2); // the library's tag and the page's own
        QVERIFY(!page.contains(QStringLiteral("%ZAgeojson%")));

        // An empty limit, one with two points and a negative one are each refused with one
        // message, which makes the three calls counted below.
        QVERIFY(!lib.Carte_Zones(QString(), false));
        QVERIFY(!lib.Carte_Zones(QStringLiteral("1.2.3"), false));
        QVERIFY(!lib.Carte_Zones(QStringLiteral("-1"), false));
        QCOMPARE(t.dialogs->calls.size(), 3);
        QCOMPARE(t.dialogs->calls[0].message, t.app.T(678));
    }

    void zoneScriptLines()
    {
        QCOMPARE(zoneScript({QStringLiteral("{a}")}),
                 QStringLiteral("var zoneReg = {\n    \"type\": \"FeatureCollection\",\n"
                                "    \"crs\": { \"type\": \"name\", \"properties\": { \"name\": \"urn:ogc:def:crs:OGC:1.3:CRS84\" } },\n\n"
                                "    \"features\": [\n        {a}\n    ]\n};"));
        // A comma follows each feature except the last.
        QVERIFY(zoneScript({QStringLiteral("{a}"), QStringLiteral("{b}")}).contains(QStringLiteral("        {a},\n        {b}\n")));
    }

    void writer()
    {
        TestApp t;
        OpenAirLib &lib = openAirLib();
        ZA accented = boxZone(QStringLiteral("Zone é"), 45, 46, 6, 7, 500);
        openSet({boxZone("ground", 45, 46, 6, 7, 0), accented, boxZone("high", 45, 46, 6, 7, 3000),
                 boxZone("hidden", 45, 46, 6, 7, 0)});
        QVERIFY(QSqlQuery(lib.Db_Zones()).exec(QStringLiteral("UPDATE Zones SET Visu = '0' WHERE Name = 'hidden'")));
        const QString file = dir.filePath(QStringLiteral("out.txt"));
        // With a limit of 1000 the floors 0 and 500 pass; "high" fails on its floor and "hidden"
        // on its mark.
        QVERIFY(lib.Ecrit_OpenAir(file, false, QStringLiteral("1000"), QStringLiteral("* added")));
        const QByteArray bytes = fileBytes(file);
        QVERIFY(bytes.contains("AN Zone \xE9\r\n")); // Windows-1252
        const QString text = decodeCp1252(bytes);
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines[0], QString(70, u'*'));
        QCOMPARE(lines[3], QStringLiteral("*                      GENERE AVEC VANTIL                            *"));
        // Only the frame of this header line is compared; the text in the middle is left open.
        QVERIFY(lines[4].startsWith(QStringLiteral("*                       ")) && lines[4].endsWith(QString(28, u' ') + u'*'));
        // One empty line separates the header from the first zone.
        QCOMPARE(lines[7], QString());
        QCOMPARE(lines[8], QStringLiteral("AC C"));
        // The added text comes last, after an empty line, and gets its own line end.
        QVERIFY(text.endsWith(QStringLiteral("\r\n\r\n* added\r\n")));
        QVERIFY(!text.contains(QStringLiteral("high")) && !text.contains(QStringLiteral("hidden")));
        // Looks for a line feed without a carriage return before it, so the whole file must use
        // Windows line ends.
        QVERIFY(!text.contains(QRegularExpression(QStringLiteral("[^\\r]\\n"))));

        // Written and read back, the zones are the same.
        const OpenAirReading back = readOpenAir(openAirText(bytes));
        // The starred header and the added line are comments to the reader and yield no zones.
        QCOMPARE(back.zones.size(), 2);
        QCOMPARE(back.zones[1].Name, QStringLiteral("Zone é"));
        QCOMPARE(back.zones[1].Floor, 500);
        QCOMPARE(back.zones[1].DP_Coord, accented.DP_Coord);
        QCOMPARE(back.zones[1].Code_Ascii, accented.Code_Ascii);

        // No qualifying zone: false, and the file keeps its content.
        QVERIFY(!lib.Ecrit_OpenAir(file, false, QString(), QString()));
        QVERIFY(!lib.Ecrit_OpenAir(file, false, QStringLiteral("-5"), QString()));
        QCOMPARE(fileBytes(file), bytes);
        QVERIFY(t.dialogs->calls.isEmpty());
    }

    // Limits above ground keep their reference through the database, the tree, the popup and
    // the writer, and the floor filter keeps them whatever the limit (the terrain is unknown).
    void limitReferences()
    {
        TestApp t;
        OpenAirLib &lib = openAirLib();
        // The first two floors have the same height, 2500 ft, and differ only in their reference,
        // so any step that loses the reference makes them look alike.
        lib.Texte_OA = QStringLiteral(
            "AC C\nAN Above ground\nAL 2500ft GND\nAH FL95\nDP 45:00:00 N 006:00:00 E\nDP 45:10:00 N 006:00:00 E\n"
            "AC D\nAN Sea level\nAL 2500ft MSL\nAH 5000ft AMSL\nDP 45:00:00 N 006:00:00 E\nDP 45:10:00 N 006:00:00 E\n"
            "AC G\nAN Surface\nAL SFC\nAH 1000ft AGL\nDP 45:00:00 N 006:00:00 E\nDP 45:10:00 N 006:00:00 E\n");
        lib.Nom_Dbz = QStringLiteral("limits");
        lib.Decodage_OpenAir(dir.path());
        QCOMPARE(lib.Statut_OA, 0);
        QVERIFY(lib.connectDbz(lib.Dbz_Cree));
        // Heights are metres with the fraction cut off: 2500 ft is 762, FL95 is 9500 ft or 2895.6
        // and becomes 2895, and 1000 ft is 304.8 and becomes 304. The references are 0 for sea
        // level, 1 for ground and 2 for a flight level.
        QCOMPARE(column(QStringLiteral("SELECT Name || ' ' || Floor || ' ' || FloorRef || ' ' || Ceiling || ' ' || CeilingRef "
                                       "FROM Zones ORDER BY Z_ID")),
                 (QStringList{"Above ground 762 1 2895 2", "Sea level 762 0 1524 0", "Surface 0 1 304 1"}));
        ZoneTreeData tree;
        QVERIFY(readZoneTree(lib.Db_Zones(), false, tree));
        QStringList shown;
        for (const ZoneTreeClass &c : tree.classes)
            for (const ZoneTreeZone &z : c.zones)
                shown << z.limits;
        // Sea level has no suffix, and a floor of 0 above ground shows as SFC. Getting FL 95 back
        // from 2895 m takes rounding, since 2895 / 30.48 is 94.98.
        QCOMPARE(shown, (QStringList{"762 m AGL - FL 95", "762 m - 1524 m", "SFC - 304 m AGL"}));
        QVERIFY(lib.Tb_ZA[0].Geojson.contains(QStringLiteral("\"FloorText\": \"762 m AGL\", \"CeilingText\": \"FL 95\"")));

        // A floor limit of 500 m keeps the surface zone and the one above ground, not the other.
        QVERIFY(lib.Carte_Zones(QStringLiteral("500"), false));
        const QByteArray page = fileBytes(lib.Fichier_Carte);
        // Both 762 m floors exceed the limit of 500; the one above ground stays because its height
        // above sea level cannot be known.
        QVERIFY(page.contains("Above ground") && page.contains("Surface") && !page.contains("Sea level"));
        const QString file = dir.filePath(QStringLiteral("limits-out.txt"));
        QVERIFY(lib.Ecrit_OpenAir(file, false, QStringLiteral("500"), QString()));
        const QByteArray written = fileBytes(file);
        // The writer gives back the limits as the source wrote them, in feet and flight levels,
        // not the stored metres.
        QVERIFY(written.contains("AL 2500ft GND\r\nAH FL95\r\n") && written.contains("AH 1000ft AGL\r\n"));
        QVERIFY(!written.contains("Sea level"));

        // A database from before the references: read, shown and filtered as above sea level.
        lib.closeDbz();
        const QString old = dir.filePath(QStringLiteral("old.dbz"));
        {
            // The block ends the life of the connection and its query before removeDatabase, which
            // Qt requires to be called with neither still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(old);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // This table has no FloorRef and CeilingRef columns, so the queries behind the tree,
            // the page, the view and the writer must all cope without them.
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Zones( Z_ID integer NOT NULL PRIMARY KEY, Openair Long Text, "
                                          "Geojson Long Text, Name Text, Classe TEXT, Floor INTEGER, Ceiling INTEGER, "
                                          "LatMini INTEGER, LatMaxi INTEGER, LongMini INTEGER, LongMaxi INTEGER, Visu VARCHAR(1))")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Zones VALUES (1, 'AC C', '{\"n\": \"Old\"}', 'Old', 'C', 762, 2895, 45, 46, 6, 7, '1')")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Zones VALUES (2, 'AC C', '{\"n\": \"High\"}', 'High', 'C', 3000, 4000, 45, 46, 6, 7, '1')")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        QCOMPARE(lib.Ouvre_Dbz(old), 2);
        QVERIFY(readZoneTree(lib.Db_Zones(), false, tree));
        QCOMPARE(tree.classes[0].zones[0].limits, QStringLiteral("762 m - 2895 m"));
        QVERIFY(lib.Carte_Zones(QStringLiteral("1000"), false));
        // "High", at 3000 m, is dropped by the limit of 1000. Had the missing reference been taken
        // as ground, it would have stayed.
        QVERIFY(fileBytes(lib.Fichier_Carte).contains("\"Old\"") && !fileBytes(lib.Fichier_Carte).contains("\"High\""));
        lib.Texte_Page = QStringLiteral("44, 5, 47, 8");
        // The rectangle covers both zones, so the next call writes from a selection made on the
        // old table.
        QVERIFY(lib.Cree_Vue_Selection());
        QVERIFY(lib.Ecrit_OpenAir(file, true, QStringLiteral("1000"), QString()));
        QVERIFY(t.dialogs->calls.isEmpty());
    }

    // The database keeps what identifies its source file and is current only while the file
    // has the same size, time and bytes.
    void sourceIdentity()
    {
        TestApp t;
        OpenAirLib &lib = openAirLib();
        const QString file = dir.filePath(QStringLiteral("source.openair"));
        const QByteArray first = "AC C\nAN One\nDP 45:00:00 N 006:00:00 E\n";
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(first);
        }
        lib.Texte_OA = QString::fromLatin1(first);
        lib.Nom_Dbz = QStringLiteral("source");
        // The identity has to be set before decoding, which stores it in the database it creates.
        lib.Source_OA = dbzSourceOf(file, first);
        lib.Decodage_OpenAir(dir.path());
        const QString dbz = dir.filePath(QStringLiteral("source.dbz"));
        QCOMPARE(lib.Dbz_Cree, dbz);
        const DbzSource kept = readDbzSource(dbz);
        QCOMPARE(kept.fileName, QStringLiteral("source.openair"));
        QCOMPARE(kept.size, first.size());
        QCOMPARE(kept.sha256.toHex(), QCryptographicHash::hash(first, QCryptographicHash::Sha256).toHex());
        QVERIFY(dbzIsCurrent(dbz, file));
        QCOMPARE(dbzSourceFile(dbz), file);

        // Same size and time, other bytes: not current.
        const QDateTime time = QFileInfo(file).lastModified();
        {
            QFile f(file);
            // ReadWrite does not empty the file, so writing four bytes replaces just the start and
            // the size stays the same.
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write("AC D");
            QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
        }
        QCOMPARE(QFileInfo(file).size(), first.size());
        QVERIFY(!dbzIsCurrent(dbz, file));
        // The same bytes again under a new time: not current either.
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write("AC C");
            // Bytes and size match the stored ones again, which leaves the time, one minute later,
            // as the difference.
            QVERIFY(f.setFileTime(time.addSecs(60), QFileDevice::FileModificationTime));
        }
        QVERIFY(!dbzIsCurrent(dbz, file));
        // A database without a source (older ones): never current; its source found by name.
        QVERIFY(Cree_Dbz({boxZone("A", 45, 46, 6, 7)}, dbz));
        // A size of -1 marks a database that holds no source, as when Cree_Dbz is called without
        // one.
        QCOMPARE(readDbzSource(dbz).size, -1);
        QVERIFY(!dbzIsCurrent(dbz, file));
        // Without a stored name the source is looked up by the database's own: source.dbz leads to
        // source.openair in the same folder.
        QCOMPARE(dbzSourceFile(dbz), file);
        QVERIFY(dbzSourceFile(dir.filePath(QStringLiteral("nothing.dbz"))).isEmpty());
    }

    // A name that Windows-1252 cannot hold is written in UTF-8 and read back whole; other
    // files stay in Windows-1252.
    void writerKeepsEveryName()
    {
        TestApp t;
        OpenAirLib &lib = openAirLib();
        // "Ł" and "Č" do not exist in Windows-1252, while "é" does, so one file holds both kinds
        // of name.
        openSet({boxZone(QStringLiteral("ŁASK Č 1"), 45, 46, 6, 7), boxZone(QStringLiteral("Zone é"), 45, 46, 6, 7)});
        const QString file = dir.filePath(QStringLiteral("utf8.txt"));
        QVERIFY(lib.Ecrit_OpenAir(file, false, QStringLiteral("1000"), QString()));
        const QByteArray bytes = fileBytes(file);
        // The encoding is chosen for the whole file, so "é" also takes two bytes here. The literal
        // is split before "ASK" because the A would otherwise be read as another hex digit of
        // \x81.
        QVERIFY(bytes.contains("AN \xC5\x81" "ASK \xC4\x8C 1\r\n") && bytes.contains("AN Zone \xC3\xA9\r\n"));
        const OpenAirReading back = readOpenAir(openAirText(bytes));
        QCOMPARE(back.zones[0].Name, QStringLiteral("ŁASK Č 1"));
        QCOMPARE(back.zones[1].Name, QStringLiteral("Zone é"));
        // The euro sign is part of Windows-1252, as byte 80, so this text does not lead to UTF-8.
        QCOMPARE(openAirBytes(QStringLiteral("Zone é €")), QByteArray("Zone \xE9 \x80"));
    }

    // A real file decoded, written and decoded again gives the same zones and outlines.
    void realRoundTrip()
    {
        TestApp t;
        OpenAirLib &lib = openAirLib();
        lib.Texte_OA = QString::fromUtf8(fileBytes(testDataPath(QStringLiteral("openair/2026_03_Airspace_Germany_OA1.txt"))));
        lib.Nom_Dbz = QStringLiteral("germany");
        lib.Decodage_OpenAir(dir.path());
        QCOMPARE(lib.Statut_OA, 0);
        // Keeps the zones of the first decoding, to be compared one by one with those read back
        // from the written file.
        const QList<ZA> first = lib.Tb_ZA;
        QCOMPARE(lib.Ouvre_Dbz(lib.Dbz_Cree), 2);
        const QString file = dir.filePath(QStringLiteral("germany-out.txt"));
        // The limit is set very high so that the floor filter leaves no zone out; the comparison
        // by index below needs the same zones in the same order.
        QVERIFY(lib.Ecrit_OpenAir(file, false, QStringLiteral("99999"), QString()));
        OpenAirReading again = readOpenAir(openAirText(fileBytes(file)));
        // The zones read back go through Make_Geojson as well, so that their outlines can be
        // compared as text.
        Make_Geojson(again.zones);
        QCOMPARE(again.zones.size(), first.size());
        for (int i = 0; i < first.size(); ++i) {
            QCOMPARE(again.zones[i].Classe, first[i].Classe);
            QCOMPARE(again.zones[i].Floor, first[i].Floor);
            QCOMPARE(again.zones[i].Ceiling, first[i].Ceiling);
            // The feature text also contains the limit texts, so this one comparison covers the
            // outline and the references together.
            QCOMPARE(again.zones[i].Geojson, first[i].Geojson);
        }
    }
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestZoneDatabase)
#include "test_zone_database.moc"
