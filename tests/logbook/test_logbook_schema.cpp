/*
 * Runs the functions that open, create, count and change a SQLite logbook, and checks the schema,
 * the return values and the messages shown. Ouvre_Carnet answers 0 without a logbook file, 1 when
 * the file cannot be used and 2 when it is open. It runs before Cree_Carnet, because for a missing
 * file it leaves the connection pointed at the path to create. Tests that prepare the file
 * themselves, or need none, start from LogbookFixture f(false).
 */
#include "LogbookFixture.h"

#include "logbook/LogbookSchema.h"

#include <QFile>
#include <QtTest>

namespace {
// Order matters, because the tests compare whole lists. The first 15 names, up to V_Engin, are
// what Cree_Carnet alone gives; V_League and V_Score follow when the file is opened.
const QStringList FullVol = {"V_ID",      "V_Date",  "V_Duree",       "V_sDuree", "V_LatDeco", "V_LongDeco",
                             "V_AltDeco", "V_Site",  "V_Pays",        "V_Commentaire", "V_IGC", "V_Photos",
                             "UTC",       "V_CFD",   "V_Engin",       "V_League", "V_Score"};

// SQLite returns one row per column in table order, with the name in field 1. An unknown table
// gives no rows, hence an empty list.
QStringList columnsOf(QSqlDatabase &db, const QString &table)
{
    QStringList names;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next())
        names << q.value(1).toString();
    return names;
}

// The indexes of Vol on V_Date alone.
QStringList dateIndexes(QSqlDatabase &db)
{
    QStringList names;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Vol'"));
    while (q.next()) {
        // A second query object, so that the outer one keeps its place in the list of indexes.
        QSqlQuery columns(db);
        columns.exec(QStringLiteral("PRAGMA index_info(%1)").arg(q.value(0).toString()));
        QStringList indexed;
        while (columns.next())
            indexed << columns.value(2).toString();
        // Comparing the whole list leaves out an index that covers V_Date together with other
        // columns.
        if (indexed == QStringList{QStringLiteral("V_Date")})
            names << q.value(0).toString();
    }
    return names;
}

