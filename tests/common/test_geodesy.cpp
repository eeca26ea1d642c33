/*
 * Checks the distance, bearing and position functions. Those for the logbook convert angles with
 * pi as 3.14159, and the expected values contain the traces of that, such as a southward bearing
 * slightly over 180; a change to full precision would break them. Those for the airspace outlines
 * work on the WGS-84 ellipsoid and are measured with GeographicLib called directly, so they are
 * not checked against themselves.
 */
#include "FrenchLocale.h"
#include "common/Outils_Geo.h"

#include <QtTest>

#include <GeographicLib/Geodesic.hpp>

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
        // A true pi is larger than 3.14159, so it converts to slightly more than 180 degrees. The
        // same excess returns wherever a result comes from atan2.
        QCOMPARE(Geo_Deg(M_PI), 180.00015203962414);
    }

    void modulo_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("expected");
        // The result takes the sign of the divisor: -1 becomes 359, where std::fmod would leave
        // -1. Likewise -7.5 + 4 * 2 is 0.5.
        QTest::newRow("negative") << -1.0 << 360.0 << 359.0;
        QTest::newRow("over") << 370.0 << 360.0 << 10.0;
        QTest::newRow("fraction") << -7.5 << 2.0 << 0.5;
        // QCOMPARE allows doubles a relative difference only, so a zero has to be met exactly.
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
        // In metres. The 20 m for opposite points cover the gap between half a circumference with
        // 3.14159, about 20,015,070 m, and with full pi, about 20,015,087 m.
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
        // Swapping the two ends must not change the distance.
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
        // From here on -1 marks rows without a hand-made value; they are compared with
        // Geo_Distance only.
        QTest::newRow("fix at 1 s, 35 km/h") << 45.8123 << 6.40117 << 45.81236 << 6.40129 << -1.0;
        QTest::newRow("8 km south-east, southern sky") << -33.0 << -70.0 << -33.05 << -69.95 << -1.0;
        QTest::newRow("near the pole") << 89.99 << 10.0 << 89.991 << 10.5 << -1.0;
        QTest::newRow("gap of 60 km") << 45.0 << 6.0 << 45.5 << 6.2 << -1.0;
        // The points are about 22 m apart but their longitudes differ by 359.9998, so a series in
        // the plain difference would be far off.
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
        // The caller supplies the cosines of both latitudes. They are made with Geo_Rad so that
        // they rest on the same value of pi as the other conversions.
        const double cos1 = std::cos(Geo_Rad(lat1));
        const double cos2 = std::cos(Geo_Rad(lat2));
        const double near = Geo_DistanceNear(lat1, lon1, cos1, lat2, lon2, cos2);
        const double full = Geo_Distance(lat1, lon1, lat2, lon2);
        // NaN fails every comparison with a tolerance, so this case is settled first: both
        // functions must give it.
        if (std::isnan(full)) {
            QVERIFY(std::isnan(near));
            return;
        }
        // The allowance grows with the distance, about 6e-8 m at 60 km, and the added 1e-12 m
        // keeps it above zero for equal points.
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
        // atan2 gives full pi here, and pi * 180 / 3.14159 is 180.000152.
        QTest::newRow("south") << 44.0 << 6.0 << 180.00015203962414;
    }

    void bearingJustWestOfNorthStaysBelow360()
    {
        // The raw angle is about four millionths of a degree below zero. Brought into the circle
        // it must stay just under 360 and not be rounded up to it.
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
        // The scaled 90.000076 is taken from an exact 360, so east and west still add up to a full
        // circle.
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
        // With no distance to travel, position and bearing must come back as they went in.
        QTest::newRow("no distance keeps the bearing") << 45.0 << 6.0 << 30.0 << 0.0 << 45.0 << 6.0 << 30.0;
        // The returned bearing is not brought into 0 to 360. 270 degrees leaves atan2 as a
        // negative angle, one true full turn lower; that turn converts to 360.000304, which gives
        // -90.000304.
        QTest::newRow("west at no distance") << 45.0 << 6.0 << 270.0 << 0.0 << 45.0 << 6.0 << -90.0003040792483;
        // The longitude is brought into the range around zero even when nothing is travelled: 190
        // - 360 is -170.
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
        // 100 km on the equator are about 0.898 degrees, so 179.9 becomes 180.798 and, once
        // normalised, about -179.2.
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
        // The essential check for these rows is that the call returns at all; a loop that waited
        // for two equal values could run forever.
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
        // The limit lies slightly above 90 because converting with 3.14159 can turn a true right
        // angle into 90.000076.
        QVERIFY(std::isfinite(d.Latitude) && std::abs(d.Latitude) <= 90.001);
        QVERIFY(std::isfinite(d.Longitude));
    }

    // The ellipsoid functions of the airspace outlines, against GeographicLib's own inverse
    // solution and the published WGS-84 meridian arc.
    void ellipsoid()
    {
        // The degree of latitude around 45 N from the WGS-84 meridian series
        // 111132.954 - 559.822 cos 2p + 1.175 cos 4p: 111131.78 m.
        const GeoInverse north = Geo_Inverse(44.5, 6, 45.5, 6);
        QVERIFY2(std::abs(north.Distance - 111131.78) < 0.05, qPrintable(QString::number(north.Distance, 'f', 3)));
        QVERIFY(std::abs(north.Azimuth) < 1e-9);
        // The way back: travelling the length from the series due north must end at 45.5. A
        // millionth of a degree is about 0.11 m.
        const GeoPosition back = Geo_Direct({44.5, 6}, 0, 111131.78);
        QVERIFY(std::abs(back.Latitude - 45.5) < 1e-6 && std::abs(back.Longitude - 6) < 1e-9);
    }

    void circle()
    {
        const GeoPosition centre{45, 6};
        const QList<GeoPosition> ring = Geo_Cercle(centre, 1000, 32);
        // 32 points and the first one again, which closes the ring.
        QCOMPARE(ring.size(), 33);
        QCOMPARE(ring[32], ring[0]);
        // East, north, west, south: counter-clockwise on a north-up map, all at 1000 m.
        for (int i = 0; i < 32; ++i) {
            double distance = 0;
            double bearing = 0;
            double back = 0;
            GeographicLib::Geodesic::WGS84().Inverse(45, 6, ring[i].Latitude, ring[i].Longitude, distance, bearing, back);
            QVERIFY(std::abs(distance - 1000) < 1e-6);
            // The bearings start at 90 and fall by 360 / 32 = 11.25 each: i = 8 gives 0, north,
            // and i = 16 gives -90, west. std::remainder folds the difference, so that -180 and
            // 180 count as the same direction.
            QVERIFY(std::abs(std::remainder(bearing - (90 - 11.25 * i), 360.0)) < 1e-9);
        }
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
        // Without points there is nothing to close, so not even the repeated first point may
        // appear.
        QVERIFY(Geo_Cercle(GeoPosition{45, 6}, 1000, count).isEmpty());
    }

    // An arc: its two ends, the whole degrees between them, the radius passing from one end's
    // to the other's.
    void arc_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<bool>("clockwise");
        QTest::addColumn<QList<double>>("bearings");
        // The arc runs from 358.5 to 361.5, that is 1.5. Between the ends lie the whole degrees
        // 359, 0 and 1.
        QTest::newRow("across north") << 358.5 << 3.0 << true << QList<double>{358.5, 359, 0, 1, 1.5};
        QTest::newRow("back across north") << 1.5 << 3.0 << false << QList<double>{1.5, 1, 0, 359, 358.5};
        // Ends that are whole degrees themselves must not be listed twice.
        QTest::newRow("whole degrees") << 10.0 << 2.0 << true << QList<double>{10, 11, 12};
        // The arc stops at 11.995, so 12 is not reached and the end stays a point of its own.
        QTest::newRow("end close to a whole degree") << 10.0 << 1.995 << true << QList<double>{10, 11, 11.995};
        // Both ends coincide here, and a single point is expected, at the first radius.
        QTest::newRow("nothing to travel") << 10.0 << 0.0 << true << QList<double>{10};
    }
    void arc()
    {
        QFETCH(double, start);
        QFETCH(double, sweep);
        QFETCH(bool, clockwise);
        QFETCH(QList<double>, bearings);
        // The two radii differ so that a point placed at the wrong share of the sweep shows up in
        // its distance.
        const QList<GeoPosition> points = Geo_Arc({45, 6}, start, sweep, clockwise, 5000, 5100);
        QCOMPARE(points.size(), bearings.size());
        for (qsizetype k = 0; k < points.size(); ++k) {
            double distance = 0;
            double bearing = 0;
            double back = 0;
            GeographicLib::Geodesic::WGS84().Inverse(45, 6, points[k].Latitude, points[k].Longitude, distance, bearing, back);
            QVERIFY(std::abs(std::remainder(bearing - bearings[k], 360.0)) < 1e-9);
            // The folded difference equals the angle travelled only below 180 degrees, so a row
            // with a wider sweep would need another calculation.
            const double travelled = std::abs(std::remainder(bearings[k] - start, 360.0));
            // The radius grows evenly with the angle: in the first row bearing 0 is 1.5 of 3
            // degrees along, so 5050 m. The condition avoids dividing by a sweep of zero.
            const double radius = sweep > 0 ? 5000 + 100 * travelled / sweep : 5000;
            QVERIFY(std::abs(distance - radius) < 1e-6);
        }
    }
};

QTEST_GUILESS_MAIN(TestGeodesy)
#include "test_geodesy.moc"
