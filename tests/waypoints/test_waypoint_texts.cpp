/*
 * Checks by exact comparison the text functions that reading and writing waypoints rest on, so
 * that one blank or digit too many fails a test. Where a function has many cases, a slot ending in
 * _data fills a table, and the slot of the same name runs once per row and fetches its columns by
 * name. The slots share no state and open no window or file, so their order does not matter.
 */
#include "common/Cp1252.h"
#include "waypoints/ShortNameCheck.h"
#include "waypoints/WaypointFiles.h"
#include "waypoints/WaypointTexts.h"

#include <QtTest>

#include <optional>

// QtTest stores table cells by meta-type, so the enum and the optional are declared as such before
// a column can hold them.
Q_DECLARE_METATYPE(WaypointFormat)
Q_DECLARE_METATYPE(std::optional<bool>)

// The shared text steps of the waypoint formats, the short-name check and the recognition of a
// file's format.
class TestWaypointTexts : public QObject
{
    Q_OBJECT

private slots:
    void fixedWidths()
    {
        // The result has exactly the width asked for: ABC gains three blanks on the right,
        // ABCDEFGH loses GH, and width 0 leaves nothing.
        QCOMPARE(Complete_Space(QStringLiteral("ABC"), 6), QStringLiteral("ABC   "));
        QCOMPARE(Complete_Space(QStringLiteral("ABCDEFGH"), 6), QStringLiteral("ABCDEF"));
        QCOMPARE(Complete_Space(QStringLiteral("ABCDEF"), 6), QStringLiteral("ABCDEF"));
        QCOMPARE(Complete_Space(QStringLiteral("ABC"), 0), QString());
        // Blanks go in on the left, but the cut is on the right: 10000 in four places comes out as
        // 1000, another number.
        QCOMPARE(Space_Gauche(QStringLiteral("1"), 4), QStringLiteral("   1"));
        QCOMPARE(Space_Gauche(QStringLiteral("10000"), 4), QStringLiteral("1000"));
        // Zeros are dropped from the very start, so a sign or a blank in front protects them. A
        // text of zeros alone becomes empty, not 0.
        QCOMPARE(Nettoie_Zero(QStringLiteral("0000")), QString());
        QCOMPARE(Nettoie_Zero(QStringLiteral("05.25")), QStringLiteral("5.25"));
        QCOMPARE(Nettoie_Zero(QStringLiteral("-05")), QStringLiteral("-05"));
        QCOMPARE(Nettoie_Zero(QStringLiteral(" 05")), QStringLiteral(" 05"));
        // The width is kept here: the two leading zeros of 001250 become two blanks and the last
        // zero stays. With 000000 no digit is left.
        QCOMPARE(Remp_Zero_Space(QStringLiteral("001250"), QStringLiteral(" ")), QStringLiteral("  1250"));
        QCOMPARE(Remp_Zero_Space(QStringLiteral("000000"), QStringLiteral(" ")), QStringLiteral("      "));
        // Three digits are a minimum, not a limit, and the sign is not counted: -5 gives -005.
        QCOMPARE(threeDigits(45), QStringLiteral("045"));
        QCOMPARE(threeDigits(1250), QStringLiteral("1250"));
        QCOMPARE(threeDigits(-5), QStringLiteral("-005"));
    }

    void degreesFromMinutes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("degreeDigits");
        QTest::addColumn<QString>("expected"); // empty: refused

