// The logbook exports of two other programs: ParaWing (";", a job under the wait window) and
// Flychart (tabs, synchronous).
#include "ImportFixture.h"

#include "app/OwnTexts.h"
#include "imports/CommitBatches.h"
#include "imports/FlychartImport.h"
#include "imports/ParaWingImport.h"

#include <QtTest>

namespace {
// A ParaWing line of `count` fields from the fields that matter (numbered from 1).
QString paraWing(const QString &date, const QString &minutes = "90", const QString &time = "14:30", int count = 18,
                 const QString &site = "Annecy", const QString &glider = "Ozone",
                 const QStringList &comment = {"Thermals", "", "Windy"})
{
    // Unused fields hold "x" rather than nothing, so a reader that takes the wrong column gives a
    // visibly wrong value. The count must be at least 10, because index 9 is written whatever the
    // count.
    QStringList f(count, QStringLiteral("x"));
    f[0] = date;
    f[1] = site;
    f[3] = glider;
    f[5] = minutes;
    // value() gives an empty text past the end of the list, so a shorter comment list is allowed.
    f[7] = comment.value(0);
    f[8] = comment.value(1);
    f[9] = comment.value(2);
    if (count >= 18)
        f[17] = time;
    return f.join(u';');
}

// A Flychart line of 15 fields.
QString flychart(const QString &date = "12.05.09", const QString &time = "14:30:00",
                 const QString &duration = "1:05:30", const QString &glider = "Ozone Rush 4 MS",
                 const QString &first = "3")
{
    // The figures at indexes 7, 8 and 11 to 14 are the ones flychartFile() expects again in the
    // comment block, in that same order.
    return QStringList{first, "x", date, time, "Annecy l'Envol", "x", duration, "850", "12.4", "x", glider, "2450",
                       "1600", "-1.2", "+3.4"}
        .join(u'\t');
}

// UTC and V_Pays quoted, so that no value (NULL) and the empty text differ.
const QString FlightColumns =
    QStringLiteral("V_Date, V_Duree, V_sDuree, V_Site, V_Commentaire, quote(UTC), V_Engin, quote(V_Pays)");
} // namespace

