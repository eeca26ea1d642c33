/*
 * Checks the copying and moving of logbook files between folders, on one file system and onto
 * small mounted volumes that can run full. Each test starts from the same temporary logbook
 * folder, three logbooks among look-alikes, and an empty chosen folder. It then calls the
 * functions directly or through their jobs and compares names and contents on both sides. The two
 * operations fail differently: a copy carries on and returns the names it could not copy, while a
 * move throws a JobFailure and leaves every logbook where it was.
 */
#include "jobs/JobRunner.h"
#include "jobs/LogbookFiles.h"
#include "support/SmallVolume.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/statvfs.h>

namespace {
// A failed QVERIFY marks the test as failed but returns only from this helper, so the calling test
// runs on.
void write(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A file that cannot be opened gives "<missing>", which keeps it apart from an empty file; the
// test with empty.db depends on that.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden and system entries are included, so a temporary file left behind by a copy would be
// noticed. The order is by name.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A SQLite logbook of about `kilobytes`, written through SQLite itself.
void makeLogbook(const QString &path, int kilobytes)
{
    {
        // The inner block ends the lives of the connection and the query before removeDatabase,
        // which would otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Vol (V_IGC BLOB)")));
        QVERIFY(db.transaction());
        // One row of 8000 random bytes for every 8 kB asked for: 64 gives 8 rows and 400 gives 50.
        // The single transaction spares a write to disk per row.
        for (int i = 0; i < kilobytes / 8; ++i)
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Vol VALUES (randomblob(8000))")));
        QVERIFY(db.commit());
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}

// Lets SQLite itself judge the file: integrity_check answers with the single row "ok" when it
// finds nothing wrong. The file is opened read-only, so the check neither creates nor changes it,
// and one that cannot be opened counts as unsound.
bool isSoundSqlite(const QString &path)
{
    bool sound = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("checker"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            sound = q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == "ok";
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("checker"));
    return sound;
}

} // namespace

class TestLogbookFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    std::unique_ptr<QTemporaryDir> tmp;
    QString logbooks; // the logbook folder
    QString chosen;   // the folder the user chose

    // filePath only joins the parts and does not resolve "..", so a roundabout path reaches the
    // tested function as written.
    QString in(const QString &folder, const QString &name) { return QDir(folder).filePath(name); }

private slots:
    void init()
    {
        t = std::make_unique<TestApp>();
        t->app.LangRef(485, t->app.Lang) = QStringLiteral("The selected folder is not valid");
        tmp = std::make_unique<QTemporaryDir>();
        logbooks = in(tmp->path(), QStringLiteral("logbooks"));
        chosen = in(tmp->path(), QStringLiteral("chosen"));
        QDir().mkpath(logbooks);
        QDir().mkpath(chosen);
        // Three logbooks beside entries that only look like one.
        write(in(logbooks, "a.db"), "A");
        write(in(logbooks, "b.DB"), "B");
        write(in(logbooks, ".hidden.Db"), "H");
        write(in(logbooks, "c.dbz"), "C");
        write(in(logbooks, "d.db.bak"), "D");
        write(in(logbooks, "a.db-journal"), "J");
        // A folder whose name would pass as a logbook's; it must be neither copied nor moved.
        QDir().mkpath(in(logbooks, "folder.db"));
    }

    void cleanup()
    {
        // The order matters: a running job may use the application and the files, so it has to end
        // before either is removed.
        QVERIFY(JobRunner::waitForJobs(10000));
        t.reset();
        tmp.reset();
    }

    // What counts is the part after the last dot, which must be "db" in any letter case. In
    // "x.db-journal" that part is "db-journal", and "db" alone has no dot at all.
    void logbookFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("logbook");
        QTest::newRow("lower case") << "Carnet.db" << true;
        QTest::newRow("capitals") << "x.DB" << true;
        QTest::newRow("mixed") << "x.dB" << true;
        QTest::newRow("only begins with db") << "x.dbz" << false;
        QTest::newRow("db before another extension") << "x.db.bak" << false;
        QTest::newRow("journal") << "x.db-journal" << false;
        QTest::newRow("no extension") << "db" << false;
        QTest::newRow("nothing after the dot") << "x." << false;
    }

