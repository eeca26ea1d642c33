/*
 * Checks the waypoint file formats against literal text: writers must reproduce their layout byte
 * for byte, readers must give exact cell texts and the numbers of the lines they could not read.
 * The first cases call the Ecrit_ and Lit_ functions of one format directly; later ones go through
 * Decodage, which recognises the format of a text decoded by decodeWaypointFile, or through
 * readWaypointFile, which starts from the bytes. Cases that need the language, the clock or the
 * dialogs build a TestApp first. A failed comparison leaves its test function, so size checks
 * stand before indexed access.
 */
#include "app/OwnTexts.h"
#include "common/FileWriting.h"
#include "common/FrenchLocale.h"
#include "common/LeadingNumber.h"
#include "support/TestApp.h"
#include "support/TestData.h"
#include "waypoints/CompeGpsFile.h"
#include "waypoints/CupFile.h"
#include "waypoints/GpxWaypointFile.h"
#include "waypoints/KmlWaypointFile.h"
#include "waypoints/OziExplorerFile.h"
#include "waypoints/Pcx5File.h"
#include "waypoints/WaypointFiles.h"
#include "waypoints/WaypointXml.h"

#include <QtTest>

#include <cmath>

// Needed to carry the enum through the QVariant cells of the round-trip table.
Q_DECLARE_METATYPE(WaypointFormat)

namespace {
// Cells are text, in the order code, altitude, description, latitude, longitude, and are compared
// as text. An expected row therefore fixes the spelling too: "+45.863400" and "45.8634" are
// different cells.
WaypointRow row(const char *code, const char *alt, const char *desc, const char *lat, const char *lon)
{
    return {QString::fromUtf8(code), QString::fromUtf8(alt), QString::fromUtf8(desc), QString::fromUtf8(lat),
            QString::fromUtf8(lon)};
}

// The digits of D01120 are the altitude in tens of metres, 120 for 1200 m. Readers that report
// whether short names carry the altitude must find that they do here.
const WaypointRow TakeOff = row("D01120", "1200", "Take-off north", "45.8634", "6.1725");

QByteArray crlf(const QStringList &lines)
{
    // The last line gets its line end as well, which join alone would not give. The result is
    // UTF-8, so it suits only formats written in UTF-8 or rows of plain ASCII.
    return (lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")).toUtf8();
}

// Lines of a document: each given with its leading tabs.
QByteArray tabbed(const QList<QPair<int, QString>> &lines)
{
    QStringList out;
    for (const auto &[tabs, text] : lines)
        out.append(QString(tabs, QLatin1Char('\t')) + text);
    // Unlike crlf(), no line end follows the last line: the expected KML document stops right
    // after its closing tag.
    return out.join(QLatin1String("\r\n")).toUtf8();
}

// The tokens of a document as one text: elements by their local names, text runs joined.
QString tokenTrace(XmlTokens &xml)
{
    QString trace;
    // Ends only on EndDocument or Invalid, so a token source must reach one of the two even for
    // faulty text.
    for (;;) {
        switch (xml.next()) {
        case XmlTokens::StartElement:
            // Only wpt leaves its name and its lat attribute in the trace; any other element is a
            // bare "<>". Attribute decoding is thus compared through lat alone.
            trace += QLatin1String("<") + (xml.is(u"wpt") ? QStringLiteral("wpt ") + xml.attribute(u"lat") : QString()) + QLatin1Char('>');
            break;
        case XmlTokens::EndElement: trace += QLatin1String("</>"); break;
        // Runs are appended without a mark between them, so two scanners may split the same text
        // at different places and still give equal traces.
        case XmlTokens::Characters: trace += xml.text(); break;
        case XmlTokens::EndDocument: return trace;
        // The trace of a fault ends in "!error" when a reason is given and in a bare "!" when
        // there is none.
        case XmlTokens::Invalid: return trace + QLatin1String("!") + (xml.error().isEmpty() ? QString() : QStringLiteral("error"));
        }
    }
}

QList<BadLine> bad(int number, const char *text)
{
    return {{number, QString::fromUtf8(text)}};
}
} // namespace

// The waypoint files of every format: each writer against the examples of its layout, byte for
// byte, each reader against the cells they give, the edge cases of each, and round trips.
class TestWaypointFiles : public QObject
{
    Q_OBJECT

private slots:
    // A writer that followed the user's locale would write decimal commas.
    void initTestCase() { useFrenchNumberFormats(); }

    // Coordinates have six decimals, an explicit sign and no zero before the point, each
    // right-aligned in its column. The name is cut or padded to 7 characters and the description
    // to 17.
    void oziExplorerWritten()
    {
        const QByteArray file = Ecrit_Ozi({TakeOff, row("ABC", "-12", "A description longer than 17", "-12.5", "-0.5"),
                                            row("LONGNAME9", "4810", "x,y", "0", "170.25")});
        // Altitudes go out in whole feet, rounded: -12 m is -39.37 and gives -39, 4810 m is
        // 15780.8 and gives 15781. The comma of "x,y" becomes a blank, since it would otherwise
        // start a new field.
        QCOMPARE(file, crlf({"OziExplorer Waypoint File Version 1.0", "WGS 84", "Reserved 2", "Reserved 3",
                             "   1,D01120 , +45.863400,  +6.172500,,0,1,3,0,65535,Take-off north   ,0,0,0, 3937,6,0,17",
                             "   2,ABC    , -12.500000,   -.500000,,0,1,3,0,65535,A description lon,0,0,0,  -39,6,0,17",
                             "   3,LONGNAM,   +.000000,+170.250000,,0,1,3,0,65535,x y              ,0,0,0,15781,6,0,17"}));
        // Windows-1252 on disk.
        QCOMPARE(Ecrit_Ozi({row("CAFE00", "0", "Café", "1", "1")}).count('\xE9'), 1);
        // The ten-thousandth number is cut to four digits.
        const QList<QByteArray> many = Ecrit_Ozi(WaypointRows(10000, TakeOff)).split('\n');
        // The file ends with a line end, so split leaves an empty last piece: size - 2 is the
        // ten-thousandth waypoint and size - 3 the one before it.
        QVERIFY(many[many.size() - 3].startsWith("9999,"));
        QVERIFY(many[many.size() - 2].startsWith("1000,"));
    }

