/*
 * Checks helpers that turn text and numbers into values: typed coordinates and integers, a news
 * text split into styled lines, and byte counts scaled to a progress bar. A method ending in _data
 * fills a table, and Qt Test runs the method of the same name once for each row. The tests share
 * no state, so each can run alone. The program has no GUI application object, so the helpers
 * called here must work without widgets.
 */
#include "tools/InstallerDownload.h"
#include "tools/NewsText.h"
#include "tools/PrefsChecks.h"

#include <QtTest>

// The typed coordinates, the news file's styles and the download bar.
class TestPrefsTexts : public QObject
{
    Q_OBJECT

private slots:
    void coordinateChecks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<bool>("longitude");
        QTest::newRow("comma") << "45,5" << true << true;
        QTest::newRow("latitude limit") << "90" << true << true;
        // The values just past a limit are fractions, so a check that cut the number to an integer
        // first would take 90.005 for 90 and fail here.
        QTest::newRow("beyond the pole") << "90.005" << false << true;
        QTest::newRow("negative limit") << "-90" << true << true;
        QTest::newRow("beyond the south pole") << "-90.001" << false << true;
        QTest::newRow("longitude limit") << "-180" << false << true;
        QTest::newRow("beyond the antimeridian") << "180.005" << false << false;
        // Only the first comma counts as a decimal point: "45,5,3" becomes "45.5,3", which is no
        // number.
        QTest::newRow("second comma") << "45,5,3" << false << false;
        QTest::newRow("letters") << "abc" << false << false;
        QTest::newRow("trailing letters") << "45x" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("exponent") << "4e1" << false << false;
        QTest::newRow("blanks around") << " 6.1725 " << true << true;
    }
    void coordinateChecks()
    {
        QFETCH(QString, text);
        QFETCH(bool, latitude);
        QFETCH(bool, longitude);
        QCOMPARE(latitudeAccepted(text), latitude);
        QCOMPARE(longitudeAccepted(text), longitude);
    }

    void conversions()
    {
        QCOMPARE(firstCommaToPoint("45,5,3"), QStringLiteral("45.5,3"));
        QCOMPARE(typedInteger("12.7"), 12);
        QCOMPARE(typedInteger(""), 0);
        QCOMPARE(typedInteger("-3"), -3);
        // A value out of range becomes 0 and is not held at the limit: 95 against 90 gives 0,
        // while 90 itself is kept.
        QCOMPARE(mapCoordinate("95", 90), 0.0);
        QCOMPARE(mapCoordinate("90", 90), 90.0);
        QCOMPARE(mapCoordinate("45,5", 90), 45.5);
        QCOMPARE(mapCoordinate("-180.5", 180), 0.0);
        QVERIFY(looksLikePage("<HTML><BODY>x"));
        QVERIFY(!looksLikePage("plain text"));
    }

    void typedIntegrationStaysInRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("span");
        QTest::newRow("two digits") << "25" << 25;
        QTest::newRow("fraction") << "25.9" << 25;
        QTest::newRow("empty") << "" << 0;
        // The result stays within 0 to 99. Both ends of the int range are tried, as is a number
        // that no longer fits in 32 bits and must still end at 99.
        QTest::newRow("INT_MIN") << "-2147483648" << 0;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("INT_MAX") << "2147483647" << 99;
        QTest::newRow("beyond 32 bits") << "99999999999" << 99;
    }
    void typedIntegrationStaysInRange()
    {
        QFETCH(QString, text);
        // QTEST reads the expected value from the "span" column itself, so that column needs no
        // QFETCH.
        QTEST(typedIntegration(text), "span");
    }

    void newsStyles()
    {
        const NewsText n = parseNews("0012 \n&Titre\n$Sous\n&X\nplain\n$&both");
        QCOMPARE(n.id, QStringLiteral("0012"));
        QCOMPARE(n.lines.size(), 5);
        // The markers are stripped from the text. "&" gives bold and "$" bold with underline, but
        // the "&" line after a "$" line is underlined too. A line without a marker has neither
        // style, and "$&" together leaves only bold.
        const QList<std::tuple<QString, bool, bool>> expected{
            {"Titre", true, false}, {"Sous", true, true}, {"X", true, true}, {"plain", false, false}, {"both", true, false}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(n.lines.at(i).text, std::get<0>(expected.at(i)));
            QCOMPARE(n.lines.at(i).bold, std::get<1>(expected.at(i)));
            QCOMPARE(n.lines.at(i).underline, std::get<2>(expected.at(i)));
        }
        QVERIFY(!n.newVersion);
    }

    void newsLinesAndKind_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("newVersion");
        QTest::newRow("CR only") << "0001\rone\rtwo" << QStringList{"one", "two"} << false;
        // Once there are line feeds, only they split the text, so the carriage return stays at the
        // end of "one".
        QTest::newRow("CRLF keeps CR") << "0001\r\none\r\ntwo" << QStringList{"one\r", "two"} << false;
        QTest::newRow("kind only in the id line") << "0001 Quoi de neuf\nnews" << QStringList{"news"} << false;
        QTest::newRow("kind in any case") << "0001\nVoici quoi DE NEUF" << QStringList{"Voici quoi DE NEUF"} << true;
        QTest::newRow("only the id") << "0001" << QStringList{} << false;
    }
    void newsLinesAndKind()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QFETCH(bool, newVersion);
        const NewsText n = parseNews(text);
        QStringList shown;
        for (const NewsLine &l : n.lines)
            shown << l.text;
        QCOMPARE(shown, lines);
        QCOMPARE(n.newVersion, newVersion);
        // An id with no line after it does not count: "0001" alone must give an empty id.
        QCOMPARE(n.id.isEmpty(), lines.isEmpty());
    }

    void downloadBar()
    {
        QCOMPARE(downloadProgressValue(1300000, 2600000, 260), 130);
        QCOMPARE(downloadProgressValue(2600000, 2600000, 260), 260);
        // More bytes than announced still give a full bar of 260. A total of 0 or less gives -1
        // instead of a division by zero; Qt reports an unknown size as -1.
        QCOMPARE(downloadProgressValue(3000000, 2600000, 260), 260);
        QCOMPARE(downloadProgressValue(10, 0, 260), -1);
        QCOMPARE(downloadProgressValue(10, -1, 260), -1);
    }
};

QTEST_GUILESS_MAIN(TestPrefsTexts)
#include "test_prefs_texts.moc"
