/*
 * Feeds small IGC texts to TraceIGC::Decode_IGC and checks the fields, marks and point lists it
 * leaves behind. Most tests join header and fix lines with igcText and pass them to decode, which
 * must fill ficIGC before the call because the decoder takes its text from there. The bool chooses
 * the mode: true builds the point lists and can set Decodage, while false leaves them empty and
 * can set just Decodage_En_Tete and the take-off figures. The time zone comes from a fake
 * environment held by shared pointer, so a test can set the zone first and read the recorded
 * searches later.
 */
#include "TrackFixtures.h"

#include <QtTest>

#include <thread>

// IGC text to track: text checks, header records, fix records and flags, the end of decoding.
class TestIgcDecoding : public QObject
{
    Q_OBJECT

    static std::shared_ptr<TraceIGC> decode(const QString &text, bool full = true,
                                            std::shared_ptr<FakeTrackEnv> env = std::make_shared<FakeTrackEnv>())
    {
        // The pointer is moved into the track, so a test that wants to look at the environment
        // afterwards must keep its own copy, as flightDatedByLocalTakeOffDay does.
        auto t = trackWithEnv(std::move(env));
        t->ficIGC = text;
        t->Decode_IGC(full);
        return t;
    }

    // Gives the mark of each retained fix in track order, empty for an unmarked one. Dropped fixes
    // leave no gap, so an index here matches Tb_Tot_Points and not the input lines.
    static QStringList flags(const TraceIGC &t)
    {
        QStringList out;
        for (const auto &p : t.Tb_Tot_Points)
            out << p->Comment;
        return out;
    }

private slots:
    // Qt Test pairs a slot with its data slot by the _data suffix and runs it once per row. QFETCH
    // finds a column by name and type, so a column and its QFETCH must be changed together.
    void validity_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("headerRead");
        // One letter, six digits of time, eight characters of latitude and nine of longitude make
        // 24, so the record ends exactly at the E. Cutting one character removes that hemisphere
        // letter, which is the difference between the two fix rows below.
        const QString b24 = QStringLiteral("B1200004500000N00600000E");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("four lines") << "HFPLTPILOT:Ann Lee\nA\nB\nG" << false;
        // The closing G may be followed by empty lines. The row above ends in G too but has four
        // lines in all and is refused, and the row below has three further lines after its G.
        QTest::newRow("G last, then empty") << "HFPLTPILOT:Ann Lee\nA\nB\nC\nG\n\n" << true;
        QTest::newRow("G three from the end") << "HFPLTPILOT:Ann Lee\nA\nB\nG\nC\nD\nE" << false;
        QTest::newRow("24-char fix") << "HFPLTPILOT:Ann Lee\nA\nC\nD\n" + b24 << true;
        QTest::newRow("23-char fix") << "HFPLTPILOT:Ann Lee\nA\nC\nD\n" + b24.left(23) << false;
        QTest::newRow("CR only") << "HFPLTPILOT:Ann Lee\rA\rB\rC\rG\r" << true;
        // A single LF is enough to stop CR from counting as a line end. Cut at the LF, this text
        // has two lines, too few to be accepted.
        QTest::newRow("CR with one LF") << "HFPLTPILOT:Ann Lee\rA\rB\n\rC\rG\r" << false;
        QTest::newRow("no line ends") << "HFPLTPILOT:Ann Lee G" << false;
    }

    void validity()
    {
        QFETCH(QString, text);
        QFETCH(bool, headerRead);
        const auto t = decode(text);
        // No row holds more than one fix, so the decoding fails in both outcomes. The pilot's name
        // is the probe: it is filled in just when the text passed the first check and its header
        // records were read.
        QVERIFY(!t->Decodage);
        QCOMPARE(t->sPilote == QLatin1String("Ann Lee"), headerRead);
    }

    void lineEnds_data()
    {
        QTest::addColumn<QString>("eol");
        QTest::newRow("CR LF") << "\r\n";
        QTest::newRow("LF") << "\n";
        QTest::newRow("CR") << "\r";
    }

    void lineEnds()
    {
        QFETCH(QString, eol);
        const auto t = decode(igcText(igcHeader() + climbingFixes(8), eol));
        QVERIFY(t->Decodage);
        // NbPoints counts the retained fixes, not the good ones: the last two fixes do not become
        // good points, yet the count is 8.
        QCOMPARE(t->NbPoints, 8);
        QCOMPARE(t->sPilote, QStringLiteral("Test Pilot"));
        QCOMPARE(t->sVoile, QStringLiteral("Test Wing"));
    }

    void cutBetweenControlCharacters()
    {
        const QString body = igcText(igcHeader() + climbingFixes(8));
        // The track lies between character 19 and the next character 17. The earlier 17 inside the
        // noise must not end it, and the G in the tail must not be taken for the end of the track.
        const auto t = decode(QStringLiteral("noise\x11more") + QChar(19) + body + QChar(17) + QStringLiteral("tail\nG"));
        QVERIFY(t->Decodage);
        // Decode_IGC writes the cut text back to ficIGC, so a caller no longer finds what it put
        // in.
        QCOMPARE(t->ficIGC, body);
    }

    void headerRecords()
    {
        // The valid date comes first and the malformed ones after it, so a decoder that accepted
        // one of those would overwrite 1 July and fail the date check.
        const QStringList lines{
            QStringLiteral("AXCT58f4fc6b8adc6cd1"),
            QStringLiteral("HFDTE010719"),
            QStringLiteral("HFPLTPILOTINCHARGE:Lizzy Zéphyrin {x}|~"),
            QStringLiteral("HFGTYGLIDERTYPE:Mantra:M4"),
            QStringLiteral("HFRFWFIRMWAREVERSION:0.8.2"),
            QStringLiteral("HPSITSite:Plaine Joux"),
            QStringLiteral("HFDTE12345"), // five digits: ignored
            QStringLiteral("HFDTE1234567"), // seven digits: ignored
            QStringLiteral("HFDTE01089"), // ten characters: not read
            QStringLiteral("HFDTE320719"), // no such day: ignored
        };
        const auto t = decode(igcText(lines + climbingFixes(8)), false);
        QCOMPARE(t->Signature, QStringLiteral("XCT"));
        QCOMPARE(t->sPilote, QStringLiteral("Lizzy Zéphyrin {x}|~"));
        // The value stops at the second colon: "Mantra:M4" gives "Mantra". The signature is
        // likewise cut, to the three characters after the A.
        QCOMPARE(t->sVoile, QStringLiteral("Mantra"));
        QCOMPARE(t->Firmware, QStringLiteral("0.8.2"));
        QCOMPARE(t->sSite, QStringLiteral("Plaine Joux"));
        // The day comes from the HFDTE record, read as day, month, year, and the time from the
        // first fix at 12:00:00.
        QCOMPARE(t->Date_Vol_SQL, QStringLiteral("2019-07-01 12:00:00"));
    }

    void laterPilotRecordWins()
    {
        const QStringList lines{QStringLiteral("HFDTE010719"), QStringLiteral("HFPLTPILOT:First One"),
                                QStringLiteral("HOPLTPILOT: moreau"), QStringLiteral("HFPLTNOCOLONHERE")};
        // HOPLT records count as well as HFPLT ones, and the blank after the colon is kept. The
        // last record has no colon and leaves the name found before it alone.
        QCOMPARE(decode(igcText(lines + climbingFixes(8)), false)->sPilote, QStringLiteral(" moreau"));
    }

    void bothDateForms_data()
    {
        // The text after the comma in the labelled form has no effect on the date, and the record
        // name is matched without regard to case.
        QTest::addColumn<QString>("record");
        QTest::newRow("short") << "HFDTE280619";
        QTest::newRow("labelled") << "HFDTEDATE:280619,01";
        QTest::newRow("lower case") << "hfdtedate:280619,02";
    }

    void bothDateForms()
    {
        QFETCH(QString, record);
        const auto t = decode(igcText(QStringList{record} + climbingFixes(8)));
        QVERIFY(t->Decodage);
        QCOMPARE(t->Date_Vol_SQL, QStringLiteral("2019-06-28 12:00:00"));
        QCOMPARE(t->sDate_Vol, QStringLiteral("2019-06-28"));
    }

    // Two-digit years: one above the current year belongs to the 1900s (valid until 2094).
    void twoDigitYears_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("day");
        QTest::newRow("95") << "HFDTE280695" << "1995-06-28";
        QTest::newRow("99") << "HFDTEDATE:311299,01" << "1999-12-31";
        QTest::newRow("00") << "HFDTE010100" << "2000-01-01";
        QTest::newRow("24") << "HFDTE290224" << "2024-02-29";
    }
    void twoDigitYears()
    {
        QFETCH(QString, record);
        QFETCH(QString, day);
        // Both modes must turn the two digits into the same year. The time of day is cut off
        // before the comparison, leaving the ten characters of the date.
        for (const bool full : {true, false}) {
            const auto t = decode(igcText(QStringList{record} + climbingFixes(8)), full);
            QVERIFY(t->Decodage_En_Tete);
            QCOMPARE(t->Date_Vol_SQL.left(10), day);
        }
    }

    void fixColumns()
    {
        // 45°30.500' N, 6°12.345' W, validity A, 1234 m pressure, 1250 m GNSS, TAS 42.
        const QStringList fixes{
            QStringLiteral("B1200004530500N00612345WA0123401250042"),
            QStringLiteral("B1200014530501N00612345WA01234-0012"),
            QStringLiteral("B120002453050"), // short: skipped
        };
        const auto t = decode(igcText(igcHeader() + fixes + climbingFixes(6, 12, 0, 3, 45.5084, -6.2058)));
        QCOMPARE(t->Tb_Tot_Points.size(), std::size_t(8));
        const PointIGC &p = *t->Tb_Tot_Points.at(0);
        QCOMPARE(p.Latitude, 45.50833333333333);
        // Lat_Sec holds thousandths of a minute, not seconds: 45 x 60000 + 30500 = 2730500. The
        // longitude gives 6 x 60000 + 12345 = 372345, negative for west. Periode is the time of
        // day in seconds, 12 x 3600 = 43200.
        QCOMPARE(p.Lat_Sec, 2730500);
        QCOMPARE(p.Longitude, -6.20575);
        QCOMPARE(p.Long_Sec, -372345);
        QCOMPARE(p.AltiBaro, 1234);
        QCOMPARE(p.AltiGPS, 1250);
        QCOMPARE(p.TAS, 42.0);
        QCOMPARE(p.Periode, 43200);
        const PointIGC &q = *t->Tb_Tot_Points.at(1);
        QCOMPARE(q.AltiGPS, -12);
        QCOMPARE(q.Comment, QString()); // measured below sea level

        // The opposite hemispheres: S turns the latitude negative and E leaves the longitude
        // positive. The following fixes lie close by, because a first fix far from the rest would
        // be passed over as the take-off.
        const auto south = decode(igcText(igcHeader() + QStringList{QStringLiteral("B1200004530500S00612345EA0123401250")}
                                          + climbingFixes(6, 12, 0, 3, -45.5084, 6.2058)),
                                  false);
        QCOMPARE(south->LatDeco, -45.50833333333333);
        QCOMPARE(south->LongDeco, 6.20575);
    }

    // The fixes of a track share blocks of memory: a point kept after its track has gone, or let
    // go of on another thread, stays whole, over more fixes than one block holds.
    void keptPointsOutliveTheirTrack()
    {
        std::shared_ptr<PointIGC> first;
        std::shared_ptr<PointIGC> middle;
        std::shared_ptr<PointIGC> last;
        {
            // The inner scope destroys the track before the points are read, so the three shared
            // pointers are what keeps them alive.
            const auto t = decode(igcText(igcHeader() + climbingFixes(2000)));
            QCOMPARE(t->Tb_Tot_Points.size(), std::size_t(2000));
            first = t->Tb_Tot_Points.front();
            middle = t->Tb_Tot_Points[1000];
            last = t->Tb_Tot_Points.back();
        }
        // The thread is joined at once, so the test checks a release on another thread without two
        // threads touching the points at the same time.
        std::thread([&] { middle.reset(); }).join();
        QCOMPARE(first->AltiBaro, 1000);
        QCOMPARE(first->Periode, 12 * 3600);
        // The fixes climb 1 m per second from 1000 m, so number 1999 is at 2999 m, with the GNSS
        // altitude 10 m above it.
        QCOMPARE(last->AltiBaro, 2999);
        QCOMPARE(last->AltiGPS, 3009);
        QCOMPARE(last->Periode, 12 * 3600 + 1999);
    }

    void recordLengths_data()
    {
        // A fix needs 35 characters with the CR, and the speed is read from 38 on. With 34 of its
        // own characters the record has lost the last digit of its GNSS altitude and is still
        // kept.
        QTest::addColumn<int>("chars");
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("tas");
        // The count is without the line's CR, which counts too.
        QTest::newRow("34 with CR") << 33 << 0 << 0.0;
        QTest::newRow("35 with CR") << 34 << 1 << 0.0;
        QTest::newRow("37 with CR") << 36 << 1 << 0.0;
        QTest::newRow("38 with CR") << 37 << 1 << 12.0;
    }

    void recordLengths()
    {
        QFETCH(int, chars);
        QFETCH(int, points);
        QFETCH(double, tas);
        // The full record has 35 characters and the added "12" makes 37. It is timed an hour
        // before the other fixes, so if it is accepted it is the front point.
        const QString first = (bRecord(11, 0, 0, 45, 6, 900, 900) + QStringLiteral("12")).left(chars);
        const auto t = decode(igcText(igcHeader() + QStringList{first} + climbingFixes(6)));
        QCOMPARE(int(t->Tb_Tot_Points.size()), 6 + points);
        // When the record is refused, the front point is one of the climbing fixes and says
        // nothing about the speed column.
        if (points)
            QCOMPARE(t->Tb_Tot_Points.front()->TAS, tas);
    }

    void altitudeFlags_data()
    {
        QTest::addColumn<QChar>("validity");
        QTest::addColumn<int>("baro");
        QTest::addColumn<int>("gps");
        QTest::addColumn<QString>("flag");
        // Both limits are inclusive: altitudes 500 m apart and a GNSS altitude of 9000 m pass. In
        // the 9001 row the two altitudes differ by 101 m, so the ceiling alone causes the BAD.
        QTest::newRow("clean") << QChar('A') << 1000 << 1500 << "";
        QTest::newRow("501 apart") << QChar('A') << 1000 << 1501 << "BAD";
        QTest::newRow("no pressure, no test") << QChar('A') << 0 << 3000 << "";
        QTest::newRow("9000") << QChar('A') << 8900 << 9000 << "";
        QTest::newRow("9001") << QChar('A') << 8900 << 9001 << "BAD";
        // A GNSS altitude of exactly 0 is marked as missing, while -12 counts as measured. A
        // validity other than A gives the same ZERO mark even with good altitudes.
        QTest::newRow("gps zero") << QChar('A') << 1000 << 0 << "ZERO";
        QTest::newRow("below sea level") << QChar('A') << 0 << -12 << "";
        QTest::newRow("validity V") << QChar('V') << 1000 << 1000 << "ZERO";
        QTest::newRow("validity X") << QChar('X') << 1000 << 1000 << "ZERO";
    }

    void altitudeFlags()
    {
        QFETCH(QChar, validity);
        QFETCH(int, baro);
        QFETCH(int, gps);
        // The fix under test comes last, at 12:00:10, after six unmarked ones, so back() finds it
        // and the count of marked points can be just 0 or 1.
        const QStringList fixes = climbingFixes(6) << bRecord(12, 0, 10, 45.002, 6, baro, gps, validity);
        const auto t = decode(igcText(igcHeader() + fixes));
        QTEST(t->Tb_Tot_Points.back()->Comment, "flag");
        QCOMPARE(t->NbPointsAberr, t->Tb_Tot_Points.back()->Comment.isEmpty() ? 0 : 1);
    }

    // An event record marks a later retained fix with PEV. The first fix of the track does not
    // take the mark, and two events in a row still give a single mark.
    void duplicateTimesAndEvents()
    {
        const QStringList lines = igcHeader() + QStringList{
            QStringLiteral("E115959PEVPILOT EVENT"),
            bRecord(12, 0, 0, 45, 6, 1000, 1000),
            bRecord(12, 0, 0, 45.0001, 6, 1000, 1000), // same time: dropped, mark waits
            bRecord(12, 0, 2, 45.0002, 6, 1000, 0),    // takes the mark over its ZERO
            bRecord(12, 0, 3, 45.0003, 6, 1000, 1000),
            QStringLiteral("E120003PEV"),
            QStringLiteral("E120003PEV"),
            bRecord(12, 0, 4, 45.0004, 6, 1000, 1000),
            bRecord(12, 0, 5, 45.0005, 6, 1000, 1000),
            bRecord(12, 0, 6, 45.0006, 6, 1000, 1000),
        };
        const auto t = decode(igcText(lines + climbingFixes(4, 12, 0, 7)));
        QCOMPARE(flags(*t).mid(0, 6), (QStringList{"", "PEV", "", "PEV", "", ""}));
        QCOMPARE(t->Tb_Tot_Points[1]->PeriodePtPcdt, 2); // measured from the retained fix
        // The two PEV marks are what is counted here: an event mark makes a point count as flagged
        // just as BAD or ZERO does.
        QCOMPARE(t->NbPointsAberr, 2);
        // Seven fixes stand in the list and one is dropped for its repeated time; the four
        // climbing fixes bring the 6 to 10.
        QCOMPARE(t->NbPoints, 10);
    }

    void midnightCarry()
    {
        const QStringList lines = igcHeader(QStringLiteral("140715")) + QStringList{
            bRecord(23, 59, 50, 45, 6, 1000, 1000),
            bRecord(23, 59, 54, 45.0001, 6, 1000, 1000),
            bRecord(23, 59, 58, 45.0002, 6, 1000, 1000),
            bRecord(0, 0, 2, 45.0003, 6, 1000, 1000),
            bRecord(0, 0, 6, 45.0005, 6, 1000, 1000),
            bRecord(0, 0, 10, 45.0006, 6, 1000, 1000),
            bRecord(0, 0, 14, 45.0007, 6, 1000, 1000),
        };
        const auto t = decode(igcText(lines));
        QVERIFY(t->Decodage);
        QCOMPARE(int(t->Tb_Tot_Points.size()), 7);
        // From 23:59:58 to 00:00:02 the plain difference is 2 - 86398 = -86396 seconds; the day
        // carried over makes it 4.
        QCOMPARE(t->Tb_Tot_Points[3]->PeriodePtPcdt, 4);
        QCOMPARE(t->Tb_Tot_Points[3]->dHeure->sqlDateTime(), QStringLiteral("2015-07-15 00:00:02"));
        QCOMPARE(t->Tb_Tot_Points[4]->dHeure->sqlDateTime(), QStringLiteral("2015-07-15 00:00:06"));
        // The flight keeps the day of its first fix, although later points carry the next date.
        QCOMPARE(t->Date_Vol_SQL, QStringLiteral("2015-07-14 23:59:50"));
    }

    void timeGoingBackIsDropped()
    {
        // 12:00:03 after 12:00:05 with the first fix at 10:00:00: dropped, same day.
        QStringList lines = igcHeader() + climbingFixes(3, 10) + QStringList{bRecord(12, 0, 5, 45.01, 6, 1000, 1000),
                                                                        bRecord(12, 0, 3, 45.01, 6, 1000, 1000)};
        lines += climbingFixes(3, 12, 0, 6);
        lines += QStringList{bRecord(9, 0, 0, 45.02, 6, 1000, 1000)}; // before the first fix: next day
        // A time behind the previous fix is judged against the first fix: 12:00:03 is later than
        // 10:00:00 and is dropped, while 09:00:00 is earlier and moves to the next day. That
        // leaves 3 + 1 + 3 + 1 = 8 points.
        const auto t = decode(igcText(lines));
        QCOMPARE(int(t->Tb_Tot_Points.size()), 8);
        QCOMPARE(t->Tb_Tot_Points.back()->dHeure->sqlDateTime(), QStringLiteral("2015-07-15 09:00:00"));
    }

    // Flights are dated by the local day of their take-off, in every mode.
    void flightDatedByLocalTakeOffDay_data()
    {
        // Offsets are in minutes. 02:00 UTC less 300 minutes falls on the evening before, and
        // 19:00 UTC plus 720 minutes on the next morning, so these two rows change the day in
        // opposite directions.
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("takeOff");
        QTest::newRow("evening in the Americas") << -300 << 2 << "2015-07-13 21:00:00";
        QTest::newRow("morning in New Zealand") << 720 << 19 << "2015-07-15 07:00:00";
        QTest::newRow("Alps") << 120 << 10 << "2015-07-14 12:00:00";
    }

    void flightDatedByLocalTakeOffDay()
    {
        QFETCH(int, offset);
        QFETCH(int, hour);
        QFETCH(QString, takeOff);
        for (bool full : {true, false}) {
            auto env = std::make_shared<FakeTrackEnv>();
            env->setOffset(offset);
            const auto t = decode(igcText(igcHeader(QStringLiteral("140715")) + climbingFixes(10, hour)), full, env);
            // The header-only mode leaves Decodage false even when it succeeds, so its callers
            // have to test Decodage_En_Tete.
            QCOMPARE(t->Decodage, full);
            QVERIFY(t->Decodage_En_Tete);
            QCOMPARE(t->Date_Vol_SQL, takeOff);
            QCOMPARE(t->Date_Vol->sqlDateTime(), takeOff);
            QCOMPARE(t->DT_Deco->sqlDateTime(), takeOff);
            QCOMPARE(t->sDate_Vol, takeOff.left(10));
            QCOMPARE(t->GMTOffset, offset);
            QCOMPARE(env->searchedAt.value(0).hour(), hour); // the zone is searched in UTC
        }
    }

    // Header records behind the first fix are not read, so the late name is ignored. Later fixes
    // still matter in this mode, as the next test shows.
    void headerOnlyStopsAtTheFirstFix()
    {
        const QStringList lines = igcHeader() + QStringList{bRecord(12, 0, 0, 45.5, 6.25, 1100, 1120)}
            + QStringList{QStringLiteral("HFPLTPILOT:Late Name")} + climbingFixes(8, 12, 0, 1, 45.5, 6.25);
        const auto t = decode(igcText(lines), false);
        QVERIFY(!t->Decodage);
        QVERIFY(t->Decodage_En_Tete);
        QVERIFY(t->Tb_Tot_Points.empty());
        QCOMPARE(t->sPilote, QStringLiteral("Test Pilot"));
        QCOMPARE(t->Alt_Deco_Baro, 1100);
        QCOMPARE(t->Alt_Deco_GPS, 1120);
        QCOMPARE(t->LatDeco, 45.5);
        QCOMPARE(t->LongDeco, 6.25);
    }

    // A first fix a degree away (a receiver not yet settled) is thrown out by the point check:
    // the header alone gives the take-off the full decoding gives, the next fix.
    void headerTakeOffIsTheFullDecodingsTakeOff()
    {
        // One degree of latitude is about 111 km, covered here in one second. The fix is well
        // formed, so reading it raises no objection; it takes the comparison with its neighbours
        // to reject it.
        const QStringList lines = igcHeader() + QStringList{bRecord(12, 0, 0, 46.5, 6.25, 1100, 1120)}
            + climbingFixes(8, 12, 0, 1, 45.5, 6.25);
        const auto header = decode(igcText(lines), false);
        const auto full = decode(igcText(lines), true);
        QVERIFY(full->Decodage);
        QVERIFY(header->Decodage_En_Tete);
        QCOMPARE(header->LatDeco, 45.5);
        QCOMPARE(header->DT_Deco->sqlDateTime().right(8), QStringLiteral("12:00:01"));
        QCOMPARE(header->DT_Deco, full->DT_Deco);
        QCOMPARE(header->LatDeco, full->LatDeco);
        QCOMPARE(header->Date_Vol_SQL, full->Date_Vol_SQL);
    }

    void withoutDateRecord()
    {
        const auto t = decode(igcText(QStringList{QStringLiteral("HFPLTPILOT:X")} + climbingFixes(8)));
        QVERIFY(t->Decodage);
        // With no HFDTE record the day falls back to 1 January 2000, and the decoding still
        // succeeds.
        QCOMPARE(t->Date_Vol_SQL, QStringLiteral("2000-01-01 12:00:00"));
    }

    void outcomes_data()
    {
        QTest::addColumn<int>("fixes");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<bool>("header");
        QTest::addColumn<int>("goodPoints");
        // Six fixes are the least a full decoding accepts. With five the good list stays empty,
        // and with six it holds four, since the last two fixes are not taken.
        QTest::newRow("5 fixes") << 5 << true << false << false << 0;
        QTest::newRow("6 fixes, 4 good") << 6 << true << true << true << 4;
        QTest::newRow("header only") << 6 << false << false << true << 0;
        QTest::newRow("no decodable fix, header only") << 0 << false << false << false << 0;
    }

    void outcomes()
    {
        QFETCH(int, fixes);
        QFETCH(bool, full);
        QStringList lines = igcHeader() + climbingFixes(fixes);
        // This record stops after the pressure altitude, at 30 characters, so it does not count as
        // a fix. In the last row it is the sole B record, and the header alone then fails too.
        lines << QStringLiteral("B1200004530500N00612345WA01234") << QStringLiteral("GABCDEF");
        const auto t = decode(igcText(lines), full);
        QTEST(t->Decodage, "decoded");
        QTEST(t->Decodage_En_Tete, "header");
        QTEST(int(t->Tb_Good_Points.size()), "goodPoints");
    }

    // A track whose fixes carry no GNSS altitude at all (a GPX track without elevations
    // written back as IGC) is a flight with positions; in a track that has altitudes the zeros
    // stay flagged, and so do "V" fixes everywhere.
    void trackWithoutAnyAltitude()
    {
        QStringList fixes;
        for (int i = 0; i < 8; ++i)
            fixes << bRecord(12, 0, i, 45 + i * 0.00018, 6, 0, 0);
        fixes << bRecord(12, 0, 8, 45.0015, 6, 0, 0, QLatin1Char('V'));
        const auto t = decode(igcText(igcHeader() + fixes));
        QVERIFY(t->Decodage);
        QCOMPARE(flags(*t), (QStringList{"", "", "", "", "", "", "", "", "ZERO"}));
        QCOMPARE(t->NbPointsAberr, 1);
        // Nine fixes less the last two give 7. The V fix is the last one, so its mark does not
        // lower this number.
        QCOMPARE(t->Tb_Good_Points.size(), std::size_t(7));

        // A single GNSS altitude of 5 m shows that the track does carry altitudes. The seven other
        // A fixes then become ZERO, which with the V fix makes 8.
        fixes[3] = bRecord(12, 0, 3, 45.00054, 6, 0, 5);
        const auto u = decode(igcText(igcHeader() + fixes));
        QCOMPARE(flags(*u).count(QStringLiteral("ZERO")), 8);
    }

    void tooFewGoodPoints()
    {
        // Six fixes, but only the first two are clean candidates: two good points.
        QStringList fixes = climbingFixes(2);
        for (int i = 2; i < 6; ++i)
            fixes << bRecord(12, 0, i, 45 + i * 0.00018, 6, 1000, 0);
        const auto t = decode(igcText(igcHeader() + fixes));
        // Four of the six fixes are candidates and two of those have a GNSS altitude of 0. The
        // good list keeps its two points although both result flags are false.
        QCOMPARE(int(t->Tb_Good_Points.size()), 2);
        QVERIFY(!t->Decodage && !t->Decodage_En_Tete);
    }

    void durationText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // Cut to the whole minute, as every total of flight time is.
        QTest::newRow("1h1m30s") << 3690 << "1h1mn";
        QTest::newRow("1h1m31s") << 3691 << "1h1mn";
        QTest::newRow("59m45s") << 3585 << "0h59mn";
        QTest::newRow("45s") << 45 << "0h0mn";
        QTest::newRow("30s") << 30 << "0h0mn";
        QTest::newRow("2h5m") << 7500 << "2h5mn";
    }

    void durationText()
    {
        QFETCH(int, seconds);
        // Good points run from the first fix to the third from last.
        QStringList fixes = climbingFixes(4);
        // For 3690 seconds this is 13:01:30. It is the third fix from the end, so it becomes the
        // last good point and the landing; the two after it just fill the places that are not
        // taken.
        const int land = 12 * 3600 + seconds;
        fixes << bRecord(land / 3600, land / 60 % 60, land % 60, 45.001, 6, 1004, 1014);
        fixes << bRecord((land + 1) / 3600, (land + 1) / 60 % 60, (land + 1) % 60, 45.0012, 6, 1004, 1014);
        fixes << bRecord((land + 2) / 3600, (land + 2) / 60 % 60, (land + 2) % 60, 45.0014, 6, 1004, 1014);
        // A landing before 12:00:04 would repeat or precede a time of the four climbing fixes and
        // be dropped.
        if (seconds < 4)
            QSKIP("the fixtures need four seconds");
        const auto t = decode(igcText(igcHeader() + fixes));
        QVERIFY(t->Decodage);
        QCOMPARE(t->Duree_Vol, seconds);
        QTEST(t->sDuree_Vol, "text");
        QCOMPARE(t->DT_Attero, t->Tb_Good_Points.back()->dHeure);
    }

    void zoneErrors()
    {
        auto env = std::make_shared<FakeTrackEnv>();
        env->zone = {Outils_UTC::NotOpened, 0, QString(), QString()};
        auto t = trackWithEnv(env);
        // Values set beforehand show what a failed search overwrites: NotOpened resets the offset
        // to 0 and leaves the zone's name, while NoRow keeps the offset too.
        t->GMTOffset = 60;
        t->GMTZone = QStringLiteral("Kept");
        t->ficIGC = igcText(igcHeader() + climbingFixes(8));
        t->Decode_IGC(true);
        QCOMPARE(t->GMTOffset, 0);
        QCOMPARE(t->GMTName, QStringLiteral("Error 1"));
        QCOMPARE(t->GMTZone, QStringLiteral("Kept"));
        QCOMPARE(t->Date_Vol_SQL, QStringLiteral("2015-07-14 12:00:00")); // times stay UTC

        // The track holds the same environment object, so the change reaches it without building a
        // new track.
        env->zone = {Outils_UTC::NoRow, 0, QString(), QString()};
        t->GMTOffset = 60;
        t->ficIGC = igcText(igcHeader() + climbingFixes(8));
        t->Decode_IGC(true);
        QCOMPARE(t->GMTOffset, 60);
        QCOMPARE(t->GMTName, QStringLiteral("Error 2"));
        // The kept offset of 60 minutes is applied to the times: 12:00 UTC becomes 13:00.
        QCOMPARE(t->Date_Vol_SQL, QStringLiteral("2015-07-14 13:00:00"));
    }

    void invalidTextKeepsEarlierFigures()
    {
        auto t = trackWithEnv();
        t->ficIGC = igcText(igcHeader() + climbingFixes(20));
        t->Decode_IGC(true);
        QVERIFY(t->Decodage);
        // Decoding again works on the same object. The flags, points and pilot are cleared but the
        // duration is not, so a caller must check Decodage before it relies on Duree_Vol.
        const int duration = t->Duree_Vol;
        t->ficIGC = QStringLiteral("not a track");
        t->Decode_IGC(true);
        QVERIFY(!t->Decodage && !t->Decodage_En_Tete);
        QVERIFY(t->Tb_Tot_Points.empty() && t->sPilote.isEmpty());
        QCOMPARE(t->Duree_Vol, duration);
    }
};

QTEST_GUILESS_MAIN(TestIgcDecoding)
#include "test_igc_decoding.moc"
