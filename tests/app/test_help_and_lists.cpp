/*
 * Checks two kinds of tables the application object fills at start: the help pages with their
 * addresses per language, and the lists of instruments and leagues. Each test sets the inputs,
 * such as the site address or the language, runs the matching Ini_ method and then compares the
 * table or the address that was opened.
 */
#include "app/App.h"
#include "support/TestApp.h"

#include <QtTest>

class TestHelpAndLists : public QObject
{
    Q_OBJECT

private slots:
    // Languages are 0 for German, 1 for English and 2 for French. Pages mark the language
    // differently: by another id, by setlang or by lang, so a row can't be derived from its
    // neighbours.
    void helpPageFollowsTheLanguage_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("path");
        QTest::newRow("index, French") << 0 << 2 << "/index.php?id=documentation";
        QTest::newRow("index, English") << 0 << 1 << "/index.php?id=documentation_en";
        QTest::newRow("quick start is the index page") << 1 << 1 << "/index.php?id=documentation_en";
        QTest::newRow("cloud folder marks setlang") << 2 << 1 << "/index.php?id=utiliser-un-dossier-cloud&setlang=en";
        QTest::newRow("airspace, French") << 3 << 2 << "/index.php?id=zones-aeriennes";
        QTest::newRow("airspace, English") << 3 << 1 << "/index.php?id=zones-aeriennes&lang=en";
        QTest::newRow("airspace, German falls back to English") << 3 << 0 << "/index.php?id=zones-aeriennes&lang=en";
        QTest::newRow("details, English") << 10 << 1 << "/index.php?id=details&lang=en";
        QTest::newRow("news, English") << 11 << 1 << "/index.php?id=news&setlang=en";
        QTest::newRow("news, German") << 11 << 0 << "/index.php?id=news&setlang=en";
        QTest::newRow("news, French") << 11 << 2 << "/index.php?id=news";
    }
    // urlSite has to be set before Ini_Aide, which builds full addresses from it. The language is
    // set afterwards, as it counts when the page is opened.
    void helpPageFollowsTheLanguage()
    {
        QFETCH(int, row);
        QFETCH(int, lang);
        QFETCH(QString, path);
        TestApp t;
        t.app.urlSite = QStringLiteral("https://help.test");
        t.app.Ini_Aide();
        t.app.Lang = lang;
        t.app.openHelpPage(row);
        QCOMPARE(t.urlOpener->opened, QList<QUrl>{QUrl("https://help.test" + path)});
    }

    // Rows 0 to 11 hold a key in column 0 and an address in column 2. Rows 12 to 15 and column 3
    // must read as empty.
    void helpTableHoldsTwelveKeyedRows()
    {
        TestApp t;
        t.app.urlSite = QStringLiteral("https://help.test");
        t.app.Ini_Aide();
        QCOMPARE(t.app.HelpRef(0, 0), QStringLiteral("Aide_Index"));
        QCOMPARE(t.app.HelpRef(9, 0), QStringLiteral("Aide_Map_Finder"));
        QCOMPARE(t.app.HelpRef(11, 0), QStringLiteral("Notifications"));
        for (int row = 0; row < 16; ++row) {
            QCOMPARE(t.app.HelpRef(row, 3), QString());
            // The joined text is empty just when all three cells are.
            if (row >= 12)
                QCOMPARE(t.app.HelpRef(row, 0) + t.app.HelpRef(row, 1) + t.app.HelpRef(row, 2), QString());
            else
                QVERIFY(t.app.HelpRef(row, 2).startsWith(QStringLiteral("https://help.test/index.php?id=")));
        }
    }

    // The first instrument entry is text 595 in the current language, so the text and Lang must be
    // set before the list is filled. The comparison also fixes the order, including "XC" at both
    // position 2 and position 14.
    void instrumentAndLeagueLists()
    {
        TestApp t;
        t.app.LangRef(595, 1) = QStringLiteral("Select GPS");
        t.app.LangRef(595, 2) = QStringLiteral("Sélection GPS");
        t.app.Lang = 1;
        t.app.Ini_GPSList();
        QCOMPARE(t.app.GPS_List,
                 QStringList({"Select GPS", "6020/6030", "6015", "Flynet", "Flymaster (old)", "Reversale", "Skytraax 2",
                              "Oudie", "Element", "Sensbox", "Syride", "Flymaster", "Connect", "Skytraax 3",
                              "C Pilot Evo"}));
        QCOMPARE(t.app.League_List, QStringList({"FR", "CH", "XC", "AU", "CZ", "CZX", "ES", "FI", "HU", "MX", "NE",
                                                  "NEX", "SK", "SKX", "XC"}));
    }
};

QTEST_GUILESS_MAIN(TestHelpAndLists)
#include "test_help_and_lists.moc"
