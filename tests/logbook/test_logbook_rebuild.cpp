/*
 * Runs the rebuild of a logbook into backup.db on real files, then the swap that puts the result
 * in the logbook's place. Most tests go the same way: fill a logbook through the fixture, let
 * runRebuild start the job and wait it out, then call Fin_Backup_Db, which either swaps the files
 * and asks to quit or explains why not. The two halves share the global summary Bilan_Backup_Db,
 * which is empty when the job did not get through. The order matters: files are spoiled between
 * job and swap, and the original bytes are read before the swap, so that a refused swap can be
 * shown to have changed nothing.
 */
#include "LogbookFixture.h"

#include "app/OwnTexts.h"
#include "logbook/LogbookConnection.h"
#include "logbook/Rebuild.h"
#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>

#include <stdexcept>

namespace {
// Reads through a second, read-only connection, so looking at the result cannot alter it. A file
// that cannot be opened gives no rows, which fails the comparisons below since each of them
// expects at least one row.
QList<QVariantList> rowsIn(const QString &path, const QString &sql)
{
    ScopedLogbookConnection c(path, ScopedLogbookConnection::Mode::ReadOnly);
    if (!c.open())
        return {};
    return LogbookFixture::rowsOf(c.db(), sql);
}

// The rows of a table in identifier order, each by column name, without the identifier.
QList<QVariantMap> rowsByName(QSqlDatabase &db, const QString &table, const QString &id)
{
    QList<QVariantMap> out;
    QSqlQuery q(db);
    // The identifier column gives the order but is left out of the maps: the rebuild numbers the
    // rows anew, so only the other values can be compared. Maps keyed by name also make two tables
    // equal whatever the order of their columns.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, id)))
        qFatal("fixture query refused: %s", qPrintable(q.lastError().text()));
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < q.record().count(); ++i)
            if (q.record().fieldName(i) != id)
                row.insert(q.record().fieldName(i), q.value(i));
        out.append(row);
    }
    return out;
}

QList<QVariantMap> rowsByNameIn(const QString &path, const QString &table, const QString &id)
{
    ScopedLogbookConnection c(path, ScopedLogbookConnection::Mode::ReadOnly);
    if (!c.open())
        return {};
    return rowsByName(c.db(), table, id);
}

