/*
 * Checks the logbook's CSV export by filling a temporary logbook with SQL and comparing the
 * returned text, the saved bytes and the files left on disk. Export_Carnet_CSV builds the text
 * and, when asked, writes the tracks into the given folder; saveLogbookCsv then writes that text
 * to a file. The export is handed no connection, so a LogbookFixture has to exist before it is
 * called. Expected results come from a golden file, from strings in the tests and from Python's
 * own CSV reader.
 */
#include "LogbookFixture.h"

#include "logbook/CsvExport.h"
#include "support/TestData.h"
#include "support/TestFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QStringList filesIn(const QString &root)
{
    QStringList found;
    // Hidden files and subfolders are included so that a file written under an odd name or in the
    // wrong place still shows up.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, and the tests compare whole lists.
    found.sort();
    return found;
}

// Windows-1252 bytes of a text the test knows to be Latin-1 apart from the euro sign.
QByteArray cp1252(const QString &text)
{
    // toLatin1() cannot express the euro sign, so it is first swapped for U+0080, which comes out
    // as the byte 0x80 that Windows-1252 uses for it.
    QByteArray out = QString(text).replace(QChar(0x20AC), QChar(0x80)).toLatin1();
    return out;
}

// Takes eleven values in the order of the columns below; they are bound by position, and an
// invalid QVariant is stored as NULL.
void addFullFlight(LogbookFixture &f, const QVariantList &values)
{
    f.exec(QStringLiteral("INSERT INTO Vol (V_Date, UTC, V_sDuree, V_Site, V_Pays, V_AltDeco, V_LatDeco, V_LongDeco, "
                          "V_Engin, V_Commentaire, V_IGC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           values);
}

// Unlike the flight rows, the header has no semicolon after its last field.
const QString Header = QStringLiteral("Date;Heure;UTC;Durée;Site;Pays;Alt;Latitude;Longitude;Appareil;Commentaire\r\n");
} // namespace

class TestLogbookCsv : public QObject
{
    Q_OBJECT

private slots:
    void exportMatchesTheGoldenFile()
    {
        LogbookFixture f;
        const QString igc = QStringLiteral("AXXX\r\nHFPLTPILOT:Éric\r\nB1305224551786N00610350EA0125001250\r\n");
        addFullFlight(f, {"2012-07-14 13:05:22", 120, "1h2mn", "Planfait", "France", 1250, 45.8631, 6.1725, "Rush 4",
                          QStringLiteral("Thermique à 2000 m"), igc});
        // NULL offset, glider, comment and track, with a southern latitude: missing values must
        // not shift the columns.
        addFullFlight(f, {"2012-08-01 10:00:00", QVariant(), "0h45mn", QStringLiteral("Col de l'Épine"), "South Africa",
                          300, -33.9, 18.4, QVariant(), QVariant(), QVariant()});
        // The track holds only white space, which counts as no track; the euro sign in the site
        // exercises the one character outside Latin-1.
        addFullFlight(f, {"2011-05-03 09:30:10", 60, "1h0mn", QStringLiteral("Mont € test"), "", 800, 46.0, 7.5, "Ozone",
                          "", QStringLiteral("  \r\n \t")});
        QTemporaryDir folder;

        const LogbookCsv csv = Export_Carnet_CSV(QString(), true, folder.path());
        QVERIFY(csv.ok);
        const QString out = folder.filePath(QStringLiteral("Carnet.csv"));
        QVERIFY(saveLogbookCsv(out, csv.text));
        // Hand-written: French header, CR LF, Windows-1252, newest first, numbers as SQLite writes them.
        QCOMPARE(readFile(out), readFile(testDataPath(QStringLiteral("logbook/export_all_igc.csv"))));

        // Only the flight with a track gets a file: lower-case extension, the track untrimmed.
        QCOMPARE(filesIn(folder.path()), (QStringList{"2012_07_14_13_05_22.igc", "Carnet.csv"}));
        QCOMPARE(readFile(folder.filePath(QStringLiteral("2012_07_14_13_05_22.igc"))), cp1252(igc));
    }

    void yearExportWithoutTracks()
    {
        LogbookFixture f;
        // Seconds on either side of both ends of 2012: only the two middle dates belong to the
        // year.
        const QStringList dates = {"2011-12-31 23:59:59", "2012-01-01 00:00:30", "2012-12-31 23:59:30",
                                   "2013-01-01 00:00:10"};
        for (const QString &d : dates)
            addFullFlight(f, {d, 120, "1h", "S", "F", 1000, 45.5, 6.25, "G", "", "AXXX"});

        const LogbookCsv csv = Export_Carnet_CSV(QStringLiteral("2012"), false, QString());
        // The seconds are dropped, not rounded: 23:59:30 gives 23:59.
        QCOMPARE(csv.text, Header + QStringLiteral("2012-12-31;23:59;120;1h;S;F;1000;45.5;6.25;G;;\r\n"
                                                   "2012-01-01;00:00;120;1h;S;F;1000;45.5;6.25;G;;\r\n"));
        // An empty year means all years: the header and four flights make five line ends.
        QCOMPARE(Export_Carnet_CSV(QString(), false, QString()).text.count(QStringLiteral("\r\n")), 5);
    }

    void emptyAndUnreadableLogbooks()
    {
        LogbookFixture f;
        QCOMPARE(Export_Carnet_CSV(QString(), false, QString()).text, Header);
        f.exec(QStringLiteral("DROP TABLE Vol"));
        const LogbookCsv csv = Export_Carnet_CSV(QString(), false, QString());
        // A missing table leaves ok true and the text without even a header, so a caller tells
        // this case from an empty logbook by the text, not by ok.
        QVERIFY(csv.ok);
        QCOMPARE(csv.text, QString());
    }

    void fieldsWithSeparatorsSurviveACsvReader()
    {
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        LogbookFixture f;
        const QString comment = QStringLiteral("Top; then \"bad\" air\r\nsecond line\nthird");
        addFullFlight(f, {"2012-07-14 13:05:22", 120, "1h", "Site; north", "F", 1000, 45.5, 6.25, "Glider \"X\"",
                          comment, ""});
        QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("Carnet.csv"));
        QVERIFY(saveLogbookCsv(out, Export_Carnet_CSV(QString(), false, QString()).text));

        QProcess reader;
        // newline='' keeps Python from translating line ends, so the CR LF and the lone LF inside
        // the comment can both be compared.
        reader.start(python, {"-c", "import csv, json, sys\n"
                                    "with open(sys.argv[1], encoding='cp1252', newline='') as f:\n"
                                    "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n",
                              out});
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        const QJsonArray rows = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
        // The quoted comment spreads the flight over three physical lines, yet the reader must see
        // one header and one flight.
        QCOMPARE(rows.size(), 2);
        const QJsonArray row = rows[1].toArray();
        QCOMPARE(row.size(), 12); // eleven fields and the empty one after the closing ";"
        QCOMPARE(row[4].toString(), QStringLiteral("Site; north"));
        QCOMPARE(row[9].toString(), QStringLiteral("Glider \"X\""));
        QCOMPARE(row[10].toString(), comment);
        QCOMPARE(row[0].toString(), QStringLiteral("2012-07-14"));
    }

    void trackFileNamesStayInsideTheFolder()
    {
        LogbookFixture f;
        // The date column supplies the file name, so path characters in it would lead out of the
        // folder. The dots, slashes, blank and colon become underscores: "../../" gives six of
        // them.
        addFullFlight(f, {"../../x 1:2/y", 0, "", "", "", 0, 0.0, 0.0, "", "", "AXXX"});
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("IGC_x"));
        QVERIFY(QDir().mkpath(folder));

        const LogbookCsv csv = Export_Carnet_CSV(QString(), true, folder);
        QVERIFY(csv.ok);
        // Listed from the parent folder, so that a file landing beside IGC_x would be seen.
        QCOMPARE(filesIn(root.path()), QStringList{"IGC_x/______x_1_2_y.igc"});
        QVERIFY(csv.text.split(QStringLiteral("\r\n")).value(1).startsWith(QStringLiteral("______x_1_2_y.igc;")));
    }

    void unwritableTrackFileStopsTheExport()
    {
        LogbookFixture f;
        addFullFlight(f, {"2012-07-14 13:05:22", 0, "", "", "", 0, 0.0, 0.0, "", "", "AXXX"});
        QTemporaryDir root;
        // The export does not create the folder; it stops and reports the full path of the file it
        // could not write.
        const QString missing = root.filePath(QStringLiteral("no/such/folder"));
        const LogbookCsv csv = Export_Carnet_CSV(QString(), true, missing);
        QVERIFY(!csv.ok);
        QCOMPARE(csv.failedFile, QDir(missing).filePath(QStringLiteral("2012_07_14_13_05_22.igc")));
    }

    void exportFileStampNamesLogbookYearAndTime_data()
    {
        QTest::addColumn<QString>("dbName");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("one year") << "Vantil.db" << "2015" << "Vantil_2015_150714_130522";
        // The logbook name is cut at its first dot, so "club.2014.db" gives "club".
        QTest::newRow("all years") << "club.2014.db" << "All" << "club_All_150714_130522";
        // "../x" becomes "___x", which with the joining underscore makes four in a row.
        QTest::newRow("a year from odd data") << "Vantil.db" << "../x" << "Vantil____x_150714_130522";
    }
    void exportFileStampNamesLogbookYearAndTime()
    {
        QFETCH(QString, dbName);
        QFETCH(QString, year);
        QTEST(exportFileStamp(dbName, year, QDateTime(QDate(2015, 7, 14), QTime(13, 5, 22))), "stamp");
    }
};

QTEST_GUILESS_MAIN(TestLogbookCsv)
#include "test_logbook_csv.moc"