    // -777 feet is the mark for "no altitude" in this format. The reader then tries the digits of
    // the short name: T01095 gives 095, hence 950 m, while TOP has no digits and stays empty.
    void oziExplorerRead()
    {
        const QString text = QStringLiteral(
            "OziExplorer Waypoint File Version 1.0\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n"
            "   1,D01120 , +45.863400,  +6.172500,,0,1,3,0,65535,Take-off north   ,0,0,0, 3937,6,0,17\r\n"
            "2,T01095,1,2,,0,1,3,0,65535,No altitude,0,0,0,-777,6,0,17\r\n"
            "3,TOP,1,2,,0,1,3,0,65535,,0,0,0,-777,6,0,17\r\n"
            "4,ZERO,1,2,,0,1,3,0,65535,,0,0,0,0,6,0,17\r\n"
            "5,   ,1,2\r\n"
            "6,DEEP,1,2,,0,1,3,0,65535,,0,0,0,-1411,6,0,17\r\n"
            "7,OFF,91,2,,0,1,3,0,65535,,0,0,0,0,6,0,17\r\n"
            "8,HIGH,1,2,,0,1,3,0,65535,,0,0,0,1e30,6,0,17\r\n"
            "\r\n");
        const WaypointReading r = Lit_Ozi(text);
        QCOMPARE(r.format, WaypointFormat::Ozi);
        // 3937 ft x 0.3048 = 1199.998 is rounded to 1200, and -1411 ft to -430. Altitude 0 gives
        // an empty cell. The padding of name and description is removed, but the plus sign of the
        // coordinates stays.
        QCOMPARE(r.rows, (WaypointRows{row("D01120", "1200", "Take-off north", "+45.863400", "+6.172500"),
                                       row("T01095", "950", "No altitude", "1", "2"), row("TOP", "", "", "1", "2"),
                                       row("ZERO", "", "", "1", "2"), row("DEEP", "-430", "", "1", "2")}));
        // The unread lines are the blank name, the latitude of 91 degrees and the altitude of
        // 1e30. The empty line at the end is skipped without a report.
        QCOMPARE(r.badLines.size(), 3);
        QCOMPARE(r.badLines[0], bad(9, "5,   ,1,2\r").first());
        QCOMPARE(r.badLines[1].number, 11);
        QCOMPARE(r.badLines[2].number, 12);
        QCOMPARE(r.shortNamesCarryAltitude, std::optional<bool>(true)); // D01120 at 1200 m

        // CR alone or LF alone as line ends; the header is skipped whatever it holds.
        const QString lines[] = {QStringLiteral("h1"), QStringLiteral("1,LOST,1,2"), QStringLiteral("h3"),
                                 QStringLiteral("h4"), QStringLiteral("5,KEPT,1,2")};
        for (const QChar end : {QLatin1Char('\r'), QLatin1Char('\n')}) {
            QString file;
            for (const QString &line : lines)
                file += line + end;
            QCOMPARE(Lit_Ozi(file).rows, (WaypointRows{row("KEPT", "", "", "1", "2")}));
        }
        // A text shorter than the four header lines must give an empty list and not run past its
        // end.
        QVERIFY(Lit_Ozi(QStringLiteral("OziExplorer")).rows.isEmpty());
    }

    // Metres become whole feet and come back to the metre, below sea level and with a fraction
    // too (the international foot both ways, rounded).
    void oziExplorerAltitudesComeBack()
    {
        // From -500 m to 9000 m in steps of 0.7 m. As 7 and 10 have no common factor, the tenth of
        // a metre takes each value from 0 to 9, so rounding is tried on both sides of a half.
        for (int decimetres = -5000; decimetres <= 90000; decimetres += 7) {
            const double metres = decimetres / 10.0;
            const QByteArray file = Ecrit_Ozi({row("ABCDEF", QByteArray::number(metres), "", "1", "1")});
            const WaypointReading r = Lit_Ozi(QString::fromLatin1(file));
            // Writing whole feet may cost half a foot, 0.1524 m, and reading whole metres another
            // 0.5 m. value(0) gives an empty row if nothing was read, where an index would be out
            // of range.
            QVERIFY2(std::fabs(leadingNumber(r.rows.value(0).alt) - metres) <= 0.5 + 0.1525, qPrintable(file));
        }
        // -777 feet would read as "no altitude": the metres that round to it are written a foot lower.
        QVERIFY(Ecrit_Ozi({row("ABC", "-236.8", "", "1", "1")}).contains(", -778,"));
    }

    // Names in other scripts are counted before an OziExplorer file loses them to "?".
    void oziExplorerUnkeptNames()
    {
        // Accented Latin letters exist in Windows-1252, so they do not count as lost.
        QCOMPARE(Ozi_UnkeptNames({TakeOff, row("CAFE00", "0", "Café crème", "1", "1")}), 0);
        // Either cell can make a waypoint count: the description in the first, the short name in
        // the second. The third has foreign characters only after the 17th, where the description
        // is cut anyway, so the total is 2.
        QCOMPARE(Ozi_UnkeptNames({row("MOS", "0", "Москва", "1", "1"), row("ΑΘΗ", "0", "", "1", "1"),
                                  row("ABCDEFG", "0", "seventeen letters€ but then 東京", "1", "1")}),
                 2);
    }

    void compeGpsWritten()
    {
        // The time is a parameter of the writer, which lets the test fix the bytes. The month must
        // come out as DEC even though French formats are active.
        const QDateTime at(QDate(2026, 12, 16), QTime(19, 30, 5));
        // The sign becomes a letter, and exactly 0 counts as south. A blank in the short name
        // becomes an underscore, as blanks separate the fields; CR and LF in a description become
        // one blank each, so that the record stays on one line. -12.7 is cut to -12, not rounded.
        QCOMPARE(Ecrit_CompeGPS({row("TOP123", "1234", "Mont test", "46.5", "-7.25"),
                                 row("ZERO 0", "0", "Equator\r\nline", "0", "0.5"), row("NEG", "-12.7", "", "-0.5", "170")},
                                at),
                 crlf({"G  WGS 84", "U  1",
                       "W  TOP123 A 46.5000000ºN 7.2500000ºW 16-DEC-26 19:30:05 1234.000000 Mont test",
                       "w Waypoint,,,,,,,,,",
                       "W  ZERO_0 A .0000000ºS .5000000ºE 16-DEC-26 19:30:05 .000000 Equator  line",
                       "w Waypoint,,,,,,,,,",
                       "W  NEG A .5000000ºS 170.0000000ºE 16-DEC-26 19:30:05 -12.000000 ",
                       "w Waypoint,,,,,,,,,"}));
        // An empty list still gives the two header lines.
        QCOMPARE(Ecrit_CompeGPS({}, at), crlf({"G  WGS 84", "U  1"}));
    }

