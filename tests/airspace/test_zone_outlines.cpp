// Zone outlines and their GeoJSON Feature texts.
#include "airspace/OpenAirParser.h"
#include "airspace/ZoneGeojson.h"
#include "common/Outils_Geo.h"
#include "support/TestData.h"

#include <GeographicLib/Geodesic.hpp>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

ZA zoneOf(const QString &text)
{
    OpenAirReading r = readOpenAir(text);
    if (r.zones.size() != 1)
        qFatal("expected one zone");
    Make_Geojson(r.zones);
    return r.zones[0];
}

QJsonObject featureJson(const QString &feature)
{
    QString strict = feature;
    strict.replace(u'\'', u'"');
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(strict.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << error.errorString() << feature.left(300);
    return doc.object();
}

// Distance and bearing from c to p as GeographicLib's own inverse solution gives them: a
// reference independent of the code that places the points.
struct Measure
{
    double distance = 0;
    double bearing = 0;
};
Measure measure(const Coord &c, const Coord &p)
{
    Measure m;
    double back = 0;
    GeographicLib::Geodesic::WGS84().Inverse(c.Latitude, c.Longitude, p.Latitude, p.Longitude, m.distance, m.bearing, back);
    return m;
}

double bearingGap(double a, double b)
{
    return std::abs(std::remainder(a - b, 360.0));
}

// The largest distance between the outline and the true circle around `centre`: each drawn
// point and the middle of each chord between two neighbours, measured on the ellipsoid.
double worstSag(const Coord &centre, const QList<Coord> &points, double radius)
{
    double worst = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        worst = std::max(worst, std::abs(measure(centre, points[i]).distance - radius));
        if (i + 1 < points.size()) {
            const Coord middle{(points[i].Latitude + points[i + 1].Latitude) / 2,
                               (points[i].Longitude + points[i + 1].Longitude) / 2};
            worst = std::max(worst, std::abs(measure(centre, middle).distance - radius));
        }
    }
    return worst;
}

} // namespace

