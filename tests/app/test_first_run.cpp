/*
 * Checks how the program starts without earlier settings: the work folders and the settings file
 * are laid out, then the logbook is opened or created. Further tests cover reopening the logbook
 * after a move, filling blank settings with defaults, and the internet flag. Most functions under
 * test take no application object, yet their results are read from the one inside TestApp, so each
 * test builds its fixture before calling them. Logbook files are prepared and counted through
 * separate short-lived connections, which leaves the application's own connection to the code
 * under test.
 */
#include "app/App.h"
#include "app/Outils_Prefs.h"
#include "app/StartupSettings.h"
#include "logbook/LogbookSchema.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QSqlQuery>

namespace {
// A file that can't be opened gives an empty list, so a missing settings file shows up as a plain
// difference in the comparison.
QStringList linesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? settingsFileLines(f.readAll()) : QStringList();
}

// An application object with the real texts in English and the logbook connection set up.
struct FirstRunFixture
{
    // T() reads the table that Ini_Langues fills, in the language set by Lang, so both must be in
    // place before a test compares messages. The connection is only registered here: it has no
    // file name and stays closed until the code under test opens it.
    FirstRunFixture()
    {
        t.app.Ini_Langues();
        t.app.Lang = 1;
        t.app.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
    }
    QString work() const { return t.home.path("Documents/Vantil"); }
    QString T(int row) const { return t.app.T(row); }

    TestApp t;
};

// Number of flights in the file, or -1 if it can't be opened or has no Vol table. The difference
// matters: 0 means a proper but empty logbook. SQLite creates a missing file on opening, so check
// that the file exists some other way.
int flightCount(const QString &logbook)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
    db.setDatabaseName(logbook);
    int n = -1;
    if (db.open()) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("select COUNT(*) from Vol")) && q.next())
            n = q.value(0).toInt();
        db.close();
    }
    // Qt wants no handle left on a connection that is being removed. The query ended with its
    // block above, and this assignment lets go of the last handle.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return n;
}

// The folder of the path must exist, since SQLite creates the file but no folders. A failed
// QVERIFY leaves just this helper: the test is marked as failed, but its caller runs on.
void makeLogbookWithOneFlight(const QString &path)
{
    {
        // The inner block ends the query and the handle before removeDatabase, which would
        // otherwise warn that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QString::fromLatin1(LogbookSql::CreateVol)));
        QVERIFY(q.exec(QString::fromLatin1(LogbookSql::CreateSite)));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Vol (V_Date) VALUES ('2015-07-14 13:05:22')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}
} // namespace

class TestFirstRun : public QObject
{
    Q_OBJECT

private slots:
    void firstRunLaysOutTheFoldersAndWritesSixLines()
    {
        FirstRunFixture f;
        App &a = f.t.app;
        a.Lang = 2; // the language window's pick
        writeFile(a.paths.settingsFile(), QByteArray(35 * 2, '\n')); // an old file is replaced
        QVERIFY(Init_Prefs());
        QVERIFY(QFileInfo(f.work()).isDir());
        QVERIFY(QFileInfo(f.work() + "/Import").isDir());
        QCOMPARE(a.Wpath, f.work());
        QCOMPARE(a.WpathDb, f.work());
        QCOMPARE(a.Wimport, f.work() + "/Import");
        QCOMPARE(a.LastNotif, QStringLiteral("0008"));
        QCOMPARE(a.Contest_URL, PrefsDefaults::Contest_URL);
        QCOMPARE(a.urlSite, PrefsDefaults::urlSite);
        QCOMPARE(QSize(a.Main_Width, a.Main_Height), QSize(900, 681));
        // The first and fifth lines are the folders just made, and the sixth is the language
        // picked above, so "2" here and not the fixture's "1".
        QCOMPARE(linesOf(a.paths.settingsFile()),
                 QStringList({f.work(), "Vantil.db", "45.863", "6.1725", f.work() + "/Import", "2"}));
        QVERIFY(f.t.dialogs->calls.isEmpty());
    }

    // Without a documents folder there is no place for the work folder. The false result must come
    // before any path or name is set and before a settings file is written.
    void firstRunWithoutDocumentsFolderSetsNothing()
    {
        FirstRunFixture f;
        f.t.app.paths.documents.clear();
        QVERIFY(!Init_Prefs());
        QVERIFY(f.t.app.Wpath.isEmpty());
        QVERIFY(f.t.app.db_Name.isEmpty());
        QVERIFY(!QFile::exists(f.t.app.paths.settingsFile()));
    }

    void firstRunSettingsFileThatCannotBeWrittenIsReported()
    {
        FirstRunFixture f;
        // A folder standing at the file's own path can't be opened for writing, and the folder
        // inside keeps it from being empty.
        QVERIFY(QDir().mkpath(f.t.app.paths.settingsFile() + "/inside"));
        QVERIFY(Init_Prefs()); // the run goes on with the values in memory
        QCOMPARE(f.t.app.Wpath, f.work());
        QCOMPARE(f.t.dialogs->calls.size(), 1);
        // Just the start is compared, because the text after the colon is not fixed by this test.
        QVERIFY(f.t.dialogs->messages().first().startsWith(f.T(321) + " : "));
    }

    void firstRunLogbookIsCreatedOrReused()
    {
        FirstRunFixture f;
        QVERIFY(Init_Prefs());
        const QString logbook = f.work() + "/Vantil.db";
        makeLogbookWithOneFlight(logbook);
        QVERIFY(Ouvre_Ou_Cree_Carnet());
        QVERIFY(f.t.app.db.isOpen());
        // The application's connection is closed first, so that the probe reads a file nobody else
        // holds open.
        f.t.app.db.close();
        QCOMPARE(flightCount(logbook), 1); // opened, not emptied

        // Second half: with the file gone, the same call must create one. A count of 0 and not -1
        // proves that the Vol table was created too.
        QVERIFY(QFile::remove(logbook));
        QVERIFY(Ouvre_Ou_Cree_Carnet());
        QVERIFY(f.t.app.db.isOpen());
        f.t.app.db.close();
        QCOMPARE(flightCount(logbook), 0);
        QVERIFY(f.t.dialogs->calls.isEmpty());
    }