    // The reader has to find its fields by the blanks between them, the name having no fixed
    // width, and by the degree mark that ends each coordinate.
    void compeGpsRead()
    {
        const QString text = QStringLiteral(
            "G  WGS 84\r\nU  1\r\n"
            "W  TOP123 A 46.5000000ºN 7.2500000ºW 16-DEC-26 19:30:05 1234.000000 Mont  test\r\n"
            "w Waypoint,,,,,,,,,\r\n"
            "W  ZERO00 A .0000000ºS .5000000ºw 16-DEC-26 19:30:05 .000000 \r\n"
            "W  TOP12 A 46.5000000ºN 7.2500000ºW 16-DEC-26 19:30:05 1234.000000 Five\r\n"
            "W  TOP124 A 46.5 7.25ºW 16-DEC-26 19:30:05 1234.000000 No mark\r\n"
            "W  TOP125 A 46.5ºN 7.25ºW\r\n");
        const WaypointReading r = Lit_CompeGps(text);
        // South and west turn into a minus sign even on zero, hence "-.0000000". The hemisphere
        // letter may be lower case, altitude 0 gives an empty cell, and the double blank inside a
        // description survives.
        QCOMPARE(r.rows, (WaypointRows{row("TOP123", "1234", "Mont  test", "46.5000000", "-7.2500000"),
                                       row("ZERO00", "", "", "-.0000000", "-.5000000"),
                                       row("TOP12", "1234", "Five", "46.5000000", "-7.2500000")}));
        QCOMPARE(r.badLines.size(), 2);
        QCOMPARE(r.badLines[0].number, 7);
        QCOMPARE(r.badLines[1].text, QStringLiteral("W  TOP125 A 46.5ºN 7.25ºW\r"));
        QCOMPARE(r.shortNamesCarryAltitude, std::optional<bool>(true));
        // A file of Windows-1252 bytes, its degree mark 0xBA.
        const QString latin = decodeWaypointFile("G  WGS 84\r\nU  1\r\nW  ABC100 A 45.1\xBAN 6.2\xBA"
                                                 "E 01-JAN-24 10:00:00 1000.000000 Caf\xE9\r\n");
        // The literal above is split after \xBA because an E directly behind it would be read as
        // one more hexadecimal digit.
        QCOMPARE(Decodage(latin).rows, (WaypointRows{row("ABC100", "1000", "Café", "45.1", "6.2")}));
        // A file in UTM is recognised and said to be unread.
        const WaypointReading utm = Decodage(QStringLiteral("G  WGS 84\r\nU  0\r\nW  A 32T 500000 5000000 "
                                                            "01-JAN-24 10:00:00 1000.000000 x\r\n"));
        QCOMPARE(utm.format, WaypointFormat::CompeGps);
        // The flag takes the place of a report per line: with "U  0" the waypoint lines are
        // neither read nor counted as bad.
        QVERIFY(utm.compeGpsUtm && utm.rows.isEmpty() && utm.badLines.isEmpty());
    }

    // Names of 1 to 16 characters, in blanks or not, come back as written.
    void compeGpsNamesComeBack()
    {
        WaypointRows rows;
        // Odd lengths get an empty description and even ones a description with two blanks, so the
        // end of the name is tried with and without text behind the altitude.
        for (int n = 1; n <= 16; ++n)
            rows.append(row(QByteArray("ABCDEFGHIJKLMNOP").left(n).constData(), "100", n % 2 ? "" : "a  b", "45.5", "6.5"));
        // An invalid QTime beside a valid date gives midnight. The bytes are decoded as UTF-8, the
        // encoding this writer uses.
        const WaypointReading r = Lit_CompeGps(QString::fromUtf8(Ecrit_CompeGPS(rows, QDateTime(QDate(2024, 1, 1), QTime()))));
        QVERIFY(r.badLines.isEmpty());
        QCOMPARE(r.rows.size(), rows.size());
        for (qsizetype k = 0; k < rows.size(); ++k) {
            QCOMPARE(r.rows[k].code, rows[k].code);
            QCOMPARE(r.rows[k].desc, rows[k].desc);
        }
    }

    void pcx5Written()
    {
        const QDateTime at(QDate(2024, 3, 5), QTime(14, 7, 9));
        // The three rows cover a full six-character name, a shorter one that is padded, and a
        // longer one that is cut to LONGNA.
        const QByteArray file = Ecrit_PCX({TakeOff, row("TOP", "0", "", "-45.5", "-0.5"), row("LONGNAME", "-50", "", "0", "0")}, at);
        const QList<QByteArray> lines = file.split('\n');
        // Eleven header lines and three waypoints, plus the empty piece that split leaves after
        // the last line end.
        QCOMPARE(lines.size(), 15);
        QCOMPARE(lines[1], QByteArray("H  SOFTWARE NAME & VERSION\r"));
        QCOMPARE(lines[2], QByteArray("I  PCX5 2.09\r"));
        // The header's words at their columns (from 1).
        const auto wordAt = [&](int line, int column, const char *word) {
            // Columns count from 1, so the word starts at index column - 1 and the character
            // before it is at column - 2. That one must be a blank, or a word shifted to the left
            // could pass; column must therefore be at least 2.
            return lines[line].mid(column - 1, qstrlen(word)) == word && lines[line].at(column - 2) == ' ';
        };
        QVERIFY(wordAt(4, 4, "R") && wordAt(4, 6, "DATUM") && wordAt(4, 27, "IDX") && wordAt(4, 31, "DA")
                && wordAt(4, 46, "DF") && wordAt(4, 61, "DX") && wordAt(4, 76, "DY") && wordAt(4, 91, "DZ"));
        // The + 1 here and below is the CR, which stays on the line because the file was split at
        // LF.
        QCOMPARE(lines[4].size(), 92 + 1);
        QCOMPARE(lines[5], QByteArray("M  G WGS 84               121 +0.000000e+000 +0.000000e+000 +0.000000e+000 "
                                      "+0.000000e+000 +0.000000e+000\r"));
        QCOMPARE(lines[8], QByteArray("U  LAT LON DEG\r"));
        QVERIFY(wordAt(10, 4, "IDNT") && wordAt(10, 11, "LATITUDE") && wordAt(10, 23, "LONGITUDE") && wordAt(10, 36, "DATE")
                && wordAt(10, 46, "TIME") && wordAt(10, 55, "ALT") && wordAt(10, 61, "DESCRIPTION")
                && wordAt(10, 102, "PROXIMITY") && wordAt(10, 116, "SYMBOL") && wordAt(10, 123, ";waypts"));
        QCOMPARE(lines[10].size(), 129 + 1);
        // The description fills 40 columns: 14 letters and 26 blanks. Proximity and symbol come
        // behind it at fixed places, so a description of another width would move them.
        QCOMPARE(lines[11], "W  D01120 N45.8634000 E006.1725000 05-MAR-24 14:07:09 01200 Take-off north"
                                + QByteArray(26, ' ') + " 0.00000e+000  00018\r");
        QCOMPARE(lines[11].size(), 120 + 1);
        // The first 60 characters run from the record letter to the blank before the description,
        // which starts at column 61.
        QCOMPARE(lines[12].mid(0, 60), QByteArray("W  TOP    S45.5000000 W000.5000000 05-MAR-24 14:07:09 00000 "));
        // A negative altitude keeps its five columns; exactly 0 is south and west.
        QCOMPARE(lines[13].mid(0, 60), QByteArray("W  LONGNA S00.0000000 W000.0000000 05-MAR-24 14:07:09 -0050 "));
        QCOMPARE(lines[14], QByteArray());
    }

