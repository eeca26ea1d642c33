/*
 * Checks the wording and layout of the text table that App fills in Ini_Langues. The tests make an
 * App of their own, so none depends on another's state, and compare LangRef cells by row and by
 * language column: 0 for German, 1 for English, 2 for French. A test with a _data partner runs
 * once for each row that the partner adds. The program's own messages go another way, through T
 * with an OwnText, and need no filled table.
 */
#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/VantilVersion.h"
#include "support/TestData.h"

#include <QFile>
#include <QtTest>

// The filled text table: its shape, the rules every text obeys and the texts other parts of the
// program depend on word for word.
class TestTextTable : public QObject
{
    Q_OBJECT

    static constexpr int lastRow = 696;
    // The index is the column in LangRef and also the value of App::Lang, so the order here must
    // stay that of the table. The names serve as labels in test names and failure messages.
    static constexpr const char *languages[3] = {"German", "English", "French"};

    // Rows that hold the English text in the German column as well (the map layer choice and
    // the site question of the flight menu have their German text).
    static QList<int> englishOnlyGermanRows()
    {
        // The list comes to 38 rows: these 3, 18 from 651 to 669 without 663, 8 from 671, 5 from
        // 680 and 4 from 691. A row that gets a German text of its own must leave this list, or
        // untranslatedRowsShowEnglishInGerman fails.
        QList<int> rows{649, 686, 687};
        for (int r = 651; r <= 669; ++r)
            if (r != 663)
                rows << r;
        for (int r = 671; r <= 678; ++r)
            rows << r;
        for (int r = 680; r <= 684; ++r)
            rows << r;
        for (int r = 691; r <= 694; ++r)
            rows << r;
        return rows;
    }

private slots:
    void everyTextCellIsFilledAndTheRestStaysEmpty()
    {
        App a;
        // Two cells outside the filled area are marked before the fill: the last cell of the table
        // and the first cell after lastRow. Finding both marks afterwards shows that Ini_Langues
        // writes its own cells and does not clear the rest.
        a.LangRef(700, 3) = QStringLiteral("left alone");
        a.LangRef(697, 0) = QStringLiteral("left alone");
        a.Ini_Langues();

        for (int row = 0; row <= lastRow; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QString text = a.LangRef(row, column);
                QVERIFY2(!text.isEmpty(), qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
                // A tab or line end inside a text could not be carried by line-based files such as
                // texts/quoted_rows.tsv, which is split at both.
                QVERIFY2(!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n'))
                             && !text.contains(QLatin1Char('\r')),
                         qPrintable(QStringLiteral("row %1 column %2 is not one line").arg(row).arg(column)));
            }
            QVERIFY(a.LangRef(row, 3).isEmpty());
        }
        for (int row = lastRow + 1; row <= 700; ++row)
            for (int column = 0; column < 3; ++column)
                QVERIFY(row == 697 && column == 0 ? a.LangRef(row, column) == QStringLiteral("left alone")
                                                  : a.LangRef(row, column).isEmpty());
        QCOMPARE(a.LangRef(700, 3), QStringLiteral("left alone"));
        // Rows run from 0 to 700 and columns from 0 to 3, so 701 and 4 are the first indexes past
        // the end; LangRef throws instead of reaching outside the table.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.LangRef(701, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.LangRef(0, 4));
    }