    void firstRunLogbookFailuresAreReported()
    {
        FirstRunFixture f;
        QVERIFY(Init_Prefs());
        // 38 is the length of the text without its closing zero byte. The size check below relies
        // on it to see that the file was left alone.
        writeFile(f.work() + "/Vantil.db", QByteArray("this is no database at all, only words", 38));
        QVERIFY(!Ouvre_Ou_Cree_Carnet());
        QCOMPARE(f.t.dialogs->messages(), QStringList{f.T(37)});
        // The garbage stays: an unusable logbook is never replaced.
        QCOMPARE(QFileInfo(f.work() + "/Vantil.db").size(), qint64(38));

        // Forgetting the first message keeps the next comparison to the second attempt. There the
        // folder is missing, so no file can be created either, and two messages are expected in
        // this order.
        f.t.dialogs->calls.clear();
        f.t.app.WpathDb = f.t.home.path("no such folder");
        QVERIFY(!Ouvre_Ou_Cree_Carnet());
        QCOMPARE(f.t.dialogs->messages(), QStringList({f.T(1), f.T(38)}));
    }

    void logbookReturnAfterAMove_data()
    {
        QTest::addColumn<QString>("destination"); // "missing", "empty", "garbage", "logbook"
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QList<int>>("rows"); // message rows; -41 is the name and row 41

        QTest::newRow("folder missing") << "missing" << false << QList<int>{488};
        QTest::newRow("no logbook there") << "empty" << false << QList<int>{-41};
        QTest::newRow("logbook unusable") << "garbage" << false << QList<int>{37, 37};
        QTest::newRow("logbook there") << "logbook" << true << QList<int>{};
    }

    // The destination is handed over in WpathDrop. WpathDb must take it even when opening fails,
    // while the callback runs once on success and not at all otherwise. For "no logbook there" the
    // row -41 becomes "club.db " followed by text 41.
    void logbookReturnAfterAMove()
    {
        QFETCH(QString, destination);
        QFETCH(bool, opened);
        QFETCH(QList<int>, rows);

        FirstRunFixture f;
        App &a = f.t.app;
        a.db_Name = QStringLiteral("club.db");
        a.WpathDb = f.t.home.path("old");
        const QString target = f.t.home.path("moved");
        if (destination != u"missing")
            QVERIFY(QDir().mkpath(target));
        if (destination == u"garbage")
            writeFile(target + "/club.db", "not a database, just some text in a file");
        if (destination == u"logbook")
            makeLogbookWithOneFlight(target + "/club.db");
        a.WpathDrop = target;

        int refills = 0;
        QCOMPARE(Retour_Transfert_Carnet([&] { ++refills; }), opened);
        QCOMPARE(a.WpathDb, target); // whatever the outcome
        QCOMPARE(refills, opened ? 1 : 0);
        QCOMPARE(a.db.isOpen(), opened);
        if (opened)
            QCOMPARE(a.db.databaseName(), target + "/club.db");
        QStringList expected;
        for (int row : rows)
            expected << (row == -41 ? a.db_Name + " " + f.T(41) : f.T(row));
        QCOMPARE(f.t.dialogs->messages(), expected);
    }

    // A value of spaces counts as blank and gets its default, while an address already set is
    // kept.
    void defaultsAfterReadingFillBlanksOnly()
    {
        TestApp t;
        t.app.ServerURL = QStringLiteral("  ");
        t.app.VisuURL = QStringLiteral("https://viewer.example/?t=");
        t.app.LastNotif.clear();
        applyDefaultsAfterReading(t.app);
        QCOMPARE(t.app.ServerURL, PrefsDefaults::ServerURL);
        QCOMPARE(t.app.VisuURL, QStringLiteral("https://viewer.example/?t="));
        QCOMPARE(t.app.urlSite, PrefsDefaults::urlSite);
        QCOMPARE(t.app.urlIcones, PrefsDefaults::urlIcones);
        QCOMPARE(t.app.LastNotif, QStringLiteral("0008"));
    }

    void internetFlagFollowsTheLookUp()
    {
        TestApp t;
        t.app.internetCheckHost = QStringLiteral("public.example");
        t.app.internetAvailable = true;
        // A silent resolver holds its answer back until answerWaiting, which lets the test look at
        // the state in between.
        t.hostResolver->silent = true;
        QObject context;
        QList<bool> taken;
        checkInternet(t.app, &context, [&](bool online) { taken << online; });
        // The flag stays as it was until the answer comes, and nobody waits for it.
        QVERIFY(t.app.internetAvailable);
        QVERIFY(taken.isEmpty());
        t.hostResolver->answerWaiting(true);
        QCOMPARE(taken, QList<bool>{true});
        QVERIFY(t.app.internetAvailable);

        // Now the fake answers within the call, so the list can be compared straight away. The
        // flag is still true from the first round, so this answer has to turn it off.
        t.hostResolver->silent = false;
        t.hostResolver->answer = false;
        checkInternet(t.app, &context, [&](bool online) { taken << online; });
        QCOMPARE(taken, QList<bool>({true, false}));
        QVERIFY(!t.app.internetAvailable);
        QCOMPARE(t.hostResolver->asked, QStringList({"public.example", "public.example"}));
    }
};

QTEST_GUILESS_MAIN(TestFirstRun)
#include "test_first_run.moc"
