/*
 * Exercises the logbook functions on real files in a temporary fixture: listing, name checking,
 * switching, creating and the text lines that describe the result. The switching and creating
 * tests first open a known logbook, then try good and bad targets and check through its name and
 * flight count that the open one changes only on a successful switch. Flight counts differ from
 * file to file, so a count also tells which logbook is being read.
 */
#include "ToolsFixture.h"

#include "tools/LogbookChoice.h"

#include <QtTest>

// Listing the logbooks of a folder, naming a new one, switching and creating on connections
// of their own.
class TestLogbookChoice : public QObject
{
    Q_OBJECT

private slots:
    void listingKeepsDotDbEntriesAndSkipsHiddenOnes()
    {
        ToolsFixture f;
        const QString folder = f.app().WpathDb;
        for (const char *name : {"a.db", "B.DB", ".x.db", "c.db.txt"})
            writeFile(QDir(folder).filePath(QLatin1String(name)), "x");
        // A folder with a matching name is listed like a file: the choice goes by name alone, and
        // switching to it is refused later.
        QDir(folder).mkdir(QStringLiteral("d.db"));
        QStringList listed = listLogbooks(folder);
        // The plain sort is case-sensitive, which puts "B.DB" before "a.db".
        listed.sort();
        QCOMPARE(listed, (QStringList{"B.DB", "a.db", "d.db"}));
        QCOMPARE(listLogbooks(f.t.home.path("nowhere")), QStringList());

        // Case is ignored, so "b.db" finds "B.DB" at index 1.
        QCOMPARE(logbookEntryOf({"a.db", "B.DB"}, "b.db"), 1);
        QCOMPARE(logbookEntryOf({"x.db", "X.DB"}, "x.db"), 1); // the last match wins
        QCOMPARE(logbookEntryOf({"a.db"}, "z.db"), -1);
    }

    void newLogbookNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file"); // empty: refused
        QTest::newRow("blank inside") << "Mon carnet" << "Mon_carnet.db";
        // The part before the first dot is kept, "vol 15", then blanks become underscores and .db
        // is added: "vol_15.db".
        QTest::newRow("cut at the first dot") << "vol 15.old" << "vol_15.db";
        QTest::newRow("several blanks") << "a b c" << "a_b_c.db";
        QTest::newRow("trimmed") << "  abc  " << "abc.db";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        // Nothing is left before the first dot, so no name remains.
        QTest::newRow("leading dot") << ".hidden" << "";
        QTest::newRow("slash") << "a/b" << "";
        QTest::newRow("backslash") << "a\\b" << "";
        QTest::newRow("parent") << "../x" << "";
    }
    void newLogbookNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        // A refusal comes back without a value and is turned into an empty string to match the
        // table's empty column.
        QCOMPARE(newLogbookFileName(typed).value_or(QString()), file);
    }

    void switchReplacesTheLogbookOnlyWhenTheNewOneOpens()
    {
        ToolsFixture f;
        App &a = f.app();
        ToolsFixture::makeLogbook(f.inLogbooks("old.db"), 1);
        ToolsFixture::makeLogbook(f.inLogbooks("three.db"), 3);
        writeFile(f.inLogbooks("z.db"), "this is not a database, only some bytes");
        QDir(a.WpathDb).mkdir(QStringLiteral("d.db"));
        QVERIFY(f.open("old.db"));

        // Three kinds of failure: a file of other content, a folder and a missing file. After each
        // one the old logbook must still answer with its single flight.
        for (const char *bad : {"z.db", "d.db", "vanished.db"}) {
            QVERIFY2(!switchLogbook(a, a.WpathDb, QLatin1String(bad)), bad);
            QCOMPARE(a.db_Name, QStringLiteral("old.db"));
            QVERIFY(a.db.isOpen());
            QCOMPARE(Compte_Vols(), 1);
        }
        QVERIFY(!QFileInfo::exists(f.inLogbooks("vanished.db"))); // never created by the attempt
        QCOMPARE(f.messages(), (QStringList{a.T(37)})); // only the file that is not a logbook

        QVERIFY(switchLogbook(a, a.WpathDb, "three.db"));
        QCOMPARE(a.db_Name, QStringLiteral("three.db"));
        QCOMPARE(Compte_Vols(), 3);
        // Only the open logbook's connection is left.
        QCOMPARE(QSqlDatabase::connectionNames(), QStringList{a.db.connectionName()});
    }

    void creationNeverTouchesAnExistingFileNorTheOpenLogbook()
    {
        ToolsFixture f;
        App &a = f.app();
        ToolsFixture::makeLogbook(f.inLogbooks("old.db"), 2);
        QVERIFY(f.open("old.db"));
        writeFile(f.inLogbooks("notes.db"), "keep me");

        // The name being taken is enough for a refusal, even though this file holds no logbook.
        QCOMPARE(createLogbook(a.WpathDb, "notes.db"), LogbookCreation::Exists);
        QFile notes(f.inLogbooks("notes.db"));
        QVERIFY(notes.open(QIODevice::ReadOnly));
        QCOMPARE(notes.readAll(), QByteArray("keep me"));

        QCOMPARE(createLogbook(a.WpathDb, "new.db"), LogbookCreation::Created);
        // Creating does not switch: the old logbook stays open with its two flights until
        // switchLogbook is called.
        QCOMPARE(a.db_Name, QStringLiteral("old.db"));
        QCOMPARE(Compte_Vols(), 2);
        QVERIFY(switchLogbook(a, a.WpathDb, "new.db"));
        QCOMPARE(Compte_Vols(), 0);

        QCOMPARE(createLogbook(f.t.home.path("no/such/folder"), "x.db"), LogbookCreation::Failed);
        // The list covers the whole test, so the taken name and the missing folder together give
        // just one message.
        QCOMPARE(f.messages(), QStringList{a.T(1)});
        QCOMPARE(a.db_Name, QStringLiteral("new.db"));
    }

    void logbookLineForms()
    {
        const QString p = QDir::toNativeSeparators("/data/logs");
        // The forms differ in small ways that are compared exactly: no blank before the path here,
        // one after a folder choice, and no count after a switch.
        QCOMPARE(logbookLineAfterCheck("Vantil.db", 2, "/data/logs"), "[Vantil.db][2]" + p);
        QCOMPARE(logbookLineAfterFolderChoice("Vantil.db", 2, "/data/logs"), "[Vantil.db][2] " + p);
        QCOMPARE(logbookLineNoLogbook(0, "/data/logs"), "[0 .db] " + p);
        QCOMPARE(logbookLineAfterSwitch("Vantil.db", "/data/logs"), "[Vantil.db] " + p);
    }
};

QTEST_GUILESS_MAIN(TestLogbookChoice)
#include "test_logbook_choice.moc"
