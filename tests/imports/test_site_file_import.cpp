/*
 * Tests the import of semicolon-separated site lists into the Site table at three levels: single
 * lines through readSiteLine, whole files through importSiteFile, and the Import_CSV job. siteLine
 * builds the input text, the import stores it through an ImportFixture's database, and the tests
 * compare the counts in ImportResult with the rows read back by SQL. Tests that need a database
 * make a fixture of their own, so stored sites do not carry over between them. The job tests read
 * their outcome from App::Compteur and lastImportResult after the run.
 */
#include "ImportFixture.h"

#include "common/Cp1252.h"
#include "imports/SiteFileImport.h"

#include <QStringEncoder>
#include <QtTest>

namespace {
// Passed to every import here instead of the real date, so the S_Maj value expected in storedRows,
// "2015-07-14", holds on any day.
const QDate Today(2015, 7, 14);

// A site line of 17 fields from the fields that matter.
QString siteLine(const QString &name, const QString &lat, const QString &lon, const QString &type = "Décollage",
                 const QString &alti = "1250", const QString &orientation = "SW", const QString &cp = "74210",
                 const QString &locality = "Annecy", const QString &country = "France",
                 const QString &comment = "")
{
    // Starts with 17 null strings, so the fields not set below come out empty and the join always
    // writes 16 separators. Nothing is quoted or escaped: a ";" inside an argument adds a field,
    // which storedRows uses on purpose with the comment "x;y".
    QStringList f(17);
    f[1] = name;
    f[2] = lat;
    f[3] = lon;
    f[4] = alti;
    f[5] = type;
    f[7] = orientation;
    f[10] = cp;
    f[11] = locality;
    f[12] = country;
    f[16] = comment;
    return f.join(u';');
}

// The order matters: storedRows lists its expected values, and ownExportImportsNothing its VALUES,
// by position in this list. A column added or moved here has to change in both.
const QString SiteColumns = QStringLiteral("S_Nom, S_Localite, S_CP, S_Pays, S_Type, S_Orientation, S_Alti, "
                                           "S_Latitude, S_Longitude, S_Commentaire, S_Maj");
} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data fills the table for the test
// of the same name, which then runs once per row.
class TestSiteFileImport : public QObject
{
    Q_OBJECT

private slots:
    void lineReading_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("row"); // name, locality, cp, country, type, orientation, alti, lat, lon, comment
        const QStringList none;
        // Gives the braced lists below a type: the streaming operator of a test row is a template
        // and cannot deduce one from braces alone.
        const auto row = [](QStringList r) { return r; };
        // Name and locality are upper-cased, but only the locality has its apostrophes turned into
        // blanks. The type matches despite its trailing blank, "1250 m" loses its unit, and the
        // orientation is cut to 20 characters, which ends it right after "winds". Country and
        // comment stay as written.
        QTest::newRow("every rule of a line")
            << siteLine("l'Envol", "45.8634", "6.1725", "Décollage ", "1250 m", "SW to NNW, all winds okay!", "74210",
                        "L'Alpe d'Huez", "France", "it's 'ok'")
            << int(LineKind::Record)
            << row({"L'ENVOL", "L ALPE D'HUEZ", "74210", "France", "D", "SW to NNW, all winds", "1250", "45.8634",
                    "6.1725", "it's 'ok'"});
        QTest::newRow("landing, letter case ignored")
            << siteLine("Atterro", "-1.4561", "-70.5", "ATTERRISSAGE") << int(LineKind::Record)
            << row({"ATTERRO", "ANNECY", "74210", "France", "A", "SW", "1250", "-1.4561", "-70.5", ""});
        // A type that is not recognised does not reject the line; the site is kept with an empty
        // type.
        QTest::newRow("unknown type") << siteLine("X", "45", "6", "Inconnu") << int(LineKind::Record)
                                      << row({"X", "ANNECY", "74210", "France", "", "SW", "1250", "45", "6", ""});
        QTest::newRow("empty type") << siteLine("X", "45", "6", "") << int(LineKind::Record)
                                    << row({"X", "ANNECY", "74210", "France", "", "SW", "1250", "45", "6", ""});
        QTest::newRow("decimal comma read as a point")
            << siteLine("X", "45,86", "6,5") << int(LineKind::Record)
            << row({"X", "ANNECY", "74210", "France", "D", "SW", "1250", "45.86", "6.5", ""});
        // The two additions make 19 fields. Those after field 16 are dropped and not joined to the
        // comment, which stays empty.
        QTest::newRow("more than 17 fields") << siteLine("X", "45", "6") + ";extra;more" << int(LineKind::Record)
                                             << row({"X", "ANNECY", "74210", "France", "D", "SW", "1250", "45", "6", ""});
        QTest::newRow("title line of a downloaded list")
            << "POINT_ID;NAME;LAT;LON;ALT;TYPE;;ORIENT;;;CP;LOC;COUNTRY;;;;COMMENT" << int(LineKind::Ignored) << none;
        QTest::newRow("title in lower case") << "point_id;x" << int(LineKind::Ignored) << none;
        QTest::newRow("empty line") << "" << int(LineKind::Ignored) << none;
        QTest::newRow("blank line") << "   " << int(LineKind::Ignored) << none;
        // section keeps fields 0 to 15 and drops the last separator with the comment. An empty
        // comment field is fine, as the rows above show, but a missing one makes the line
        // unreadable.
        QTest::newRow("16 fields, the comment missing")
            << siteLine("X", "45", "6").section(u';', 0, 15) << int(LineKind::Unreadable) << none;
        QTest::newRow("one field") << "hello" << int(LineKind::Unreadable) << none;
        QTest::newRow("latitude not a number") << siteLine("X", "abc", "6") << int(LineKind::Unreadable) << none;
        // Unlike the altitude, a coordinate with text after the number is not trimmed to its
        // number; the whole line is refused.
        QTest::newRow("latitude with a unit") << siteLine("X", "45.8 N", "6") << int(LineKind::Unreadable) << none;
        QTest::newRow("empty longitude") << siteLine("X", "45", "") << int(LineKind::Unreadable) << none;
        // This row and the longitude one below parse as numbers, so they test the range check and
        // not the number reading.
        QTest::newRow("latitude beyond 90") << siteLine("X", "95", "6") << int(LineKind::Unreadable) << none;
        QTest::newRow("longitude beyond 180") << siteLine("X", "45", "-181") << int(LineKind::Unreadable) << none;
    }

    void lineReading()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(QStringList, row);
        const LineReading<SiteRow> r = readSiteLine(line);
        QCOMPARE(int(r.kind), kind);
        // For ignored and unreadable lines only the kind counts; the empty list in their rows just
        // fills the column.
        if (r.kind != LineKind::Record)
            return;
        const SiteRow &s = r.record;
        // QString::number writes six significant digits by default, so coordinates in the table
        // must need no more than that to compare equal. The "?" makes an absent comment differ
        // from an empty one: a line whose field 16 is empty must give a comment that is present
        // and empty.
        QCOMPARE((QStringList{s.name, s.locality, s.postcode, s.country, s.type, s.orientation, s.altitude,
                              QString::number(s.latitude), QString::number(s.longitude), s.comment.value_or("?")}),
                 row);
    }

    // The rows stored, with every value bound as read: titles, short lines and positions the
    // logbook holds are passed over, the rest counted.
    void storedRows()
    {
        // Of the seven lines, two are stored, two are duplicates and one is skipped. The title and
        // the empty last line, left by the closing line break, appear in no count.
        ImportFixture f;
        f.addSite(QStringLiteral("OLD"), QStringLiteral("D"), 45.8612, 6.1701);
        // Planfait rounds up to 45.864, 6.173, which is 0.0028 and 0.0029 away from OLD and so
        // inside the box. Twice has a different name from l'Envol but the same position, so it is
        // a duplicate of a row stored earlier in this same import: the check must see the file's
        // own new rows.
        const QString path = f.file(QStringLiteral("sites.csv"), (QStringList{
            "POINT_ID;NAME;LAT;LON;ALT;TYPE;;ORIENT;;;CP;LOC;COUNTRY;;;;COMMENT",
            siteLine("Planfait", "45.8634", "6.1725"),                            // next to OLD
            siteLine("l'Envol", "45.9", "6.2", "Décollage", "1250 m", "N", "74000", "l'Abergement", "France", "a'b"),
            siteLine("short", "46", "7").section(u';', 0, 15),                     // 16 fields
            siteLine("Pré", "46.1", "7.1", "Atterrissage", "800", "", "", "", "Suisse", "x;y"),
            siteLine("Twice", "45.9", "6.2"),                                      // the second line at l'Envol
            ""}).join("\r\n").toUtf8());

        const ImportResult r = importSiteFile(f.db(), path, Today);
        QCOMPARE(int(r.file), int(ImportResult::File::Read));
        QCOMPARE(r.stored, 2);
        QCOMPARE(r.duplicates, 2);
        QCOMPARE(r.skipped, 1);
        QCOMPARE(r.refused, 0);
        const QList<QVariantList> rows =
            f.rows(QStringLiteral("SELECT ") + SiteColumns + QStringLiteral(" FROM Site WHERE S_Nom <> 'OLD' ORDER BY S_ID"));
        QCOMPARE(rows, (QList<QVariantList>{
            {"L'ENVOL", "L ABERGEMENT", "74000", "France", "D", "N", "1250", 45.9, 6.2, "a'b", "2015-07-14"},
            // The comment is field 16: a ";" in it splits it, and what follows is left out.
            {"PRÉ", "", "", "Suisse", "A", "", "800", 46.1, 7.1, "x", "2015-07-14"}}));
    }

    // A spreadsheet's "Unicode text" is UTF-16 with a byte-order mark: read as the mark says.
    void utf16FileReadByItsMark_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("UTF-16 little-endian") << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 big-endian") << int(QStringConverter::Utf16BE);
    }
    void utf16FileReadByItsMark()
    {
        QFETCH(int, encoding);
        ImportFixture f;
        // Without WriteBom the encoder would emit the text alone, with no mark for the reader to
        // go by.
        QStringEncoder encoder(QStringConverter::Encoding(encoding), QStringConverter::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(
            (QStringList{"POINT_ID;NAME", siteLine("Pré", "46.1", "7.1", "Atterrissage", "800", "", "", "", "Suisse", "x")})
                .join("\r\n"));
        // Checks the test's own input first, so that a later failure points to the import and not
        // to a missing or swapped mark.
        QCOMPARE(bytes.left(2), QByteArray(encoding == int(QStringConverter::Utf16LE) ? "\xFF\xFE" : "\xFE\xFF"));
        const ImportResult r = importSiteFile(f.db(), f.file(QStringLiteral("sites.txt"), bytes), Today);
        QCOMPARE(int(r.file), int(ImportResult::File::Read));
        QCOMPARE(r.stored, 1);
        QCOMPARE(f.rows(QStringLiteral("SELECT S_Nom, S_Pays, S_Latitude FROM Site")),
                 (QList<QVariantList>{{"PRÉ", "Suisse", 46.1}}));
    }

    // Site_Existe's box: each coordinate rounded up to three decimals, then strictly within 0.005.
    void duplicateBox_data()
    {
        QTest::addColumn<double>("storedLat");
        QTest::addColumn<double>("storedLon");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<bool>("duplicate");
        // In most rows the file's 45.8634, 6.1725 rounds up to 45.864, 6.173, giving an open box
        // from 45.859 to 45.869 and from 6.168 to 6.178. The rows on a bound are therefore new
        // sites, while 45.8591 is a duplicate.
        QTest::newRow("inside") << 45.8612 << 6.1701 << "45.8634" << "6.1725" << true;
        QTest::newRow("on the upper bound") << 45.8690 << 6.1725 << "45.8634" << "6.1725" << false;
        QTest::newRow("on the lower bound") << 45.859 << 6.1725 << "45.8634" << "6.1725" << false;
        QTest::newRow("just inside the lower bound") << 45.8591 << 6.1725 << "45.8634" << "6.1725" << true;
        // 45.8612 rounds up to 45.862: the bound 45.867 is exact, not 45.867000000000004.
        QTest::newRow("upper bound that doubles overshoot") << 45.867 << 6.17 << "45.8612" << "6.17" << false;
        // 45.864 is already at three decimals, though 45.864 * 1000 lies above 45864 in doubles.
        QTest::newRow("three decimals stay as they are") << 45.869 << 6.17 << "45.864" << "6.17" << false;
        QTest::newRow("longitude on its bound") << 45.8634 << 6.178 << "45.8634" << "6.1725" << false;
        // -1.4561 rounds up to -1.456, so the box runs from -1.461 to -1.451 and holds -1.4511.
        // Rounding away from zero would give -1.457 and a box ending at -1.452, which would miss
        // it. The stored value is compared unrounded: rounded up it would be -1.451, on the bound.
        QTest::newRow("negative, rounded toward +inf") << -1.4511 << -70.0 << "-1.4561" << "-70" << true;
        QTest::newRow("negative, on the bound") << -1.4610 << -70.0 << "-1.4561" << "-70" << false;
    }

    void duplicateBox()
    {
        QFETCH(double, storedLat);
        QFETCH(double, storedLon);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(bool, duplicate);
        ImportFixture f;
        f.addSite(QStringLiteral("OLD"), QStringLiteral("D"), storedLat, storedLon);
        const ImportResult r = importSiteFile(f.db(), f.file(QStringLiteral("s.csv"), siteLine("NEW", lat, lon).toUtf8()), Today);
        // The single line is either a duplicate or stored, so the two counts always add up to one.
        QCOMPARE(r.duplicates, duplicate ? 1 : 0);
        QCOMPARE(r.stored, duplicate ? 0 : 1);
    }

    // A file written the way the sites window exports the whole table inserts nothing again.
    void ownExportImportsNothing()
    {
        ImportFixture f;
        f.exec(QStringLiteral("INSERT INTO Site (") + SiteColumns
                   + QStringLiteral(") VALUES ('MONT SEC ', 'ANNECY', '74000', 'FRANCE', 'D', 'NW', '1250', 45.8634, "
                                    "6.1725, 'c', '2014-01-01')"));
        // The columns left out are NULL and reach the export line as empty strings. The line is
        // still complete at 17 fields, so it is read and found to be a duplicate, not skipped.
        f.exec(QStringLiteral("INSERT INTO Site (S_Nom, S_Type, S_Latitude, S_Longitude) VALUES ('LZ', 'A', -12.5, 130)"));
        QStringList lines;
        for (const QVariantList &s : f.rows(QStringLiteral("SELECT S_Nom, S_Latitude, S_Longitude, S_Alti, S_Type, "
                                                           "S_Orientation, S_CP, S_Localite, S_Pays, S_Commentaire FROM Site"))) {
            // Turns the stored letter back into the word that the import maps to it, the reverse
            // of what readSiteLine does.
            const QString type = s[4] == "A" ? "Atterrissage" : s[4] == "D" ? "Décollage" : "Inconnu";
            lines << siteLine(s[0].toString(), s[1].toString(), s[2].toString(), type, s[3].toString(), s[5].toString(),
                              s[6].toString(), s[7].toString(), s[8].toString(), s[9].toString());
        }
        const ImportResult r = importSiteFile(f.db(), f.file(QStringLiteral("export.csv"), encodeCp1252(lines.join("\r\n"))), Today);
        QCOMPARE(r.stored, 0);
        // Both lines are recognised by position alone: 45.8634 rounds up to 45.864, only 0.0006
        // from the stored value, and -12.5 and 130 do not change.
        QCOMPARE(r.duplicates, 2);
        QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Site")).at(0).at(0).toInt(), 2);
    }

    // Our exports are Windows-1252, the downloaded lists UTF-8: both read back the same.
    void encodings()
    {
        // In Windows-1252 "é" is the single byte E9, which is not valid UTF-8 before the ASCII
        // characters that follow it here; in UTF-8 it is C3 A9. A wrong choice of encoding would
        // spoil both the name and the word "Décollage", so the type is compared too.
        for (const QByteArray &bytes : {siteLine("Pré", "46", "7", "Décollage").toUtf8(),
                                        encodeCp1252(siteLine("Pré", "46", "7", "Décollage"))}) {
            // Made anew for each encoding: in a shared database the second file's site would lie
            // at the position of the first and count as a duplicate.
            ImportFixture f;
            QCOMPARE(importSiteFile(f.db(), f.file(QStringLiteral("s.csv"), bytes), Today).stored, 1);
            QCOMPARE(f.rows(QStringLiteral("SELECT S_Nom, S_Type FROM Site")), (QList<QVariantList>{{"PRÉ", "D"}}));
        }
    }

    void filesThatAreNotSiteFiles()
    {
        ImportFixture f;
        const ImportResult missing = importSiteFile(f.db(), f.app().Wpath + QStringLiteral("/none.csv"), Today);
        QCOMPARE(int(missing.file), int(ImportResult::File::Unreadable));
        const ImportResult gpx = importSiteFile(
            f.db(), f.file(QStringLiteral("x.csv"), "<?xml version=\"1.0\"?>\n<gpx>\n<wpt lat=\"1\" lon=\"2\"/>\n</gpx>\n"), Today);
        QCOMPARE(int(gpx.file), int(ImportResult::File::NotOfFormat));
        // An empty file is a readable list with no sites, unlike the missing file and the GPX text
        // above, which each have a result of their own.
        const ImportResult empty = importSiteFile(f.db(), f.file(QStringLiteral("e.csv"), ""), Today);
        QCOMPARE(int(empty.file), int(ImportResult::File::Read));
        QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Site")).at(0).at(0).toInt(), 0);
    }

    // A row the database refuses is counted apart with its reason; the others are stored.
    void refusedRow()
    {
        ImportFixture f;
        // The trigger tests for 'BAD' although the file says "bad", because names are upper-cased
        // before the insert. ABORT undoes only the failing INSERT, so rows stored by other
        // statements remain.
        f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Site WHEN NEW.S_Nom = 'BAD' "
                              "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
        // The refused line comes first, so the stored count of 1 also proves that the import goes
        // on after a refusal.
        const ImportResult r = importSiteFile(
            f.db(), f.file(QStringLiteral("s.csv"), (siteLine("bad", "45", "6") + "\n" + siteLine("good", "46", "7")).toUtf8()),
            Today);
        QCOMPARE(r.stored, 1);
        QCOMPARE(r.refused, 1);
        QVERIFY2(r.firstRefusal.contains("refused by the test"), qPrintable(r.firstRefusal));
    }

    // The job: a downloaded list is deleted after use, a picked file stays; the count reaches
    // App::Compteur, and the file never passes through App::Wimport.
    void job_data()
    {
        QTest::addColumn<bool>("downloaded");
        QTest::newRow("picked") << false;
        QTest::newRow("downloaded") << true;
    }

    void job()
    {
        QFETCH(bool, downloaded);
        ImportFixture f;
        // Both values are set beforehand so that a change shows: Wimport must come out untouched,
        // and Compteur must be replaced by 2, not raised from 7 to 9.
        f.app().Wimport = QStringLiteral("/import/folder");
        f.app().Compteur = 7;
        // The two sites share a longitude but lie a whole degree of latitude apart, far outside
        // the duplicate box, so both are stored.
        const QString path = f.file(QStringLiteral("Liste_Sites.txt"),
                                    (siteLine("A", "45", "6") + "\n" + siteLine("B", "46", "6")).toUtf8());
        QVERIFY(ImportFixture::run(std::make_unique<Import_CSV>(
            f.logbookPath(), path, downloaded ? Import_CSV::Source::Downloaded : Import_CSV::Source::Picked, Today)));
        QCOMPARE(JobRunner::lastError(), QString());
        QCOMPARE(f.app().Compteur, 2);
        QCOMPARE(lastImportResult().stored, 2);
        QCOMPARE(QFile::exists(path), !downloaded);
        QCOMPARE(f.app().Wimport, QStringLiteral("/import/folder"));
        QCOMPARE(f.rows(QStringLiteral("SELECT S_Nom FROM Site ORDER BY S_Nom")), (QList<QVariantList>{{"A"}, {"B"}}));
        QVERIFY(JobRunner::waitForJobs(5000));
    }

    // A missing file still ends the job, with a count of 0 even after an earlier job's count.
    void jobWithMissingFile()
    {
        ImportFixture f;
        f.app().Compteur = 12;
        // run must still return true: an unreadable file is reported through the import result,
        // not as a job that failed to finish.
        QVERIFY(ImportFixture::run(std::make_unique<Import_CSV>(f.logbookPath(), f.app().Wpath + "/gone.csv",
                                                                Import_CSV::Source::Picked, Today)));
        QCOMPARE(f.app().Compteur, 0);
        QCOMPARE(int(lastImportResult().file), int(ImportResult::File::Unreadable));
        QVERIFY(JobRunner::waitForJobs(5000));
    }
};

// Supplies a main without a GUI application, so the tests need no display. The moc file is
// included after it because a class with Q_OBJECT defined in a .cpp needs its generated code in
// the same source file.
QTEST_GUILESS_MAIN(TestSiteFileImport)
#include "test_site_file_import.moc"