    // Fields are taken by column, so the sample lines keep the exact widths the writer gives, even
    // where a line ends early.
    void pcx5Read()
    {
        const QString record = QStringLiteral("W  D01120 N45.8634000 E006.1725000 05-MAR-24 14:07:09 01200 Take-off north")
            + QString(26, QLatin1Char(' ')) + QStringLiteral(" 0.00000e+000  00018\r");
        const QString text = QStringLiteral("\r\nI  PCX5 2.09\r\n") + record + QStringLiteral("\n")
            + QStringLiteral("w  TOP    S05.2500000 W000.5000000 05-MAR-24 14:07:09 -9999 \r\n")
            + QStringLiteral("W  ABC    N00.5000000 E000.5000000 05-MAR-24 14:07:09 00000 A description of many words\r\n")
            + QStringLiteral("W  NEG    N00.5000000 E000.5000000 05-MAR-24 14:07:09 -0050 \r\n")
            + QStringLiteral("W  OFF    N90.5000000 E000.5000000 05-MAR-24 14:07:09 00000 \r\n")
            + QStringLiteral("W  OFF    N00.5000000 E180.5000000 05-MAR-24 14:07:09 00000 \r\n")
            + QStringLiteral("W  OFF    N00.5000000 X000.5000000 05-MAR-24 14:07:09 00000 \r\n");
        const WaypointReading r = Lit_PCX(text);
        // An altitude of -9999 or 0 gives an empty cell. Short names keep their padding blanks,
        // and an empty description is filled from the padded short name. A description without the
        // trailing columns is kept whole, well past 17 characters.
        QCOMPARE(r.rows, (WaypointRows{row("D01120", "1200", "Take-off north", "45.8634000", "6.1725000"),
                                       row("TOP   ", "", "TOP              ", "-5.2500000", "-.5000000"),
                                       row("ABC   ", "", "A description of many words", ".5000000", ".5000000"),
                                       row("NEG   ", "-50", "NEG              ", ".5000000", ".5000000")}));
        // Latitude 90.5, longitude 180.5 and the hemisphere letter X are refused one by one; each
        // line has a single fault, so each check is exercised by itself.
        QCOMPARE(r.badLines.size(), 3);
        QCOMPARE(r.badLines[0].number, 7);
        QCOMPARE(r.shortNamesCarryAltitude, std::optional<bool>(true));
        // Lines ended by CR alone are one piece: no waypoint unless the text begins with W.
        QVERIFY(Lit_PCX(QStringLiteral("I  PCX5\r") + record).rows.isEmpty());
    }

    // The expected document is put together from a head, one placemark and a tail, each line with
    // its number of tabs. The fixed icon host in the texts makes the result independent of the
    // configured one.
    void kmlWritten()
    {
        const KmlWaypointTexts texts{QStringLiteral("alps"), QStringLiteral("Generated with "),
                                     QStringLiteral("Waypoints"), QStringLiteral("https://maps.example.org")};
        const QString href = QStringLiteral("<href>https://maps.example.org/mapfiles/kml/pal4/icon61.png</href>");
        QList<QPair<int, QString>> head = {
            {0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
            {0, "<kml xmlns=\"http://www.opengis.net/kml/2.2\""},
            {0, "         xmlns:gx=\"http://www.google.com/kml/ext/2.2\">"},
            {1, "<Document>"},
            {2, "<name>alps</name>"},
            {2, "<snippet>Generated with Vantil</snippet>"},
            {2, "<!-- Normal waypoint style -->"},
            {2, "<Style id=\"waypoint_n\">"},
            {3, "<IconStyle>"},
            {4, "<Icon>"},
            {5, href},
            {4, "</Icon>"},
            {3, "</IconStyle>"},
            {2, "</Style>"},
            {2, "<!-- Highlighted waypoint style -->"},
            {2, "<Style id=\"waypoint_h\">"},
            {3, "<IconStyle>"},
            {4, "<scale>1.2</scale>"},
            {4, "<Icon>"},
            {5, href},
            {4, "</Icon>"},
            {3, "</IconStyle>"},
            {2, "</Style>"},
            {2, "<StyleMap id=\"waypoint\">"},
            {3, "<Pair>"},
            {4, "<key>normal</key>"},
            {4, "<styleUrl>#waypoint_n</styleUrl>"},
            {3, "</Pair>"},
            {3, "<Pair>"},
            {4, "<key>highlight</key>"},
            {4, "<styleUrl>#waypoint_h</styleUrl>"},
            {3, "</Pair>"},
            {2, "</StyleMap>"},
            {2, "<Folder>"},
            {3, "<name>Waypoints</name>"},
        };
        const QList<QPair<int, QString>> tail = {{2, "</Folder>"}, {1, "</Document>"}, {0, "</kml>"}};
        // KML wants longitude before latitude, the reverse of the row. Markup characters in names
        // and descriptions must be escaped, or "<b>" would open an element.
        const QList<QPair<int, QString>> placemark = {
            {3, "<Placemark>"},
            {4, "<name>A&amp;B</name>"},
            {4, "<description>&lt;b&gt;Parking &amp; Bus</description>"},
            {4, "<styleUrl>#waypoint</styleUrl>"},
            {4, "<Point>"},
            {5, "<coordinates>6.1725,45.8634,1200</coordinates>"},
            {4, "</Point>"},
            {3, "</Placemark>"},
        };
        QCOMPARE(Ecrit_Kml({row("A&B", "1200", "<b>Parking & Bus", "45.8634", "6.1725")}, texts),
                 tabbed(head + placemark + tail));
        // Without waypoints the styles and the empty folder are still written, and the document
        // stays complete.
        QCOMPARE(Ecrit_Kml({}, texts), tabbed(head + tail));
        // Without a current file; a row of empty cells.
        KmlWaypointTexts unnamed = texts;
        // An empty document name is replaced by a fixed title.
        unnamed.documentName.clear();
        const QByteArray doc = Ecrit_Kml({WaypointRow{}}, unnamed);
        QVERIFY(doc.contains("\t\t<name>WAYPOINTS</name>\r\n"));
        QVERIFY(doc.contains("\t\t\t\t<name></name>\r\n\t\t\t\t<description></description>\r\n"));
        // Coordinate cells are copied as they are: an empty one stays empty here, whereas the GPX
        // writer turns it into a zero.
        QVERIFY(doc.contains("<coordinates>,,</coordinates>"));
    }

    void kmlRead()
    {
        const QString text = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<k:kml xmlns:k=\"http://www.opengis.net/kml/2.2\">\n"
            " <Document>\n"
            "  <Placemark><name>Direct</name><Point><coordinates>1,2,3</coordinates></Point></Placemark>\n"
            "  <Folder>\n"
            "   <Placemark><name>Annecy</name><Point><coordinates>6.1,45.2,980</coordinates></Point></Placemark>\n"
            "   <Placemark><name>Annecy</name><Point><coordinates>6.1,45.2,45</coordinates></Point></Placemark>\n"
            "   <PLACEMARK><k:NAME>forclaz nord</k:NAME><Description><![CDATA[Forclaz & co]]></Description></PLACEMARK>\n"
            "   <Placemark><name>Long</name><description>d</description>"
            "<Point><coordinates>6.123456789,45.1234567,1250.7</coordinates></Point></Placemark>\n"
            "   <Placemark><name>TwoValues</name><description>d</description>"
            "<Point><coordinates>6.1,45.2</coordinates></Point></Placemark>\n"
            "   <Placemark><name>TwoTuples</name><Point><coordinates>6.1,45.2,1000 6.2,45.3,1100</coordinates></Point></Placemark>\n"
            "   <Placemark><name>Blanks</name><description>d</description><Point><coordinates>\n  6.1,45.2,980\n  </coordinates></Point></Placemark>\n"
            "   <Placemark><name>first</name><name>second</name><description>d</description></Placemark>\n"
            "   <Placemark><name></name><description>no name</description></Placemark>\n"
            "   <Placemark><name>Multi</name><description>d</description><MultiGeometry><Point><coordinates>1,2,3</coordinates></Point></MultiGeometry></Placemark>\n"
            "   <Folder><Placemark><name>Nested</name><Point><coordinates>7,46</coordinates></Point></Placemark></Folder>\n"
            "  </Folder>\n"
            " </Document>\n"
            "</k:kml>");
        // Without a description, the name becomes the description, and the code is its first three
        // letters in upper case with the altitude in metres on at least three figures: 45 gives
        // ANN045, 1000 gives TWO1000. With a description, the code is the whole name in upper
        // case. Coordinates are cut, not rounded, to six decimals: 6.123456789 gives 6.123456. Of
        // several coordinate groups the first counts.
        const WaypointReading r = Lit_Kml(text);
        // Placemarks at any depth; points with or without altitude; a placemark without a point is
        // reported by the line it starts on.
        QCOMPARE(r.rows, (WaypointRows{
                             row("DIR003", "3", "Direct", "2", "1"),
                             row("ANN980", "980", "Annecy", "45.2", "6.1"),
                             row("ANN045", "45", "Annecy", "45.2", "6.1"),
                             row("LONG", "1250", "d", "45.123456", "6.123456"),
                             row("TWOVALUES", "", "d", "45.2", "6.1"),
                             row("TWO1000", "1000", "TwoTuples", "45.2", "6.1"),
                             row("BLANKS", "980", "d", "45.2", "6.1"),
                             row("MULTI", "3", "d", "2", "1"),
                             row("NES000", "", "Nested", "46", "7"),
                         }));
        // Three placemarks have no point: forclaz nord, the one with two names and the one with an
        // empty name.
        QCOMPARE(r.badLines.size(), 3);
        // Element names match in any case and with a namespace prefix, so PLACEMARK is recognised,
        // and the report shows it in the usual spelling with the name found inside.
        QCOMPARE(r.badLines[0], (BadLine{8, QStringLiteral("<Placemark> forclaz nord")}));
        QVERIFY(r.xmlError.isEmpty());
        QVERIFY(!r.shortNamesCarryAltitude);
    }