class TestZoneOutlines : public QObject
{
    Q_OBJECT

private slots:
    // A "DA" arc: its exact start and end points (fractions kept), one point per whole degree
    // between them, every point at the radius on the ellipsoid.
    void daArcs_data()
    {
        QTest::addColumn<QString>("arc");
        QTest::addColumn<bool>("anticlockwise");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::newRow("from north") << "10,0,90" << false << 91 << 0.0 << 90.0;
        QTest::newRow("sector edges") << "30,274,307" << false << 34 << 274.0 << 307.0;
        QTest::newRow("fractions") << "2,10.5,20.25" << false << 12 << 10.5 << 20.25;
        QTest::newRow("clockwise through north") << "2,350,10" << false << 21 << 350.0 << 10.0;
        QTest::newRow("anticlockwise through north") << "2,10,350" << true << 21 << 10.0 << 350.0;
        QTest::newRow("anticlockwise long way") << "2,350,10" << true << 341 << 350.0 << 10.0;
        QTest::newRow("clockwise one degree back") << "2,41,40" << false << 360 << 41.0 << 40.0;
        QTest::newRow("one degree") << "2,40,41" << false << 2 << 40.0 << 41.0;
        QTest::newRow("whole circle") << "1,0,360" << false << 361 << 0.0 << 0.0;
        QTest::newRow("equal bearings") << "2,90,90" << false << 1 << 90.0 << 90.0;
    }
    void daArcs()
    {
        QFETCH(QString, arc);
        QFETCH(bool, anticlockwise);
        QFETCH(int, count);
        QFETCH(double, start);
        QFETCH(double, end);
        const Coord centre{45, 6};
        const QString text = QStringLiteral("AC A\nAN Arc\nV X=45:00:00 N 006:00:00 E\n%1DA %2\n")
                                 .arg(anticlockwise ? QStringLiteral("V D=-\n") : QString(), arc);
        const ZA z = zoneOf(text);
        const double radius = z.Arcs[0].Angles.Radius;
        QCOMPARE(radius, arc.section(u',', 0, 0).toDouble() * 1852);
        const QList<Coord> points = arcPoints(z, 0);
        QCOMPARE(points.size(), count);
        QVERIFY(bearingGap(measure(centre, points.first()).bearing, start) < 1e-9);
        QVERIFY(bearingGap(measure(centre, points.last()).bearing, end) < 1e-9);
        double previous = start;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const Measure m = measure(centre, points[i]);
            QVERIFY2(std::abs(m.distance - radius) < 1e-3 * radius, qPrintable(QString::number(m.distance)));
            if (i > 0 && i + 1 < points.size()) {
                // A whole degree, one step on from the previous point in the arc's direction.
                QVERIFY(std::abs(m.bearing - std::round(m.bearing)) < 1e-7);
                const double step = std::remainder(m.bearing - previous, 360.0) * (anticlockwise ? -1 : 1);
                QVERIFY2(step > 0 && step <= 1 + 1e-9, qPrintable(QString::number(step)));
            }
            previous = m.bearing;
        }
    }

    // A "DB" arc starts and ends exactly at its two points; every point between lies at the
    // radius of those points, measured on the ellipsoid.
    void dbArcs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minimumPoints");
        QTest::newRow("clockwise quarter") << "V X=45:00:00 N 006:00:00 E\nDB 45:05:00 N 006:00:00 E, 45:00:00 N 006:07:04 E" << 80;
        QTest::newRow("anticlockwise long way")
            << "V X=45:00:00 N 006:00:00 E\nV D=-\nDB 45:05:00 N 006:00:00 E, 45:00:00 N 006:07:04 E" << 260;
        QTest::newRow("through north")
            << "V X=-33:00:00 N 151:00:00 E\nDB 33:00:00 S 150:40:00 E, 33:00:00 S 151:20:00 E" << 170;
        QTest::newRow("Berlin HX-East outer arc")
            << "V X=52:21:39 N 013:29:45 E\nDB 52:39:00 N 014:09:47 E, 52:24:50 N 014:18:26 E" << 20;
        QTest::newRow("Berlin HX-East inner arc")
            << "V X=52:21:39 N 013:29:45 E\nV D=-\nDB 52:23:24 N 014:12:05 E, 52:37:32 N 014:03:24 E" << 20;
    }
    void dbArcs()
    {
        QFETCH(QString, text);
        QFETCH(int, minimumPoints);
        const ZA z = zoneOf(QStringLiteral("AC C\nAN Arc\n") + text + u'\n');
        const Coord centre = z.X_Center[0];
        const Coord_Double &ends = z.Arcs[0].Ends;
        const Coord first{ends.Lat1, ends.Long1};
        const Coord last{ends.Lat2, ends.Long2};
        const QList<Coord> points = arcPoints(z, 0);
        QVERIFY(points.size() >= minimumPoints);
        QCOMPARE(points.first(), first);
        QCOMPARE(points.last(), last);
        const double r1 = measure(centre, first).distance;
        const double r2 = measure(centre, last).distance;
        for (const Coord &p : points) {
            const double d = measure(centre, p).distance;
            QVERIFY2(d >= std::min(r1, r2) * (1 - 1e-3) && d <= std::max(r1, r2) * (1 + 1e-3),
                     qPrintable(QStringLiteral("%1 m for %2 to %3 m").arg(d).arg(r1).arg(r2)));
        }
        // Nowhere is the outline further from the arc than a few metres.
        QVERIFY(worstSag(centre, points, (r1 + r2) / 2) < std::abs(r1 - r2) / 2 + 20);
        // The first step leaves the start point along the arc, not from inside it.
        QVERIFY(measure(points[0], points[1]).distance < 2 * 3.1416 * r1 / 360 + 1);
    }

    // A circle: every point on the ellipsoid at its radius, one at least every 2 degrees, so the
    // outline is nowhere more than a few tens of metres from the circle, at the equator as in
    // Europe, for a 90 nm circle too.
    void circles_data()
    {
        QTest::addColumn<QString>("centre");
        QTest::addColumn<double>("nm");
        QTest::newRow("Europe 2 nm") << "45:00:00 N 006:00:00 E" << 2.0;
        QTest::newRow("near the equator 90 nm") << "12:25:00 S 130:52:00 E" << 90.0;
        QTest::newRow("north 25 nm") << "68:00:00 N 020:00:00 E" << 25.0;
    }
    void circles()
    {
        QFETCH(QString, centre);
        QFETCH(double, nm);
        const ZA z = zoneOf(QStringLiteral("AC D\nAN C\nV X=%1\nDC %2\n").arg(centre).arg(nm));
        const QList<Coord> ring = zoneRing(z);
        QVERIFY(ring.size() >= 181);
        QCOMPARE(ring.first(), ring.last());
        const double radius = nm * 1852;
        double previous = measure(z.X_Center[0], ring[0]).bearing;
        QVERIFY(bearingGap(previous, 90) < 1e-9); // due east first
        for (qsizetype i = 0; i < ring.size(); ++i) {
            const Measure m = measure(z.X_Center[0], ring[i]);
            QVERIFY(std::abs(m.distance - radius) < 1e-3 * radius);
            if (i > 0) {
                const double step = std::remainder(previous - m.bearing, 360.0); // anticlockwise
                QVERIFY2(step > 0 && step <= 2, qPrintable(QString::number(step)));
            }
            previous = m.bearing;
        }
        QVERIFY2(worstSag(z.X_Center[0], ring, radius) < 30, qPrintable(QString::number(worstSag(z.X_Center[0], ring, radius))));
    }

    // Every zone of every real file is drawn where its file puts it: "DP" points as written,
    // "DB" arcs from and to their points, every arc and circle point at its radius, and nowhere
    // more than 50 m off the file's outline.
    void realOutlinesFollowTheirFiles()
    {
        int arcs = 0;
        int circles = 0;
        for (const char *name : {"openair/2026_03_Airspace_Germany_OA1.txt", "openair/si_asp_230525.openair",
                                 "openair/sample.txt", "openair/mini.txt", "openair/broken.txt"}) {
            QFile f(testDataPath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const OpenAirReading r = readOpenAir(openAirText(f.readAll()));
            for (const ZA &z : r.zones) {
                const QString where = QString::fromLatin1(name) + QStringLiteral(": ") + z.Name;
                const QList<Coord> ring = zoneRing(z);
                if (z.arcCount() == 0 && z.Radius > 0 && !z.X_Center.isEmpty()) {
                    ++circles;
                    QVERIFY2(worstSag(z.X_Center.last(), ring, z.Radius) < 50, qPrintable(where));
                    continue;
                }
                for (const Coord &p : z.DP_Coord)
                    QVERIFY2(ring.contains(p), qPrintable(where));
                for (int k = 0; k < z.arcCount(); ++k) {
                    const ZoneArc &arc = z.Arcs[k];
                    const int c = arc.Centre;
                    const QList<Coord> points = arcPoints(z, k);
                    if (c < 0)
                        continue;
                    ++arcs;
                    const Coord centre = z.X_Center[c];
                    double r1 = 0;
                    double r2 = 0;
                    if (arc.IsDB) {
                        const Coord_Double &e = arc.Ends;
                        QCOMPARE(points.first(), (Coord{e.Lat1, e.Long1}));
                        QCOMPARE(points.last(), (Coord{e.Lat2, e.Long2}));
                        r1 = measure(centre, points.first()).distance;
                        r2 = measure(centre, points.last()).distance;
                    } else {
                        r1 = r2 = arc.Angles.Radius;
                    }
                    // Where the file's two points are not equally far from the centre (178 m
                    // apart on one German arc), the outline passes from one distance to the
                    // other: between two neighbours it keeps within 50 m of that.
                    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
                        const Coord middle{(points[i].Latitude + points[i + 1].Latitude) / 2,
                                           (points[i].Longitude + points[i + 1].Longitude) / 2};
                        const double expected = (measure(centre, points[i]).distance + measure(centre, points[i + 1]).distance) / 2;
                        QVERIFY2(std::abs(measure(centre, middle).distance - expected) < 50, qPrintable(where));
                    }
                    for (const Coord &p : points) {
                        const double d = measure(centre, p).distance;
                        QVERIFY2(d >= std::min(r1, r2) * (1 - 1e-3) && d <= std::max(r1, r2) * (1 + 1e-3), qPrintable(where));
                    }
                }
            }
        }
        QVERIFY(arcs > 300);
        QVERIFY(circles > 120);
    }

    // The Feature text of a polygon, piece by piece, and of a circle.
    void featureTexts()
    {
        const ZA poly = zoneOf(QStringLiteral("AC CTR\nAN  Poly \nAL 0\nAH 1000 m\nDP 45:12:00 N 005:06:00 E\nDP 45:24:00 N 005:18:00 E\n"));
        QCOMPARE(poly.Geojson,
                 QStringLiteral("{ \"type\": \"Feature\", \"properties\": { \"Class\": \"CTR\", \"Name\": \"Poly\", "
                                "\"Floor\": \"0\", \"Ceiling\": \"1000\", \"FloorText\": \"0 m\", \"CeilingText\": \"1000 m\" }, "
                                "\"geometry\": { \"type\": \"Polygon\", "
                                "\"coordinates\": [ [  [ 5.1, 45.2 ],  [ 5.3, 45.4 ],  [ 5.1, 45.2 ]\n] ] } "
                                ",\"style\": {'color': \"#FF0000\",'weight': 2,'opacity': 0.6}}"));

        const ZA circle = zoneOf(QStringLiteral("AC D\nAN C\nV X=45:00:00 N 006:00:00 E\nDC 2\n"));
        const QJsonObject f = featureJson(circle.Geojson);
        const QJsonArray ring = f["geometry"].toObject()["coordinates"].toArray()[0].toArray();
        QCOMPARE(ring.size(), 361);
        QCOMPARE(circle.Geojson.count(u'\n'), 1);
        for (const QJsonValue &v : ring) {
            const double d = measure({45, 6}, {v.toArray()[1].toDouble(), v.toArray()[0].toDouble()}).distance;
            QVERIFY(std::abs(d - 3704) < 1e-3 * 3704);
        }
        QCOMPARE(f["style"].toObject()["color"].toString(), QStringLiteral("#4B0A90"));

        // An arc ring closes on its first item with two blanks before the bracket, no line end.
        const ZA arcs = zoneOf(QStringLiteral("AC R\nAN A\nV X=45:00:00 N 006:00:00 E\nDA 1,80,83\n"));
        const QString ringText = Geojson_Arcs(arcs);
        QCOMPARE(ringText.count(QStringLiteral("  [ ")), 5); // 80, 81, 82, 83 and the first again
        QVERIFY(ringText.endsWith(QStringLiteral("  ]")));
        QVERIFY(!ringText.contains(u'\n'));
        QCOMPARE(ringText.section(QStringLiteral(" ],"), 0, 0) + QStringLiteral("  ]"),
                 ringText.mid(ringText.lastIndexOf(QStringLiteral("  [ "))));
    }

    // Names and classes from the file never break the JSON or the page's script.
    void escaping()
    {
        ZA z;
        z.Name = QStringLiteral(" a \"b\" \\ </script><b>\t ");
        z.Classe = QStringLiteral("C\"");
        z.DP_Coord = {{45, 6}, {46, 6}, {46, 7}};
        QList<ZA> zones{z};
        Make_Geojson(zones);
        QVERIFY(!zones[0].Geojson.contains(QStringLiteral("</")));
        const QJsonObject f = featureJson(zones[0].Geojson.replace(QStringLiteral("'color'"), QStringLiteral("\"color\""))
                                              .replace(QStringLiteral("'weight'"), QStringLiteral("\"weight\""))
                                              .replace(QStringLiteral("'opacity'"), QStringLiteral("\"opacity\"")));
        QCOMPARE(f["properties"].toObject()["Name"].toString(), QStringLiteral("a \"b\" \\ </script><b>"));
        QCOMPARE(f["properties"].toObject()["Class"].toString(), QStringLiteral("C\""));
    }

    // A zone with several centres and both arc kinds is drawn in file order, each arc around
    // its own centre; a zone of "DA" arcs gets the box of its outline.
    void mixedArcsInFileOrder()
    {
        const ZA z = zoneOf(QStringLiteral(
            "AC R\nAN Mixed\n"
            "V X=45:00:00 N 006:00:00 E\nDA 1,0,90\n"
            "DP 45:30:00 N 006:30:00 E\n"
            "V X=46:00:00 N 007:00:00 E\nV D=-\nDB 46:01:00 N 007:00:00 E, 46:00:00 N 006:58:00 E\n"));
        const QList<Coord> ring = zoneRing(z);
        // 91 points of the DA arc around the first centre (0 to 90), the DP, then the DB arc.
        QCOMPARE(ring.size(), 91 + 1 + arcPoints(z, 1).size() + 1);
        QVERIFY(std::abs(measure({45, 6}, ring[0]).distance - 1852) < 1e-3);
        QCOMPARE(ring[91], (Coord{45.5, 6.5}));
        QCOMPARE(ring[92], (Coord{46 + 1 / 60.0, 7}));
        QVERIFY(std::abs(measure({46, 7}, ring[93]).distance - 1852.35) < 0.01 * 1852);
        QVERIFY(z.LatMaxi > 46.016 && z.LatMini < 45.001 && z.LongMini < 6.977); // the bulges, not the end points

        const ZA daOnly = zoneOf(QStringLiteral("AC R\nAN DA\nV X=45:00:00 N 006:00:00 E\nDA 1,10,350\n"));
        QVERIFY(daOnly.hasBox());
        QVERIFY(std::abs(daOnly.LatMini - (45 - 1852 / 111132.0)) < 1e-3);

        // An arc without a centre draws nothing, and the Feature stays valid JSON.
        OpenAirReading noCentre = readOpenAir(QStringLiteral("AC R\nAN N\nDA 1,10,350\n"));
        Make_Geojson(noCentre.zones);
        QVERIFY(!featureJson(noCentre.zones[0].Geojson).isEmpty());
    }

    // Every Feature of the real files reads as JSON (once its style keys are in double quotes)
    // with the zone's name, class, floor and ceiling.
    void realFeaturesAreJson()
    {
        for (const char *name : {"openair/2026_03_Airspace_Germany_OA1.txt", "openair/si_asp_230525.openair", "openair/sample.txt"}) {
            QFile f(testDataPath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            OpenAirReading r = readOpenAir(openAirText(f.readAll()));
            Make_Geojson(r.zones);
            for (const ZA &z : r.zones) {
                const QJsonObject o = featureJson(z.Geojson);
                QVERIFY2(!o.isEmpty(), qPrintable(z.Name));
                const QJsonObject p = o["properties"].toObject();
                QCOMPARE(p["Name"].toString(), z.Name.trimmed());
                QCOMPARE(p["Floor"].toString(), QString::number(z.Floor));
                QCOMPARE(p["Ceiling"].toString(), QString::number(z.Ceiling));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestZoneOutlines)
#include "test_zone_outlines.moc"
