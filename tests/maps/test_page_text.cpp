/*
 * Compares the text helpers of the map pages with exact expected strings, and checks the parsers
 * that read positions back from text. Table-driven tests come in pairs: a "_data" slot fills named
 * rows, then Qt Test runs the slot of the same name once per row, which fetches the columns by
 * name. The number test changes the default locale, which belongs to the whole process, and sets
 * the C locale again at its end.
 */
#include "maps/MapTitles.h"
#include "maps/PageText.h"

#include <QTest>

#include <limits>

// Numbers, escaping and template filling: the seams where data enters a page.
class TestPageText : public QObject
{
    Q_OBJECT

private slots:
    // Each value goes through three formatters in four forms. The plain form keeps the decimals it
    // is given while the others round to two, so 36.456 stays 36.456 in one and becomes 36.46 in
    // the rest. A "#" form drops the zero before the mark: 0.5 gives .50.
    void numberTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("data");     // "-###.00" in page data
        QTest::addColumn<QString>("signed2");  // "+##.##"
        QTest::addColumn<QString>("signedFix"); // "+###.00"
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("1.5") << 1.5 << "1.5" << "1.50" << "+1.5" << "+1.50";
        QTest::newRow("0.5") << 0.5 << "0.5" << ".50" << "+.5" << "+.50";
        QTest::newRow("-0.25") << -0.25 << "-0.25" << "-.25" << "-.25" << "-.25";
        QTest::newRow("zero") << 0.0 << "0" << ".00" << "+0" << "+.00";
        QTest::newRow("36.456") << 36.456 << "36.456" << "36.46" << "+36.46" << "+36.46";
        QTest::newRow("2.4") << 2.4 << "2.4" << "2.40" << "+2.4" << "+2.40";
        // The sign follows the rounded value: -0.001 is zero at two decimals, so no minus may
        // survive and the signed forms show a plus.
        QTest::newRow("-0.001 rounds to zero") << -0.001 << "-0.001" << ".00" << "+0" << "+.00";
        QTest::newRow("no grouping") << 1234567.891 << "1234567.891" << "1234567.89" << "+1234567.89" << "+1234567.89";
        // A value without digits still has to leave a valid number in page data, hence zero; the
        // signed pattern names the value instead.
        QTest::newRow("NaN") << nan << "0" << "0.00" << "NAN" << "NAN";
        QTest::newRow("infinite") << inf << "0" << "0.00" << "INF" << "INF";
    }
    void numberTexts()
    {
        QFETCH(double, value);
        // French uses a decimal comma, so a formatter that followed the default locale would fail
        // here. Page data needs a point whatever the user's locale.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QFETCH(QString, plain);
        QFETCH(QString, data);
        QFETCH(QString, signed2);
        QFETCH(QString, signedFix);
        QCOMPARE(plainNumber(value), plain);
        QCOMPARE(pageDataNumber(value), data);
        QCOMPARE(patternNumber(value, 2, false, true), signed2);
        QCOMPARE(patternNumber(value, 2, true, true), signedFix);
        QLocale::setDefault(QLocale::c());
    }

    void popupNumbersKeepTheUsersDecimalMark()
    {
        QCOMPARE(patternNumber(5.678, 2, true, false, QLatin1Char(',')), QStringLiteral("5,68"));
        QCOMPARE(patternNumber(-0.35, 2, true, true, QLatin1Char(',')), QStringLiteral("-,35"));
    }

    // "singleQuoted" is bare content to put between single quotes, while "literal" brings its own
    // double quotes. An apostrophe would end the first kind, so it becomes a space there and stays
    // unchanged in the second.
    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("singleQuoted");
        QTest::addColumn<QString>("literal");
        QTest::newRow("apostrophe") << "Col de l'Arpette" << "Col de l Arpette" << "\"Col de l'Arpette\"";
        QTest::newRow("backslash") << "a\\b" << "a\\\\b" << "\"a\\\\b\"";
        QTest::newRow("line ends") << "a\r\nb" << "a\\r\\nb" << "\"a\\r\\nb\"";
        // An HTML parser ends a script element at its closing tag, even inside a script string.
        // The added backslash hides the tag from that parser, and the script still reads the same
        // characters.
        QTest::newRow("script end") << "</script><script>alert(1)</script>"
                                    << "<\\/script><script>alert(1)<\\/script>"
                                    << "\"<\\/script><script>alert(1)<\\/script>\"";
        QTest::newRow("double quote") << "say \"hi\"" << "say \"hi\"" << "\"say \\\"hi\\\"\"";
        QTest::newRow("line separator") << QString(QChar(0x2028)) << "\\u2028" << "\"\\u2028\"";
        QTest::newRow("control") << QString(QChar(1)) << QString(QChar(1)) << "\"\\u0001\"";
        QTest::newRow("html kept") << "Site<BR>Alt. : 1200 m" << "Site<BR>Alt. : 1200 m" << "\"Site<BR>Alt. : 1200 m\"";
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, singleQuoted);
        QFETCH(QString, literal);
        QCOMPARE(jsSingleQuotedText(text), singleQuoted);
        QCOMPARE(jsStringLiteral(text), literal);
    }

    // Only line breaks stay markup. The rest is escaped, entities included, so they show as typed.
    // CR LF together make one break, a lone CR or LF one each.
    void popupTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << "Col de l'Arpette" << "Col de l'Arpette";
        QTest::newRow("breaks of the windows") << "Site<BR>Alt. : 1200 m<br/>x<br />y" << "Site<br>Alt. : 1200 m<br>x<br>y";
        QTest::newRow("line feeds") << "a\r\nb\nc\rd" << "a<br>b<br>c<br>d";
        QTest::newRow("onerror payload") << "x<img src=x onerror=\"t()\">" << "x&lt;img src=x onerror=&quot;t()&quot;&gt;";
        QTest::newRow("entities and script") << "&amp;</script><b>" << "&amp;amp;&lt;/script&gt;&lt;b&gt;";
        QTest::newRow("not a break") << "<bra>" << "&lt;bra&gt;";
    }
    void popupTexts()
    {
        QFETCH(QString, text);
        QTEST(popupHtml(text), "html");
    }

    // Both escapings apply: quotes and angle brackets become entities, the backslash and line ends
    // script escapes. The apostrophe ends up as an entity, not as the space that
    // jsSingleQuotedText gives.
    void jsHtmlTexts()
    {
        QCOMPARE(jsHtmlText(QStringLiteral("a\"<img>\\\r\n'")), QStringLiteral("a&quot;&lt;img&gt;\\\\\\r\\n&#39;"));
    }

    void htmlEscaping()
    {
        QCOMPARE(htmlEscaped(QStringLiteral("a\"b'<c>&")), QStringLiteral("a&quot;b&#39;&lt;c&gt;&amp;"));
    }

    void templateFilling_data()
    {
        QTest::addColumn<QString>("tpl");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first only") << "[%A%][%A%]" << "[x][%A%]";
        QTest::newRow("letter case ignored") << "[%coord%]" << "[1,2]";
        QTest::newRow("every occurrence") << "%coord% and %COORD%" << "1,2 and 1,2";
        // The text inserted for %B% is itself %A% and must stay; x goes only to the marker the
        // template held.
        QTest::newRow("inserted text not searched again") << "%B%|%A%" << "%A%|x";
        QTest::newRow("empty property removes the placeholder") << "<%C%>" << "<>";
        QTest::newRow("missing placeholder") << "nothing" << "nothing";
    }
    void templateFilling()
    {
        QFETCH(QString, tpl);
        QFETCH(QString, expected);
        // The third member asks for every occurrence; without it a fill replaces just the first.
        const QList<Fill> fills = {{QStringLiteral("%A%"), QStringLiteral("x")},
                                   {QStringLiteral("%Coord%"), QStringLiteral("1,2"), true},
                                   {QStringLiteral("%B%"), QStringLiteral("%A%")},
                                   {QStringLiteral("%C%"), QString()}};
        QCOMPARE(fillTemplate(tpl, fills), expected);
    }

    void replaceFirstKeepsIndentationAndLaterMarkers()
    {
        QCOMPARE(replaceFirst(QStringLiteral("  //%M%\n//%m%"), QStringLiteral("//%M%"), QStringLiteral("x;")),
                 QStringLiteral("  x;\n//%m%"));
        QCOMPARE(replaceFirst(QStringLiteral("none"), QStringLiteral("//%M%"), QStringLiteral("x")), QStringLiteral("none"));
    }

    void titles()
    {
        const auto picked = parsePickedPosition(QStringLiteral("45.8631%-0.5000%1234"));
        QVERIFY(picked);
        QCOMPARE(picked->latitude, 45.8631);
        QCOMPARE(picked->longitude, -0.5);
        QCOMPARE(picked->elevation, 1234);
        QCOMPARE(parsePickedPosition(QStringLiteral("-12.0000%130.1234%-3"))->elevation, -3);
        const auto finder = parseFinderPosition(QStringLiteral("45.8631%-0.5000"));
        QVERIFY(finder);
        QCOMPARE(finder->longitude, -0.5);
        const auto moved = parseMovedWaypoint(QStringLiteral("2, 45.8631, 6.1725, 1234"));
        QVERIFY(moved);
        QCOMPARE(moved->index, 2);
        QCOMPARE(moved->elevation, 1234);

        // Anything that is not exactly a message is ignored.
        for (const char *bad : {"", "Leaflet", "vantil://page/1", "45.8631%-0.5000%", "45.863%-0.5000%1234",
                                "45.8631%-0.5000%1234%1", "95.0000%0.0000%1", "45.8631%-0.5000 ", "2,45.8631,6.1725,1234",
                                "-1, 45.8631, 6.1725, 1234", "45,8631%6,1725%12"}) {
            // Each text goes through all three parsers, since none may accept it. Among the
            // reasons for refusal are three decimals instead of four, a fourth field, latitude 95,
            // a trailing space, missing spaces after commas, a negative index and decimal commas.
            const QString t = QString::fromLatin1(bad);
            QVERIFY2(!parsePickedPosition(t) && !parseFinderPosition(t) && !parseMovedWaypoint(t), bad);
        }
    }
};

QTEST_GUILESS_MAIN(TestPageText)
#include "test_page_text.moc"