    void gpxWritten()
    {
        const QDateTime at(QDate(2015, 7, 14), QTime(16, 5, 9));
        // The second row is nearly empty to show the defaults: a missing longitude or altitude is
        // written as zero, while empty texts keep their elements.
        const QByteArray file = Ecrit_GPX({row("D01120", "850.7", "Parking & Bus", "45.9", "6.1234567"),
                                           row("", "", "", "-0.5", "")},
                                          QStringLiteral("Vantil 2.1.3"), at);
        // Coordinates are rounded to six decimals, 6.1234567 to 6.123457, but the altitude is cut
        // to whole metres, 850.7 to 850.0. The description goes into both cmt and desc. The
        // ampersand is escaped, and the time carries no zone.
        QCOMPARE(file, crlf({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                             "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"",
                             "     creator=\"Vantil 2.1.3\"",
                             "     version=\"1.1\"",
                             "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                             "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">",
                             "     <metadata>",
                             "          <time>2015-07-14T16:05:09</time>",
                             "     </metadata>",
                             "     <wpt lat=\"45.900000\" lon=\"6.123457\">",
                             "        <ele>850.0</ele>",
                             "        <time>2015-07-14T16:05:09</time>",
                             "        <name>D01120</name>",
                             "        <cmt>Parking &amp; Bus</cmt>",
                             "        <desc>Parking &amp; Bus</desc>",
                             "        <sym>Dot</sym>",
                             "     </wpt>",
                             "     <wpt lat=\"-.500000\" lon=\".000000\">",
                             "        <ele>.0</ele>",
                             "        <time>2015-07-14T16:05:09</time>",
                             "        <name></name>",
                             "        <cmt></cmt>",
                             "        <desc></desc>",
                             "        <sym>Dot</sym>",
                             "     </wpt>",
                             "</gpx>"}));
    }