        // The first degreeDigits characters are degrees and the rest minutes: 4512.345 is 45 +
        // 12.345 / 60 = 45.205750.
        QTest::newRow("latitude") << "4512.345" << 2 << "45.205750";
        QTest::newRow("longitude keeps its zeros") << "00607.890" << 3 << "006.131500";
        // 12.001 / 60 is 0.2000166..., so the sixth decimal is rounded to 7, not cut to 6.
        QTest::newRow("minutes 12.001") << "4512.001" << 2 << "45.200017";
        QTest::newRow("minutes 59.999") << "4559.999" << 2 << "45.999983";
        QTest::newRow("more decimals read whole") << "4512.3450" << 2 << "45.205750";
        // Decimals count as a fraction whatever their number: 12.3 minutes give 0.205 degrees.
        QTest::newRow("one decimal read whole") << "4512.3" << 2 << "45.205000";
        QTest::newRow("no decimals") << "4530" << 2 << "45.500000";
        QTest::newRow("minutes of 60") << "4560.000" << 2 << "";
        // Read with two degree digits, this text would leave 512.345 as minutes, far beyond the
        // limit of 60.
        QTest::newRow("longitude digits for a latitude") << "04512.345" << 2 << "";
        QTest::newRow("sign inside") << "-512.345" << 2 << "";
        QTest::newRow("empty") << "" << 2 << "";
        QTest::newRow("point alone") << "4512." << 2 << "";
    }
    void degreesFromMinutes()
    {
        QFETCH(QString, text);
        QFETCH(int, degreeDigits);
        QFETCH(QString, expected);
        // A refusal is an empty optional, shown here as an empty text to match the table.
        QCOMPARE(degreesFromMinutesText(text, degreeDigits).value_or(QString()), expected);
    }

    void safeTexts()
    {
        // One character is replaced by one blank, so CR and LF together leave two between b and c.
        QCOMPARE(fieldSafe(QStringLiteral("a,b\r\nc\td"), u","), QStringLiteral("a b  c d"));
        // The reserved set is the caller's: here the blank itself is reserved and becomes an
        // underscore.
        QCOMPARE(fieldSafe(QStringLiteral("TOP 12"), u" ", QLatin1Char('_')), QStringLiteral("TOP_12"));
        // Accents go, reserved characters and what Latin-1 cannot carry become blanks, widths stay.
        QCOMPARE(nmeaSafe(QStringLiteral("Évian*$,ü€")), QStringLiteral("Evian   u "));
    }

    void shortNameCheck_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<std::optional<bool>>("expected");

        // The name must end in the altitude divided by ten, as three digits: 1234 gives 123, 85
        // gives 008 and 7 gives 000.
        QTest::newRow("altitude in the name") << "ABC123" << "1234" << std::optional<bool>(true);
        QTest::newRow("last digit dropped, not rounded") << "ABC123" << "1239" << std::optional<bool>(true);
        QTest::newRow("other digits") << "ABC124" << "1234" << std::optional<bool>(false);
        QTest::newRow("two-digit altitude") << "ABC008" << "85" << std::optional<bool>(true);
        QTest::newRow("lower-case letters") << "abc008" << " 85 " << std::optional<bool>(true);
        QTest::newRow("five characters") << "ABC12" << "1234" << std::optional<bool>(false);
        QTest::newRow("one character altitude") << "ABC000" << "7" << std::optional<bool>(true);
        QTest::newRow("empty altitude") << "ABC000" << "" << std::optional<bool>(true);
        QTest::newRow("decimals never match") << "ABC123" << "1234.5" << std::optional<bool>(false);
        // 10000 m would need the four digits 1000, which three places cannot hold.
        QTest::newRow("10000 m never match") << "ABC100" << "10000" << std::optional<bool>(false);
        QTest::newRow("rounded name") << "MON481" << "4808" << std::optional<bool>(false);
    }
    void shortNameCheck()
    {
        QFETCH(QString, code);
        QFETCH(QString, alt);
        QFETCH(std::optional<bool>, expected);
        // The second row would fail on its own, as altitude 1 calls for 000 and not 999. A result
        // of true therefore shows that the first row alone decides.
        const WaypointRows rows{{code, alt, {}, {}, {}}, {QStringLiteral("XYZ999"), QStringLiteral("1"), {}, {}, {}}};
        QCOMPARE(Verif_Noms_Courts(rows), expected);
        // With no row there is nothing to judge: the optional is empty, which is neither true nor
        // false.
        QCOMPARE(Verif_Noms_Courts({}), std::optional<bool>());
    }

    void formatRecognition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<WaypointFormat>("format");

        QTest::newRow("OziExplorer in capitals on any line")
            << "x\r\ny\r\nOZIEXPLORER\r\n" << WaypointFormat::Ozi;
        QTest::newRow("PCX5") << "\r\nH  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n" << WaypointFormat::Pcx;
        // The PCX5 mark wins over the KML namespace, so the order of the tests in the recognition
        // matters.
        QTest::newRow("KML whose description holds PCX5")
            << "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><description>PCX5</description></kml>" << WaypointFormat::Pcx;
        QTest::newRow("KML") << "<?xml version=\"1.0\"?>\n<KML XMLNS=\"http://www.opengis.net/kml/2.2\">" << WaypointFormat::Kml;
        QTest::newRow("GPX 1.1") << "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">" << WaypointFormat::Gpx;
        QTest::newRow("GPX 1.0") << "<gpx version=\"1.0\" xmlns=\"http://www.topografix.com/GPX/1/0\">" << WaypointFormat::Gpx;
        QTest::newRow("GPX without its namespace") << "<gpx version=\"1.1\"><wpt/></gpx>" << WaypointFormat::None;
        QTest::newRow("CUP") << "name,code,country,lat,lon,elev\n" << WaypointFormat::Cup;
        QTest::newRow("CompeGPS") << "G  WGS 84\r\nU  1\r\n" << WaypointFormat::CompeGps;
        QTest::newRow("CompeGPS in lower case") << "g  wgs 84\nu  1\nW  X" << WaypointFormat::CompeGps;
        QTest::newRow("first line without G") << "H  DATUM\nU  1\n" << WaypointFormat::None;
        QTest::newRow("second line without 1") << "G  WGS 84\nU  2\n" << WaypointFormat::None;
        QTest::newRow("second line without U") << "G  WGS 84\nX  1\n" << WaypointFormat::None;
        // The second line must be ended by a line feed of its own to be taken as CompeGPS.
        QTest::newRow("one line feed only") << "G  WGS 84\nU  1" << WaypointFormat::None;
        QTest::newRow("empty") << "" << WaypointFormat::None;
    }
    void formatRecognition()
    {
        QFETCH(QString, text);
        QFETCH(WaypointFormat, format);
        QCOMPARE(waypointFileFormat(text), format);
        // The full decoding must name the same format, even for these texts that hold no usable
        // waypoint.
        QCOMPARE(Decodage(text).format, format);
    }

    void fileBytesDecoded()
    {
        // The last character lies outside ASCII, so a wrongly guessed encoding changes it. Its
        // single byte in code page 1252 is not valid UTF-8, which tells the two apart.
        const QString text = QStringLiteral("W  ABCDEF A 45.1º");
        QCOMPARE(decodeWaypointFile(text.toUtf8()), text);
        QCOMPARE(decodeWaypointFile("\xEF\xBB\xBF" + text.toUtf8()), text);
        QCOMPARE(decodeWaypointFile(encodeCp1252(text)), text); // the degree mark as 0xBA
        // FF FE is the byte order mark of little-endian UTF-16. The size is doubled because a
        // QString counts units of two bytes.
        const QByteArray utf16 = QByteArray("\xFF\xFE", 2)
            + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2); // little-endian host
        QCOMPARE(decodeWaypointFile(utf16), text);
    }
};

QTEST_GUILESS_MAIN(TestWaypointTexts)
#include "test_waypoint_texts.moc"
