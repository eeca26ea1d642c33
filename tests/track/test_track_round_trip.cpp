/*
 * Decodes a flight, writes its good points as IGC or GPX, decodes the result into a second track
 * and compares the two. Both tracks share one FakeTrackEnv, so they work with the same UTC offset.
 * The second track gets nothing from the first but the written text, so a value lost in writing or
 * reading shows up as a difference.
 */
#include "TrackFixtures.h"

#include "support/SyntheticFlight.h"
#include "support/TestData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A flight decoded, written as IGC or GPX and decoded again is the same flight: every good
// point keeps its position, altitude and moment, and the flight keeps its date.
class TestTrackRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void writtenAndReadBack_data()
    {
        QTest::addColumn<QString>("source"); // a file of tests/data/igc, or "synthetic"
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("format");
        // Four flights in two formats make eight rows; the format is part of the row name to keep
        // the names distinct.
        for (const char *format : {"igc", "gpx"}) {
            const QString f = QString::fromLatin1(format);
            QTest::addRow("Brazil, west of Greenwich, %s", format) << "line.igc" << -180 << f;
            QTest::addRow("Alps, %s", format) << "tri.igc" << 120 << f;
            QTest::addRow("phone logger, %s", format) << "xctrack-2022-04-07.igc" << 120 << f;
            QTest::addRow("Andes across midnight UTC, %s", format) << "synthetic" << -240 << f;
        }
    }

    void writtenAndReadBack()
    {
        QFETCH(QString, source);
        QFETCH(int, offset);
        QFETCH(QString, format);
        auto env = std::make_shared<FakeTrackEnv>();
        env->integration = 20;
        env->setOffset(offset);
        auto t = trackWithEnv(env);
        if (source == QLatin1String("synthetic")) {
            SyntheticFlight flight;
            // 23:30 UTC is 19:30 local time at -240 minutes, so UTC changes day half an hour into
            // the flight while the local date stays.
            flight.startUtc = 23 * 3600 + 30 * 60;
            flight.latitude = -33.4;
            flight.longitude = -70.6;
            t->ficIGC = flight.igc();
        } else {
            QFile f(testDataPath(QStringLiteral("igc/") + source));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Latin-1 maps each byte to one character, so no byte of a recorded file is lost or
            // refused.
            t->ficIGC = QString::fromLatin1(f.readAll());
        }
        t->Decode_IGC(true);
        QVERIFY(t->Decodage);

        auto back = trackWithEnv(env);
        if (format == QLatin1String("igc")) {
            // Replaces the source text in ficIGC by one built from the good points; without this
            // call the second track would just decode the original file again.
            t->Encode_IGC();
            back->ficIGC = t->ficIGC;
            back->Decode_IGC(true);
        } else {
            // The folder is deleted at the end of this block, so the GPX text is read into memory
            // before then.
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("t.gpx"));
            // With false the elevations are the GPS altitudes, the ones compared below.
            t->Export_GPX(path, false);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            back->ficGPX = QString::fromUtf8(f.readAll());
            back->Decode_GPX(true);
        }
        QVERIFY(back->Decodage);
        QCOMPARE(back->GMTOffset, t->GMTOffset);
        // The writers put out good points alone, so they match the full list of the second track.
        // Equal sizes also keep the loop's indexing within bounds.
        QCOMPARE(back->Tb_Tot_Points.size(), t->Tb_Good_Points.size());
        // IGC holds thousandths of a minute; GPX holds the very doubles.
        const double tolerance = format == QLatin1String("igc") ? 0.0005 / 60 : 0;
        // Rounding to a thousandth of a minute is off by at most half of one, 0.0005/60 or about
        // 0.0000083 degrees; cutting digits off could exceed that.
        for (std::size_t i = 0; i < t->Tb_Good_Points.size(); ++i) {
            const PointIGC &a = *t->Tb_Good_Points[i];
            const PointIGC &b = *back->Tb_Tot_Points[i];
            const QByteArray where = QByteArray::number(qulonglong(i));
            QVERIFY2(qAbs(a.Latitude - b.Latitude) <= tolerance, where);
            QVERIFY2(qAbs(a.Longitude - b.Longitude) <= tolerance, where);
            QCOMPARE(b.AltiGPS, a.AltiGPS);
            QCOMPARE(b.dHeure->sqlDateTime(), a.dHeure->sqlDateTime());
        }
        QCOMPARE(back->Date_Vol_SQL, t->Date_Vol_SQL);
        QCOMPARE(back->DT_Deco->sqlDateTime(), t->DT_Deco->sqlDateTime());
    }
};

QTEST_GUILESS_MAIN(TestTrackRoundTrip)
#include "test_track_round_trip.moc"