    // A row is produced for each name and takes the altitude read so far, so the order of the
    // child elements matters.
    void gpxRead()
    {
        const QString text = QStringLiteral(
            "<?xml version=\"1.0\"?>\n<g:gpx xmlns:g=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">\n"
            " <wpt lat=\"45.12345678\" lon=\"6.5\"><ele>985.4</ele><name>Annecy</name></wpt>\n"
            " <WPT lat=\"1\" lon=\"2\"><name>Ab</name><ele>100</ele></WPT>\n"
            " <g:wpt lat=\"3\" lon=\"4\"><ele>1200</ele><name>first</name><ele>1300</ele><name>second</name></g:wpt>\n"
            " <wpt lat=\"5\" lon=\"6\"><ele>1</ele><name></name></wpt>\n"
            " <wpt lat=\"7\" lon=\"8\"><name>Col</name><cmt>comment</cmt></wpt>\n"
            " <wpt lat=\"9\" lon=\"10\"><name>Col</name><cmt>comment</cmt><desc>described</desc></wpt>\n"
            " <rte><rtept lat=\"1\" lon=\"1\"><name>route</name></rtept></rte>\n"
            " <extensions><wpt lat=\"1\" lon=\"1\"><name>nested</name></wpt></extensions>\n"
            "</g:gpx>\n");
        const WaypointReading r = Lit_GPX(text);
        // The code takes three letters and the altitude in tens of metres: 985.4 gives ANN098. For
        // "Ab" the altitude follows the name and comes too late, hence AB000 and an empty cell;
        // the waypoint with two names gives two rows. With a comment or description the code is
        // the name alone, and desc wins over cmt. Route points and a wpt nested in extensions are
        // ignored.
        QCOMPARE(r.rows, (WaypointRows{
                             row("ANN098", "985.4", "Annecy", "45.12345678", "6.5"),
                             row("AB000", "", "Ab", "1", "2"),
                             row("FIR120", "1200", "first", "3", "4"),
                             row("SEC130", "1300", "second", "3", "4"),
                             row("", "1", "", "5", "6"),
                             row("COL", "", "comment", "7", "8"),
                             row("COL", "", "described", "9", "10"),
                         }));
        QVERIFY(Lit_GPX(QStringLiteral("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"/>")).rows.isEmpty());
    }

    // The quick scanner gives the tokens QXmlStreamReader gives for plain documents, and stops at
    // every fault QXmlStreamReader finds, so that the strict reading then takes over.
    void quickXmlTokens_data()
    {
        QTest::addColumn<QString>("text");
        // True where the quick scanner must read the text to its end; false where it must stop
        // with an error.
        QTest::addColumn<bool>("plain");
        QTest::newRow("entities") << "<?xml version=\"1.0\"?>\n<g><wpt lat='1 &amp; 2'>a &lt;b&gt; &#233;&#x20AC; &quot;c&apos;</wpt></g>" << true;
        QTest::newRow("character data, comments, instructions")
            << "<!-- head --><g><n><![CDATA[<x> & y]]> and <!-- not text -->more<?pi x?></n><e/><e a=\"1\" /></g>\n<!-- tail -->" << true;
        QTest::newRow("prefixes and blanks") << "<a:g xmlns:a=\"u\">\n  <a:wpt  lat = \"3\" >\n x \n</a:wpt >\n</a:g>" << true;
        // The one row that is well-formed XML and still refused: the quick scanner does not handle
        // document types, so only its own error is checked below.
        QTest::newRow("document type") << "<!DOCTYPE g [<!ENTITY e \"v\">]><g>&e;</g>" << false;
        QTest::newRow("mismatched tags") << "<g><a></b></g>" << false;
        QTest::newRow("unclosed") << "<g><a></a>" << false;
        QTest::newRow("two roots") << "<g/><g/>" << false;
        QTest::newRow("text outside") << "x<g/>" << false;
        QTest::newRow("undefined entity") << "<g>&nbsp;</g>" << false;
        QTest::newRow("blank in a character reference") << "<g>&#\n233;</g>" << false;
        QTest::newRow("unquoted attribute") << "<g a=1/>" << false;
        QTest::newRow("repeated attribute") << "<g a='1' a='2'/>" << false;
        QTest::newRow("less-than in a value") << "<g a='<'/>" << false;
        QTest::newRow("unclosed comment") << "<g><!-- </g>" << false;
        QTest::newRow("empty") << "" << false;
    }
    void quickXmlTokens()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        // The test function has the same name and would hide the scanner, so the global one is
        // called with "::".
        const std::unique_ptr<XmlTokens> quick = ::quickXmlTokens(text);
        const std::unique_ptr<XmlTokens> strict = strictXmlTokens(text);
        // The tokens must be drawn to the end before error() is asked, since a fault is only met
        // on the way.
        const QString quickTrace = tokenTrace(*quick);
        const QString strictTrace = tokenTrace(*strict);
        QCOMPARE(quick->error().isEmpty(), plain);
        // For plain text both traces must agree. For a refused text the strict reader must object
        // too, which shows that the quick scanner does not turn away readable documents.
        if (plain)
            QCOMPARE(quickTrace, strictTrace);
        else if (QTest::currentDataTag() != QLatin1String("document type"))
            QVERIFY2(!strict->error().isEmpty(), qPrintable(strictTrace));
    }

    // XML that is not well formed ends the reading with its reason: no row, no crash.
    void brokenXml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unclosed") << "<kml xmlns=\"k\">\n<Document><Folder><Placemark><name>A</name></Placemark>\n</kml>";
        QTest::newRow("truncated") << "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n<wpt lat=\"1\" lon=\"2\"><name>A";
        QTest::newRow("undefined entity") << "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt><name>&nbsp;</name></wpt></gpx>";
        QTest::newRow("two roots") << "<kml xmlns=\"k\"/><kml/>";
        // 100000 open elements: a reader that called itself for each level could exhaust the stack
        // here, where an ordinary error is expected.
        QTest::newRow("nested too deep") << "<kml xmlns=\"k\">" + QString("<a>").repeated(100000);
    }
    void brokenXml()
    {
        QFETCH(QString, text);
        const WaypointReading r = Decodage(text);
        // The format must be recognised even though the document is broken; otherwise the user
        // would get the message for an unknown file instead of the XML reason.
        QVERIFY(r.format == WaypointFormat::Kml || r.format == WaypointFormat::Gpx);
        QVERIFY(r.rows.isEmpty());
        QVERIFY(!r.xmlError.isEmpty());
        QVERIFY(r.xmlErrorLine >= 1);
    }

    // The manager reads a file's bytes: GPX and KML in UTF-8 straight from them, every other
    // file by its decoded text. Both give what the decoded text gives, in every encoding, with
    // the lines of faults and of unreadable waypoints.
    void fileBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("firstDesc");
        QTest::addColumn<int>("errorLine");
        QTest::addColumn<QList<int>>("badLines");
        // The text stops inside the name, after "Caf", so that each row below can add the next
        // letter in its own encoding before the common end.
        const QByteArray gpx = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n<wpt lat=\"1\" lon=\"2\"><name>Caf";
        const QByteArray end = "</name></wpt></gpx>";
        QTest::newRow("UTF-8") << gpx + "\xC3\xA9" + end << "Café" << 0 << QList<int>{};
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + gpx + "\xC3\xA9" + end << "Café" << 0 << QList<int>{};
        // 0xE9 followed by "<" is not a valid UTF-8 sequence, so the whole file is taken as
        // Windows-1252.
        QTest::newRow("Windows-1252") << gpx + "\xE9" + end << "Café" << 0 << QList<int>{};
        QByteArray utf16("\xFF\xFE");
        // After the mark FF FE the low byte of each unit comes first. Casting whole units would
        // lose the high byte.
        for (const QChar c : QString::fromUtf8(gpx + "\xC3\xA9" + end))
            utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
        QTest::newRow("UTF-16") << utf16 << "Café" << 0 << QList<int>{};
        // UTF-8 shapes Qt's decoder refuses: the file is then Windows-1252.
        QTest::newRow("encoded surrogate") << gpx + "\xED\xA0\x80" + end << "Cafí\u00A0€" << 0 << QList<int>{};
        // C0 AF would be an overlong form of "/". Taken as Windows-1252, the two bytes are two
        // characters.
        QTest::newRow("overlong") << gpx + "\xC0\xAF" + end << "CafÀ¯" << 0 << QList<int>{};
        // A valid four-byte sequence, one character outside the basic plane that QString holds as
        // two units.
        QTest::newRow("four bytes") << gpx + "\xF0\x9F\x98\x80" + end << "Caf😀" << 0 << QList<int>{};
        // The first placemark has no description, so its name is what firstDesc sees. The second
        // has a line and no point and is reported by its line, 3.
        QTest::newRow("KML") << QByteArray("<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n<Placemark><name>"
                                           "\xC3\x89t\xC3\xA9</name><Point><coordinates>6,45</coordinates></Point></Placemark>\n"
                                           "<Placemark><name>Line</name><LineString/></Placemark></Document></kml>")
                             << "Été" << 0 << QList<int>{3};
        QTest::newRow("unreadable waypoints")
            << QByteArray("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n<wpt lat=\"91\" lon=\"2\"/>\n\n"
                          "<wpt lat=\"1\" lon=\"2\"><name>Ok</name></wpt>\n<wpt lat=\"1\" lon=\"x\"/>\n</gpx>")
            << "Ok" << 0 << QList<int>{2, 5};
        QTest::newRow("fault") << QByteArray("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">\n<wpt lat=\"1\" lon=\"2\">\n"
                                             "<name>A</nam></wpt></gpx>")
                               << "" << 3 << QList<int>{};
        // The entity is defined in the document type and used in the name. The quick scanner
        // refuses such a document, so the right text shows that the strict reading took over.
        QTest::newRow("document type") << QByteArray("<!DOCTYPE gpx [<!ENTITY e \"\xC3\x89t\xC3\xA9\">]>\n"
                                                     "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"1\" "
                                                     "lon=\"2\"><name>&e;</name></wpt></gpx>")
                                       << "Été" << 0 << QList<int>{};
    }
    void fileBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, firstDesc);
        QFETCH(int, errorLine);
        QFETCH(QList<int>, badLines);
        const WaypointReading r = readWaypointFile(bytes);
        // The same bytes by the longer way, through decoded text. The comparisons below keep the
        // direct UTF-8 path from drifting away from it.
        const WaypointReading decoded = Decodage(decodeWaypointFile(bytes));
        QCOMPARE(r.format, decoded.format);
        QCOMPARE(r.rows, decoded.rows);
        QCOMPARE(r.badLines, decoded.badLines);
        QCOMPARE(r.xmlError, decoded.xmlError);
        QCOMPARE(r.xmlErrorLine, errorLine);
        QCOMPARE(decoded.xmlErrorLine, errorLine);
        // Rows may be missing when the XML is at fault, and first() must not be called on an empty
        // list.
        QCOMPARE(r.rows.isEmpty() ? QString() : r.rows.first().desc, firstDesc);
        QList<int> numbers;
        for (const BadLine &b : r.badLines)
            numbers.append(b.number);
        QCOMPARE(numbers, badLines);
    }

    void cupWritten()
    {
        // The description becomes the title. A quote inside a field is doubled, an empty altitude
        // leaves the unit alone, and a missing or unreadable coordinate becomes zero. 45.9999999
        // rounds to 60.000 minutes and carries to 4600.000N.
        QCOMPARE(Ecrit_Cup({row("TOP123", "1234", "Mont test", "46.5", "-7.25"), row("Q\"T", "", "a, \"b\"", "", "x"),
                            row("N", "12", "North", "45.9999999", "0.0000001")}),
                 crlf({"Title,Code,Country,Latitude,Longitude,Elevation,Style,Direction,Length,Frequency,Description",
                       "\"Mont test\",\"TOP123\",,4630.000N,00715.000W,1234m,1,,,,",
                       "\"a, \"\"b\"\"\",\"Q\"\"T\",,0000.000N,00000.000E,m,1,,,,",
                       "\"North\",\"N\",,4600.000N,00000.000E,12m,1,,,,"}));
        QCOMPARE(Ecrit_Cup({}), crlf({"Title,Code,Country,Latitude,Longitude,Elevation,Style,Direction,Length,Frequency,Description"}));
    }

    // The first line is skipped whatever its column names are, and lines starting with "*" are
    // comments. Both still count in the line numbers.
    void cupRead()
    {
        const QString text = QStringLiteral(
            "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
            "* a comment\r\n"
            "\"Feet\",\"FEET\",FR,4553.123N,00612.345E,1000ft,1\r\n"
            "\"Metres\",\"MET\",FR,4553.123S,00612.345W,504.7m\r\n"
            "\"Five\",\"FIVE\",FR,4553.123N,00612.345E\r\n"
            "\"Low\",\"LOW\",,0030.000N,00000.500E,12M,1,,,,\r\n"
            "\"Col, north\",UNQUOTED,,4553.123N,00612.345E,1500m,1,,,,\"Task of the day\"\r\n"
            "\"Taskent\",\"TASK\",,4553.123N,00612.345E,0m,1,,,,\r\n"
            "\"Bad\",\"BAD\",,4575.000N,00612.345E,0m,1,,,,\r\n"
            "\r\n"
            "-----Related Tasks-----\r\n"
            "\"After\",\"AFTER\",,4553.123N,00612.345E,0m,1,,,,\r\n");
        const WaypointReading r = Lit_Cup(text);
        // Minutes become a fraction: 53.123 / 60 = 0.885383. 1000 ft is 304.8 m and is cut to 304,
        // as 504.7 is to 504; altitude 0 stays "0" here. A quoted comma does not split the title,
        // and the title Taskent does not start the task section, after which nothing is read.
        QCOMPARE(r.rows, (WaypointRows{
                             row("FEET", "304", "Feet", "45.885383", "6.205750"),
                             row("MET", "504", "Metres", "-45.885383", "-006.205750"),
                             row("LOW", "12", "Low", ".500000", ".008333"),
                             row("UNQUOTED", "1500", "Col, north", "45.885383", "6.205750"),
                             row("TASK", "0", "Taskent", "45.885383", "6.205750"),
                         }));
        QCOMPARE(r.badLines.size(), 2);
        QCOMPARE(r.badLines[0], (BadLine{5, QStringLiteral("\"Five\",\"FIVE\",FR,4553.123N,00612.345E\r")}));
        QCOMPARE(r.badLines[1].number, 9);
        QVERIFY(!r.shortNamesCarryAltitude);
        // Lines ended by CR alone are one line, the header: nothing is read.
        QVERIFY(Lit_Cup(QString(text).remove(QLatin1Char('\n'))).rows.isEmpty());
    }

    // A real CUP file: comment lines, runway and frequency columns, a task section at the end.
    void realCupFile()
    {
        QFile file(testDataPath(QStringLiteral("waypoints/simple.cup")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Taken through the decoding and recognition steps and not straight to Lit_Cup, so the
        // heading of a real file must be recognised as well.
        const WaypointReading r = Decodage(decodeWaypointFile(file.readAll()));
        QCOMPARE(r.format, WaypointFormat::Cup);
        QVERIFY(r.badLines.isEmpty());
        QCOMPARE(r.rows.size(), 8);
        QCOMPARE(r.rows.first(), row("MEIER", "164", "Meiersberg", "51.299717", "6.956383"));
        QCOMPARE(r.rows[3], row("SYDNE", "6", "Sydney Nsw Kinss", "-33.946117", "151.177217"));
        QCOMPARE(r.rows.last(), row("EDDLN0", "28", "Eddln0 Eddl N P", "51.406667", "6.748333"));
    }

    // Every format written and read back gives the same waypoints, within its precision and
    // widths; short names come back in upper case from KML and GPX.
    void roundTrips_data()
    {
        QTest::addColumn<WaypointFormat>("format");
        QTest::addColumn<double>("tolerance"); // degrees
        // Each tolerance is one unit of the last decimal kept: the sixth or seventh of a degree,
        // or for CUP a thousandth of a minute, about 0.000017 degree.
        QTest::newRow("OziExplorer") << WaypointFormat::Ozi << 1e-6;
        QTest::newRow("CompeGPS") << WaypointFormat::CompeGps << 1e-7;
        QTest::newRow("PCX5") << WaypointFormat::Pcx << 1e-7;
        QTest::newRow("KML") << WaypointFormat::Kml << 1e-6;
        QTest::newRow("GPX") << WaypointFormat::Gpx << 1e-6;
        QTest::newRow("CUP") << WaypointFormat::Cup << 0.001 / 60;
    }
    void roundTrips()
    {
        QFETCH(WaypointFormat, format);
        QFETCH(double, tolerance);
        TestApp t;
        t.app.Ini_Langues();
        // The rows are chosen for the edges: markup characters, an accented capital, a longitude
        // that rounds to minus zero, and a position that rounds to 90 and 180 degrees, which the
        // readers must still accept. The codes have six characters, so no format cuts them.
        const WaypointRows rows{
            TakeOff,
            row("SUD045", "450", "L'Arbois & Co <3>", "-33.512345", "-70.2512345"),
            row("EQU000", "0", "Équateur", "0.5", "-0.0000004"),
            row("ABC481", "4810", "Top", "89.9999999", "179.9999999"),
        };
        const QString path = t.home.path(QStringLiteral("list.") + waypointFileType(format).extension);
        // The empty path stands for a list without a current file.
        writeWaypointFile(path, format, rows, WaypointWriteContext::current(QString()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const WaypointReading r = Decodage(decodeWaypointFile(file.readAll()));
        QCOMPARE(r.format, format);
        QVERIFY(r.badLines.isEmpty());
        QCOMPARE(r.rows.size(), rows.size());
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const WaypointRow &was = rows[k];
            const WaypointRow &is = r.rows[k];
            QCOMPARE(is.code, was.code);
            // Readers may leave the padding of fixed-width columns on the description.
            QCOMPARE(is.desc.trimmed(), was.desc);
            // Compared as numbers because several readers give an empty cell for altitude 0, where
            // the row had "0".
            QCOMPARE(leadingInt(is.alt), leadingInt(was.alt));
            QVERIFY2(std::fabs(leadingNumber(is.lat) - leadingNumber(was.lat)) <= tolerance, qPrintable(is.lat));
            QVERIFY2(std::fabs(leadingNumber(is.lon) - leadingNumber(was.lon)) <= tolerance, qPrintable(is.lon));
        }
    }

    void writeContext()
    {
        TestApp t;
        t.app.Ini_Langues();
        t.app.Lang = 2;
        // Only the file name matters here, and nothing is opened: the folder and the last
        // extension are dropped, so "alps.2024.kml" gives "alps.2024".
        const WaypointWriteContext c = WaypointWriteContext::current(QStringLiteral("/home/p/alps.2024.kml"));
        // TestApp provides a fixed clock, which is why an exact time can be expected.
        QCOMPARE(c.now, QDateTime(QDate(2015, 7, 14), QTime(13, 5, 22)));
        QCOMPARE(c.documentName, QStringLiteral("alps.2024"));
        // Lang 2 selects the French text. Its trailing blank is part of it, because the writer
        // puts the program name straight behind.
        QCOMPARE(c.generatedWith, QStringLiteral("Produit avec "));
        QCOMPARE(c.folderName, QStringLiteral("Waypoints"));
        QCOMPARE(c.creator, QStringLiteral("Vantil %1.%2.%3").arg(t.app.MajorVersion).arg(t.app.MinorVersion).arg(t.app.BugVersion));
        QVERIFY(c.iconHost.startsWith(QLatin1String("https://")));
    }

    void writtenFileReplacedOrKept()
    {
        TestApp t;
        const QString path = t.home.path(QStringLiteral("list.cup"));
        // The old content is longer than the new one, so a file that was overwritten but not
        // shortened would keep a tail of "x".
        writeWholeFile(path, QByteArray(5000, 'x'));
        writeWaypointFile(path, WaypointFormat::Cup, {TakeOff}, {});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // CUP output takes nothing from the context, so the file must equal Ecrit_Cup even though
        // an empty context was passed.
        QCOMPARE(file.readAll(), Ecrit_Cup({TakeOff}));
        // The folder does not exist. The failure must reach the caller as FileWriteError and not
        // be swallowed.
        QVERIFY_THROWS_EXCEPTION(FileWriteError,
                                 writeWaypointFile(t.home.path(QStringLiteral("missing/list.cup")),
                                                   WaypointFormat::Cup, {TakeOff}, {}));
    }

    void userMessages()
    {
        TestApp t;
        t.app.Ini_Langues();
        t.app.Lang = 1;
        // An unrecognised text gives exactly one message, collected by the test dialogs instead of
        // being shown.
        tellReadingProblems(Decodage(QStringLiteral("no waypoints here")));
        QCOMPARE(t.dialogs->messages(), QStringList{QStringLiteral("Acess file problem")});

        QString compe = QStringLiteral("G  WGS 84\r\nU  1\r\n");
        for (int k = 0; k < 14; ++k)
            compe += QStringLiteral("W  BAD%1\r\n").arg(k);
        // The 14 bad lines are numbers 3 to 16, after the two header lines. Twelve are listed and
        // the rest is summed up, 14 - 12 = 2, so that a long file cannot fill the screen.
        QCOMPARE(readingMessages(Decodage(compe)),
                 QStringList{QStringLiteral("Bad format\nLine 3: W  BAD0\nLine 4: W  BAD1\nLine 5: W  BAD2\nLine 6: W  BAD3\n"
                                            "Line 7: W  BAD4\nLine 8: W  BAD5\nLine 9: W  BAD6\nLine 10: W  BAD7\n"
                                            "Line 11: W  BAD8\nLine 12: W  BAD9\nLine 13: W  BAD10\nLine 14: W  BAD11\n"
                                            "… and 2 more lines")});

        QCOMPARE(readingMessages(Decodage(QStringLiteral("G  WGS 84\r\nU  0\r\n"))),
                 QStringList{t.app.T(OwnText::waypointCompeGpsUtm)});

        const QStringList xml = readingMessages(Decodage(QStringLiteral("<kml xmlns=\"k\">\n\n<a></b>")));
        QCOMPARE(xml.size(), 1);
        // Only the beginning is compared, up to the line number; the reason behind it depends on
        // the XML parser.
        QVERIFY2(xml[0].startsWith(QLatin1String("The file is not well-formed XML (line 3): ")), qPrintable(xml[0]));
        // The single line is taken as the header, so there is neither a row nor a bad line, and an
        // empty list by itself gives no message.
        QVERIFY(readingMessages(Lit_Cup(QStringLiteral("\"A\",\"B\",,4553.123N,00612.345E,0m"))).isEmpty());
    }
};

// The test runs without a graphical session. The moc file is included by hand because the Q_OBJECT
// class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestWaypointFiles)
#include "test_waypoint_files.moc"