// A logbook that has been through a few edits: gaps in the identifiers, columns without value,
// numbers with every digit, and objects other than the two tables.
void fillLogbook(LogbookFixture &f)
{
    const QString insert = QStringLiteral(
        "INSERT INTO Vol (V_ID, V_Date, V_Duree, V_sDuree, V_LatDeco, V_LongDeco, V_AltDeco, V_Site, V_Pays, "
        "V_Commentaire, V_IGC, V_Photos, UTC, V_CFD, V_Engin, V_League, V_Score) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // An empty string and QVariant() are different cases here: the first is stored as text, the
    // second as NULL, and the copy must keep them apart. Flights 3, 7 and 12 should come out as 1,
    // 2 and 3.
    f.exec(insert, {3, "2015-07-14 13:05:22", 3725, "1h2mn", 45.123456789012345, 6.987654321098765, 1250, "Planfait",
                    "France", "", "AXXX\r\n", QVariant(), 120, QVariant(), "Rush 4", QVariant(), QVariant()});
    f.exec(insert, {7, "2014-05-01 10:00:00", 60, "0h1mn", 0.1, -0.2, 0, "", "", "c", QVariant(), "/9j/", QVariant(),
                    1, "", 2, "{\"score\":1}"});
    // A flight with nothing but its number and date: the other 15 columns are NULL.
    f.exec(insert, {12, "2013-01-01 09:00:00", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant()});
    f.exec(QStringLiteral("INSERT INTO Site (S_ID, S_Nom, S_Type, S_Latitude, S_Longitude, S_Maj) VALUES (5, 'Deco', 'D', 45.5, 6.25, '2015-01-01')"));
    f.exec(QStringLiteral("INSERT INTO Site (S_ID, S_Nom) VALUES (9, 'Nowhere')"));
    // The rebuilt file must hold the tables Vol and Site alone, so this table, index and view have
    // to be absent from it.
    f.exec(QStringLiteral("CREATE TABLE Notes (x)"));
    f.exec(QStringLiteral("CREATE INDEX ByDate ON Vol (V_Date)"));
    f.exec(QStringLiteral("CREATE VIEW Recent AS SELECT * FROM Vol"));
}

// Runs the job as the wait window would: start, wait for the flag.
bool runRebuild(App &a)
{
    QPointer<BackupDb> job = Lance_Backup_Db();
    // qWaitFor keeps the event loop turning while it waits, which the deletion of the finished job
    // depends on. The QPointer turns null when the job is destroyed, so the second wait ends
    // without touching a dead object. Either wait gives up after 30 seconds and makes the caller's
    // QVERIFY fail.
    if (!QTest::qWaitFor([&] { return a.Thread_Fin.load(std::memory_order_acquire); }, 30000))
        return false;
    return QTest::qWaitFor([&] { return job.isNull(); }, 30000); // finished and deleted
}

// Stands in for quitting the program. The function handed out holds a pointer to this object, so
// the counter must outlive the call to Fin_Backup_Db. A count of 1 means the swap went through, 0
// that it was refused.
struct QuitCounter
{
    int calls = 0;
    std::function<void()> fn() { return [this] { ++calls; }; }
};

// Replaces the work of the job by a throw. An exception that leaves a thread's function ends the
// whole process, so the code that calls Event_Run has to catch it for the test to go on.
class ThrowingBackup : public BackupDb
{
public:
    using BackupDb::BackupDb;

protected:
    void Event_Run() override { throw std::runtime_error("disk on fire"); }
};
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot named without it. Bilan_Backup_Db outlives a slot, so where a test expects it
// empty, a summary left by an earlier slot must have been cleared.
class TestLogbookRebuild : public QObject
{
    Q_OBJECT

private slots:
    void rebuildRenumbersKeepsValuesAndSwapsTheFile()
    {
        LogbookFixture f;
        fillLogbook(f);
        const QString backup = QDir(f.app().Wpath).filePath(QStringLiteral("backup.db"));
        { // a backup from an earlier run, which must not be appended to
            ScopedLogbookConnection stale(backup, ScopedLogbookConnection::Mode::ReadWrite);
            QVERIFY(stale.open());
            QSqlQuery(stale.db()).exec(QString::fromLatin1(LogbookSql::CreateVolFull));
            // If the job added to the file it finds, this flight of 1999 would make four rows
            // where three are expected below.
            QSqlQuery(stale.db()).exec(QStringLiteral("INSERT INTO Vol (V_Date) VALUES ('1999-01-01 00:00:00')"));
        }
        const QList<QVariantList> before = f.rows(QStringLiteral("SELECT * FROM Vol ORDER BY V_ID"));
        const QByteArray original = readFile(f.logbookPath());

        QVERIFY(runRebuild(f.app()));
        QCOMPARE(Bilan_Backup_Db, QStringLiteral("Vol : 3/3 recovered\nSites : 2/2 recovered"));

        const QList<QVariantList> after = rowsIn(backup, QStringLiteral("SELECT * FROM Vol ORDER BY V_ID"));
        QCOMPARE(after.size(), 3);
        for (int r = 0; r < 3; ++r) {
            // Row r of the copy is compared with row r of the source, both in identifier order:
            // flight 7 is r = 1 and must now have number 2. mid(1) leaves the number out of the
            // comparison of values.
            QCOMPARE(after[r][0].toInt(), r + 1);
            QCOMPARE(after[r].mid(1), before[r].mid(1)); // exact values, NULL kept as NULL
            // A null QString equals an empty one, so the comparison of values could take NULL for
            // an empty text. Whether each value is null is therefore compared separately, for
            // columns 1 to 16; column 0 is the number.
            for (int c = 1; c < 17; ++c)
                QCOMPARE(after[r][c].isNull(), before[r][c].isNull());
        }
        // SQLite compares the coordinates inside the file itself, so a digit lost on the way, for
        // instance by passing through text, would give 0 instead of 1. Number 1 is the former
        // flight 3, whose league was NULL.
        QCOMPARE(rowsIn(backup, QStringLiteral("SELECT typeof(V_League), typeof(V_LatDeco), "
                                               "V_LatDeco = 45.123456789012345, V_LongDeco = 6.987654321098765 "
                                               "FROM Vol WHERE V_ID = 1")),
                 (QList<QVariantList>{{"null", "real", 1, 1}}));
        // Sites 5 and 9 become 1 and 2. Nowhere was stored with a name and nothing else, and
        // typeof shows that its longitude is still NULL and not 0 or an empty text.
        QCOMPARE(rowsIn(backup, QStringLiteral("SELECT S_ID, S_Nom, S_Latitude, typeof(S_Longitude) FROM Site ORDER BY S_ID")),
                 (QList<QVariantList>{{1, "Deco", 45.5, "real"}, {2, "Nowhere", "", "null"}}));
        QCOMPARE(rowsIn(backup, QStringLiteral("SELECT name FROM sqlite_master ORDER BY name")),
                 (QList<QVariantList>{{"Site"}, {"Vol"}}));

        QuitCounter quit;
        // The swap comes after the job has ended and been deleted. The former logbook must survive
        // byte for byte under its _old name, and the rebuilt file must be an exact copy of
        // backup.db.
        Fin_Backup_Db(quit.fn());
        QCOMPARE(f.messages().last(), Bilan_Backup_Db + QStringLiteral("\n") + f.app().T(648));
        QCOMPARE(quit.calls, 1);
        QCOMPARE(readFile(QDir(f.app().WpathDb).filePath(QStringLiteral("Vantil_old.db"))), original);
        QCOMPARE(readFile(f.logbookPath()), readFile(backup));
    }

    // An older logbook that had the league and score columns but not the glider's: the upgrade on
    // opening adds V_Engin after them. Its Site table has its columns in another order too.
    void columnsAreCopiedByName()
    {
        // With false the fixture leaves the making of the logbook to the test, which writes the
        // old tables itself before Ouvre_Carnet opens and upgrades them. The inner block closes
        // its connection first.
        LogbookFixture f(false);
        {
            ScopedLogbookConnection old(f.logbookPath(), ScopedLogbookConnection::Mode::ReadWrite);
            QVERIFY(old.open());
            for (const char *create :
                 {"CREATE TABLE Vol (V_ID integer NOT NULL PRIMARY KEY, V_Date TimeStamp, V_Duree integer, "
                  "V_sDuree varchar(20), V_LatDeco double, V_LongDeco double, V_AltDeco integer, "
                  "V_Site varchar(100), V_Pays varchar(50), V_Commentaire Long Text, V_IGC Long Text, "
                  "V_Photos Long Text, UTC integer, V_CFD integer, V_League integer, V_Score Long Text)",
                  "CREATE TABLE Site(S_ID integer NOT NULL primary key, S_Maj varchar(10), S_Longitude double, "
                  "S_Latitude double, S_Nom varchar(50), S_Localite varchar(50), S_CP varchar(8), "
                  "S_Pays varchar(50), S_Type varchar(1), S_Orientation varchar(20), S_Alti varchar(12), "
                  "S_Commentaire Long Text)"})
                QVERIFY(QSqlQuery(old.db()).exec(QString::fromLatin1(create)));
        }
        QCOMPARE(Ouvre_Carnet(), 2);
        // Makes sure that the source really has the unusual order, V_Engin last. Otherwise a copy
        // by position could pass this test too, although on such a logbook it could put "Rush 4"
        // under a neighbouring column.
        QCOMPARE(f.rows(QStringLiteral("SELECT name FROM pragma_table_info('Vol') ORDER BY cid DESC LIMIT 1")),
                 (QList<QVariantList>{{"V_Engin"}}));
        f.exec(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_LatDeco, V_Site, UTC, V_CFD, V_Engin, "
                              "V_League, V_Score) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {"2016-08-02 11:00:00", 5400, 46.25, "Planfait", 120, 1, "Rush 4", 3, "{\"score\":87.5}"});
        f.exec(QStringLiteral("INSERT INTO Vol (V_Date, V_Engin, V_League) VALUES (?, ?, ?)"),
               {"2016-08-03 12:00:00", "Mentor 6", 0});
        f.exec(QStringLiteral("INSERT INTO Site (S_Nom, S_Type, S_Latitude, S_Longitude, S_Maj) VALUES (?, ?, ?, ?, ?)"),
               {"Forclaz", "D", 45.81, 6.24, "2016-01-01"});
        const QList<QVariantMap> flights = rowsByName(f.db(), QStringLiteral("Vol"), QStringLiteral("V_ID"));
        const QList<QVariantMap> sites = rowsByName(f.db(), QStringLiteral("Site"), QStringLiteral("S_ID"));

        QVERIFY(runRebuild(f.app()));
        QCOMPARE(Bilan_Backup_Db, QStringLiteral("Vol : 2/2 recovered\nSites : 1/1 recovered"));
        const QString backup = QDir(f.app().Wpath).filePath(QStringLiteral("backup.db"));
        QCOMPARE(rowsByNameIn(backup, QStringLiteral("Vol"), QStringLiteral("V_ID")), flights);
        QCOMPARE(rowsByNameIn(backup, QStringLiteral("Site"), QStringLiteral("S_ID")), sites);
    }

    // One leaf page of Vol overwritten: the rows on it are lost, every other row is copied, the
    // summary says how many of each, and the rebuilt logbook takes the old one's place. Past the
    // last page nothing tells how many rows there were.
    void damagedPageLosesOnlyItsRows_data()
    {
        QTest::addColumn<int>("onPageOf"); // the flight whose page is overwritten
        QTest::newRow("a middle page") << 120;
        QTest::newRow("the first page") << 1;
        QTest::newRow("the last page") << 240;
    }
    void damagedPageLosesOnlyItsRows()
    {
        QFETCH(int, onPageOf);
        LogbookFixture f;
        const int count = 240;
        // The padding and the closing bar keep one marker from being found inside another: flight
        // 1 is "flight-0001|", which does not occur in "flight-0012|", whereas a bare "flight-1"
        // would occur in "flight-12".
        const auto marker = [](int i) { return QStringLiteral("flight-%1|").arg(i, 4, 10, QLatin1Char('0')); };
        QVERIFY(f.db().transaction());
        for (int i = 1; i <= count; ++i)
            // The marker goes into a column no index holds, so that it lies on the table's page only.
            f.exec(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_Engin, V_Pays) VALUES (?, ?, ?, ?)"),
                   {QStringLiteral("2017-05-01 10:00:00"), 60 * i, QStringLiteral("Wing %1").arg(i),
                    marker(i) + QString(300, QLatin1Char('x'))});
        QVERIFY(f.db().commit());
        f.addSite(QStringLiteral("Deco"), "D", 45.5, 6.25);
        const QList<QVariantMap> flights = rowsByName(f.db(), QStringLiteral("Vol"), QStringLiteral("V_ID"));
        const int pageSize = f.rows(QStringLiteral("PRAGMA page_size")).at(0).at(0).toInt();
        // The file is changed behind SQLite's back from here on, so the connection must be closed,
        // or it could go on answering from pages it has cached.
        f.db().close();

        QFile file(f.logbookPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Integer division rounds the marker's place down to the start of its page: with pages of
        // 4096, offset 50000 gives 12 * 4096 = 49152. A marker that is not found (-1) also gives
        // 0, as does the first page with the file header and the schema, and the check below
        // rejects both.
        const qsizetype page = bytes.indexOf(marker(onPageOf).toLatin1()) / pageSize * pageSize;
        QVERIFY(page > 0);
        QSet<int> lost; // the flights whose record lies on that page
        for (int i = 1; i <= count; ++i) {
            const qsizetype at = bytes.indexOf(marker(i).toLatin1());
            if (at >= page && at < page + pageSize)
                lost.insert(i);
        }
        QVERIFY(lost.size() > 1 && lost.size() < 20);
        // The pattern also covers the first byte of the page, which tells SQLite the kind of page.
        // 0xde is none of the valid kinds, so reading the page is an error and not a page without
        // rows.
        for (qsizetype i = 0; i < pageSize; ++i)
            bytes[page + i] = "\xde\xad\xbe\xef"[i % 4];
        // readAll has left the position at the end of the file, so without the seek the bytes
        // would be appended instead of replacing the old ones.
        QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
        file.close();
        QCOMPARE(Ouvre_Carnet(), 2);

        QVERIFY(runRebuild(f.app()));
        const int saved = count - int(lost.size());
        // With 11 flights on the page, the middle or first page gives "229/240 recovered, 11
        // lost". The last page gives "229/229 recovered, at least 1 lost", as the total cannot be
        // known there.
        QCOMPARE(Bilan_Backup_Db, onPageOf == count
                                      ? QStringLiteral("Vol : %1/%1 recovered, at least 1 lost\nSites : 1/1 recovered").arg(saved)
                                      : QStringLiteral("Vol : %1/%2 recovered, %3 lost\nSites : 1/1 recovered")
                                            .arg(saved).arg(count).arg(lost.size()));
        QList<QVariantMap> kept;
        for (int i = 1; i <= count; ++i)
            if (!lost.contains(i))
                kept.append(flights.at(i - 1));
        QCOMPARE(rowsByNameIn(QDir(f.app().Wpath).filePath(QStringLiteral("backup.db")), QStringLiteral("Vol"),
                              QStringLiteral("V_ID")),
                 kept);

        QuitCounter quit;
        Fin_Backup_Db(quit.fn());
        QCOMPARE(quit.calls, 1);
        // The old copy must still have the damaged page exactly as written above: neither opening
        // nor rebuilding may have touched the source file.
        QCOMPARE(readFile(QDir(f.app().WpathDb).filePath(QStringLiteral("Vantil_old.db"))), bytes);
        QCOMPARE(Ouvre_Carnet(), 2);
        QCOMPARE(Compte_Vols(), saved);
        QCOMPARE(QDir(f.app().WpathDb).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Vantil.db", "Vantil_old.db"}));
    }

    // The new logbook is checked beside the old one before it takes its name; one that does not
    // hold what the job wrote leaves the logbook as it was and nothing beside it.
    void swapRefusesAFileThatFailsItsCheck_data()
    {
        QTest::addColumn<QByteArray>("replacement"); // put in place of backup.db after the job
        QTest::newRow("not a database") << QByteArray(8192, 'z');
        // "empty" is a keyword for the test and not the content of the file: it asks for a proper
        // database with both tables and no rows. That one opens without error, so it has to be
        // refused for what it holds, no flights where the job wrote three.
        QTest::newRow("another logbook") << QByteArray("empty");
    }
    void swapRefusesAFileThatFailsItsCheck()
    {
        QFETCH(QByteArray, replacement);
        LogbookFixture f;
        fillLogbook(f);
        const QByteArray original = readFile(f.logbookPath());
        QVERIFY(runRebuild(f.app()));
        const QString backup = QDir(f.app().Wpath).filePath(QStringLiteral("backup.db"));
        QVERIFY(QFile::remove(backup));
        if (replacement == "empty") {
            ScopedLogbookConnection other(backup, ScopedLogbookConnection::Mode::ReadWrite);
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other.db()).exec(QString::fromLatin1(LogbookSql::CreateVolFull)));
            QVERIFY(QSqlQuery(other.db()).exec(QString::fromLatin1(LogbookSql::CreateSite)));
        } else {
            QFile out(backup);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(replacement);
        }

        // QFAIL inside the lambda records the failure and leaves the lambda only; the test goes on
        // after it.
        Fin_Backup_Db([] { QFAIL("must not quit"); });
        QCOMPARE(f.messages().last(), f.app().T(OwnText::rebuiltLogbookFailedCheck));
        QCOMPARE(readFile(f.logbookPath()), original);
        // Hidden files are listed as well, so a staged file or an old copy left behind would show
        // up here.
        QCOMPARE(QDir(f.app().WpathDb).entryList(QDir::Files | QDir::Hidden), QStringList{"Vantil.db"});
        QVERIFY(f.db().isOpen());
        QCOMPARE(Compte_Vols(), 3);
    }

    void emptyLogbookGivesEmptyTables()
    {
        LogbookFixture f;
        QVERIFY(runRebuild(f.app()));
        QCOMPARE(Bilan_Backup_Db, QStringLiteral("Vol : 0/0 recovered\nSites : 0/0 recovered"));
        const QString backup = QDir(f.app().Wpath).filePath(QStringLiteral("backup.db"));
        // The tables must exist even without rows: count(*) then gives one row holding 0, while a
        // file that cannot be opened would give no row at all.
        QCOMPARE(rowsIn(backup, QStringLiteral("SELECT count(*) FROM Vol")), (QList<QVariantList>{{0}}));
        QCOMPARE(rowsIn(backup, QStringLiteral("SELECT count(*) FROM Site")), (QList<QVariantList>{{0}}));
    }

    void swapOnAFullDiskKeepsTheLogbook_data()
    {
        QTest::addColumn<bool>("oldCopyFits");
        QTest::newRow("the old copy does not fit") << false;
        QTest::newRow("the rebuilt logbook does not fit") << true;
    }

    void swapOnAFullDiskKeepsTheLogbook()
    {
        QFETCH(bool, oldCopyFits);
        LogbookFixture f;
        fillLogbook(f);
        QVERIFY(runRebuild(f.app()));
        const QString backup = QDir(f.app().Wpath).filePath(QStringLiteral("backup.db"));
        {
            // The larger of the two files is the one whose copy outgrows the disk: the rebuilt
            // logbook, staged first beside the current one, or the old copy of the current one.
            const QString larger = oldCopyFits ? backup : f.logbookPath();
            // When the logbook itself is to grow, the fixture's connection is closed before
            // another one writes to the file. The check at the end that it is open again then
            // shows that Fin_Backup_Db reopened it.
            if (!oldCopyFits)
                f.db().close();
            ScopedLogbookConnection c(larger, ScopedLogbookConnection::Mode::ReadWrite);
            QVERIFY(c.open());
            QSqlQuery q(c.db());
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Filler (x BLOB)")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Filler VALUES (randomblob(40000))")));
        }
        const QByteArray original = readFile(f.logbookPath());
        const QString old = QDir(f.app().WpathDb).filePath(QStringLiteral("Vantil_old.db"));
        // The limit is the exact size of the smaller file, which can thus still be written whole,
        // while the other, larger by the 40000-byte blob, cannot. With 20480 bytes for the small
        // one, writing the big one breaks off at 20480.
        const rlim_t limit = rlim_t(oldCopyFits ? original.size() : QFileInfo(backup).size());

        QuitCounter quit;
        underFileSizeLimit(limit, [&] { Fin_Backup_Db(quit.fn()); });
        QCOMPARE(quit.calls, 0);
        const QString told = f.messages().last();
        QVERIFY2(told.startsWith(f.app().T(OwnText::fileNotWritten)), qPrintable(told));
        // The message must name the file that could not be written. The staged name is the
        // logbook's path with .rebuilt added, so it contains that path and matches too.
        QVERIFY2(told.contains(oldCopyFits ? f.logbookPath() : old), qPrintable(told));
        QCOMPARE(readFile(f.logbookPath()), original);
        QVERIFY(!QFile::exists(old));
        QVERIFY(!QFile::exists(f.logbookPath() + QStringLiteral(".rebuilt")));
        QVERIFY(f.db().isOpen());
        QCOMPARE(Compte_Vols(), 3);
    }

    void stopsShortAndKeepsTheLogbook_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("messageRow");
        QTest::newRow("backup.db cannot be removed") << "backup" << 644;
        QTest::newRow("a source table cannot be read") << "table" << 2;
    }
    void stopsShortAndKeepsTheLogbook()
    {
        QFETCH(QString, cause);
        QFETCH(int, messageRow);
        LogbookFixture f;
        fillLogbook(f);
        // A directory with something in it takes the place of backup.db, so it can be removed
        // neither as a file nor as an empty directory.
        if (cause == QLatin1String("backup"))
            QVERIFY(QDir().mkpath(QDir(f.app().Wpath).filePath(QStringLiteral("backup.db/inside"))));
        else
            f.exec(QStringLiteral("DROP TABLE Site"));
        // Read after the Site table may have been dropped, so the comparison below covers the job
        // and the swap and not the test's own change.
        const QByteArray original = readFile(f.logbookPath());

        QVERIFY(runRebuild(f.app()));
        QVERIFY(Bilan_Backup_Db.isEmpty());
        QuitCounter quit;
        Fin_Backup_Db(quit.fn());
        QCOMPARE(quit.calls, 0);
        QVERIFY(f.messages().last().startsWith(f.app().T(messageRow)));
        QCOMPARE(readFile(f.logbookPath()), original);
        QVERIFY(!QFile::exists(QDir(f.app().WpathDb).filePath(QStringLiteral("Vantil_old.db"))));
        QVERIFY(f.db().isOpen());
        QCOMPARE(Compte_Vols(), 3);
    }

    void logbookNamedLikeTheBackupIsLeftAlone()
    {
        LogbookFixture f(false);
        // The logbook is given the very path the job writes to. Since a backup.db already there is
        // normally replaced, the job would otherwise destroy its own source. Folder and name have
        // to be set before the logbook is created and opened.
        f.app().WpathDb = f.app().Wpath;
        f.app().db_Name = QStringLiteral("backup.db");
        Ouvre_Carnet();
        Cree_Carnet();
        QCOMPARE(Ouvre_Carnet(), 2);
        f.addFlight(QStringLiteral("2015-07-14 13:05:22"));

        QVERIFY(runRebuild(f.app()));
        Fin_Backup_Db([] { QFAIL("must not quit"); });
        QCOMPARE(f.messages().last(), f.app().T(344));
        QCOMPARE(Compte_Vols(), 1);
    }

    void existingOldCopyStopsTheSwapAndTheLogbookIsReopened()
    {
        LogbookFixture f;
        fillLogbook(f);
        const QString old = QDir(f.app().WpathDb).filePath(QStringLiteral("Vantil_old.db"));
        QFile stale(old);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("older");
        // Closing writes out the five bytes, so that they are on disk when the swap meets the
        // file. QFile::copy does not overwrite an existing file, hence the CopyError expected
        // below.
        stale.close();
        const QByteArray original = readFile(f.logbookPath());

        QVERIFY(runRebuild(f.app()));
        QuitCounter quit;
        Fin_Backup_Db(quit.fn());
        QCOMPARE(quit.calls, 0);
        QCOMPARE(f.messages().last(), QStringLiteral("Error : %1").arg(int(QFileDevice::CopyError)));
        QCOMPARE(readFile(f.logbookPath()), original);
        QCOMPARE(readFile(old), QByteArray("older"));
        QCOMPARE(QDir(f.app().WpathDb).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Vantil.db", "Vantil_old.db"})); // the new file staged beside is gone
        QVERIFY(f.db().isOpen());
        QCOMPARE(Compte_Vols(), 3);
    }

    void exceptionInTheJobStillRaisesTheFlag()
    {
        LogbookFixture f;
        // The job is built here without Lance_Backup_Db, so the flag has to be lowered by hand, or
        // a raised one would prove nothing. The job is declared after the fixture and so destroyed
        // before it, and wait ends the thread before either goes.
        f.app().Thread_Fin = false;
        ThrowingBackup job(f.logbookPath(), QDir(f.app().Wpath).filePath(QStringLiteral("backup.db")), f.app().Thread_Fin);
        job.start();
        QVERIFY(job.wait(30000));
        QVERIFY(f.app().Thread_Fin.load());
        QVERIFY(Bilan_Backup_Db.isEmpty());
        Fin_Backup_Db([] { QFAIL("must not quit"); });
        // The text of the exception has to travel from the thread to the message shown by
        // Fin_Backup_Db.
        QVERIFY(f.messages().last().contains(QStringLiteral("disk on fire")));
        QCOMPARE(readFile(f.logbookPath()).isEmpty(), false);
    }

    void oldCopyName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("old");
        QTest::newRow("one dot") << "Vantil.db" << "Vantil_old.db";
        // The suffix goes before the first dot and not before the extension; without a dot it goes
        // at the end.
        QTest::newRow("first dot only") << "club.2014.db" << "club_old.2014.db";
        QTest::newRow("no dot") << "logbook" << "logbook_old";
    }
    void oldCopyName()
    {
        QFETCH(QString, name);
        QTEST(oldLogbookName(name), "old");
    }
};

// No window is needed, but the main function still creates a QCoreApplication, whose event
// handling the waits in runRebuild rely on.
QTEST_GUILESS_MAIN(TestLogbookRebuild)
#include "test_logbook_rebuild.moc"
