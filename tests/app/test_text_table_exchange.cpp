/*
 * Drives the exchange of texts with translators in both directions. On the way out, languesCsv
 * turns the table into code page 1252 lines of English and French, and Export_Langues saves them.
 * On the way back, languesUpdate turns lines of English, French and German into LangRef
 * assignments as text, and Import_Langues saves those. Both App methods write to the folder Export
 * under Wpath and report through the dialogs, whose messages TestApp records.
 */
#include "app/App.h"
#include "app/TextTableExchange.h"
#include "common/Cp1252.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The files that carry the texts to translators and back.
class TestTextTableExchange : public QObject
{
    Q_OBJECT

private slots:
    void csvHoldsEnglishAndFrenchOfTheExportedRows()
    {
        TextGrid<701, 4> table;
        table(0, 0) = QStringLiteral("Dauer");
        table(0, 1) = QStringLiteral("Duration");
        table(0, 2) = QStringLiteral("Durée");
        table(1, 1) = QStringLiteral("Price");
        table(1, 2) = QStringLiteral("Prix €");
        table(650, 1) = QStringLiteral("Wrong value");
        table(650, 2) = QStringLiteral("Valeur incorrecte");
        table(651, 1) = QStringLiteral("never written");

        const QByteArray csv = languesCsv(table);
        // In code page 1252 \xE7 is ç, \xE9 is é and \x80 is €. The literals are split after an
        // escape because a hex escape takes in the hex digits that follow, and the a of "ais"
        // would become part of it. The empty row 2 still gives a line, a lone separator.
        QVERIFY(csv.startsWith("English;Fran\xE7" "ais\r\n"
                               "Duration;Dur\xE9" "e\r\n"
                               "Price;Prix \x80\r\n"
                               ";\r\n"));
        QVERIFY(csv.endsWith(";\r\nWrong value;Valeur incorrecte\r\n"));
        // One heading line and the 651 rows from 0 to 650 make 652 line ends. The equal count of
        // '\n' shows that none stands without its '\r'.
        QCOMPARE(csv.count("\r\n"), 652);
        QCOMPARE(csv.count('\n'), 652);
        QVERIFY(!csv.contains("never written"));
        QVERIFY(!csv.contains("Dauer"));
    }

    // Translators must get back exactly the texts we hold.
    void everyExportedTextSurvivesTheCodePage()
    {
        App a;
        a.Ini_Langues();
        const QStringList lines = decodeCp1252(languesCsv(a.LangRef)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 653); // the last line end leaves an empty tail
        for (int row = 0; row <= 650; ++row)
            QCOMPARE(lines.at(row + 1), a.LangRef(row, 1) + QLatin1Char(';') + a.LangRef(row, 2));
    }

    void exportWritesTheFileAndRewritesItOnTheNextRun()
    {
        TestApp t;
        t.app.Lang = 1;
        t.app.Ini_Langues();
        t.app.Wpath = t.home.path(QStringLiteral("Vantil"));
        QVERIFY(QDir().mkpath(t.app.Wpath));

        const QString path = t.app.Wpath + QStringLiteral("/Export/Langues.csv");
        // Just Wpath exists so far, so the first run has to make the folder Export, and the second
        // meets the file of the first. The content must then be one table, not two in a row.
        t.app.Export_Langues();
        t.app.Export_Langues();
        QCOMPARE(readFile(path), languesCsv(t.app.LangRef));
        QCOMPARE(t.dialogs->messages(), QStringList({t.app.T(347), t.app.T(347)}));
    }

    void earlierOutputThatCannotGoStopsTheExport()
    {
        TestApp t;
        t.app.Lang = 1;
        t.app.Ini_Langues();
        t.app.Wpath = t.home.path(QStringLiteral("Vantil"));
        // A folder in the file's place cannot be removed as a file, whoever runs the test.
        const QString blocker = t.app.Wpath + QStringLiteral("/Export/Langues.csv");
        QVERIFY(QDir().mkpath(blocker + QStringLiteral("/inside")));
        t.app.Export_Langues();
        QCOMPARE(t.dialogs->messages().size(), 1);
        const QString message = t.dialogs->messages().at(0);
        QVERIFY2(message.startsWith(QStringLiteral("Unable to delete [Error : ")) && message.endsWith(QLatin1Char(']')),
                 qPrintable(message));
        QVERIFY(QFileInfo(blocker).isDir());
    }

    void exportWithoutWorkFolderReportsFileAccess()
    {
        TestApp t;
        t.app.Lang = 2;
        t.app.Ini_Langues();
        t.app.Export_Langues();
        QCOMPARE(t.dialogs->messages(), QStringList({QStringLiteral("Problème d'accès fichier")}));
    }