    void exportedRowsHoldNoFieldSeparator()
    {
        App a;
        a.Ini_Langues();
        // Rows 0 to 650 in English and French are the part that languesCsv writes, with a
        // semicolon between the two texts. A semicolon inside a text would give the line an extra
        // field and shift what follows.
        for (int row = 0; row <= 650; ++row)
            for (int column : {1, 2})
                QVERIFY2(!a.LangRef(row, column).contains(QLatin1Char(';')),
                         qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
    }

    void listRowsKeepTheirFieldCount_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("fields");
        // The comma is the separator in these rows, so a text with 11 commas has 12 fields; a
        // comma dropped or added in translation shows as a wrong count.
        for (int column = 0; column < 3; ++column) {
            QTest::addRow("months, %s", languages[column]) << 160 << column << 12;
            QTest::addRow("day initials, %s", languages[column]) << 478 << column << 7;
            QTest::addRow("day names, %s", languages[column]) << 479 << column << 7;
        }
    }
    void listRowsKeepTheirFieldCount()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, fields);
        App a;
        a.Ini_Langues();
        QCOMPARE(a.LangRef(row, column).split(QLatin1Char(',')).size(), fields);
    }

    // Readers join these texts to values without a separator of their own.
    void edgeBlanksSurviveTranslation_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("leading");
        QTest::addColumn<bool>("trailing");
        for (int column = 0; column < 3; ++column) {
            QTest::addRow("sink rate, %s", languages[column]) << 93 << column << false << true;
            QTest::addRow("not found, %s", languages[column]) << 483 << column << true << false;
        }
        // The German points message reads as a sentence of its own.
        QTest::addRow("points to delete, English") << 393 << 1 << true << false;
        QTest::addRow("points to delete, French") << 393 << 2 << true << false;
    }
    void edgeBlanksSurviveTranslation()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, leading);
        QFETCH(bool, trailing);
        App a;
        a.Ini_Langues();
        const QString text = a.LangRef(row, column);
        // Both ends are compared with the expected flag, not just the end that needs a blank, so a
        // stray blank on the other side fails as well.
        QCOMPARE(text.startsWith(QLatin1Char(' ')), leading);
        QCOMPARE(text.endsWith(QLatin1Char(' ')), trailing);
    }

    void untranslatedRowsShowEnglishInGerman()
    {
        App a;
        a.Ini_Langues();
        for (int row : englishOnlyGermanRows())
            QCOMPARE(a.LangRef(row, 0), a.LangRef(row, 1));
        a.Lang = 0;
        QCOMPARE(a.T(651), QStringLiteral("Flymaster error 1 : no connection"));
    }

    // English texts that other parts of the program quote, slips included.
    void englishTextsStandAsWritten_data()
    {
        // The comparison is exact, so correcting a spelling in the table, or dropping the leading
        // blank of row 393, means changing the expected text here too.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addRow("glider") << 9 << QStringLiteral("Glider Type");
        QTest::addRow("flights in logbook") << 39 << QStringLiteral("Flights in logbook :");
        QTest::addRow("missing logbook") << 41 << QStringLiteral("doens't exist in current folder");
        QTest::addRow("update button") << 127 << QStringLiteral("Udpate logbbok");
        QTest::addRow("file access") << 321 << QStringLiteral("Acess file problem");
        QTest::addRow("points to delete") << 393 << QStringLiteral(" points to delete");
        QTest::addRow("restart") << 648 << QStringLiteral("Restart Vantil to apply the changes");
        QTest::addRow("empty mail") << 275 << QStringLiteral("The message is empty");
        QTest::addRow("scorer") << 585 << QStringLiteral("Calculation is performed by HSPoints of Vantil");
    }
    void englishTextsStandAsWritten()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        App a;
        a.Ini_Langues();
        QCOMPARE(a.LangRef(row, 1), text);
    }

    void namedTextsOfOtherLanguages()
    {
        App a;
        a.Ini_Langues();
        QCOMPARE(a.LangRef(160, 0).split(QLatin1Char(',')).at(11), QStringLiteral("Dezember"));
        QVERIFY(!a.LangRef(275, 0).isEmpty() && a.LangRef(275, 0) != a.LangRef(275, 1));
        for (int column = 0; column < 3; ++column)
            QVERIFY(a.LangRef(585, column).endsWith(QStringLiteral("Vantil")));
        // A count put before the points message runs straight into its own blank.
        QCOMPARE(QString::number(12) + a.LangRef(393, 1), QStringLiteral("12 points to delete"));
    }

    // Texts the program joins to a count, a name or a code bring their own blank, in every
    // language: "12 zu löschende Punkte", "… Fehler 3", "3 ausgewählte Fluggebiete …".
    void joinedTextsCarryTheirBlanks()
    {
        App a;
        a.Ini_Langues();
        for (int column = 0; column < 3; ++column) {
            const char *language = languages[column];
            QVERIFY2(a.LangRef(2, column).endsWith(u' '), language);
            QVERIFY2(a.LangRef(330, column).startsWith(u' '), language);
            QVERIFY2(a.LangRef(393, column).startsWith(u' '), language);
            QVERIFY2(a.LangRef(462, column).endsWith(u' ') && a.LangRef(463, column).startsWith(u' '), language);
            QVERIFY2(a.LangRef(512, column).endsWith(u' '), language);
        }
        QCOMPARE(a.LangRef(462, 0) + QStringLiteral("SKYTRAXX") + a.LangRef(463, 0),
                 QStringLiteral("Keine Tracks im Ordner SKYTRAXX des Skytraxx, oder der Speicher ist nicht lesbar"));
    }

    // The program's own messages follow the current language and never come out empty.
    void ownTextsFollowTheLanguage()
    {
        // Ini_Langues is not called here: these messages have to be there without the table being
        // filled.
        App a;
        QStringList seen;
        for (int lang = 0; lang < 3; ++lang) {
            a.Lang = lang;
            // The cast turns each number below ownTextCount into an OwnText, so a new message is
            // checked without a change here as long as ownTextCount includes it.
            for (int row = 0; row < ownTextCount; ++row)
                QVERIFY2(!a.T(OwnText(row)).isEmpty(), qPrintable(QStringLiteral("own text %1").arg(row)));
            seen << a.T(OwnText::logbookFilesNotMoved);
        }
        QCOMPARE(seen.at(1), QStringLiteral("These logbook files could not be moved:"));
        // removeDuplicates returns how many entries it took out; 0 means the three languages gave
        // three different texts.
        QCOMPARE(seen.removeDuplicates(), 0);
        a.Lang = 3;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, a.T(OwnText::logbookFilesNotMoved));
    }

    void translationNoticeEndsWithTheContactAddress()
    {
        App a;
        a.Ini_Langues();
        const QString address = QString::fromUtf8(VantilVersion::ContactAddress);
        // Without this check an empty address would let the two endsWith tests below pass on a
        // blank alone.
        QVERIFY(!address.isEmpty());
        QCOMPARE(a.LangRef(696, 1), QStringLiteral("If you have started a translation, contact us at ") + address);
        QVERIFY(a.LangRef(696, 0).endsWith(QLatin1Char(' ') + address));
        QVERIFY(a.LangRef(696, 2).endsWith(QLatin1Char(' ') + address));
    }

    // German and French texts that other windows quote hold word for word.
    void quotedTextsMatch_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QFile file(testDataPath(QStringLiteral("texts/quoted_rows.tsv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The split is at '\n' alone, so a '\r' in the file would stay in the text field and fail
        // the match. The empty part after the last line end is dropped.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The first line is a heading and is skipped below, so two lines are the least that give a
        // test row.
        QVERIFY(lines.size() > 1);
        for (const QString &line : lines.mid(1)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 3);
            const int row = fields[0].toInt();
            const int column = fields[1].toInt();
            QTest::addRow("row %d, %s", row, languages[column]) << row << column << fields[2];
        }
    }
    void quotedTextsMatch()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        App a;
        a.Ini_Langues();
        QCOMPARE(a.LangRef(row, column), text);
    }
};

QTEST_GUILESS_MAIN(TestTextTable)
#include "test_text_table.moc"
