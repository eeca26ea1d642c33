/*
 * Decodes whole IGC flights with TraceIGC and compares the resulting figures with values obtained
 * elsewhere. For recorded flights, a small time zone database is written into the test
 * application's library folder before decoding, and the results are held against expected.json.
 * Generated flights take their UTC offset from a FakeTrackEnv instead, and their figures are
 * checked against the shape they were generated with. Times decode as local time, so comparisons
 * with UTC values first take the offset off again.
 */
#include "TrackFixtures.h"

#include "common/Outils_Geo.h"

#include "support/SyntheticFlight.h"
#include "support/TestApp.h"
#include "support/TestData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// Real flights decoded end to end and compared with an independent reading of the same files
// (igc-parser, stored in tests/data/igc/expected.json).
namespace {
// Creates the database with three cities. A failed QVERIFY in a helper returns from the helper
// alone, but the running test is still recorded as failed.
void writeZoneDb(const QString &file)
{
    {
        // The inner block ends the lives of db and q before removeDatabase, which must not be
        // called while a connection is in use. The name has to be released because every row of
        // the test opens it again.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("zones"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Cities (City TEXT, GMTOffset INTEGER, GMTName TEXT, BackMonth INTEGER,"
                                      " BackSunday INTEGER, ForwMonth INTEGER, ForwSunday INTEGER, ZoneName TEXT,"
                                      " Latitude REAL, Longitude REAL)")));
        // GMTOffset is in minutes: 60 goes with GMT+01:00 and -180 with GMT-03:00. No city carries
        // 120, so flights that expect 120 depend on summer time being added to the 60 of Paris.
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Cities VALUES"
                                      " ('Paris', 60, 'GMT+01:00', 10, 5, 3, 5, 'Europe/Paris', 48.87, 2.33),"
                                      " ('London', 0, 'GMT+00:00', 10, 5, 3, 5, 'Europe/London', 51.51, -0.12),"
                                      " ('Fortaleza', -180, 'GMT-03:00', 0, 0, 0, 0, 'America/Fortaleza', -3.72, -38.5)")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("zones"));
}

// Returns the entry whose file member matches the name, or an empty object when the list cannot be
// read or has no such entry; the caller checks for that first.
QJsonObject expectedFor(const QString &name)
{
    QFile f(testDataPath(QStringLiteral("igc/expected.json")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array()) {
        if (v.toObject().value(QStringLiteral("file")).toString() == name)
            return v.toObject();
    }
    return {};
}

// Takes the offset in minutes off a local time: 14:00 at offset 120 gives 12:00, and at -180 it
// gives 17:00. A time that is not set becomes an empty text, which equals the text of an absent
// JSON member.
QString utcText(const std::optional<CivilTime> &local, int offset)
{
    return local ? local->addSecs(-qint64(offset) * 60).sqlDateTime() : QString();
}
} // namespace

class TestRealFlights : public QObject
{
    Q_OBJECT

private slots:
    void decodesLikeAnIndependentReader_data()
    {
        // The offset is the total difference from UTC in minutes on the day of the flight, summer
        // time included.
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("offset");
        QTest::newRow("bad-line") << "bad-line.igc" << 120;
        QTest::newRow("bigflat") << "bigflat.igc" << 120;
        QTest::newRow("discontinuity") << "discontinuity.igc" << 60;
        QTest::newRow("dup-fixes") << "dup-fixes.igc" << 120;
        QTest::newRow("example") << "example.igc" << 60;
        QTest::newRow("fai") << "fai.igc" << 120;
        QTest::newRow("flat-ffvl") << "flat-ffvl-26.37.igc" << 120;
        QTest::newRow("line") << "line.igc" << -180;
        QTest::newRow("marcourt") << "marcourt.igc" << 60;
        QTest::newRow("tri") << "tri.igc" << 120;
        QTest::newRow("xctrack") << "xctrack-2022-04-07.igc" << 120;
    }

