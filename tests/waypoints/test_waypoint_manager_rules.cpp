/*
 * Feeds hand-made waypoint rows to the window-free functions and compares what they return, what
 * lands in the Site table and what bytes reach the disk with literal expectations. Table-driven
 * tests come in pairs: the _data slot declares columns and rows, and the slot of the same name
 * fetches them, so column names and types must agree between the two. Import runs against the
 * fixture's database, while the USB and folder tests work in temporary folders that vanish when
 * the test function ends. The small helpers at the top supply the rows, a fixed writing context
 * and a file reader to these tests.
 */
#include "common/FileWriting.h"
#include "logbook/LogbookFixture.h"
#include "waypoints/UsbWaypoints.h"
#include "waypoints/WaypointMarkers.h"
#include "waypoints/WaypointSites.h"

#include <QtTest>

// Lets a whole row travel through QVariant, which the addColumn and QFETCH of the site rules need.
// It has to stand at global scope, ahead of the first use.
Q_DECLARE_METATYPE(WaypointRow)

// The rules of the waypoint manager that need no window: marker texts and derived short names,
// waypoints turned into sites, and the files written on volume instruments.

namespace {
// Altitude and coordinates stay text, so a test can pass blanks or "45.1x" as easily as a proper
// number. The argument order must match the member order of WaypointRow, because the braces fill
// it by position.
WaypointRow row(const char *code, const char *alt, const char *desc, const char *lat, const char *lon)
{
    return {QString::fromUtf8(code), QString::fromUtf8(alt), QString::fromUtf8(desc), QString::fromUtf8(lat),
            QString::fromUtf8(lon)};
}

// The clock and creator are fixed, so a file written through the USB path and bytes produced
// directly from the same rows cannot differ merely because time has passed.
WaypointWriteContext context()
{
    WaypointWriteContext c;
    c.now = QDateTime(QDate(2015, 7, 14), QTime(16, 5, 9));
    c.creator = QStringLiteral("Vantil 1.0.0");
    return c;
}

// A file that cannot be opened reads as empty, so a comparison with non-empty content fails for a
// missing file too.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestWaypointManagerRules : public QObject
{
    Q_OBJECT

private slots:
    void derivedShortNames_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<double>("altitude");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three letters and tens") << "Col du Lac" << 1850.0 << "COL185";
        // The altitude is divided by ten and rounded, not cut: 4808 gives 480.8 and so 481.
        QTest::newRow("rounded") << "Mont Blanc" << 4808.0 << "MON481";
        // Only the number is padded: 40 m becomes 004, while the two letters stay two.
        QTest::newRow("short description, padded number") << "Ab" << 40.0 << "AB004";
        // Three digits are a minimum, not a limit: 12345 gives 1234.5, which rounds up to the four
        // digits 1235.
        QTest::newRow("more than three digits") << "Everest" << 12345.0 << "EVE1235";
        QTest::newRow("no altitude") << "Plaine" << 0.0 << "PLA000";
        // Upper-casing and the cut to three letters work on characters, not UTF-8 bytes; 950 m
        // gives 95, padded to 095.
        QTest::newRow("accented letters") << "été" << 950.0 << "ÉTÉ095";
    }
    void derivedShortNames()
    {
        QFETCH(QString, description);
        QFETCH(double, altitude);
        QFETCH(QString, expected);
        QCOMPARE(derivedShortName(description, altitude), expected);
    }

    void markerTextsAndPositions()
    {
        QCOMPARE(markerText(QStringLiteral("Col du Lac"), QStringLiteral("1850"), QStringLiteral("Elevation")),
                 QStringLiteral("Col du Lac<BR>Elevation : 1850 m"));
        // Coordinates get exactly four decimals, so 45.90123 loses its last digit and -0.5 gains
        // three zeros, while the elevation stays a whole number.
        const PlacedPosition p = placedPosition(45.90123, -0.5, 1850);
        QCOMPARE(p.latitude, QStringLiteral("45.9012"));
        QCOMPARE(p.longitude, QStringLiteral("-0.5000"));
        QCOMPARE(p.elevation, QStringLiteral("1850"));
    }