    void updateLinesFromTranslationFile_data()
    {
        // Input fields come as English, French, German and go out as columns 1, 2 and 0:
        // "Yes;Oui;Ja" in the second line gives LangRef(1,0) = "Ja", LangRef(1,1) = "Yes" and
        // LangRef(1,2) = "Oui".
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("badLines");
        QTest::addRow("header becomes group 0")
            << QByteArray("English;French;German\r\nYes;Oui;Ja\r\n")
            << QStringLiteral("LangRef(0,0) = \"German\"\nLangRef(0,1) = \"English\"\nLangRef(0,2) = \"French\"\n"
                              "LangRef(1,0) = \"Ja\"\nLangRef(1,1) = \"Yes\"\nLangRef(1,2) = \"Oui\"\n")
            << 0;
        // More than three fields do not make a bad line. Quotes inside a text are neither doubled
        // nor escaped, and the leading blank stays.
        QTest::addRow("fourth field dropped, text kept as read")
            << QByteArray(" Sink \"rate\";Dur\xE9" "e;Dauer;extra")
            << QStringLiteral("LangRef(0,0) = \"Dauer\"\nLangRef(0,1) = \" Sink \"rate\"\"\nLangRef(0,2) = \"Durée\"\n")
            << 0;
        // A line with two fields counts as bad and uses up no group number, so "d;e;f" becomes
        // group 1, not 2. A line with no semicolon, as in the next case, is passed over without
        // being counted.
        QTest::addRow("two fields between good lines")
            << QByteArray("a;b;c\nonly;two\nd;e;f\n")
            << QStringLiteral("LangRef(0,0) = \"c\"\nLangRef(0,1) = \"a\"\nLangRef(0,2) = \"b\"\n"
                              "LangRef(1,0) = \"f\"\nLangRef(1,1) = \"d\"\nLangRef(1,2) = \"e\"\n")
            << 1;
        QTest::addRow("lines without separator or empty") << QByteArray("\r\nnothing\r\n\r\n") << QString() << 0;
        QTest::addRow("empty file") << QByteArray() << QString() << 0;
        QTest::addRow("old Mac line ends")
            << QByteArray("a;b;c\rd;e;f")
            << QStringLiteral("LangRef(0,0) = \"c\"\nLangRef(0,1) = \"a\"\nLangRef(0,2) = \"b\"\n"
                              "LangRef(1,0) = \"f\"\nLangRef(1,1) = \"d\"\nLangRef(1,2) = \"e\"\n")
            << 0;
    }
    void updateLinesFromTranslationFile()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, lines);
        QFETCH(int, badLines);
        const TextTableUpdate update = languesUpdate(input);
        QCOMPARE(update.lines, lines);
        QCOMPARE(update.badLines, badLines);
        QCOMPARE(update.groups, int(lines.count(QLatin1Char('\n')) / 3));
    }

    void importWritesUpdateFileAndReportsBadLines()
    {
        TestApp t;
        t.app.Lang = 1;
        t.app.Ini_Langues();
        t.app.Wpath = t.home.path(QStringLiteral("Vantil"));
        QVERIFY(QDir().mkpath(t.app.Wpath));
        const QString input = t.home.path(QStringLiteral("texts.csv"));
        writeFile(input, "Yes;Oui;Ja\r\nNo;Non\r\nDuration;Dur\xE9" "e;Dauer\r\n");

        t.app.Import_Langues(input);
        // The input is read as code page 1252 and the output is UTF-8: \xE9 comes out as \xC3\xA9.
        // "No;Non" is left out, which makes "Duration" group 1.
        QCOMPARE(readFile(t.app.Wpath + QStringLiteral("/Export/Langues_Maj.txt")),
                 QByteArray("LangRef(0,0) = \"Ja\"\nLangRef(0,1) = \"Yes\"\nLangRef(0,2) = \"Oui\"\n"
                            "LangRef(1,0) = \"Dauer\"\nLangRef(1,1) = \"Duration\"\nLangRef(1,2) = \"Dur\xC3\xA9" "e\"\n"));
        QCOMPARE(t.dialogs->messages(), QStringList({textTableDecodingMessage, t.app.T(347)}));
        QCOMPARE(t.app.Compteur, 2);
    }

    void cancelledImportTouchesNothing()
    {
        TestApp t;
        t.app.Ini_Langues();
        t.app.Wpath = t.home.path(QStringLiteral("Vantil"));
        QVERIFY(QDir().mkpath(t.app.Wpath));
        // An empty path stands for a cancelled file choice. Not even the folder Export may appear.
        t.app.Import_Langues(QString());
        QVERIFY(!QFileInfo::exists(t.app.Wpath + QStringLiteral("/Export")));
        QVERIFY(t.dialogs->messages().isEmpty());
    }

    void unreadableTranslationFileKeepsEarlierOutput()
    {
        TestApp t;
        t.app.Ini_Langues();
        t.app.Wpath = t.home.path(QStringLiteral("Vantil"));
        QVERIFY(QDir().mkpath(t.app.Wpath + QStringLiteral("/Export")));
        const QString output = t.app.Wpath + QStringLiteral("/Export/Langues_Maj.txt");
        writeFile(output, "earlier");
        // The input file does not exist. The output of an earlier run has to outlive this, so it
        // must not be removed before the input has been read.
        t.app.Import_Langues(t.home.path(QStringLiteral("missing.csv")));
        QCOMPARE(readFile(output), QByteArray("earlier"));
        QCOMPARE(t.dialogs->messages(), QStringList({textTableDecodingMessage}));
    }
};

QTEST_GUILESS_MAIN(TestTextTableExchange)
#include "test_text_table_exchange.moc"