    void decodesLikeAnIndependentReader()
    {
        QFETCH(QString, file);
        QFETCH(int, offset);
        TestApp a;
        // Must come before decoding, which needs the cities to find the offset.
        writeZoneDb(a.app.paths.library + QStringLiteral("/timezone.db"));
        const QJsonObject want = expectedFor(file);
        QVERIFY(!want.isEmpty());

        QFile f(testDataPath(QStringLiteral("igc/") + file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        TraceIGC t;
        t.ficIGC = QString::fromLatin1(f.readAll());
        t.Decode_IGC(true);
        QVERIFY(t.Decodage);
        // Checked before the times, because a wrong offset would shift both of them and hide the
        // real cause.
        QCOMPARE(t.GMTOffset, offset);
        QCOMPARE(t.NbPoints, want.value(QStringLiteral("fixes")).toInt());
        QCOMPARE(utcText(t.DT_Deco, offset), want.value(QStringLiteral("takeOffUtc")).toString());
        QCOMPARE(utcText(t.DT_Attero, offset), want.value(QStringLiteral("landingUtc")).toString());
        QCOMPARE(t.Duree_Vol, want.value(QStringLiteral("duration")).toInt());
        QCOMPARE(t.Alt_Maxi_GPS->AltiGPS, want.value(QStringLiteral("maxGps")).toInt());
        // Dated by the local day of the take-off.
        QCOMPARE(t.Date_Vol_SQL, t.DT_Deco->sqlDateTime());
        // Each leg as the full haversine gives it between the two fixes: the spike filter, the
        // speeds and the track length all start from these.
        for (std::size_t i = 1; i < t.Tb_Tot_Points.size(); ++i) {
            const PointIGC &p = *t.Tb_Tot_Points[i];
            const PointIGC &prev = *t.Tb_Tot_Points[i - 1];
            // A repeated position also has a zero leg and is passed over here too.
            if (p.DistPtPcdt == 0)
                continue; // a spike's leg, cleared by the filter
            const double leg = Geo_Distance(p.Latitude, p.Longitude, prev.Latitude, prev.Longitude);
            // The relative part of the tolerance covers long legs; the absolute part keeps the
            // bound above rounding noise when the leg is nearly zero.
            QVERIFY2(std::abs(p.DistPtPcdt - leg) <= 1e-9 * leg + 1e-9, qPrintable(QStringLiteral("fix %1").arg(i)));
        }

        // Decoding with false is the header-only mode. It gets the same text in a fresh object, so
        // the pilot and the offset cannot be left over from the full decoding.
        TraceIGC header;
        header.ficIGC = t.ficIGC;
        header.Decode_IGC(false);
        QVERIFY(header.Decodage_En_Tete);
        QCOMPARE(header.sPilote, t.sPilote);
        QCOMPARE(header.GMTOffset, offset);
    }

    // A generated flight of known shape: ground, thermals and glides at 35 km/h, ground again.
    void syntheticFlightHasPlausibleFigures_data()
    {
        // The start is in seconds after midnight UTC and the offset in minutes. The second row
        // starts at 23:30 UTC, so its UTC date changes half an hour into the flight while the
        // local clock reads only 20:00.
        QTest::addColumn<int>("startUtc");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("offset");
        QTest::newRow("Alps, 1 Hz") << 9 * 3600 << 45.8 << 6.4 << 120;
        QTest::newRow("Andes, across midnight UTC") << 23 * 3600 + 30 * 60 << -33.4 << -70.6 << -240;
    }

    void syntheticFlightHasPlausibleFigures()
    {
        QFETCH(int, startUtc);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, offset);
        SyntheticFlight flight;
        flight.hours = 2;
        flight.startUtc = startUtc;
        flight.latitude = latitude;
        flight.longitude = longitude;
        // The environment is filled before decoding starts; its fixed offset makes this test
        // independent of the zone database.
        auto env = std::make_shared<FakeTrackEnv>();
        env->integration = 20;
        env->setOffset(offset);
        auto t = trackWithEnv(env);
        t->ficIGC = flight.igc();
        t->Decode_IGC(true);
        QVERIFY(t->Decodage);
        // One fix per second: two hours of flight plus 240 further seconds make 7440 fixes.
        QCOMPARE(t->NbPoints, 2 * 3600 + 240);
        QCOMPARE(t->NbPointsAberr, 0);
        // With fixes numbered from 0, the third from last of 7440 is number 7437, hence 7437
        // seconds.
        QCOMPARE(t->Duree_Vol, 2 * 3600 + 240 - 3); // first fix to the third from last
        // The local take-off is the UTC start plus the offset: 09:00 + 120 minutes is 11:00 for
        // the Alps, and 23:30 - 240 minutes is 19:30 for the Andes, still on 14 July.
        const CivilTime takeOff = CivilTime::fromFields(2015, 7, 14).addSecs(startUtc + offset * 60);
        QCOMPARE(t->Date_Vol_SQL, takeOff.sqlDateTime());
        // Speeds, climbs and gains are held to bands, since they depend on how the track is
        // smoothed and cut into thermals and not just on the generated shape.
        QVERIFY2(t->Vit_Max->Vitesse >= 34 && t->Vit_Max->Vitesse <= 50, qPrintable(QString::number(t->Vit_Max->Vitesse)));
        QVERIFY(t->Vario_Max->Vario > 0.9 && t->Vario_Max->Vario < 3.2);
        QVERIFY(t->Vario_Mini->Vario < -1 && t->Vario_Mini->Vario > -3);
        QVERIFY(t->Tb_Thermique.size() >= 6);
        QVERIFY(t->BestGain >= 400 && t->BestGain <= 1100);
        QVERIFY(t->TrackLen > 20 && t->TrackLen < 120);
    }
};

QTEST_GUILESS_MAIN(TestRealFlights)
#include "test_real_flights.moc"
