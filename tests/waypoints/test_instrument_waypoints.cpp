/*
 * Checks the text lines exchanged with serial instruments in both directions. Waypoints go through
 * Ecrit_Wp, and the three line layouts it returns are compared whole; raw answers go through
 * Retour_GPS, which must recognise the layout, give the rows and number the lines it could not
 * read. One last case feeds written 6015 lines back into Lit_6015. French number formats are
 * installed before the cases run, so a conversion that followed the locale would show up as a
 * decimal comma.
 */
#include "common/FrenchLocale.h"
#include "common/LeadingNumber.h"
#include "instruments/SerialRequests.h"
#include "waypoints/InstrumentWaypoints.h"

#include <QtTest>

#include <cmath>

// The test tables keep their cells in QVariant, so the metatype system must know both enums.
Q_DECLARE_METATYPE(UploadName)
Q_DECLARE_METATYPE(WaypointFormat)

namespace {
// The cells are plain text in the order code, altitude, description, latitude, longitude. Decoding
// them as UTF-8 lets an accented letter count once in the fixed widths.
WaypointRow row(const char *code, const char *alt, const char *desc, const char *lat, const char *lon)
{
    return {QString::fromUtf8(code), QString::fromUtf8(alt), QString::fromUtf8(desc), QString::fromUtf8(lat),
            QString::fromUtf8(lon)};
}

// 0.8123 x 60 = 48.738 minutes and 0.2432 x 60 = 14.592, so the position is exact at the three
// decimals written.
const WaypointRow Deco = row("DEC125", "1250", "DECO EST", "45.8123", "6.2432");
} // namespace

