#include "FrenchLocale.h"
#include "common/Outils_Geo.h"

#include <QtTest>

#include <cmath>

class TestGeodesy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useFrenchNumberFormats(); }

    void conversionsUseThePiOfTheLogbook()
    {
        QCOMPARE(Geo_Rad(180), 3.14159);
        QCOMPARE(Geo_Deg(3.14159), 180.0);
        QCOMPARE(Geo_Deg(M_PI), 180.00015203962414);
    }

    void modulo_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("expected");
        QTest::newRow("negative") << -1.0 << 360.0 << 359.0;
        QTest::newRow("over") << 370.0 << 360.0 << 10.0;
        QTest::newRow("fraction") << -7.5 << 2.0 << 0.5;
        QTest::newRow("exact multiple") << 720.0 << 360.0 << 0.0;
    }
    void modulo()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, expected);
        QCOMPARE(Geo_Modulo(a, b), expected);
    }

    void distance_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("metres");
        QTest::addColumn<double>("tolerance");
        // 6,371,000 x 3.14159 / 180 per degree, not the full-precision 111,194.9266.
        QTest::newRow("same point") << 45.0 << 6.0 << 45.0 << 6.0 << 0.0 << 0.0;
        QTest::newRow("degree of longitude on the equator") << 0.0 << 0.0 << 0.0 << 1.0 << 111194.8327 << 1e-4;
        QTest::newRow("degree along a meridian") << 45.0 << 6.0 << 46.0 << 6.0 << 111194.8327 << 1e-4;
        QTest::newRow("degree south-west") << -33.0 << -70.0 << -34.0 << -70.0 << 111194.8327 << 1e-4;
        // Half the sphere: the haversine term sits at 1, where rounding must not give NaN.
        QTest::newRow("opposite points") << 45.0 << 6.0 << -45.0 << -174.0 << 20015070.0 << 20.0;
    }
    void distance()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        QFETCH(double, metres);
        QFETCH(double, tolerance);
        const double d = Geo_Distance(lat1, lon1, lat2, lon2);
        QVERIFY2(std::abs(d - metres) <= tolerance, qPrintable(QString::number(d, 'f', 6)));
        QCOMPARE(Geo_Distance(lat2, lon2, lat1, lon1), d);
    }

    // Between nearby points the series form must give the haversine's value; beyond about 10 km,
    // across the antimeridian or without a number it is the haversine itself.
    void nearbyDistance_data()
    {
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("metres"); // worked out by hand; -1 for none
        // A thousandth of a minute along a meridian, the finest step of a B record:
        // 6,371,000 x 3.14159 / 180 / 60,000.
        QTest::newRow("one IGC step north") << 45.0 << 6.0 << 45.0 + 0.001 / 60 << 6.0 << 1.853247212;
        QTest::newRow("same point") << 45.0 << 6.0 << 45.0 << 6.0 << 0.0;
        QTest::newRow("fix at 1 s, 35 km/h") << 45.8123 << 6.40117 << 45.81236 << 6.40129 << -1.0;
        QTest::newRow("8 km south-east, southern sky") << -33.0 << -70.0 << -33.05 << -69.95 << -1.0;
        QTest::newRow("near the pole") << 89.99 << 10.0 << 89.991 << 10.5 << -1.0;
        QTest::newRow("gap of 60 km") << 45.0 << 6.0 << 45.5 << 6.2 << -1.0;
        QTest::newRow("across the antimeridian") << 10.0 << 179.9999 << 10.0 << -179.9999 << -1.0;
        QTest::newRow("no number") << qQNaN() << 6.0 << 45.0 << 6.0 << -1.0;
    }
    void nearbyDistance()
    {
        QFETCH(double, lat1);
        QFETCH(double, lon1);
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        QFETCH(double, metres);
        const double cos1 = std::cos(Geo_Rad(lat1));
        const double cos2 = std::cos(Geo_Rad(lat2));
        const double near = Geo_DistanceNear(lat1, lon1, cos1, lat2, lon2, cos2);
        const double full = Geo_Distance(lat1, lon1, lat2, lon2);
        if (std::isnan(full)) {
            QVERIFY(std::isnan(near));
            return;
        }
        QVERIFY2(std::abs(near - full) <= 1e-12 * full + 1e-12, qPrintable(QString::number(near - full)));
        if (metres >= 0)
            QVERIFY2(std::abs(near - metres) <= 1e-9, qPrintable(QString::number(near, 'f', 12)));
    }

    void bearing_data()
    {
        QTest::addColumn<double>("lat2");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("expected");
        // From 45 N 6 E; atan2 gives true radians, which the 3.14159 conversion scales.
        QTest::newRow("itself") << 45.0 << 6.0 << 0.0;
        QTest::newRow("north") << 46.0 << 6.0 << 0.0;
        QTest::newRow("south") << 44.0 << 6.0 << 180.00015203962414;
    }

    void bearingJustWestOfNorthStaysBelow360()
    {
        const double cap = Geo_Cap(45, 6, 46, 5.9999999);
        QVERIFY2(cap > 359.9999 && cap < 360, qPrintable(QString::number(cap, 'f', 12)));
    }
    void bearing()
    {
        QFETCH(double, lat2);
        QFETCH(double, lon2);
        QFETCH(double, expected);
        const double cap = Geo_Cap(45, 6, lat2, lon2);
        QVERIFY(cap >= 0 && cap <= 360);
        QVERIFY2(std::abs(cap - expected) < 1e-7, qPrintable(QString::number(cap, 'f', 12)));
    }

    void bearingOnTheEquator()
    {
        QCOMPARE(Geo_Cap(0, 0, 0, 1), 90.00007601981207);
        QCOMPARE(Geo_Cap(0, 0, 0, -1), 269.99992398018793);
    }

    void destination_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("bearing");
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("expectedLat");
        QTest::addColumn<double>("expectedLon");
        QTest::addColumn<double>("expectedCap");
        QTest::newRow("100 km north") << 45.0 << 6.0 << 0.0 << 100000.0 << 45.8997622 << 6.0 << 0.0;
        QTest::newRow("no distance keeps the bearing") << 45.0 << 6.0 << 30.0 << 0.0 << 45.0 << 6.0 << 30.0;
        QTest::newRow("west at no distance") << 45.0 << 6.0 << 270.0 << 0.0 << 45.0 << 6.0 << -90.0003040792483;
        QTest::newRow("longitude normalised") << 0.0 << 190.0 << 0.0 << 0.0 << 0.0 << -170.0 << 0.0;
        // cos of 90 degrees is not 0 with pi as 3.14159; the longitude is distance / a.
        QTest::newRow("east on the equator drifts north")
            << 0.0 << 0.0 << 90.0 << 100000.0 << 1.2e-6 << Geo_Deg(100000 / 6378137.0) << 90.0000000094;
    }
    void destination()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, bearing);
        QFETCH(double, distance);
        QFETCH(double, expectedLat);
        QFETCH(double, expectedLon);
        QFETCH(double, expectedCap);
        const GeoDestination d = Geo_Destination(lat, lon, bearing, distance);
        const QString got = QString::asprintf("%.12f %.12f %.12f", d.Latitude, d.Longitude, d.Cap);
        QVERIFY2(std::abs(d.Latitude - expectedLat) < 1e-7, qPrintable(got));
        QVERIFY2(std::abs(d.Longitude - expectedLon) < 1e-7, qPrintable(got));
        QVERIFY2(std::abs(d.Cap - expectedCap) < 1e-7, qPrintable(got));
    }

    void destinationCrossesTheAntimeridian()
    {
        const GeoDestination d = Geo_Destination(0, 179.9, 90, 100000);
        QVERIFY(d.Longitude < -179 && d.Longitude > -180);
    }

    // Distances far beyond the Earth, where successive values can alternate between two
    // neighbouring doubles forever.
    void destinationStopsOnDistancesThatNeverSettle_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("bearing");
        QTest::addColumn<double>("distance");
        QTest::newRow("a") << 0.0 << 45.0 << 1847382617823.9639;
        QTest::newRow("b") << 45.0 << 70.0 << 9335750911560.055;
        QTest::newRow("c") << 60.0 << 0.0 << 4839914756008.479;
        QTest::newRow("d") << 30.0 << 0.0 << 6482162880841.901;
    }
    void destinationStopsOnDistancesThatNeverSettle()
    {
        QFETCH(double, lat);
        QFETCH(double, bearing);
        QFETCH(double, distance);
        const GeoDestination d = Geo_Destination(lat, 6, bearing, distance);
        QVERIFY(std::isfinite(d.Latitude) && std::abs(d.Latitude) <= 90.001);
        QVERIFY(std::isfinite(d.Longitude));
    }

    void circle()
    {
        const GeoPosition centre{45, 6};
        const QList<GeoPosition> ring = Geo_Cercle(centre, 1000, 32);
        QCOMPARE(ring.size(), 33);
        const double dPhi = (1000 / 6378137.0) * 57.295827908797776;
        const double dLambda = dPhi / std::cos(45 * 0.017453277777777776);
        // East, north, west, south: counter-clockwise on a north-up map.
        QCOMPARE(ring[0], (GeoPosition{45, 6 + dLambda}));
        QVERIFY(std::abs(ring[8].Latitude - (45 + dPhi)) < 1e-12 && std::abs(ring[8].Longitude - 6) < 1e-7);
        QVERIFY(std::abs(ring[16].Longitude - (6 - dLambda)) < 1e-12 && std::abs(ring[16].Latitude - 45) < 1e-7);
        QVERIFY(std::abs(ring[24].Latitude - (45 - dPhi)) < 1e-12 && std::abs(ring[24].Longitude - 6) < 1e-7);
        // The ring nearly closes: t ends at 6.28318, not at a full turn.
        QVERIFY(ring[32] != ring[0]);
        QVERIFY(std::abs(ring[32].Latitude - ring[0].Latitude) < dPhi * 1e-5);
    }

    void circleWithoutPoints_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -3;
    }
    void circleWithoutPoints()
    {
        QFETCH(int, count);
        QVERIFY(Geo_Cercle(GeoPosition{45, 6}, 1000, count).isEmpty());
    }

    void arc_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("firstBearing");
        QTest::newRow("across north") << 350 << 10 << 19 << -9;
        QTest::newRow("the long way") << 10 << 350 << 339 << 11;
        QTest::newRow("same bearing") << 0 << 0 << 0 << 0;
        QTest::newRow("neighbours") << 0 << 1 << 0 << 0;
        QTest::newRow("one between") << 0 << 2 << 1 << 1;
    }
    void arc()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, points);
        QFETCH(int, firstBearing);
        const GeoPosition centre{45, 6};
        const QList<GeoPosition> forward = Geo_Arc(centre, 5000, start, end, true);
        QCOMPARE(forward.size(), points);
        QList<GeoPosition> backward = Geo_Arc(centre, 5000, start, end, false);
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, forward);
        if (points == 0)
            return;
        for (int k : {0, int(points - 1)}) {
            const GeoDestination d = Geo_Destination(45, 6, firstBearing + k, 5000);
            QCOMPARE(forward[k], (GeoPosition{d.Latitude, d.Longitude}));
        }
    }
};

QTEST_GUILESS_MAIN(TestGeodesy)
#include "test_geodesy.moc"