// Both formats are tested on two levels. The line readers are driven by data tables that give the
// kind of line and, for a record, its values; the file imports then run against a real logbook and
// are checked by their counts and by the rows stored. The ParaWing import is also run as a job,
// and the batch counting has a test on a small database of its own.
class TestLogbookImports : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a line, the kind expected and the values of the record. Lines that are
    // ignored or unreadable have an empty list, since paraWingLine() compares values for records
    // alone.
    void paraWingLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("row"); // date, seconds, duration, site, comment, glider
        const QStringList none;
        // 90 minutes become 5400 seconds and "1h30mn". The empty middle piece of the comment is
        // dropped, so the result is "Thermals.Windy" and not "Thermals..Windy".
        QTest::newRow("the sample row")
            << "12.05.09;Annecy;x;Ozone;x;90;x;Thermals;;Windy;x;x;x;x;x;x;x;14:30" << int(LineKind::Record)
            << QStringList{"2009-05-12 14:30:00", "5400", "1h30mn", "Annecy", "Thermals.Windy", "Ozone"};
        // This row and the next pin the turning point of two-digit years: 71 falls in the 1900s,
        // 70 in the 2000s.
        QTest::newRow("year 71 is 1971") << paraWing("12/05/71") << int(LineKind::Record)
                                         << QStringList{"1971-05-12 14:30:00", "5400", "1h30mn", "Annecy", "Thermals.Windy", "Ozone"};
        QTest::newRow("year 70 is 2070") << paraWing("12/05/70") << int(LineKind::Record)
                                         << QStringList{"2070-05-12 14:30:00", "5400", "1h30mn", "Annecy", "Thermals.Windy", "Ozone"};
        QTest::newRow("full year, one-digit day and month")
            << paraWing("1/2/2010") << int(LineKind::Record)
            << QStringList{"2010-02-01 14:30:00", "5400", "1h30mn", "Annecy", "Thermals.Windy", "Ozone"};
        QTest::newRow("one-digit year") << paraWing("1/2/9") << int(LineKind::Record)
                                        << QStringList{"2009-02-01 14:30:00", "5400", "1h30mn", "Annecy", "Thermals.Windy", "Ozone"};
        // 17 fields are the fewest accepted. The time is the 18th, so its absence gives 12:00:00
        // rather than an unreadable line.
        QTest::newRow("17 fields: noon") << paraWing("12.05.09", "90", "", 17) << int(LineKind::Record)
                                         << QStringList{"2009-05-12 12:00:00", "5400", "1h30mn", "Annecy", "Thermals.Windy", "Ozone"};
        QTest::newRow("seconds") << paraWing("12.05.09", "90", "14:30:15") << int(LineKind::Record)
                                 << QStringList{"2009-05-12 14:30:15", "5400", "1h30mn", "Annecy", "Thermals.Windy", "Ozone"};
        QTest::newRow("14h30 has no colon: noon") << paraWing("12.05.09", "90", "14h30") << int(LineKind::Record)
                                                  << QStringList{"2009-05-12 12:00:00", "5400", "1h30mn", "Annecy", "Thermals.Windy", "Ozone"};
        // No duration at all is a valid flight of 0 seconds, unlike a text that is not a number,
        // such as "1h30" further down.
        QTest::newRow("empty duration") << paraWing("12.05.09", "") << int(LineKind::Record)
                                        << QStringList{"2009-05-12 14:30:00", "0", "0h0mn", "Annecy", "Thermals.Windy", "Ozone"};
        // Minutes are not padded here: "0h5mn". A Flychart duration keeps the digits of its line
        // instead, as in "1h05mn".
        QTest::newRow("5 minutes") << paraWing("12.05.09", "5") << int(LineKind::Record)
                                   << QStringList{"2009-05-12 14:30:00", "300", "0h5mn", "Annecy", "Thermals.Windy", "Ozone"};
        // Double quotes go even from inside a text, as in Advance Sigma 10 "XL". The glider name
        // is not shortened, and a single comment piece stands without any dot around it.
        QTest::newRow("quotes removed, apostrophes kept, long glider whole")
            << paraWing("\"12.05.09\"", "\"90\"", "14:30", 18, "\"l'Envol\"", "Advance Sigma 10 \"XL\"",
                        {"", "Gusty", ""})
            << int(LineKind::Record)
            << QStringList{"2009-05-12 14:30:00", "5400", "1h30mn", "l'Envol", "Gusty", "Advance Sigma 10 XL"};
        QTest::newRow("three comment pieces") << paraWing("12.05.09", "90", "14:30", 18, "A", "G", {"a", "b", "c"})
                                              << int(LineKind::Record)
                                              << QStringList{"2009-05-12 14:30:00", "5400", "1h30mn", "A", "a.b.c", "G"};
        // An empty line is ignored and not unreadable, so the newline at the end of a file does
        // not add to the skipped count.
        QTest::newRow("empty line") << "" << int(LineKind::Ignored) << none;
        QTest::newRow("16 fields") << paraWing("12.05.09", "90", "", 16) << int(LineKind::Unreadable) << none;
        QTest::newRow("two-part date") << paraWing("12.05") << int(LineKind::Unreadable) << none;
        QTest::newRow("day 45") << paraWing("45.05.09") << int(LineKind::Unreadable) << none;
        QTest::newRow("month 13") << paraWing("12.13.09") << int(LineKind::Unreadable) << none;
        // 2009 is not a leap year, so the date must be checked against the calendar and not just
        // by the ranges of day and month.
        QTest::newRow("29 February of a common year") << paraWing("29.02.09") << int(LineKind::Unreadable) << none;
        QTest::newRow("empty year") << paraWing("12.05.") << int(LineKind::Unreadable) << none;
        QTest::newRow("three-digit year") << paraWing("12.05.209") << int(LineKind::Unreadable) << none;
        // A time with a colon is read as a time and must be valid; only one without a colon, like
        // "14h30" above, falls back to noon.
        QTest::newRow("hour 25") << paraWing("12.05.09", "90", "25:10") << int(LineKind::Unreadable) << none;
        QTest::newRow("minutes not a number") << paraWing("12.05.09", "1h30") << int(LineKind::Unreadable) << none;
        QTest::newRow("negative minutes") << paraWing("12.05.09", "-5") << int(LineKind::Unreadable) << none;
        // The minutes alone already exceed the 2147483647 of a 32-bit integer, before any
        // multiplication by 60. The line must be rejected rather than stored with a wrapped
        // duration.
        QTest::newRow("minutes beyond a whole number of seconds")
            << paraWing("12.05.09", "99999999999") << int(LineKind::Unreadable) << none;
        // The line reader does not excuse words in place of the date. Skipping a title is left to
        // the file import, as paraWingFile() shows.
        QTest::newRow("a later line of words") << paraWing("Total") << int(LineKind::Unreadable) << none;
    }

    void paraWingLine()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(QStringList, row);
        const LineReading<FlightRow> r = readParaWingLine(line);
        QCOMPARE(int(r.kind), kind);
        if (r.kind == LineKind::Record)
            QCOMPARE((QStringList{r.record.date, QString::number(r.record.seconds), r.record.duration, r.record.site,
                                  r.record.comment, r.record.glider}),
                     row);
    }

    // The file: a title line skipped, a bad line counted, every row stored with UTC 0; a second
    // import of the same file finds its flights there already and stores none again.
    void paraWingFile()
    {
        ImportFixture f;
        // The title is not counted, 31 April is the one skipped line, and two flights remain. The
        // empty last entry ends the file with a newline.
        const QString path = f.file(QStringLiteral("parawing.csv"), (QStringList{
            "\"Date\";\"Site\";\"x\";\"Voile\";\"x\";\"Duree\"",
            paraWing("12.05.09"),
            paraWing("31.04.09"),
            paraWing("13.05.09", "45", "9:05", 18, "Planfait", "Rush", {"", "", ""}),
            ""}).join("\n").toUtf8());
        // The second round must give 0 stored and 2 already there, while the bad line is counted
        // again: skipped describes the file read, not the logbook.
        for (int round = 1; round <= 2; ++round) {
            const ImportResult r = importParaWing(f.db(), path);
            QCOMPARE(r.stored, round == 1 ? 2 : 0);
            QCOMPARE(r.alreadyThere, round == 1 ? 0 : 2);
            QCOMPARE(r.skipped, 1);
            QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Vol")).at(0).at(0).toInt(), 2);
        }
        // Two rows in the table and two distinct rows here mean that neither flight was stored
        // twice. The time "9:05" is stored as "09:05:00", which also keeps the text order of
        // V_Date chronological.
        QCOMPARE(f.rows(QStringLiteral("SELECT DISTINCT ") + FlightColumns + QStringLiteral(" FROM Vol ORDER BY V_Date")),
                 (QList<QVariantList>{
                     {"2009-05-12 14:30:00", 5400, "1h30mn", "Annecy", "Thermals.Windy", "0", "Ozone", "NULL"},
                     {"2009-05-13 09:05:00", 2700, "0h45mn", "Planfait", "", "0", "Rush", "NULL"}}));
    }

    // An import cut short (a kill, a power cut) kept its first flights; run again on the whole
    // file it adds only the rest. A flight of the same day and time but another duration, or
    // the same duration at another time, is another flight.
    void paraWingImportRunAgain()
    {
        ImportFixture f;
        // The first two lines differ by one minute of duration (5400 and 5460 seconds) and the
        // third by its time only. Matching on the date alone, or on date and time, would lose a
        // flight.
        const QStringList lines{paraWing("12.05.09", "90", "14:30"), paraWing("12.05.09", "91", "14:30"),
                                paraWing("12.05.09", "90", "16:30"), paraWing("13.05.09", "45", "9:05:10")};
        // The first two lines stand for what the interrupted import had kept.
        const QString part = f.file(QStringLiteral("part.csv"), lines.mid(0, 2).join("\n").toUtf8());
        QCOMPARE(importParaWing(f.db(), part).stored, 2);
        const QString path = f.file(QStringLiteral("all.csv"), lines.join("\n").toUtf8());
        QVERIFY(ImportFixture::run(std::make_unique<Import_ParaWing>(f.logbookPath(), path)));
        // Compteur holds the newly stored flights only; the two found again are reported through
        // alreadyThere.
        QCOMPARE(f.app().Compteur, 2);
        const ImportResult r = lastImportResult();
        QCOMPARE(r.alreadyThere, 2);
        QCOMPARE(f.rows(QStringLiteral("SELECT V_Date, V_Duree FROM Vol ORDER BY V_Date, V_Duree")),
                 (QList<QVariantList>{{"2009-05-12 14:30:00", 5400}, {"2009-05-12 14:30:00", 5460},
                                      {"2009-05-12 16:30:00", 5400}, {"2009-05-13 09:05:10", 2700}}));
        // The end message counts them.
        f.app().Lang = 1;
        const ImportEnd end = importEnd(QStringLiteral("W_Main_Vols"), r);
        QVERIFY2(end.message.contains(f.app().T(OwnText::importFlightsAlreadyThere).arg(2)), qPrintable(end.message));
        // The check above would also pass if the text looked up were empty, since every string
        // contains the empty one. The literal sentence rules that out.
        QVERIFY2(end.message.contains(QStringLiteral("2 flights were already in the logbook")), qPrintable(end.message));
        // run() returns at the end flag, which may be set before the job has completely finished;
        // the fixture must not be destroyed before then.
        QVERIFY(JobRunner::waitForJobs(5000));
    }

    void paraWingFilesThatAreNot()
    {
        ImportFixture f;
        // An empty file counts as read with nothing in it, which is a different outcome from a
        // wrong format or a file that cannot be opened.
        const ImportResult empty = importParaWing(f.db(), f.file(QStringLiteral("e.csv"), ""));
        QCOMPARE(int(empty.file), int(ImportResult::File::Read));
        QCOMPARE(empty.stored, 0);
        // These site lines also have 17 semicolon-separated fields, enough for a ParaWing line.
        // The number of fields alone therefore cannot tell the two formats apart; what is missing
        // is a date in the first field.
        const ImportResult sites = importParaWing(
            f.db(), f.file(QStringLiteral("s.csv"), ";Planfait;45.86;6.17;1250;Décollage;;N;;;74000;Annecy;France;;;;\n"
                                                    ";Col;45.9;6.2;1300;Décollage;;N;;;74000;Annecy;France;;;;\n"));
        QCOMPARE(int(sites.file), int(ImportResult::File::NotOfFormat));
        QCOMPARE(int(importParaWing(f.db(), f.app().Wpath + "/none.csv").file), int(ImportResult::File::Unreadable));
        QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Vol")).at(0).at(0).toInt(), 0);
    }

    // The job leaves its count in App::Compteur; a logbook that refuses every row gives 0.
    void paraWingJob()
    {
        ImportFixture f;
        const QString path = f.file(QStringLiteral("p.csv"), (paraWing("12.05.09") + "\n" + paraWing("13.05.09")).toUtf8());
        QVERIFY(ImportFixture::run(std::make_unique<Import_ParaWing>(f.logbookPath(), path)));
        QCOMPARE(f.app().Compteur, 2);

        // The flights have to go first: otherwise the second run would find them already there,
        // and no insert would reach the trigger.
        f.exec(QStringLiteral("DELETE FROM Vol"));
        f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Vol BEGIN SELECT RAISE(ABORT, 'read-only'); END"));
        QVERIFY(ImportFixture::run(std::make_unique<Import_ParaWing>(f.logbookPath(), path)));
        // The first run left 2 here, so 0 also shows that the job writes its count when nothing
        // was stored.
        QCOMPARE(f.app().Compteur, 0);
        QCOMPARE(lastImportResult().refused, 2);
        QVERIFY(JobRunner::waitForJobs(5000));
    }

    // Rows count as stored once their batch is committed: a commit the database refuses counts
    // the whole batch as refused, and a refused row never takes rows counted before it.
    void commitBatches()
    {
        // A named connection leaves the default one alone. The block below ends the life of the
        // query before the connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("batches"));
        {
            db.setDatabaseName(QStringLiteral(":memory:"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("PRAGMA foreign_keys = ON")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY)")));
            // The two constraints fail at different moments: the CHECK on 13 refuses the INSERT
            // itself, while the deferred reference to a missing parent lets the INSERT pass and
            // makes the COMMIT fail.
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE c (x INTEGER CHECK (x <> 13) REFERENCES p(id) "
                                          "DEFERRABLE INITIALLY DEFERRED)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO p VALUES (1)")));
            ImportResult r;
            {
                // The inner block ends the life of the batches before the final counts are read,
                // so no row is still waiting for its commit by then.
                CommitBatches batches(db, r);
                // The order to keep for each row: beforeRow(), the insert, then exactly one of
                // rowStored() or rowRefused().
                auto row = [&](int x) {
                    batches.beforeRow();
                    if (q.exec(QStringLiteral("INSERT INTO c VALUES (%1)").arg(x)))
                        batches.rowStored();
                    else
                        batches.rowRefused(q.lastError().databaseText());
                };
                row(1);
                row(1);
                row(13); // refused: the two before are committed first
                QCOMPARE(r.stored, 2);
                row(1);
                row(2); // no parent: the commit fails, and takes the row before with it
            }
            // The last 1 was inserted without error but shares its batch with 2, so it is not
            // added to stored. The 3 refused are 13, that 1 and the 2.
            QCOMPARE(r.stored, 2);
            QCOMPARE(r.refused, 3);
            // The first reason is kept: the CHECK message of 13 is not replaced by the later
            // foreign key failure.
            QVERIFY2(r.firstRefusal.contains(QLatin1String("CHECK")), qPrintable(r.firstRefusal));
            // The table itself must agree with the count reported, so that stored never promises
            // rows that were rolled back.
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM c")) && q.next());
            QCOMPARE(q.value(0).toInt(), 2);
        }
        db.close();
        // removeDatabase() expects no handle to the connection to be left, so the variable is
        // emptied first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("batches"));
    }

    void flychartComment()
    {
        // The leading :: is needed because this slot has the same name as the function under test
        // and would hide it.
        QCOMPARE(::flychartComment("850", "12.4", "2450", "1600", "-1.2", "+3.4"),
                 QStringLiteral("             Import Flychart\n"
                                "---------------------------------\n"
                                "Dénivelé            : 850 m\n"
                                "Distance            :  12.4 km\n"
                                "Alt. Max.           : 2450 m\n"
                                "Gain                : 1600 m\n"
                                "Taux de chute       : -1.2 m/s\n"
                                "Taux de montée      : +3.4 m/s\n"));
        // An empty figure keeps its label, the blank and the unit.
        QVERIFY(::flychartComment("", "", "", "", "", "").contains(QStringLiteral("Gain                :  m\n")));
    }

    // As for ParaWing, but a line can be ignored for more reasons than being empty. The
    // distinction matters to the user, since only unreadable lines appear in the skipped count.
    void flychartLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("row"); // date, seconds, duration, site, glider
        const QStringList none;
        // 1:05:30 is 3600 + 300 + 30 = 3930 seconds, whereas the duration text leaves out the
        // seconds. The glider "Ozone Rush 4 MS" is shortened to "Ozone Rush".
        QTest::newRow("a flight") << flychart() << int(LineKind::Record)
                                  << QStringList{"2009-05-12 14:30:00", "3930", "1h05mn", "Annecy l'Envol", "Ozone Rush"};
        // There is no turning point here: 99 gives 2099, where the ParaWing reader would place it
        // in the 1900s.
        QTest::newRow("year 99 is 2099") << flychart("12.05.99") << int(LineKind::Record)
                                         << QStringList{"2099-05-12 14:30:00", "3930", "1h05mn", "Annecy l'Envol", "Ozone Rush"};
        // The hours keep the zero of the line, "01h05mn", although the seconds equal those of
        // "1:05:30".
        QTest::newRow("duration texts as written") << flychart("12.05.09", "14:30:00", "01:05:30") << int(LineKind::Record)
                                                   << QStringList{"2009-05-12 14:30:00", "3930", "01h05mn", "Annecy l'Envol", "Ozone Rush"};
        QTest::newRow("short glider") << flychart("12.05.09", "14:30:00", "0:45:00", "Rush") << int(LineKind::Record)
                                      << QStringList{"2009-05-12 14:30:00", "2700", "0h45mn", "Annecy l'Envol", "Rush"};
        // The first field decides whether a line is a flight at all: a word, as here, or 0, as in
        // the next row, makes it ignored without being counted.
        QTest::newRow("title line") << "Nr\tx\tDatum\tZeit\tStartplatz\tx\tDauer\tHöhe" << int(LineKind::Ignored) << none;
        QTest::newRow("first field 0") << flychart("12.05.09", "14:30:00", "1:05:30", "G", "0") << int(LineKind::Ignored) << none;
        QTest::newRow("20 characters") << "1\t2\t3\t4\t5\t6\t7\t890" << int(LineKind::Ignored) << none;
        QTest::newRow("6 fields") << "1\t22222\t12.05.09\t14:30:00\tAnnecy\tlong enough" << int(LineKind::Ignored) << none;
        // One field more than the previous row changes the outcome: the line now passes as a
        // flight, but lacks the later fields and is reported as unreadable.
        QTest::newRow("7 fields: taken, too short to read")
            << "1\tx\t12.05.09\t14:30:00\tAnnecy\tx\t1:05:30" << int(LineKind::Unreadable) << none;
        QTest::newRow("month 13") << flychart("12.13.09") << int(LineKind::Unreadable) << none;
        QTest::newRow("three-digit year") << flychart("12.05.209") << int(LineKind::Unreadable) << none;
        QTest::newRow("time without minutes") << flychart("12.05.09", "14") << int(LineKind::Unreadable) << none;
        QTest::newRow("duration not a number") << flychart("12.05.09", "14:30:00", "1:xx:30") << int(LineKind::Unreadable) << none;
    }

    void flychartLine()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(QStringList, row);
        const LineReading<FlightRow> r = readFlychartLine(line);
        QCOMPARE(int(r.kind), kind);
        if (r.kind == LineKind::Record)
            QCOMPARE((QStringList{r.record.date, QString::number(r.record.seconds), r.record.duration, r.record.site,
                                  r.record.glider}),
                     row);
    }

    // The rows stored, the comment block with the line's own figures, V_Pays empty and UTC
    // without value; one box with the count of stored rows and what was skipped.
    void flychartFile()
    {
        ImportFixture f;
        // Of the four lines, the title and "short" are ignored, one flight is stored and the line
        // of 7 fields is the one skipped. The lines end in CR LF, so a carriage return must not
        // end up in the last field.
        const QString path = f.file(QStringLiteral("flychart.txt"), (QStringList{
            "Nr\tx\tDatum\tZeit\tStartplatz\tx\tDauer",
            flychart(),
            "1\tx\t12.05.09\t14:30:00\tAnnecy\tx\t1:05:30",
            "short",
            ""}).join("\r\n").toUtf8());
        // The import is synchronous, so its message and rows can be checked at once, without
        // waiting for a job.
        Import_Flychart(path);
        QCOMPARE(f.messages(), QStringList{"Traités : 1\n1 unreadable lines skipped"});
        const QList<QVariantList> rows = f.rows(QStringLiteral("SELECT ") + FlightColumns + QStringLiteral(" FROM Vol"));
        QCOMPARE(rows.size(), 1);
        // Quoting makes the difference from ParaWing visible: UTC is NULL here and 0 there, V_Pays
        // is the empty text here and NULL there.
        QCOMPARE(rows[0], (QVariantList{"2009-05-12 14:30:00", 3930, "1h05mn", "Annecy l'Envol",
                                        ::flychartComment("850", "12.4", "2450", "1600", "-1.2", "+3.4"), "NULL",
                                        "Ozone Rush", "''"}));

        // A missing file still gives its box, with the count 0 first and then the reason, which
        // names the file without its folder.
        Import_Flychart(f.app().Wpath + "/none.txt");
        QCOMPARE(f.messages().last(), QStringLiteral("Traités : 0\nThis file cannot be read, nothing was imported: none.txt"));
    }
};

// No window is opened by these tests, so an application object without a graphical interface is
// enough, and it still provides the event loop that run() waits in.
QTEST_GUILESS_MAIN(TestLogbookImports)
#include "test_logbook_imports.moc"