    void waypointSitesFollowTheRules_data()
    {
        QTest::addColumn<WaypointRow>("waypoint");
        QTest::addColumn<bool>("stored");
        QTest::newRow("plain") << row("PLA125", "1259", "Planfait", "45.8634", "6.1725") << true;
        QTest::newRow("blanks around the name") << row("X", "10", "  Col  ", "45", "6") << true;
        // A short name does not stand in for a missing description, which is what becomes the
        // site's name.
        QTest::newRow("short name but no description") << row("PLA125", "1259", "", "45", "6") << false;
        QTest::newRow("blank description") << row("PLA125", "1259", "   ", "45", "6") << false;
        QTest::newRow("marker never placed") << row("WP001", "", "New", "  ", "  ") << false;
        // Just past the limit on purpose: the value must be refused, not rounded or clamped to 90.
        // The limits themselves, -90 and 180, are accepted by the rows below.
        QTest::newRow("latitude beyond the pole") << row("N", "0", "North", "90.009", "0") << false;
        QTest::newRow("latitude at the pole") << row("N", "0", "North", "-90", "0") << true;
        QTest::newRow("longitude at the date line") << row("E", "0", "East", "0", "180") << true;
        QTest::newRow("longitude beyond it") << row("E", "0", "East", "0", "-180.01") << false;
        // The whole text must be a number; a valid beginning such as 45.1 is not enough.
        QTest::newRow("text after the number") << row("E", "0", "East", "45.1x", "6") << false;
    }
    void waypointSitesFollowTheRules()
    {
        QFETCH(WaypointRow, waypoint);
        QFETCH(bool, stored);
        // The second argument keeps its default value, so the outcome hangs on the row alone.
        QCOMPARE(waypointSite(waypoint, {}).has_value(), stored);
    }