    void logbookFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, logbook);
        QCOMPARE(isLogbookFile(name), logbook);
    }

    void copyReplacesOnlyTheLogbooksItCarries()
    {
        write(in(chosen, "a.db"), "old A");
        write(in(chosen, "other.db"), "another logbook");
        write(in(chosen, "notes.txt"), "the user's");

        // An empty list means that no logbook failed.
        QCOMPARE(copyLogbookFiles(logbooks, chosen), QStringList());

        QCOMPARE(entries(chosen), (QStringList{".hidden.Db", "a.db", "b.DB", "notes.txt", "other.db"}));
        QCOMPARE(read(in(chosen, "a.db")), QByteArray("A"));
        QCOMPARE(read(in(chosen, "b.DB")), QByteArray("B"));
        QCOMPARE(read(in(chosen, "other.db")), QByteArray("another logbook"));
        QCOMPARE(read(in(chosen, "notes.txt")), QByteArray("the user's"));
        QCOMPARE(entries(logbooks).size(), 7); // the source is untouched
    }

    void copyNeverWritesThroughALink()
    {
        const QString outside = in(tmp->path(), "outside.txt");
        write(outside, "not a logbook");
        QVERIFY(QFile::link(outside, in(chosen, "a.db")));

        // The link is reported as a failure and stays unfollowed; writing through it would have
        // overwritten a file outside the chosen folder.
        QCOMPARE(copyLogbookFiles(logbooks, chosen), QStringList{"a.db"});
        QCOMPARE(read(outside), QByteArray("not a logbook"));
        QCOMPARE(read(in(chosen, "b.DB")), QByteArray("B")); // the others are still copied
    }

    void moveCarriesTheLogbooksAndNothingElse()
    {
        write(in(chosen, "notes.txt"), "the user's");

        moveLogbookFiles(logbooks, chosen);

        QCOMPARE(entries(chosen), (QStringList{".hidden.Db", "a.db", "b.DB", "notes.txt"}));
        QCOMPARE(read(in(chosen, "a.db")), QByteArray("A"));
        // The look-alikes stay, among them the journal and the folder named like a logbook.
        QCOMPARE(entries(logbooks), (QStringList{"a.db-journal", "c.dbz", "d.db.bak", "folder.db"}));
    }

    void moveThatWouldCollideMovesNothing()
    {
        write(in(chosen, "b.DB"), "theirs");
        QCOMPARE(logbookMoveCollisions(logbooks, chosen), QStringList{"b.DB"});

        try {
            // a.db has no namesake in the chosen folder and could have moved, but it stays as
            // well: the collision is found before the first file is touched.
            moveLogbookFiles(logbooks, chosen);
            QFAIL("the move must be refused");
        } catch (const JobFailure &refusal) {
            QVERIFY2(refusal.text().contains(QLatin1String("b.DB")), qPrintable(refusal.text()));
        }
        QCOMPARE(read(in(logbooks, "a.db")), QByteArray("A"));
        QCOMPARE(read(in(logbooks, "b.DB")), QByteArray("B"));
        QCOMPARE(entries(chosen), QStringList{"b.DB"});
        QCOMPARE(read(in(chosen, "b.DB")), QByteArray("theirs"));
    }

    // Two real logbooks of 64 kB and 400 kB move onto a volume of 256 kB: the first fits, the
    // second does not.
    void moveOntoAFullVolumeKeepsEveryLogbookWhereItWas()
    {
        const QString from = in(tmp->path(), "sqlite");
        QDir().mkpath(from);
        makeLogbook(in(from, "a.db"), 64);
        makeLogbook(in(from, "b.db"), 400);
        // Read before the move, so the originals can afterwards be compared byte for byte.
        const QByteArray a = read(in(from, "a.db")), b = read(in(from, "b.db"));
        SmallVolume volume(in(tmp->path(), "stick"), "256k");
        // Mounting may not be possible on every machine; the test is then skipped and not failed.
        if (!volume.mounted)
            QSKIP("no file system can be mounted here");
        const QString to = volume.path;

        try {
            moveLogbookFiles(from, to);
            QFAIL("the move must fail");
        } catch (const JobFailure &failure) {
            QVERIFY2(failure.text().contains(QLatin1String("b.db")), qPrintable(failure.text()));
            QVERIFY2(!failure.text().contains(QLatin1String("a.db")), qPrintable(failure.text()));
        }
        QCOMPARE(read(in(from, "a.db")), a);
        QCOMPARE(read(in(from, "b.db")), b);
        // a.db had already fitted on the volume, so undoing the move must also take that copy
        // away.
        QCOMPARE(entries(to), QStringList()); // neither the carried copy nor any part of the other
    }

    // The new copy outgrows the free space by 2 kB, within its last piece.
    void copyOntoAFullVolumeKeepsTheEarlierCopy()
    {
        SmallVolume volume(in(tmp->path(), "stick"), "256k");
        if (!volume.mounted)
            QSKIP("no file system can be mounted here");
        const QString to = volume.path;
        const QByteArray earlier(56 * 1024, 'e');
        write(in(to, "b.db"), earlier);
        // The free space is measured after the earlier copy of 57344 bytes was written, so that
        // copy is already counted as used.
        struct statvfs space{};
        QCOMPARE(statvfs(QFile::encodeName(to).constData(), &space), 0);
        const QString from = in(tmp->path(), "big");
        QDir().mkpath(from);
        // With 204800 bytes free, for example, the new file gets 206848. It cannot fit as long as
        // the earlier copy is kept beside it.
        write(in(from, "b.db"), QByteArray(qsizetype(space.f_bavail * space.f_frsize) + 2048, 'n'));

        QCOMPARE(copyLogbookFiles(from, to), QStringList{"b.db"});
        QCOMPARE(read(in(to, "b.db")), earlier);
        // No partly written file may stay next to the earlier copy.
        QCOMPARE(entries(to), QStringList{"b.db"});
    }

    void moveAndCopyOntoAnotherVolume_data()
    {
        QTest::addColumn<bool>("move");
        QTest::newRow("move") << true;
        QTest::newRow("copy") << false;
    }

    void moveAndCopyOntoAnotherVolume()
    {
        QFETCH(bool, move);
        const QString from = in(tmp->path(), "sqlite");
        QDir().mkpath(from);
        makeLogbook(in(from, "a.db"), 64);
        makeLogbook(in(from, "b.db"), 400);
        // An empty logbook has no data to transfer, but must still arrive as a file.
        write(in(from, "empty.db"), QByteArray());
        write(in(from, "notes.txt"), "stays");
        const QByteArray a = read(in(from, "a.db")), b = read(in(from, "b.db"));
        // Large enough for all the logbooks. Being another file system, it rules out a plain
        // rename, so a move has to copy the data and then remove the originals.
        SmallVolume volume(in(tmp->path(), "stick"), "4m");
        if (!volume.mounted)
            QSKIP("no file system can be mounted here");
        const QString to = volume.path;

        if (move)
            moveLogbookFiles(from, to);
        else
            QCOMPARE(copyLogbookFiles(from, to), QStringList());

        QCOMPARE(entries(to), (QStringList{"a.db", "b.db", "empty.db"}));
        QCOMPARE(read(in(to, "a.db")), a);
        QCOMPARE(read(in(to, "b.db")), b);
        QVERIFY(isSoundSqlite(in(to, "b.db")));
        QCOMPARE(read(in(to, "empty.db")), QByteArray());
        // A move leaves only the file that is no logbook; a copy leaves the source complete.
        QCOMPARE(entries(from), move ? QStringList{"notes.txt"} : (QStringList{"a.db", "b.db", "empty.db", "notes.txt"}));
    }

    // The first three rows reach the logbook folder by different paths, so comparing the texts of
    // the paths would not be enough to refuse them.
    void refusedDestinations_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::newRow("the logbook folder itself") << "logbooks";
        QTest::newRow("the logbook folder by another path") << "chosen/../logbooks/.";
        QTest::newRow("a link to the logbook folder") << "link";
        QTest::newRow("missing folder") << "nowhere";
        QTest::newRow("a file") << "logbooks/a.db";
        QTest::newRow("no folder chosen") << "";
    }

    void refusedDestinations()
    {
        QFETCH(QString, destination);
        QVERIFY(QFile::link(logbooks, in(tmp->path(), "link")));
        // An empty row passes a null string; joined to the temporary folder it would name that
        // folder instead.
        const QString to = destination.isEmpty() ? QString() : in(tmp->path(), destination);

        QVERIFY_THROWS_EXCEPTION(JobFailure, copyLogbookFiles(logbooks, to));
        QVERIFY_THROWS_EXCEPTION(JobFailure, moveLogbookFiles(logbooks, to));
        // A copy or move of a folder onto itself could destroy the only file there is, so the
        // contents are checked after both refusals.
        QCOMPARE(read(in(logbooks, "a.db")), QByteArray("A"));
        QCOMPARE(read(in(logbooks, "b.DB")), QByteArray("B"));
    }

    void jobsTakeTheFoldersOfTheApplication_data()
    {
        QTest::addColumn<bool>("move");
        QTest::addColumn<bool>("collision");
        QTest::newRow("copy") << false << false;
        QTest::newRow("move") << true << false;
        QTest::newRow("move that would collide") << true << true;
    }

    // Runs the jobs through JobRunner instead of calling the functions: the folders come from the
    // application's fields, and a refusal arrives as the last error instead of an exception.
    void jobsTakeTheFoldersOfTheApplication()
    {
        QFETCH(bool, move);
        QFETCH(bool, collision);
        if (collision)
            write(in(chosen, "a.db"), "theirs");
        t->app.WpathDb = logbooks;
        t->app.WpathDrop = chosen;
        std::unique_ptr<Job> job;
        if (move)
            job = std::make_unique<DropFolder>();
        else
            job = std::make_unique<CopyDb>();
        // The runner takes over the job, so the pointer is empty afterwards and the outcome can be
        // read only from the application and JobRunner.
        QVERIFY(JobRunner::start(std::move(job)));
        QTRY_VERIFY(t->app.Thread_Fin.load(std::memory_order_acquire));

        // The error names a.db exactly when it collides.
        QCOMPARE(JobRunner::lastError().contains(QLatin1String("a.db")), collision);
        QCOMPARE(read(in(chosen, "a.db")), collision ? QByteArray("theirs") : QByteArray("A"));
        // The original is gone only after a move without a collision; a copy and a refused move
        // both leave it.
        QCOMPARE(QFile::exists(in(logbooks, "a.db")), !move || collision);
        // b.DB has no namesake, so its absence after a collision shows that the refused move
        // carried nothing.
        QCOMPARE(QFile::exists(in(chosen, "b.DB")), !collision);
    }
};

// Nothing here opens a window, so the tests run without a display.
QTEST_GUILESS_MAIN(TestLogbookFiles)
#include "test_logbook_files.moc"
