// Zone outlines and their GeoJSON Feature texts.
#include "airspace/OpenAirParser.h"
#include "airspace/ZoneGeojson.h"
#include "common/Outils_Geo.h"
#include "support/TestData.h"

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

double bearingFrom(const Coord &c, const Coord &p)
{
    return Geo_Cap(c.Latitude, c.Longitude, p.Latitude, p.Longitude);
}

} // namespace

class TestZoneOutlines : public QObject
{
    Q_OBJECT

private slots:
    // Points per arc by direction and end bearings: one per whole degree strictly between them.
    void arcBearings_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("anticlockwise");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstBearing");
        QTest::newRow("clockwise 80-100") << 80 << 100 << false << 19 << 81;
        QTest::newRow("clockwise through north") << 350 << 10 << false << 19 << 351;
        QTest::newRow("anticlockwise through north") << 10 << 350 << true << 19 << 9;
        QTest::newRow("anticlockwise long way") << 350 << 10 << true << 339 << 349;
        QTest::newRow("clockwise one degree back") << 41 << 40 << false << 358 << 42;
        QTest::newRow("clockwise one degree") << 40 << 41 << false << 0 << 0;
        QTest::newRow("anticlockwise one degree") << 41 << 40 << true << 0 << 0;
        QTest::newRow("equal") << 90 << 90 << false << 0 << 0;
        QTest::newRow("zero taken as one") << 0 << 10 << false << 8 << 2;
    }
    void arcBearings()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, anticlockwise);
        QFETCH(int, count);
        QFETCH(int, firstBearing);
        const QString text = QStringLiteral("AC A\nAN Arc\nV X=45:00:00 N 006:00:00 E\n%1DA 2,%2,%3\n")
                                 .arg(anticlockwise ? QStringLiteral("V D=-\n") : QString())
                                 .arg(start)
                                 .arg(end);
        const ZA z = zoneOf(text);
        const QList<Coord> points = arcPoints(z, 0);
        QCOMPARE(points.size(), count);
        if (count > 0)
            QVERIFY2(std::abs(std::remainder(bearingFrom(z.X_Center[0], points[0]) - firstBearing, 360.0)) < 0.2,
                     qPrintable(QString::number(bearingFrom(z.X_Center[0], points[0]))));
    }

    // Every arc point lies at the arc's radius from its own centre, in all the real files.
    void arcPointsOnTheirCircle()
    {
        int arcs = 0;
        for (const char *name : {"openair/2026_03_Airspace_Germany_OA1.txt", "openair/sample.txt", "openair/mini.txt"}) {
            QFile f(testDataPath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const OpenAirReading r = readOpenAir(openAirText(f.readAll()));
            for (const ZA &z : r.zones) {
                for (int k = 0; k < z.arcCount(); ++k) {
                    const int c = z.Arc_Centre[k];
                    if (c < 0)
                        continue;
                    const Coord centre = z.X_Center[c];
                    double radius = 0;
                    if (z.Arc_Is_DB[k]) {
                        int n = 0;
                        for (int j = 0; j < k; ++j)
                            n += z.Arc_Is_DB[j] ? 1 : 0;
                        radius = std::trunc(Geo_Distance(centre.Latitude, centre.Longitude, z.DB_Coord[n].Lat1, z.DB_Coord[n].Long1));
                    } else {
                        int n = 0;
                        for (int j = 0; j < k; ++j)
                            n += z.Arc_Is_DB[j] ? 0 : 1;
                        radius = std::trunc(z.DA_Coord[n].Radius);
                    }
                    ++arcs;
                    for (const Coord &p : arcPoints(z, k)) {
                        const double d = Geo_Distance(centre.Latitude, centre.Longitude, p.Latitude, p.Longitude);
                        QVERIFY2(std::abs(d - radius) <= 0.005 * radius,
                                 qPrintable(QStringLiteral("%1: %2 m for %3 m").arg(z.Name).arg(d).arg(radius)));
                    }
                }
            }
        }
        QVERIFY(arcs > 300);
    }

    // The Feature text of a polygon, piece by piece, and of a circle.
    void featureTexts()
    {
        const ZA poly = zoneOf(QStringLiteral("AC CTR\nAN  Poly \nAL 0\nAH 1000 m\nDP 45:12:00 N 005:06:00 E\nDP 45:24:00 N 005:18:00 E\n"));
        QCOMPARE(poly.Geojson,
                 QStringLiteral("{ \"type\": \"Feature\", \"properties\": { \"Class\": \"CTR\", \"Name\": \"Poly\", "
                                "\"Floor\": \"0\", \"Ceiling\": \"1000\" }, \"geometry\": { \"type\": \"Polygon\", "
                                "\"coordinates\": [ [  [ 5.1, 45.2 ],  [ 5.3, 45.4 ],  [ 5.1, 45.2 ]\n] ] } "
                                ",\"style\": {'color': \"#FF0000\",'weight': 2,'opacity': 0.6}}"));

        const ZA circle = zoneOf(QStringLiteral("AC D\nAN C\nV X=45:00:00 N 006:00:00 E\nDC 2\n"));
        const QJsonObject f = featureJson(circle.Geojson);
        const QJsonArray ring = f["geometry"].toObject()["coordinates"].toArray()[0].toArray();
        QCOMPARE(ring.size(), 33);
        QCOMPARE(circle.Geojson.count(u'\n'), 1);
        for (const QJsonValue &v : ring) {
            const double d = Geo_Distance(45, 6, v.toArray()[1].toDouble(), v.toArray()[0].toDouble());
            QVERIFY(std::abs(d - 3704) < 0.005 * 3704);
        }
        QCOMPARE(f["style"].toObject()["color"].toString(), QStringLiteral("#4B0A90"));

        // An arc ring closes on its first item with two blanks before the bracket, no line end.
        const ZA arcs = zoneOf(QStringLiteral("AC R\nAN A\nV X=45:00:00 N 006:00:00 E\nDA 1,80,83\n"));
        const QString ringText = Geojson_Arcs(arcs);
        QCOMPARE(ringText.count(QStringLiteral("  [ ")), 3);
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
        // 88 points of the DA arc around the first centre, the DP, then the DB arc.
        QCOMPARE(ring.size(), 88 + 1 + arcPoints(z, 1).size() + 1);
        QVERIFY(std::abs(Geo_Distance(45, 6, ring[0].Latitude, ring[0].Longitude) - 1852) < 2);
        QCOMPARE(ring[88], (Coord{45.5, 6.5}));
        QVERIFY(std::abs(Geo_Distance(46, 7, ring[89].Latitude, ring[89].Longitude) - 1852) < 0.005 * 1852);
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
