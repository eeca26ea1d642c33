/*
 * Checks the value types beneath a track against fixed inputs: TraceIGC, PointIGC, Position,
 * CivilTime and the number helpers. Each test builds its own objects, so no state passes between
 * tests and their order is free. For tests with many cases a _data method fills a table, and Qt
 * Test runs the method of the same name once per row, reading the columns by name. QCOMPARE lets
 * doubles differ by about one part in 10^12, but an expected 0.0 admits nothing but zero.
 */
#include "TrackFixtures.h"

#include "app/App.h"
#include "track/NumberText.h"
#include "track/Position.h"

#include <QtTest>

#include <limits>

// The track record, its points and the coordinate converter: start values and the exact
// double results of the setters.
class TestTrackModel : public QObject
{
    Q_OBJECT

private slots:
    void newTrackHoldsStartValues()
    {
        const TraceIGC t;
        QVERIFY(t.Tb_Tot_Points.empty() && t.Tb_Good_Points.empty() && t.Tb_Calcul.empty() && t.Tb_Thermique.empty());
        QVERIFY(!t.Date_Vol && !t.DT_Deco && !t.DT_Attero);
        QVERIFY(!t.Alt_Maxi_Baro && !t.Vit_Max && !t.Vario_Mini);
        // The extra parentheses keep the comma of the template arguments from splitting the
        // macro's argument in two.
        QCOMPARE(t.Score_Tb_Balises, (std::array<int, 8>{}));
        QCOMPARE(t.Score_Idx_League, -1);
        QVERIFY(!t.Decodage && !t.Decodage_En_Tete);
    }

    void pointSettersGiveExactValues()
    {
        // 45°30.500' N, 6°12.345' W as the fix reader passes it.
        PointIGC p;
        // 45 + 30/60 + 30/3600 = 45.508333; this setter takes whole minutes and seconds and fills
        // the decimal degrees.
        p.SetLatitudeDMS(45, 30, 30, u"N");
        QCOMPARE(p.Latitude, 45.50833333333333);
        QCOMPARE(p.Lat_Sec, 0); // the other form is left alone
        p.SetLatitudeSec(45, 30500, u"N");
        // Counted in thousandths of a minute: 45 * 60000 + 30500 = 2730500. The same call also
        // fills the sine and cosine.
        QCOMPARE(p.Lat_Sec, 2730500);
        QCOMPARE(p.Sin_Lat_Rad, 0.7133519145653974);
        QCOMPARE(p.Cos_Lat_Rad, 0.7008059973957714);
        p.SetLongitudeDMS(6, 12, 20.7, u"W");
        QCOMPARE(p.Longitude, -6.20575);
        // A lower-case letter negates too: -(6 * 60000 + 12345) = -372345.
        p.SetLongitudeSec(6, 12345, u"w");
        QCOMPARE(p.Long_Sec, -372345);
        QCOMPARE(p.Long_Rad, -0.10831067856944444);
        QCOMPARE(p.Latitude, 45.50833333333333);

        PointIGC q;
        q.SetLatitudeDMS(45, 30, 30, u"W"); // only "S" negates a latitude
        QCOMPARE(q.Latitude, 45.50833333333333);
        q.SetLongitudeDMS(6, 12, 20.7, u"S");
        QCOMPARE(q.Longitude, 6.20575);
        // Minutes past 59 are not rejected but carry into the degrees: 45 + 75/60 = 46.25.
        q.SetLatitudeDMS(45, 75, 0, u"N");
        QCOMPARE(q.Latitude, 46.25);
        q.SetLatitudeSec(0, 0, u"S");
        QCOMPARE(q.Sin_Lat_Rad, 0.0);
        QCOMPARE(q.Cos_Lat_Rad, 1.0);
    }

