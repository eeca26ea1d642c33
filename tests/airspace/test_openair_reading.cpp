// Reading OpenAir text: the value parsers, the zone rules, and the real files of tests/data.
#include "airspace/OpenAirParser.h"
#include "airspace/OpenAirValues.h"
#include "airspace/ZoneColours.h"
#include "common/Cp1252.h"
#include "support/TestData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Reads a whole test file into memory. A missing file aborts the run through qFatal, because the
// QVERIFY family expands to a bare return and cannot be used in a function that returns a value.
QByteArray fileBytes(const QString &name)
{
    QFile f(testDataPath(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing test file %s", qPrintable(name));
    return f.readAll();
}

// Takes the same two steps as the tests that start from bytes: openAirText turns the bytes into
// text, then readOpenAir turns the text into zones and problems.
OpenAirReading readFile(const QString &name)
{
    return readOpenAir(openAirText(fileBytes(name)));
}

// Gives the first zone whose name matches exactly, case included, or null when there is none. The
// pointer goes into r.zones, so it is valid only while r lives and its list is unchanged.
const ZA *zoneNamed(const OpenAirReading &r, const QString &name)
{
    for (const ZA &z : r.zones)
        if (z.Name == name)
            return &z;
    return nullptr;
}

} // namespace

// Qt Test calls each private slot as a test, and runs a slot that has a partner ending in _data
// once for each row of that partner. The tests go from single values to whole zones to complete
// files, so a failure in an early one often explains the later ones.
class TestOpenAirReading : public QObject
{
    Q_OBJECT

private slots:
    // Limits in metres with what they are counted from; a value no limit can have is no limit.
    void altitudes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("metres");
        QTest::addColumn<int>("reference");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shown");
        // A row's values must have exactly the type of their column, so the references are held as
        // plain int here.
        const int msl = RefSeaLevel;
        const int gnd = RefGround;
        const int fl = RefFlightLevel;
        QTest::newRow("SFC") << "SFC" << 0 << gnd << true << "SFC";
        QTest::newRow("GND") << "GND" << 0 << gnd << true << "SFC";
        // A flight level counts hundreds of feet and the metres are cut, not rounded: 95 x 100 x
        // 0.3048 = 2895.6 gives 2895.
        QTest::newRow("FL95") << "FL95" << 2895 << fl << true << "FL 95";
        // The fraction of a level is dropped before the conversion: 65.9 becomes 65, then 6500 ft
        // = 1981.2 m gives 1981. Converting 65.9 directly would give 2008.
        QTest::newRow("FL 65.9") << "FL 65.9" << 1981 << fl << true << "FL 65";
        QTest::newRow("FL065") << "FL065" << 1981 << fl << true << "FL 65";
        QTest::newRow("fl 100") << "fl 100" << 3048 << fl << true << "FL 100";
        QTest::newRow("1500ft") << "1500ft" << 457 << msl << true << "457 m";
        QTest::newRow("2000ft AMSL") << "2000ft AMSL" << 609 << msl << true << "609 m";
        QTest::newRow("2000 AGL") << "2000 AGL" << 609 << gnd << true << "609 m AGL";
        QTest::newRow("2500ft GND") << "2500ft GND" << 762 << gnd << true << "762 m AGL";
        QTest::newRow("1000 ft agl") << "1000 ft agl" << 304 << gnd << true << "304 m AGL";
        // The M of MSL must not be taken for metres: 1000 ft is 304.8 m, cut to 304. In "3000M
        // MSL" below, the first M is a unit of its own and the value stays 3000.
        QTest::newRow("1000MSL is feet") << "1000MSL" << 304 << msl << true << "304 m";
        QTest::newRow("3000 m") << "3000 m" << 3000 << msl << true << "3000 m";
        QTest::newRow("3000M MSL") << "3000M MSL" << 3000 << msl << true << "3000 m";
        QTest::newRow("decimal metres") << "1500.5 m" << 1500 << msl << true << "1500 m";
        QTest::newRow("decimal feet") << "1500.5ft" << 457 << msl << true << "457 m";
        // A bare 0 counts from sea level and shows as "0 m", while SFC and GND have the same 0
        // metres but count from the ground and show as "SFC". The reference is what tells them
        // apart.
        QTest::newRow("0") << "0" << 0 << msl << true << "0 m";
        // 99999 is the metres value that stands for no upper limit; limitText turns it back into
        // "UNL".
        QTest::newRow("UNLTD") << "UNLTD" << 99999 << msl << true << "UNL";
        QTest::newRow("UNLIMITED") << "UNLIMITED" << 99999 << msl << true << "UNL";
        // In the rows that are refused, only ok is compared; their metres, reference and shown
        // text are fillers.
        QTest::newRow("FL9e99") << "FL9e99" << 0 << fl << false << "";
        QTest::newRow("FL1000") << "FL1000" << 0 << fl << false << "";
        QTest::newRow("FL without a level") << "FL" << 0 << fl << false << "";
        QTest::newRow("beyond any airspace") << "400000 ft" << 0 << msl << false << "";
        QTest::newRow("no number") << "ASK ATC" << 0 << msl << false << "";
    }
    void altitudes()
    {
        QFETCH(QString, text);
        QFETCH(int, metres);
        QFETCH(int, reference);
        QFETCH(bool, ok);
        QFETCH(QString, shown);
        const AltitudeLimit limit = Decodage_Limite(text);
        QCOMPARE(limit.ok, ok);
        if (!ok)
            return;
        QCOMPARE(limit.metres, metres);
        QCOMPARE(limit.reference, reference);
        // The shown text is rebuilt from the cut metres, not from the source text, so a level has
        // to be rounded back: 2895 / 30.48 = 94.98 must show as FL 95, where cutting again would
        // give 94.
        QCOMPARE(limitText(limit.metres, limit.reference), shown);
    }

    // Numbers no field can hold make their line unreadable and leave the zone out, with the
    // line reported; records that cannot change the outline or the limits change nothing.
    void unreadableNumbersAndNeutralRecords()
    {
        // The flag says whether the record costs the zone its place in the list. The skipped rows
        // are limits, radii and angles too large to hold; the others are records that the reader
        // passes over without a report.
        const struct { const char *record; bool skipped; } rows[] = {
            {"AH FL9e99", true},        {"AH 9999999 m", true},
            {"DC 1e15", true},          {"DA 1e15,0,90", true},
            {"DA 2,0,1e9", true},       {"AR 130.125 MHz", false},
            {"AF 123.500", false},      {"AG Langen Radar", false},
            {"AY TMZ", false},          {"AX 7000", false},
            {"AI 0b2f", false},         {"AA NOTAM", false},
            {"SP 0,1,0,0,255", false},  {"DY 45:00:00 N 006:00:00 E", false},
        };
        for (const auto &row : rows) {
            const QString text = QStringLiteral("AC C\nAN Zone\nAL GND\nV X=45:00:00 N 006:00:00 E\n%1\nAH FL95\nDC 2\n")
                                     .arg(QString::fromLatin1(row.record));
            const OpenAirReading r = readOpenAir(text);
            QVERIFY2(r.zones.isEmpty() == row.skipped, row.record);
            if (row.skipped) {
                // One problem is expected, with its line counted from 1, its text as written and
                // the skipped flag set. The remaining lines of the skipped zone must not add
                // reports of their own.
                QCOMPARE(r.problems, (QList<OpenAirProblem>{{5, QString::fromLatin1(row.record), true}}));
            } else {
                QVERIFY2(r.problems.isEmpty(), row.record);
                // DC 2 is two nautical miles, 2 x 1852 = 3704 m, so the zone was still read to its
                // end after the neutral record.
                QCOMPARE(r.zones[0].Radius, 3704.0);
            }
        }
    }

    void coordinates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("ok");
        // Degrees, minutes and seconds add up as 45 + 30/60 = 45.5 and 6 + 10/60 + 30/3600 =
        // 6.175.
        QTest::newRow("dms") << "45:30:00 N 006:10:30 E" << 45.5 << 6.175 << true;
        QTest::newRow("decimal minutes") << "45:30.5 N 006:10.25 E" << 45.5 + 0.5 / 60 << 6 + 10.25 / 60 << true;
        // S and W make the whole value negative, minutes and seconds included: 12:15:00 S is -(12
        // + 15/60) = -12.25, not -12 + 0.25.
        QTest::newRow("south west") << "12:15:00 S 170:07:30 W" << -12.25 << -170.125 << true;
        QTest::newRow("glued letters") << "45:30:00N 006:10:30E" << 45.5 << 6.175 << true;
        QTest::newRow("glued minutes") << "39:36.8 N 119:46.1W" << 39 + 36.8 / 60 << -(119 + 46.1 / 60) << true;
        QTest::newRow("double blanks") << "45:30:00  N  006:10:30  E" << 45.5 << 6.175 << true;
        // Text after the star is ignored; otherwise its S could turn the latitude south.
        QTest::newRow("comment") << "45:30:00 N 006:10:30 E * 12:00:00 S" << 45.5 << 6.175 << true;
        // The digits of a trailing label must not run into the longitude.
        QTest::newRow("label after") << "36:41:00 N 115:56:10 W    c29" << 36 + 41 / 60.0 << -(115 + 56 / 60.0 + 10 / 3600.0) << true;
        // Refused rows still state the coordinate they leave behind: a missing longitude stays 0,
        // the unreadable minutes "3x" count as nothing, and 95 degrees is kept as read. Callers
        // must go by the read flag, not by the value.
        QTest::newRow("latitude only") << "45:30:00 N" << 45.5 << 0.0 << false;
        QTest::newRow("not a number") << "45:3x:00 N 006:10:30 E" << 45.0 << 6.175 << false;
        QTest::newRow("out of range") << "95:00:00 N 006:10:30 E" << 95.0 << 6.175 << false;
    }
    void coordinates()
    {
        QFETCH(QString, text);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, ok);
        bool read = false;
        const Coord c = Decodage_Coord(text, nullptr, &read);
        QCOMPARE(read, ok);
        // Both values are checked even when ok is false, unlike in altitudes(), which stops there.
        // The tolerance of 1e-9 degrees is about a tenth of a millimetre on the ground.
        QVERIFY2(std::abs(c.Latitude - latitude) < 1e-9, qPrintable(QString::number(c.Latitude, 'g', 12)));
        QVERIFY2(std::abs(c.Longitude - longitude) < 1e-9, qPrintable(QString::number(c.Longitude, 'g', 12)));
    }

    void radiiAndLineEnds()
    {
        // Radii are nautical miles turned into metres, so 1.30 gives 1.3 x 1852 = 2407.6. The
        // largest one accepted is 5400; 5401 is refused and, like an unreadable radius, gives 0
        // with ok false.
        const struct { const char *line; double metres; bool ok; } radii[] = {
            {"DC 2", 3704, true}, {"DC 2.5", 4630, true}, {"DC  2", 3704, true}, {"DC 1.30", 2407.6, true},
            {"DC", 0, false}, {"DC x", 0, false}, {"DC 1e15", 0, false}, {"DC 5400", 5400 * 1852.0, true},
            {"DC 5401", 0, false},
        };
        for (const auto &r : radii) {
            bool ok = false;
            QCOMPARE(Decodage_Rayon(QString::fromLatin1(r.line), &ok), r.metres);
            QCOMPARE(ok, r.ok);
        }
        // The result ends in CR LF, and at most one line end character is taken off first. A line
        // passed in with both keeps its CR and comes out with two, so lines should be split before
        // they get here.
        QCOMPARE(Nettoie_Ligne(u"DP 1"), QStringLiteral("DP 1\r\n"));
        QCOMPARE(Nettoie_Ligne(u"DP 1\r"), QStringLiteral("DP 1\r\n"));
        QCOMPARE(Nettoie_Ligne(u"DP 1\r\n"), QStringLiteral("DP 1\r\r\n"));

        // The box starts at the centre and the circle then widens it. 3704 m is 3704 / 111132 =
        // 0.0333 degrees of latitude; a degree of longitude is shorter by cos 45 = 0.707, so east
        // and west move by 0.0471 degrees.
        ZoneBounds b;
        b.widen(45, 6);
        Limites_Cercle({45, 6}, 3704, b);
        QVERIFY(std::abs(b.LatMini - 44.9667) < 1e-3 && std::abs(b.LatMaxi - 45.0333) < 1e-3);
        QVERIFY(std::abs(b.LongMini - 5.9530) < 1e-3 && std::abs(b.LongMaxi - 6.0470) < 1e-3);
    }

    void classColours()
    {
        // Case does not matter ("c" is coloured as "C"), but blanks do: " C" is not trimmed and
        // gets the same red as an empty class.
        const struct { const char16_t *classe; const char *colour; } rows[] = {
            {u"R", "#000000"}, {u"Q", "#900A68"}, {u"P", "#5B900A"}, {u"A", "#FE9A2E"}, {u"B", "#1971BF"},
            {u"C", "#0000FF"}, {u"c", "#0000FF"}, {u"D", "#4B0A90"}, {u"E", "#A47A11"}, {u"F", "#7FBC58"},
            {u"G", "#19BFBF"}, {u"GP", "#FFFF00"}, {u"ctr", "#FF0000"}, {u"W", "#00FF00"}, {u"TMZ", "#FF00FF"},
            {u"RMZ", "#FF0000"}, {u" C", "#FF0000"}, {u"", "#FF0000"},
        };
        for (const auto &r : rows) {
            const QString classe = QString::fromUtf16(r.classe);
            QCOMPARE(Couleur_Classe(classe), QString::fromLatin1(r.colour));
            // The two functions must agree on every class listed. QColor::name writes its hex
            // digits in lower case, hence toUpper.
            QCOMPARE(Couleur_Classe_Octets(classe).name(QColor::HexRgb).toUpper(), QString::fromLatin1(r.colour));
        }
    }

    // The small fixture: one zone per rule.
    void miniFixture()
    {
        const OpenAirReading r = readFile(QStringLiteral("openair/mini.txt"));
        QStringList names;
        for (const ZA &z : r.zones)
            names << z.Name;
        // The zone without "AN" is listed by its class and the line of its "AC".
        QCOMPARE(names, (QStringList{"Circle D", "Poly  quoted  \"name\"", "Arcs DB", "Arc DA", "A, line 35", "Last"}));
        // Zones begun, not zones kept: the six listed above and the one skipped for its unknown
        // record. The indented AC begins none.
        QCOMPARE(r.zoneStarts, 7);
        QCOMPARE(r.unnamedZones, 1);
        // The unknown record skips its zone; the indented line is only left out.
        QCOMPARE(r.problems, (QList<OpenAirProblem>{{27, "  AC indented", false}, {41, "ZZ something", true}}));

        const int msl = RefSeaLevel;
        const int gnd = RefGround;
        // In the order of the names above. Classes keep the case of the file ("r"), and a floor of
        // 0 may count from the ground or from sea level.
        const struct { int floor; int floorRef; int ceiling; int ceilingRef; const char *classe; } limits[] = {
            {0, gnd, 457, msl, "D"}, {1500, msl, 2895, RefFlightLevel, "CTR"}, {0, msl, 99999, msl, "r"},
            {609, msl, 3000, msl, "Q"}, {304, msl, 609, msl, "A"}, {0, gnd, 609, gnd, "GP"},
        };
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(r.zones[i].Floor, limits[i].floor);
            QCOMPARE(r.zones[i].FloorRef, limits[i].floorRef);
            QCOMPARE(r.zones[i].Ceiling, limits[i].ceiling);
            QCOMPARE(r.zones[i].CeilingRef, limits[i].ceilingRef);
            QCOMPARE(r.zones[i].Classe, QString::fromLatin1(limits[i].classe));
            // The flag depends on the floor's height alone, neither on its reference nor on the
            // class: the CTR zone with its floor at 1500 m has it, the class D circle from the
            // surface does not.
            QCOMPARE(r.zones[i].Is_A_TMA, limits[i].floor != 0);
        }

        const ZA &circle = r.zones[0];
        QCOMPARE(circle.Radius, 3704.0);
        QCOMPARE(circle.X_Center.size(), 1);
        QVERIFY(circle.DP_Coord.isEmpty()); // the DP after the DC belongs to no zone
        // The zone keeps its own source lines, each ending in CR LF, up to and including the DC
        // that closes it.
        QCOMPARE(circle.Code_Ascii, QStringLiteral("AC D\r\nAN Circle D\r\nAL SFC\r\nAH 1500ft\r\n"
                                                   "V X=45:30:00 N 006:10:30 E\r\nDC 2\r\n"));
        // The box is one diameter high: 2 x 3704 / 111132 = 0.0667 degrees of latitude.
        QVERIFY(std::abs(circle.LatMaxi - circle.LatMini - 2 * 3704 / 111132.0) < 1e-3);

        const ZA &poly = r.zones[1];
        QCOMPARE(poly.DP_Coord.size(), 4);
        QCOMPARE(poly.LatMini, 45.0);
        QCOMPARE(poly.LatMaxi, 45.0 + 10 / 60.0);

        const ZA &arcs = r.zones[2];
        QCOMPARE(arcs.arcCount(), 1);
        QVERIFY(arcs.Arcs[0].IsDB);
        QCOMPARE(arcs.Arcs[0].Direction, DirectionAnticlockwise);
        // LastPoint is the index in DP_Coord of the last point read before the arc, which places
        // the arc within the outline. Here it is 0 out of two points, so the second point comes
        // after the arc.
        QCOMPARE(arcs.Arcs[0].LastPoint, 0);
        QCOMPARE(arcs.DP_Coord.size(), 2);
        QVERIFY(!arcs.Code_Ascii.contains(QStringLiteral("indented")));

        const ZA &da = r.zones[3];
        QCOMPARE(da.arcCount(), 1);
        QVERIFY(!da.Arcs[0].IsDB);
        // A start angle above the end angle is valid and stays that way; code that draws the arc
        // must not assume they are in ascending order.
        QCOMPARE(da.Arcs[0].Angles.AngleStart, 270.0);
        QCOMPARE(da.Arcs[0].Angles.AngleEnd, 90.0);
        QCOMPARE(da.Arcs[0].Angles.Radius, 3704.0);
        QCOMPARE(da.Arcs[0].Direction, DirectionDefault);
    }

    // What ends a zone, and what each arc keeps of the zone's state when it is read.
    void zoneRulesAndArcState()
    {
        // One zone with two centres and three arcs, closed by its DC; then a zone whose DC has no
        // centre; then one that the text cuts off after its name, with no line end.
        const QString text = QStringLiteral(
            "AC R\nAN Two centres\n"
            "V X=45:00:00 N 006:00:00 E\nDA 1,0,90\n"
            "V X=46:00:00 N 007:00:00 E\nV D=-\nDA 2.5,10.9,20\n"
            "DB 46:01:00 N 007:00:00 E, 46:00:00 N 007:01:00 E\n"
            "DC 3\nDP 1:00:00 N 001:00:00 E\n"
            "AC C\nAN No geometry\nAL FL 50\nAL 2000ft\nDC 1\n"
            "AC C\nAN Last line");
        const QStringList lines = openAirLines(text);
        OpenAirReading r;
        QCOMPARE(Decodage_Zone(lines, 0, r), 7); // ends at the DC line (index 8)
        const ZA &z = r.zones[0];
        QCOMPARE(z.X_Center.size(), 2);
        QCOMPARE(z.arcCount(), 3);
        // Collects one field from each arc as int, so that members of different types can be
        // compared with the same kind of list.
        const auto arcField = [&](auto field) {
            QList<int> out;
            for (const ZoneArc &a : z.Arcs)
                out << int(a.*field);
            return out;
        };
        // Centre is an index into X_Center, fixed when the arc is read: the second V X serves the
        // arcs after it and leaves the first arc on centre 0.
        QCOMPARE(arcField(&ZoneArc::Centre), (QList<int>{0, 1, 1}));
        QCOMPARE(arcField(&ZoneArc::IsDB), (QList<int>{false, false, true}));
        // V D=- likewise applies from its line on. It does not reach back to the first arc, and it
        // still holds for the DB that follows the second.
        QCOMPARE(arcField(&ZoneArc::Direction), (QList<int>{DirectionDefault, DirectionAnticlockwise, DirectionAnticlockwise}));
        QCOMPARE(z.Arcs[0].Angles.Radius, 1852.0);
        // 2.5 x 1852 = 4630 m. The angle 10.9 below keeps its fraction, unlike a flight level.
        QCOMPARE(z.Arcs[1].Angles.Radius, 4630.0);
        QCOMPARE(z.Arcs[1].Angles.AngleStart, 10.9);
        // With no DP read before the arcs there is no last point, hence -1; code that uses it as
        // an index must test for that.
        QCOMPARE(arcField(&ZoneArc::LastPoint), (QList<int>{-1, -1, -1}));
        QCOMPARE(z.Radius, 5556.0);

        const OpenAirReading all = readOpenAir(text);
        QCOMPARE(all.zones.size(), 3);
        const ZA &bare = all.zones[1];
        // AL 2000ft gives 609 and replaces the 1524 m of the FL 50 before it.
        QCOMPARE(bare.Floor, 609); // the last AL wins
        // The centres of the zone before are not inherited, so this DC finds none. The zone stays
        // in the list without any geometry, and code that draws zones must ask hasBox first.
        QVERIFY(!bare.hasBox());
        QCOMPARE(bare.gmCenter, Coord{});
        QCOMPARE(all.problems.size(), 1); // the DC without a centre is left out
        QCOMPARE(all.problems[0].line, 15);
        QVERIFY(!all.problems[0].zoneSkipped);
        QCOMPARE(all.zones[2].Name, QStringLiteral("Last line"));
        QCOMPARE(Compte_Zones(text), 3);
        QCOMPARE(Compte_Zones(QStringLiteral("AC A\n  AC B\nac c\nAC")), 3);
    }

    // CR LF, LF and CR line ends, UTF-8 and Windows-1252 text all give the same zones.
    void lineEndsAndEncodings()
    {
        // The accented letters tell the encodings apart: in Windows-1252 they are single bytes
        // which, followed by a blank or a plain letter, cannot be valid UTF-8.
        const QString text = QStringLiteral("AC C\nAN Zone à Genève\nAL 0\nAH 2000ft\nDP 45:00:00 N 006:00:00 E\n"
                                            "DP 45:10:00 N 006:00:00 E\nDP 45:10:00 N 006:10:00 E\n");
        for (const char *end : {"\r\n", "\n", "\r"}) {
            QString t = text;
            t.replace(u'\n', QString::fromLatin1(end));
            // The third form begins with the UTF-8 byte order mark. Left in the text, it would
            // stick to the first AC and hide the start of the zone.
            for (const QByteArray &bytes : {t.toUtf8(), encodeCp1252(t), QByteArray("\xEF\xBB\xBF") + t.toUtf8()}) {
                const OpenAirReading r = readOpenAir(openAirText(bytes));
                QCOMPARE(r.zones.size(), 1);
                QCOMPARE(r.zones[0].Name, QStringLiteral("Zone à Genève"));
                QCOMPARE(r.zones[0].DP_Coord.size(), 3);
                QVERIFY(r.problems.isEmpty());
            }
        }
    }

    // Every zone of the German and Slovenian files, named and classed as in the file.
    void realFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("zones");
        QTest::newRow("Germany") << "openair/2026_03_Airspace_Germany_OA1.txt" << 678;
        QTest::newRow("Slovenia") << "openair/si_asp_230525.openair" << 58;
    }
    void realFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, zones);
        const QString text = openAirText(fileBytes(file));
        const OpenAirReading r = readOpenAir(text);
        // value(0) gives an empty problem when the list is empty, where [0] would be out of range;
        // the message may be built even if the check passes.
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.value(0).text));
        QCOMPARE(r.zones.size(), zones);
        // Names and classes as the file writes them, zone by zone; a zone without a name is
        // listed by its class and line.
        QStringList names;
        QStringList classes;
        const QStringList lines = openAirLines(text);
        // A simple scan of the raw lines, kept apart from the parser so that the expected names do
        // not come from the code under test.
        for (int i = 0; i < lines.size(); ++i) {
            if (!lines[i].startsWith(QStringLiteral("AC ")))
                continue;
            classes << lines[i].mid(3).trimmed();
            // Starts with the name an unnamed zone would get, its class and the line of its AC
            // counted from 1; an AN found before the next AC replaces it.
            names << QStringLiteral("%1, line %2").arg(classes.last()).arg(i + 1);
            for (int j = i + 1; j < lines.size() && !lines[j].startsWith(QStringLiteral("AC ")); ++j)
                if (lines[j].startsWith(QStringLiteral("AN ")))
                    names.last() = lines[j].mid(3).replace(u'\'', u' ');
        }
        for (int i = 0; i < zones; ++i) {
            QCOMPARE(r.zones[i].Name, names[i]);
            QCOMPARE(r.zones[i].Classe, classes[i]);
            QVERIFY(r.zones[i].hasBox());
        }
    }

    void brokenFile()
    {
        const OpenAirReading r = readFile(QStringLiteral("openair/broken.txt"));
        QCOMPARE(r.zones.size(), 2); // the first (its DC has no centre) and the third
        QVERIFY(r.zones[1].Radius > 0);
        bool reported = false;
        // Looks for this one report anywhere in the list, since the first zone's DC without a
        // centre may add its own.
        for (const OpenAirProblem &p : r.problems)
            if (p.line == 9 && p.zoneSkipped && p.text == QStringLiteral("XX SFC"))
                reported = true;
        QVERIFY(reported);
    }

    // sample.txt against what aerofiles reads from it (sample.json).
    void sampleAgreesWithAerofiles()
    {
        const OpenAirReading r = readFile(QStringLiteral("openair/sample.txt"));
        const QJsonArray expected = QJsonDocument::fromJson(fileBytes(QStringLiteral("openair/sample.json"))).array();
        QList<QJsonObject> named;
        // The JSON also holds entries that are not airspaces; only those of type "airspace" have a
        // zone to match, in the same order as in the text.
        for (const QJsonValue &v : expected) {
            const QJsonObject o = v.toObject();
            if (o.value("type").toString() == QStringLiteral("airspace"))
                named << o;
        }
        QCOMPARE(r.zones.size(), named.size());
        for (int i = 0; i < named.size(); ++i) {
            const ZA &z = r.zones[i];
            // A null name in the JSON is a zone without AN, which the parser lists by class and
            // line; only the start is compared because the JSON values read here give no line.
            if (named[i].value("name").isNull())
                QVERIFY2(z.Name.startsWith(named[i].value("class").toString() + QStringLiteral(", line ")), qPrintable(z.Name));
            else
                QCOMPARE(z.Name, named[i].value("name").toString());
            QCOMPARE(z.Classe, named[i].value("class").toString());
            // The expected limits are texts that go through the same decoder, so this shows that
            // the right text reached the right zone, not that the conversion is correct. The fixed
            // numbers further down check that.
            QCOMPARE(z.Floor, Decodage_Alti(named[i].value("floor").toString()));
            QCOMPARE(z.Ceiling, Decodage_Alti(named[i].value("ceiling").toString()));
            int arcs = 0;
            for (const QJsonValue &e : named[i].value("elements").toArray())
                if (e.toObject().value("type").toString() == QStringLiteral("arc"))
                    ++arcs;
            QCOMPARE(z.arcCount(), arcs);
        }
        // Spot checks of values the file spells in different ways.
        QCOMPARE(zoneNamed(r, "RENO")->Floor, 2194);
        QCOMPARE(zoneNamed(r, "R 4812 4804")->Ceiling, 5486);
        QCOMPARE(zoneNamed(r, "R-4806 E")->Floor, 30);
        QCOMPARE(zoneNamed(r, "R-4806 W")->Ceiling, 99999);
        QCOMPARE(zoneNamed(r, "Minden West")->DP_Coord.size(), 4); // the terrain that follows is not part of it
    }
};

// Runs with a QCoreApplication, so no display is needed; QColor is a plain value type and works
// without a GUI application.
QTEST_GUILESS_MAIN(TestOpenAirReading)
#include "test_openair_reading.moc"