    void importStoresBoundRowsAndCountsThem()
    {
        LogbookFixture f;
        // Only the first and last rows can become sites: the second has no description and the
        // third no position. The first name mixes quotes, a percent sign and outer blanks to show
        // that they reach the table unchanged.
        const WaypointRows rows = {row("PLA125", "1259", " l'Été du \"Col\" 100% ", "45.8634", "6.1725"),
                                   row("BAD", "0", "", "45", "6"),
                                   row("N", "0", "Nowhere", "", ""),
                                   row("ATT050", "500", "Atterro", "-45.5", "-6.25")};
        WaypointSiteForm form;
        form.locality = QStringLiteral("  l'alpe d'huez ");
        form.postcode = QStringLiteral(" 38750");
        form.country = QStringLiteral("france");
        form.comment = QStringLiteral("  windy; west'ish\n");
        form.type = QStringLiteral("A");
        const WaypointSitesResult result = importWaypointSites(f.db(), rows, form, QDate(2015, 7, 14));
        // Rows that do not qualify as sites are passed over silently: they count neither as
        // processed nor as refusals.
        QCOMPARE(result.processed, 2);
        QVERIFY(result.refusals.isEmpty());
        const QList<QVariantList> stored = f.rows(QStringLiteral(
            "SELECT S_Nom, S_Localite, S_CP, S_Pays, S_Type, S_Orientation, S_Alti, S_Latitude, S_Longitude, "
            "S_Commentaire, S_Maj FROM Site ORDER BY S_ID"));
        QCOMPARE(stored.size(), 2);
        // The name is upper-cased but keeps its outer blanks, unlike the form's locality and
        // postcode, which are trimmed.
        QCOMPARE(stored[0][0].toString(), QStringLiteral(" L'ÉTÉ DU \"COL\" 100% "));
        QCOMPARE(stored[0][1].toString(), QStringLiteral("L'ALPE D'HUEZ"));
        QCOMPARE(stored[0][2].toString(), QStringLiteral("38750"));
        QCOMPARE(stored[0][3].toString(), QStringLiteral("FRANCE"));
        QCOMPARE(stored[0][4].toString(), QStringLiteral("A"));
        QCOMPARE(stored[0][6].toString(), QStringLiteral("1259"));
        QCOMPARE(stored[0][7].toDouble(), 45.8634);
        QCOMPARE(stored[0][8].toDouble(), 6.1725);
        // The comment loses its outer blanks and line break but, unlike the other form texts,
        // keeps its case.
        QCOMPARE(stored[0][9].toString(), QStringLiteral("windy; west'ish"));
        QCOMPARE(stored[0][10].toString(), QStringLiteral("2015-07-14"));
        QCOMPARE(stored[1][0].toString(), QStringLiteral("ATTERRO"));
        QCOMPARE(stored[1][7].toDouble(), -45.5);

        // A second run stores them again; a refused row is counted and its reason kept.
        f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Site WHEN NEW.S_Nom = 'ATTERRO' "
                              "BEGIN SELECT RAISE(ABORT, 'no landing here'); END"));
        const WaypointSitesResult again = importWaypointSites(f.db(), rows, form, QDate(2015, 7, 15));
        // A row the database refuses still counts as processed, so the number stored is processed
        // minus refusals, here 2 - 1.
        QCOMPARE(again.processed, 2);
        QCOMPARE(again.refusals.size(), 1);
        QVERIFY(again.refusals.first().contains(QStringLiteral("no landing here")));
        // Two sites from the first run plus one from the second. The refusal does not undo the row
        // stored before it, and an identical site is added again, not merged.
        QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Site")).first().first().toInt(), 3);
    }

    void usbNamesStayPlainFileNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("check");
        QTest::newRow("plain") << "ALPES" << int(UsbNameCheck::Ok);
        QTest::newRow("blanks around") << "  ALPES " << int(UsbNameCheck::Ok);
        QTest::newRow("empty") << "" << int(UsbNameCheck::Empty);
        QTest::newRow("blanks only") << "   " << int(UsbNameCheck::Empty);
        QTest::newRow("parent folder") << ".." << int(UsbNameCheck::Unsafe);
        QTest::newRow("up and out") << "../../X" << int(UsbNameCheck::Unsafe);
        QTest::newRow("absolute") << "/ETC/X" << int(UsbNameCheck::Unsafe);
        QTest::newRow("backslash") << "A\\B" << int(UsbNameCheck::Unsafe);
        // Names beginning with "._" belong to side files, which the USB write deletes for the file
        // it writes.
        QTest::newRow("hidden side file") << "._ALPES" << int(UsbNameCheck::Unsafe);
        QTest::newRow("control character") << "A\tB" << int(UsbNameCheck::Unsafe);
        QTest::newRow("colon") << "A:B" << int(UsbNameCheck::Unsafe);
    }
    void usbNamesStayPlainFileNames()
    {
        QFETCH(QString, typed);
        QFETCH(int, check);
        QCOMPARE(int(checkUsbFileName(typed)), check);
        // Instrument 8 has a USB format, so a missing path here can only come from the name. Both
        // functions must therefore agree on each row.
        QCOMPARE(usbWaypointPath(QStringLiteral("/media/x/waypoints"), typed, 8).has_value(),
                 check == int(UsbNameCheck::Ok));
    }

    void usbFilesTakeTheInstrumentsFormat_data()
    {
        QTest::addColumn<int>("instrument");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("format");
        QTest::newRow("Oudie") << 7 << "ALPES.cup" << int(WaypointFormat::Cup);
        QTest::newRow("Element") << 8 << "ALPES.wpt" << int(WaypointFormat::Ozi);
        QTest::newRow("Connect") << 12 << "ALPES.wpt" << int(WaypointFormat::Ozi);
        // The extension does not settle the format: this instrument shares .wpt with the two above
        // but expects different content.
        QTest::newRow("C Pilot Evo") << 14 << "ALPES.wpt" << int(WaypointFormat::CompeGps);
    }
    void usbFilesTakeTheInstrumentsFormat()
    {
        QFETCH(int, instrument);
        QFETCH(QString, file);
        QFETCH(int, format);
        QTemporaryDir volume;
        const QDir folder(volume.path());
        const WaypointRows rows = {row("COL185", "1850", "Col du Lac", "45.9012", "6.4567")};
        // An earlier file of that name, its side file and another side file.
        for (const QString &name : {file, QStringLiteral("._") + file, QStringLiteral("._OTHER.wpt")}) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("older content that is longer than the new file would ever be, surely, and more: "
                    "0123456789012345678901234567890123456789012345678901234567890123456789");
        }
        // The typed blanks are trimmed before the extension is added, so "  ALPES " becomes
        // ALPES.cup or ALPES.wpt according to the instrument.
        const std::optional<QString> path = usbWaypointPath(folder.path(), QStringLiteral("  ALPES "), instrument);
        QVERIFY(path);
        QCOMPARE(*path, folder.filePath(file));
        writeUsbWaypoints(*path, instrument, rows, context());
        const QByteArray written = contentOf(*path);
        // Comparing all the bytes also proves that nothing of the earlier, longer-lived content is
        // left behind the new data.
        QCOMPARE(written, waypointFileBytes(WaypointFormat(format), rows, context()));
        // The decoder is given only the text, so the file must also be recognisable by its
        // content.
        QCOMPARE(Decodage(QString::fromUtf8(written)).rows.size(), 1);
        // Only the side file belonging to the written name goes; the one for another file must
        // survive.
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("._") + file)));
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("._OTHER.wpt"))));
    }

    void usbWriteNeverFollowsALinkOutOfTheFolder()
    {
        QTemporaryDir volume, elsewhere;
        const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("precious.txt"));
        {
            // The inner scope closes the file, so its content is on disk before the link is made
            // and read through.
            QFile f(outside);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        const QString path = QDir(volume.path()).filePath(QStringLiteral("ALPES.wpt"));
        // The target name is now a link to a file in another folder. Opening it for writing would
        // overwrite that file, so the write has to replace the link itself with a regular file.
        QVERIFY(QFile::link(outside, path));
        writeUsbWaypoints(path, 8, {row("A", "1", "A", "45", "6")}, context());
        QCOMPARE(contentOf(outside), QByteArray("keep me"));
        QVERIFY(!QFileInfo(path).isSymLink());
        QVERIFY(contentOf(path).startsWith("OziExplorer"));
        // An instrument without a USB format gets neither a format nor a path, even with an
        // acceptable name.
        QVERIFY(!usbWaypointFormat(3));
        QVERIFY(!usbWaypointPath(volume.path(), QStringLiteral("ALPES"), 3));
    }

    void folderEntriesListEverything()
    {
        QTemporaryDir volume;
        const QDir folder(volume.path());
        for (const char *name : {"A.cup", "B.wpt", "._B.wpt"}) {
            QFile f(folder.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(folder.mkdir(QStringLiteral("sub")));
        QStringList names;
        for (const FolderEntry &e : waypointFolderEntries(folder.path())) {
            names.append(e.name);
            QCOMPARE(e.path, folder.absoluteFilePath(e.name));
        }
        // Sorting makes the comparison independent of the listing order; "." sorts before
        // capitals, and capitals before small letters.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("._B.wpt"), QStringLiteral("A.cup"), QStringLiteral("B.wpt"),
                                     QStringLiteral("sub")}));
        // A folder that does not exist gives an empty list, not an error.
        QVERIFY(waypointFolderEntries(folder.filePath(QStringLiteral("missing"))).isEmpty());
    }
};

// Only a core application is created, so tests added here cannot use widgets.
QTEST_GUILESS_MAIN(TestWaypointManagerRules)
#include "test_waypoint_manager_rules.moc"