// Writes a logbook file with the given statements on a connection of its own.
void makeFile(const QString &path, const QStringList &statements)
{
    {
        // The inner block ends the life of this handle before removeDatabase, which needs a
        // connection that nothing uses any more. The name "maker" keeps it apart from the
        // application's own connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        for (const QString &s : statements) {
            QSqlQuery q(db);
            QVERIFY2(q.exec(s), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}
} // namespace

// Qt Test runs the private slots one after the other. A slot ending in _data fills a table, and
// the slot of the same name then runs once per row.
class TestLogbookSchema : public QObject
{
    Q_OBJECT

private slots:
    void openingBringsEveryLayoutToSeventeenColumns_data()
    {
        QTest::addColumn<QStringList>("statements");
        // Holds 14 columns and has no closing parenthesis, so each row can end it differently: ")"
        // leaves three columns to add, while V_Engin and V_League bring it to 16 and leave only
        // V_Score.
        const QString base = QStringLiteral(
            "CREATE TABLE Vol (V_ID integer NOT NULL PRIMARY KEY, V_Date TimeStamp, V_Duree integer, "
            "V_sDuree varchar(20), V_LatDeco double, V_LongDeco double, V_AltDeco integer, V_Site varchar(100), "
            "V_Pays varchar(50), V_Commentaire Long Text, V_IGC Long Text, V_Photos Long Text,UTC integer, "
            "V_CFD integer");
        QTest::newRow("created") << QStringList{QString::fromLatin1(LogbookSql::CreateVol),
                                                QString::fromLatin1(LogbookSql::CreateSite)};
        QTest::newRow("without V_Engin") << QStringList{base + ")", QString::fromLatin1(LogbookSql::CreateSite)};
        QTest::newRow("V_League without V_Score")
            << QStringList{base + ",V_Engin Varchar(10), V_League integer)", QString::fromLatin1(LogbookSql::CreateSite)};
        QTest::newRow("complete") << QStringList{QString::fromLatin1(LogbookSql::CreateVolFull),
                                                 QString::fromLatin1(LogbookSql::CreateSite)};
    }
    void openingBringsEveryLayoutToSeventeenColumns()
    {
        QFETCH(QStringList, statements);
        LogbookFixture f(false);
        makeFile(f.logbookPath(), statements);

        QCOMPARE(Ouvre_Carnet(), 2);
        QVERIFY(f.db().isOpen());
        QCOMPARE(columnsOf(f.db(), QStringLiteral("Vol")), FullVol);
        QCOMPARE(columnsOf(f.db(), QStringLiteral("Site")).size(), 12);
        QCOMPARE(f.messages(), QStringList());
        // Exactly one index on V_Date is expected, so a second one under another name would fail
        // here, as would one added again by the second opening.
        QCOMPARE(dateIndexes(f.db()), QStringList{QStringLiteral("Vol_Date")});
        // The upgrade is in the file: a second opening finds nothing to do.
        QCOMPARE(Ouvre_Carnet(), 2);
        QCOMPARE(columnsOf(f.db(), QStringLiteral("Vol")), FullVol);
        QCOMPARE(dateIndexes(f.db()), QStringList{QStringLiteral("Vol_Date")});
    }

    void missingFileGivesNoLogbookAndCreatesNothing()
    {
        LogbookFixture f(false);
        // SQLite by default creates a missing file when it opens it, so both the answer and the
        // absence of a file are checked.
        QCOMPARE(Ouvre_Carnet(), 0);
        QVERIFY(!QFile::exists(f.logbookPath()));
        QCOMPARE(f.db().databaseName(), f.logbookPath()); // pointed there, ready for creation
        QCOMPARE(f.messages(), QStringList());

        // An empty path and an invalid database handle also count as no logbook. The handle is put
        // back before the fixture goes out of scope.
        f.app().WpathDb.clear();
        QCOMPARE(Ouvre_Carnet(), 0);
        const QSqlDatabase kept = f.app().db;
        f.app().db = QSqlDatabase();
        QCOMPARE(Ouvre_Carnet(), 0);
        f.app().db = kept;
    }

    void fileThatIsNotADatabaseCannotBeConnected()
    {
        LogbookFixture f(false);
        // SQLite reads the file lazily, so opening such a file can succeed and the error come only
        // with the first real access. The answer 1 therefore needs more than a successful open.
        const QByteArray garbage(4096, '\x5a');
        QFile file(f.logbookPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
        file.close();

        QCOMPARE(Ouvre_Carnet(), 1);
        QCOMPARE(f.messages(), QStringList{f.app().T(37)});
        QVERIFY(!f.db().isOpen());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The bytes must be unchanged: a file that is not a logbook may not be overwritten.
        QCOMPARE(file.readAll(), garbage);
    }

    void refusedUpgradeIsReportedAndTheLogbookStaysOpen()
    {
        LogbookFixture f(false);
        // A view is a valid schema object that can be read, but SQLite can neither add columns to
        // it nor index it. The file therefore opens while the upgrades are refused: two upgrades
        // with two messages each make the 4 below.
        makeFile(f.logbookPath(), {QStringLiteral("CREATE VIEW Vol AS SELECT 1 AS V_ID")});
        QCOMPARE(Ouvre_Carnet(), 2);
        const QStringList m = f.messages();
        QCOMPARE(m.size(), 4); // the database's message, then row 344, for each upgrade
        QVERIFY(!m[0].isEmpty() && m[0] != f.app().T(344));
        QCOMPARE(m[1], f.app().T(344));
        QCOMPARE(m[3], f.app().T(344));
        QVERIFY(f.db().isOpen());
    }

    void creation()
    {
        LogbookFixture f(false);
        // This call has to come first, as it points the connection at the path that Cree_Carnet
        // then fills.
        QCOMPARE(Ouvre_Carnet(), 0);
        QVERIFY(Cree_Carnet());
        QCOMPARE(columnsOf(f.db(), QStringLiteral("Vol")), FullVol.mid(0, 15));
        QCOMPARE(dateIndexes(f.db()), QStringList{QStringLiteral("Vol_Date")});
        QCOMPARE(Compte_Vols(), 0);

        // Both tables there already: both statements refused, the database's message shown.
        QVERIFY(!Cree_Carnet());
        QCOMPARE(f.messages().size(), 1);
        QVERIFY(f.messages().first().contains(QStringLiteral("already exists")));
    }

    // With Vol present, only the Site statement can succeed. That is enough for creation to return
    // true without a message; it fails in the test above because both statements are refused.
    void creationCompletesAFileHoldingOnlyVol()
    {
        LogbookFixture f(false);
        makeFile(f.logbookPath(), {QString::fromLatin1(LogbookSql::CreateVol)});
        QCOMPARE(Ouvre_Carnet(), 2);
        QVERIFY(Cree_Carnet());
        QCOMPARE(columnsOf(f.db(), QStringLiteral("Site")).size(), 12);
        QCOMPARE(f.messages(), QStringList());
    }

    void creationInAFolderThatDoesNotExistFails()
    {
        LogbookFixture f(false);
        // SQLite can create a file but not the folder around it, so the database cannot be opened
        // for creation.
        f.app().WpathDb = f.t.home.path(QStringLiteral("nowhere"));
        QCOMPARE(Ouvre_Carnet(), 0);
        QVERIFY(!Cree_Carnet());
        QCOMPARE(f.messages(), QStringList{f.app().T(1)});
    }

    void flightCount()
    {
        LogbookFixture f;
        QCOMPARE(Compte_Vols(), 0);
        f.addFlight(QStringLiteral("2015-07-14 13:05:22"));
        f.addFlight(QStringLiteral("2015-07-15 13:05:22"));
        QCOMPARE(Compte_Vols(), 2);
        // A count whose query fails gives 0, the same answer as an empty logbook.
        f.exec(QStringLiteral("DROP TABLE Vol"));
        QCOMPARE(Compte_Vols(), 0);
    }

    void errorMessageHoldsCodeAndTextAndRollsBack()
    {
        LogbookFixture f;
        // The flight is added inside an open transaction. A refused statement alone would not undo
        // it, so the count of 0 at the end shows that Message_Erreur_Db, called with true, rolled
        // back.
        QVERIFY(f.db().transaction());
        f.addFlight(QStringLiteral("2015-07-14 13:05:22"));
        QSqlQuery bad(f.db());
        // Two values for one column make SQLite refuse the statement.
        QVERIFY(!bad.exec(QStringLiteral("INSERT INTO Vol (V_ID) VALUES (NULL, 2)")));
        Message_Erreur_Db(f.db(), bad.lastError(), true);
        QCOMPARE(f.messages(), QStringList{f.app().T(2) + bad.lastError().nativeErrorCode() + QStringLiteral("\n\n")
                                           + bad.lastError().databaseText()});
        QVERIFY(!bad.lastError().nativeErrorCode().isEmpty());
        QCOMPARE(Compte_Vols(), 0);
    }

    void confirmedStatements()
    {
        LogbookFixture f;
        f.addFlight(QStringLiteral("2015-07-14 13:05:22"));
        const QString del = QStringLiteral("DELETE FROM Vol WHERE V_ID = ?");

        // The fixture's dialogs take their yes or no from this list, and the question itself is
        // recorded among the messages. The bound value 1 is the V_ID that SQLite gives the first
        // row of an empty table.
        f.t.dialogs->yesNoAnswers = {false};
        QVERIFY(!Execute_Confirme(del, {1}, QStringLiteral("Delete?")));
        QCOMPARE(Compte_Vols(), 1);
        QCOMPARE(f.messages(), QStringList{QStringLiteral("Delete?")});

        f.t.dialogs->yesNoAnswers = {true};
        QVERIFY(Execute_Confirme(del, {1}, QStringLiteral("Delete?")));
        QCOMPARE(Compte_Vols(), 0);

        // A confirmed statement that the database refuses also returns false, but its last message
        // is the database's text instead of the question.
        f.t.dialogs->yesNoAnswers = {true};
        QVERIFY(!Execute_Confirme(QStringLiteral("DELETE FROM Missing WHERE x = ?"), {1}, QStringLiteral("Delete?")));
        QVERIFY2(f.messages().last().contains(QStringLiteral("no such table")), qPrintable(f.messages().last()));
    }

    void consoleStatements()
    {
        LogbookFixture f;
        const int boxes = f.messages().size();
        // The last argument decides whether the question is asked. A SELECT succeeds here as well
        // as a statement that changes data.
        QVERIFY(Execute_Requete(QStringLiteral("INSERT INTO Vol (V_Date) VALUES ('2015-01-01 10:00:00')"),
                                QStringLiteral("Run?"), false));
        QCOMPARE(f.messages().size(), boxes); // no question asked
        QCOMPARE(Compte_Vols(), 1);
        QVERIFY(Execute_Requete(QStringLiteral("SELECT * FROM Vol"), QStringLiteral("Run?"), false));

        f.t.dialogs->yesNoAnswers = {false};
        QVERIFY(!Execute_Requete(QStringLiteral("DELETE FROM Vol"), QStringLiteral("Run?"), true));
        QCOMPARE(Compte_Vols(), 1);
    }
};

// No widgets are used, so the test runs without a GUI application. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLogbookSchema)
#include "test_logbook_schema.moc"