    void positionSetters_data()
    {
        // The first word of a call is the axis in three letters, then the kind of setter; the
        // other words are its arguments. The remaining columns are the fields expected on that
        // axis.
        QTest::addColumn<QString>("call");
        QTest::addColumn<double>("decimal");
        QTest::addColumn<int>("degrees");
        QTest::addColumn<double>("minDecimal");
        QTest::addColumn<int>("minWhole");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("letter");
        QTest::newRow("Dd 45.5") << "latDd 45.5" << 45.5 << 45 << 30.0 << 30 << 0.0 << "N";
        // The fields come from the decimal value without its sign: 0.508333 * 60 gives just under
        // 30.5 minutes, and the fraction of that times 60 just under 30 seconds. The sign survives
        // in the letter and the decimal value.
        QTest::newRow("Dd south") << "latDd -45.50833333333333" << -45.50833333333333 << 45 << 30.49999999999997 << 30
                                  << 29.999999999998295 << "S";
        QTest::newRow("Dd zero") << "latDd 0" << 0.0 << 0 << 0.0 << 0 << 0.0 << "N";
        // With 0 degrees the whole-degree field cannot show the sign, so the letter has to.
        QTest::newRow("Dd -0.5") << "latDd -0.5" << -0.5 << 0 << 30.0 << 30 << 0.0 << "S";
        QTest::newRow("lon Dd west") << "lonDd -6.20575" << -6.20575 << 6 << 12.345000000000006 << 12
                                     << 20.700000000000358 << "W";
        QTest::newRow("lon Dd zero") << "lonDd 0" << 0.0 << 0 << 0.0 << 0 << 0.0 << "E";
        QTest::newRow("DMm south") << "latDMm 45 30.5 S" << -45.50833333333333 << 45 << 30.5 << 30 << 30.0 << "S";
        // The decimal value uses the full 45.7 (45.7 + 30.5/60 = 46.208333), while the degree
        // field keeps its whole part, 45.
        QTest::newRow("DMm whole part") << "latDMm 45.7 30.5 N" << 46.208333333333336 << 45 << 30.5 << 30 << 30.0 << "N";
        // The letter O leaves the longitude positive and is stored as given.
        QTest::newRow("DMm other letter") << "lonDMm 6 12.345 O" << 6.20575 << 6 << 12.345 << 12 << 20.700000000000003 << "O";
        QTest::newRow("DMS south") << "latDMS 45 30 30 S" << -45.50833333333333 << 45 << 30.5 << 30 << 30.0 << "S";
        // The seconds join the decimal minutes, 30.5 + 30/60 = 31.0, but the whole minutes stay at
        // 30 and the seconds at 30, as passed.
        QTest::newRow("DMS decimal minutes") << "latDMS 45 30.5 30 N" << 45.516666666666666 << 45 << 31.0 << 30 << 30.0 << "N";
    }

    void positionSetters()
    {
        QFETCH(QString, call);
        const QStringList a = call.split(QLatin1Char(' '));
        Position p;
        p.Altitude = 812;
        const bool lat = a[0].startsWith(QLatin1String("lat"));
        const QString kind = a[0].mid(3);
        // A kind other than Dd or DMm is taken as DMS, so a new kind of row needs its own branch
        // here.
        if (kind == QLatin1String("Dd"))
            lat ? p.SetLatitudeDd(a[1].toDouble()) : p.SetLongitudedeDd(a[1].toDouble());
        else if (kind == QLatin1String("DMm"))
            lat ? p.SetLatitudeDMm(a[1].toDouble(), a[2].toDouble(), a[3]) : p.SetLongitudeDMm(a[1].toDouble(), a[2].toDouble(), a[3]);
        else
            lat ? p.SetLatitudeDMS(a[1].toDouble(), a[2].toDouble(), a[3].toDouble(), a[4])
                : p.SetLongitudeDMS(a[1].toDouble(), a[2].toDouble(), a[3].toDouble(), a[4]);
        QFETCH(double, decimal);
        QCOMPARE(lat ? p.Latitude : p.Longitude, decimal);
        QFETCH(int, degrees);
        QFETCH(double, minDecimal);
        QFETCH(int, minWhole);
        QFETCH(double, seconds);
        QFETCH(QString, letter);
        QCOMPARE(lat ? p.LatDegres : p.LongDegres, degrees);
        QCOMPARE(lat ? p.LatMin_mm : p.LongMin_mm, minDecimal);
        QCOMPARE(lat ? p.LatMin_ms : p.LongMin_ms, minWhole);
        QCOMPARE(lat ? p.LatSec_ms : p.LongSec_ms, seconds);
        QCOMPARE(lat ? p.Hemisphere : p.Meridien, letter);
        // The other axis and the altitude are untouched.
        QCOMPARE(lat ? p.Longitude : p.Latitude, 0.0);
        QVERIFY((lat ? p.Meridien : p.Hemisphere).isEmpty());
        QCOMPARE(p.Altitude, 812);
    }