// The waypoint lines sent to serial instruments and the readers of the lists they send back.
class TestInstrumentWaypoints : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useFrenchNumberFormats(); }

    // Which characters are reserved depends on the layout, as the last row shows: ';' separates
    // fields only in the third, where it becomes a blank, and is kept in the first two, where '*',
    // '$' and ',' are blanked.
    void uploadLines_data()
    {
        QTest::addColumn<WaypointRow>("waypoint");
        QTest::addColumn<UploadName>("name");
        QTest::addColumn<QString>("wp620");
        QTest::addColumn<QString>("wpFly");
        QTest::addColumn<QString>("wp615");

        // The name field is 17 characters wide in the first layout and 16 in the other two. The
        // first two lines stop at '*' because the checksum is added separately by Ajoute_Checksum.
        QTest::newRow("long name") << Deco << UploadName::Long
                                   << "$PBRWPR,4548.738,N,00614.592,E,,DECO EST         ,1250*"
                                   << "$PFMWPR,4548.738,N,00614.592,E,,DECO EST        ,1250*"
                                   << "DECO EST        ;N  45'48.738;E 006'14.592;  1250;   400";
        QTest::newRow("short name") << Deco << UploadName::Short
                                    << "$PBRWPR,4548.738,N,00614.592,E,,DEC125           ,1250*"
                                    << "$PFMWPR,4548.738,N,00614.592,E,,DEC125          ,1250*"
                                    << "DEC125          ;N  45'48.738;E 006'14.592;  1250;   400";
        QTest::newRow("mixed") << Deco << UploadName::Mixed
                               << "$PBRWPR,4548.738,N,00614.592,E,,DEC125 DECO EST  ,1250*"
                               << "$PFMWPR,4548.738,N,00614.592,E,,DEC125 DECO EST ,1250*"
                               << "DEC125 DECO EST ;N  45'48.738;E 006'14.592;  1250;   400";
        // The sign becomes a letter: -33.5 is 3330.000,S. Altitude 50 is filled with zeros to four
        // digits, or with blanks to six columns in the third layout.
        QTest::newRow("south and west")
            << row("", "50", "17 CHARACTERS HER", "-33.5", "-70.25") << UploadName::Long
            << "$PBRWPR,3330.000,S,07015.000,W,,17 CHARACTERS HER,0050*"
            << "$PFMWPR,3330.000,S,07015.000,W,,17 CHARACTERS HE,0050*"
            << "17 CHARACTERS HE;S  33'30.000;W 070'15.000;    50;   400";
        // Empty cells count as zero, north and east, but the third layout leaves its altitude
        // blank. A short name is cut to six characters.
        QTest::newRow("zero everywhere, placeholder row") << row("Clic ici", "", "", "", "") << UploadName::Short
            << "$PBRWPR,0000.000,N,00000.000,E,,Clic i           ,0000*"
            << "$PFMWPR,0000.000,N,00000.000,E,,Clic i          ,0000*"
            << "Clic i          ;N  00'00.000;E 000'00.000;      ;   400";
        // 0.9999999 degree is 59.999994 minutes, which rounds to 60.000 and must carry into the
        // next degree. The west letter comes from the sign before rounding, and 12345.9 is cut to
        // 12345, not rounded.
        QTest::newRow("wide altitude, cut name")
            << row("", "12345.9", "TWENTY CHARACTERS...", "0.9999999", "-0.0000001") << UploadName::Long
            << "$PBRWPR,0100.000,N,00000.000,W,,TWENTY CHARACTERS,12345*"
            << "$PFMWPR,0100.000,N,00000.000,W,,TWENTY CHARACTER,12345*"
            << "TWENTY CHARACTER;N  01'00.000;W 000'00.000; 12345;   400";
        QTest::newRow("negative altitude")
            << row("", "-50", "LOW", "1", "1") << UploadName::Long
            << "$PBRWPR,0100.000,N,00100.000,E,,LOW              ,-0050*"
            << "$PFMWPR,0100.000,N,00100.000,E,,LOW             ,-0050*"
            << "LOW             ;N  01'00.000;E 001'00.000;   -50;   400";
        // Separators and reserved characters would break the line or its checksum.
        QTest::newRow("unsafe name") << row("A;B", "1", "Col d'Été*$,;", "1", "1") << UploadName::Mixed
                                     << "$PBRWPR,0100.000,N,00100.000,E,,A;B Col d'Ete   ;,0001*"
                                     << "$PFMWPR,0100.000,N,00100.000,E,,A;B Col d'Ete   ,0001*"
                                     << "A B Col d'Ete   ;N  01'00.000;E 001'00.000;     1;   400";
    }
    void uploadLines()
    {
        QFETCH(WaypointRow, waypoint);
        QFETCH(UploadName, name);
        QFETCH(QString, wp620);
        QFETCH(QString, wpFly);
        QFETCH(QString, wp615);
        // The same waypoint goes in twice: one line each must come out, and nothing may carry over
        // from the first line to the second.
        const UploadLines lines = Ecrit_Wp({waypoint, waypoint}, name);
        QCOMPARE(lines.wp620, QStringList({wp620, wp620}));
        QCOMPARE(lines.wpFly, QStringList({wpFly, wpFly}));
        QCOMPARE(lines.wp615, QStringList({wp615, wp615}));
    }

    void uploadChecksums()
    {
        const UploadLines lines = Ecrit_Wp({Deco}, UploadName::Long);
        QCOMPARE(Ajoute_Checksum(lines.wp620[0]).right(2), QStringLiteral("47"));
        QCOMPARE(Ajoute_Checksum(lines.wpFly[0]).right(2), QStringLiteral("7C"));
        QVERIFY(Ecrit_Wp({}, UploadName::Long).wp620.isEmpty());
    }

    void answers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<WaypointFormat>("reader");
        QTest::addColumn<WaypointRows>("rows");
        QTest::addColumn<QList<int>>("badLines");

        QTest::newRow("6020") << "$PBRWPS,4512.345,N,00607.890,E,TKO123,TAKEOFF NORTH    ,1234*5C\r\n"
                                 "$PBRWPS,4512.345,s,00607.890,w,LOW007,LOW,0007*3C\r\n"
                                 "$PBRWPS,4512.345,N,00607.890\r\n"
                                 "$PBRWPS,45.2,N,00607.890,E,BAD,BAD,1*00\r\n"
                                 "\x11"
                              << WaypointFormat::Answer6020
                              << WaypointRows{row("TKO123", "1234", "TAKEOFF NORTH    ", "45.205750", "006.131500"),
                                              row("LOW007", "0007", "LOW", "-45.205750", "-006.131500")}
                              << QList<int>{3, 4};
        // This layout has no separate short name, so the code is the first six characters of the
        // name, blanks included.
        QTest::newRow("6015") << "TAKEOFF NORTH   ;N  45'12.345;E 006'07.890;  1234;   400\r\n"
                                 "AB              ;S  45'12.001;W 006'59.999;     0;   400\r\n"
                                 "SHORT;N  45'12.345;E 006'07.890\r\n"
                                 "\x11"
                              << WaypointFormat::Answer6015
                              << WaypointRows{row("TAKEOF", "1234", "TAKEOFF NORTH   ", "45.205750", "006.131500"),
                                              row("AB    ", "0", "AB              ", "-45.200017", "-006.999983")}
                              << QList<int>{3};
        // Positions are already in decimal degrees here. The code joins the first three characters
        // of the name to the altitude in tens of metres on three figures: 1234 gives TAK123, 85
        // gives Lac008. Altitude 0 gives an empty cell, and 1e30 makes the line unreadable.
        QTest::newRow("Flymaster") << "$PFMWPL,45.205750,N,006.131500,E,01234,TAKEOFF\r\n"
                                      "$PFMWPL,45.2,S,6.1,W,0,ZERO\n"
                                      "$PFMWPL,45.2,N,6.1,E,85,Lac\n"
                                      "$PFMWPL,45.2,N,,E,85,NoLongitude\n"
                                      "$PFMWPL,45.2,N,6.1,E,85\n"
                                      "$PFMWPL,45.2,N,6.1,E,1e30,TooHigh\n"
                                   << WaypointFormat::AnswerFly
                                   << WaypointRows{row("TAK123", "1234", "TAKEOFF", "45.205750", "6.131500"),
                                                   row("ZER000", "", "ZERO", "-45.2", "-6.1"),
                                                   row("Lac008", "85", "Lac", "45.2", "6.1")}
                                   << QList<int>{4, 5, 6};
        // A ';' in an earlier line must not turn the answer into a 6015 list, and that foreign
        // line is not reported as bad.
        QTest::newRow("6020 before a ';'") << "x;y\n$PBRWPS,4512.345,N,00607.890,E,A,B,1*00\n"
                                           << WaypointFormat::Answer6020
                                           << WaypointRows{row("A", "1", "B", "45.205750", "006.131500")} << QList<int>{};
        QTest::newRow("Flymaster before a ';'") << "x;y\n$pfmwpl,1,N,2,E,10,Name\n" << WaypointFormat::AnswerFly
                                                << WaypointRows{row("Nam001", "10", "Name", "1", "2")} << QList<int>{};
        QTest::newRow("no line of three fields") << "$PBRWPS,*38\r\n\x11" << WaypointFormat::Answer6020 << WaypointRows{}
                                                 << QList<int>{};
        QTest::newRow("no reader") << "OK\r\n" << WaypointFormat::None << WaypointRows{} << QList<int>{};
        QTest::newRow("empty") << "" << WaypointFormat::None << WaypointRows{} << QList<int>{};
    }
    void answers()
    {
        QFETCH(QString, answer);
        QFETCH(WaypointFormat, reader);
        QFETCH(WaypointRows, rows);
        QFETCH(QList<int>, badLines);
        const std::optional<WaypointReading> r = Retour_GPS(answer);
        QCOMPARE(r.has_value(), reader != WaypointFormat::None);
        if (!r)
            return;
        QCOMPARE(r->format, reader);
        QCOMPARE(r->rows, rows);
        QList<int> numbers;
        for (const BadLine &b : r->badLines)
            numbers.append(b.number);
        QCOMPARE(numbers, badLines);
        // The optional itself must be empty: one that held false would fail here too.
        QVERIFY(!r->shortNamesCarryAltitude);
    }

    // What a 6015 receives is what it sends back: the list comes home within its precision.
    void sentAndReadBack()
    {
        const WaypointRows rows{Deco, row("SUD045", "450", "South", "-33.512345", "-70.9999999")};
        const WaypointReading r = Lit_6015(Ecrit_Wp(rows, UploadName::Short).wp615.join(QLatin1Char('\n')));
        QCOMPARE(r.rows.size(), rows.size());
        for (qsizetype k = 0; k < rows.size(); ++k) {
            QCOMPARE(r.rows[k].code, rows[k].code);
            QCOMPARE(r.rows[k].alt, rows[k].alt);
            // The line keeps thousandths of a minute, so 0.001 / 60, about 0.000017 degree, may be
            // lost. The description is not compared because only the short name was sent.
            QVERIFY(std::fabs(leadingNumber(r.rows[k].lat) - leadingNumber(rows[k].lat)) <= 0.001 / 60);
            QVERIFY(std::fabs(leadingNumber(r.rows[k].lon) - leadingNumber(rows[k].lon)) <= 0.001 / 60);
        }
    }
};

QTEST_GUILESS_MAIN(TestInstrumentWaypoints)
#include "test_instrument_waypoints.moc"