    void suggestedName_data()
    {
        QTest::addColumn<QString>("pilot");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("name");
        // The pilot's outer blanks are trimmed first, then the point and the inner blank each
        // become an underscore, hence two in a row.
        QTest::newRow("point and blank") << " A. Pilot " << "2015-07-14 12:03:45" << "A__Pilot_2015_07_14_12_03_45";
        QTest::newRow("no pilot") << "" << "2015-07-14 12:03:45" << "_2015_07_14_12_03_45";
        // The date is not trimmed: its trailing blank turns into the last underscore.
        QTest::newRow("date only") << "A. Pilot" << "2015-07-14 " << "A__Pilot_2015_07_14_";
        QTest::newRow("slashes") << "Jo/Ann\\Lé" << "2015-07-14 12:03:45" << "Jo_Ann_Lé_2015_07_14_12_03_45";
        QTest::newRow("carriage return") << "Jo Ann\r" << "2015-07-14 12:03:45" << "Jo_Ann_2015_07_14_12_03_45";
    }

    void suggestedName()
    {
        QFETCH(QString, pilot);
        QFETCH(QString, date);
        TraceIGC t;
        t.sPilote = pilot;
        t.Date_Vol_SQL = date;
        QTEST(t.SuggNomTrace(), "name");
    }

    void isoDateTime()
    {
        QCOMPARE(TraceIGC::mDateTime(CivilTime::fromFields(2000, 1, 1)), QStringLiteral("2000-01-01T00:00:00"));
        QCOMPARE(TraceIGC::mDateTime(CivilTime::fromFields(2021, 3, 9, 7, 5, 3)), QStringLiteral("2021-03-09T07:05:03"));
        QVERIFY_THROWS_EXCEPTION(MissingObject, TraceIGC::mDateTime(std::nullopt));
    }

    void distanceBetweenGoodPoints()
    {
        TraceIGC t;
        for (double lat : {45.0, 45.01}) {
            auto p = std::make_shared<PointIGC>();
            p->Latitude = lat;
            p->Longitude = 6;
            t.Tb_Good_Points.push_back(p);
        }
        // Along a meridian, 0.01 degree on a sphere of radius 6371 km is 1111.95 m, which rounds
        // to 1112.
        QCOMPARE(qRound(t.Calc_Dist(0, 1)), 1112);
        QCOMPARE(t.Calc_Dist(1, 0), t.Calc_Dist(0, 1));
        QCOMPARE(t.Calc_Dist(1, 1), 0.0);
        // Index 2 is one past the end; an index outside the list has to throw rather than read
        // beyond it.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.Calc_Dist(0, 2));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.Calc_Dist(-1, 0));
    }

    void civilTimeRollsOverAndFormats()
    {
        // 23:30 plus an hour passes midnight into 29 February, as 2020 is a leap year.
        const CivilTime t = CivilTime::fromFields(2020, 2, 28, 23, 30, 0).addSecs(3600);
        QCOMPARE(t.sqlDateTime(), QStringLiteral("2020-02-29 00:30:00"));
        // Fields out of range roll over: hour 25 is 01:00 on the next day, here also in the next
        // year.
        QCOMPARE(CivilTime::fromFields(2019, 12, 31, 25, 0, 0).sqlDateTime(), QStringLiteral("2020-01-01 01:00:00"));
        // One second before the Unix epoch, where a count of seconds from 1970 is negative.
        QCOMPARE(CivilTime::fromFields(1969, 12, 31, 23, 59, 59).sqlDateTime(), QStringLiteral("1969-12-31 23:59:59"));
        QCOMPARE(t.withTime(9, 5, 3).sqlDateTime(), QStringLiteral("2020-02-29 09:05:03"));
        QCOMPARE(t.date(), QDate(2020, 2, 29));
    }

    void numberHelpers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("digits") << "00123" << 123.0;
        QTest::newRow("negative altitude") << "-0012" << -12.0;
        // Leading blanks are skipped and reading stops at the first character that cannot continue
        // the number. Text without a leading number gives 0, not an error.
        QTest::newRow("blanks and fraction") << "  4.25xyz" << 4.25;
        QTest::newRow("garbage") << "x12" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign only") << "-" << 0.0;
    }

    void numberHelpers()
    {
        QFETCH(QString, text);
        QTEST(leadingNumber(text), "value");
    }

    void guardedIntegerConversion()
    {
        // Truncation goes toward zero, so -2.9 gives -2 and not -3.
        QCOMPARE(toInt32Trunc(-2.9), -2);
        // A plain C++ cast of NaN or of a value beyond int is undefined behaviour; here NaN gives
        // 0 and too large values stop at the nearest limit.
        QCOMPARE(toInt32Trunc(std::numeric_limits<double>::quiet_NaN()), 0);
        QCOMPARE(toInt32Trunc(std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
        QCOMPARE(toInt32Trunc(-1e300), std::numeric_limits<int>::min());
    }
};

QTEST_GUILESS_MAIN(TestTrackModel)
#include "test_track_model.moc"
