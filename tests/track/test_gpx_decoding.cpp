#include "TrackFixtures.h"

#include <QRegularExpression>
#include <QtTest>

// GPX text to track: which elements are read, time texts and their zones, missing values,
// speed flags, the end of decoding and texts that are not XML.
namespace {
// One trkpt; an empty elevation or time text leaves that element out.
QString trkpt(double lat, double lon, const QString &ele, const QString &time, const QString &prefix = QString())
{
    QString s = QStringLiteral("<%1trkpt lat=\"%2\" lon=\"%3\">").arg(prefix).arg(lat, 0, 'f', 6).arg(lon, 0, 'f', 6);
    if (!ele.isNull())
        s += QStringLiteral("<%1ele>%2</%1ele>").arg(prefix, ele);
    if (!time.isNull())
        s += QStringLiteral("<%1time>%2</%1time>").arg(prefix, time);
    return s + QStringLiteral("</%1trkpt>").arg(prefix);
}

// count points going north 10 m a second from 45N 6E, from 2021-06-05 10:20:30 UTC.
QStringList walk(int count, int firstSecond = 0)
{
    QStringList out;
    const CivilTime start = CivilTime::fromFields(2021, 6, 5, 10, 20, 30);
    for (int i = firstSecond; i < firstSecond + count; ++i) {
        out << trkpt(45 + i * 0.00009, 6, QString::number(1000 + i),
                     TraceIGC::mDateTime(start.addSecs(i)) + QLatin1Char('Z'));
    }
    return out;
}

QString gpx(const QStringList &segments)
{
    QString s = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"test\">\n"
                               " <trk><name>t</name>\n");
    for (const QString &seg : segments)
        s += QStringLiteral("  <trkseg>\n") + seg + QStringLiteral("\n  </trkseg>\n");
    return s + QStringLiteral(" </trk>\n</gpx>\n");
}

QStringList flags(const TraceIGC &t)
{
    QStringList out;
    for (const auto &p : t.Tb_Tot_Points)
        out << p->Comment;
    return out;
}

std::shared_ptr<TraceIGC> decode(const QString &text, std::shared_ptr<FakeTrackEnv> env = std::make_shared<FakeTrackEnv>())
{
    auto t = trackWithEnv(std::move(env));
    t->ficGPX = text;
    t->Decode_GPX(true);
    return t;
}
} // namespace

class TestGpxDecoding : public QObject
{
    Q_OBJECT

private slots:
    void readsTrackPointsWhereverNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("decoded");
        const QString six = walk(6).join(QLatin1Char('\n'));
        QTest::newRow("default namespace") << gpx({six}) << 6 << true;
        QTest::newRow("five points") << gpx({walk(5).join(QString())}) << 5 << false;
        QTest::newRow("two segments, three each") << gpx({walk(3).join(QString()), walk(3, 3).join(QString())}) << 6 << true;

        QString prefixed = gpx({six});
        for (const char *name : {"gpx", "trk", "ele", "time"}) {
            const QString n = QString::fromLatin1(name);
            prefixed.replace(QLatin1Char('<') + n, QStringLiteral("<g:") + n).replace(QStringLiteral("</") + n, QStringLiteral("</g:") + n);
        }
        prefixed.replace(QLatin1String("<g:gpx xmlns="), QLatin1String("<g:gpx xmlns:g="));
        QTest::newRow("declared prefix") << prefixed << 6 << true;
        QString undeclared = prefixed;
        undeclared.replace(QLatin1String("xmlns:g="), QLatin1String("xmlns="));
        QTest::newRow("undeclared prefix") << undeclared << 6 << true;

        QString upper = gpx({six});
        for (const char *name : {"trkseg", "trkpt", "trk>", "ele", "time"})
            upper.replace(QLatin1String(name), QString::fromLatin1(name).toUpper());
        QTest::newRow("upper-case names") << upper << 6 << true;

        // Points of waypoints, routes, extensions and misplaced elements are not track points.
        const QString elsewhere = QStringLiteral(
            "<gpx><wpt lat=\"1\" lon=\"1\"/><rte><rtept lat=\"1\" lon=\"1\"/></rte>"
            "<trkpt lat=\"1\" lon=\"1\"/><extensions><trk><trkseg>%1</trkseg></trk></extensions>"
            "<trk><trkpt lat=\"1\" lon=\"1\"/><trkseg><extensions>%1</extensions>%2</trkseg></trk></gpx>")
                                      .arg(walk(3).join(QString()), six);
        QTest::newRow("points elsewhere skipped") << elsewhere << 6 << true;
        QTest::newRow("no track") << QStringLiteral("<gpx><wpt lat=\"1\" lon=\"1\"/></gpx>") << 0 << false;
    }

    void readsTrackPointsWhereverNamed()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        QFETCH(bool, decoded);
        const auto t = decode(text);
        QCOMPARE(t->Decodage, decoded);
        QCOMPARE(int(t->Tb_Tot_Points.size()), points);
        if (points == 0)
            return;
        const PointIGC &first = *t->Tb_Tot_Points.front();
        QCOMPARE(first.Latitude, 45.0);
        QCOMPARE(first.Longitude, 6.0);
        QCOMPARE(first.AltiGPS, 1000);
        QCOMPARE(first.dHeure->sqlDateTime(), QStringLiteral("2021-06-05 10:20:30"));
        QCOMPARE(t->Tb_Tot_Points.back()->AltiGPS, 1000 + points - 1);
        QCOMPARE(t->Decodage_En_Tete, false);
        if (decoded) {
            QCOMPARE(t->NbPoints, points);
            QCOMPARE(t->DT_Attero->sqlDateTime(), CivilTime::fromFields(2021, 6, 5, 10, 20, 30 + points - 1).sqlDateTime());
            QCOMPARE(t->Alt_Attero_GPS, 1000 + points - 1);
        } else {
            // Too few points: no zone is looked up, the date of the first point stays.
            QCOMPARE(t->Date_Vol_SQL, QStringLiteral("2021-06-05 "));
            QCOMPARE(t->Duree_Vol, 0);
        }
    }

    // Times are read from the trimmed text, their zone taken into account, and kept as UTC
    // until the shift to the local time of the place.
    void timeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("placeOffset");
        QTest::addColumn<QString>("local");
        QTest::addColumn<int>("periode");
        QTest::newRow("Z") << "2021-06-05T10:20:30Z" << 0 << "2021-06-05 10:20:30" << 37230;
        QTest::newRow("fraction") << "2021-06-05T10:20:30.500Z" << 0 << "2021-06-05 10:20:30" << 37230;
        QTest::newRow("no designator is UTC") << "2021-06-05T10:20:30" << 0 << "2021-06-05 10:20:30" << 37230;
        QTest::newRow("+02:00 at a +120 place") << "2021-06-05T10:20:30+02:00" << 120 << "2021-06-05 10:20:30" << 30030;
        QTest::newRow("+02:00 read as UTC") << "2021-06-05T10:20:30+02:00" << 0 << "2021-06-05 08:20:30" << 30030;
        QTest::newRow("-03:30, fraction") << "2021-06-05T10:20:30.25-03:30" << 0 << "2021-06-05 13:50:30" << 49830;
        QTest::newRow("+0100 back over midnight") << "2021-06-05T00:20:30+0100" << 0 << "2021-06-04 23:20:30" << 84030;
        QTest::newRow("whitespace around") << "\n      2021-06-05T10:20:30Z\n    " << 0 << "2021-06-05 10:20:30" << 37230;
        QTest::newRow("west of Greenwich") << "2021-06-05T01:00:00Z" << -300 << "2021-06-04 20:00:00" << 3600;
    }

    void timeTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, placeOffset);
        QFETCH(QString, local);
        QFETCH(int, periode);
        auto env = std::make_shared<FakeTrackEnv>();
        env->setOffset(placeOffset);
        QStringList points = walk(6, 4 * 3600); // after every first time of the table
        points.prepend(trkpt(45, 6, QStringLiteral("900"), text));
        const auto t = decode(gpx({points.join(QString())}), env);
        const PointIGC &first = *t->Tb_Tot_Points.front();
        QCOMPARE(first.dHeure->sqlDateTime(), local);
        QCOMPARE(first.Periode, periode);
        QCOMPARE(t->GMTOffset, placeOffset);
        // The zone is searched at the first point's moment in UTC.
        QCOMPARE(env->searchedAt.size(), 1);
        QCOMPARE(env->searchedAt.front().sqlDateTime(), first.dHeure->addSecs(-qint64(placeOffset) * 60).sqlDateTime());
    }

    // The stored IGC text holds timed fixes whose time moves on, and reads a zero altitude as a
    // missing one; the decoding keeps to the same rules so that the stored flight reopens.
    void missingElevationAndTime()
    {
        QStringList points = walk(8);
        points[2] = trkpt(45.00018, 6, QString(), QStringLiteral("2021-06-05T10:20:32Z")); // no ele
        points[3] = trkpt(45.00027, 6, QStringLiteral("1234.9"), QString());               // no time
        points[4] = trkpt(45.00036, 6, QStringLiteral("1000"), QStringLiteral(" "));       // empty time
        points[5] = trkpt(45.00045, 6, QStringLiteral("-12"), QStringLiteral("2021-06-05T10:20:35Z"));
        points.insert(6, trkpt(45.0005, 6, QStringLiteral("0"), QStringLiteral("2021-06-05T10:20:35Z"))); // same time
        auto env = std::make_shared<FakeTrackEnv>();
        env->setOffset(120);
        const auto t = decode(gpx({points.join(QString())}), env);
        QVERIFY(t->Decodage);
        QCOMPARE(flags(*t), (QStringList{"", "", "ZERO", "", "", ""}));
        QCOMPARE(t->NbPointsAberr, 1);
        const PointList &all = t->Tb_Tot_Points;
        QCOMPARE(t->NbPoints, 6);
        QCOMPARE(all[2]->AltiGPS, 0);
        QCOMPARE(all[3]->AltiGPS, -12); // below sea level is an altitude
        QCOMPARE(all[3]->PeriodePtPcdt, 3);
        QCOMPARE(all[3]->dHeure->sqlDateTime(), QStringLiteral("2021-06-05 12:20:35"));
        QCOMPARE(t->Tb_Good_Points.size(), std::size_t(3)); // neither the ZERO nor the last two

        // Untimed first points are left out: the flight is dated by its first timed point,
        // never by the clock.
        QStringList late = walk(6, 1);
        late.prepend(trkpt(45, 6, QStringLiteral("1000"), QString()));
        late.prepend(trkpt(45, 6, QStringLiteral("1000"), QString()));
        const auto u = decode(gpx({late.join(QString())}));
        QVERIFY(u->Decodage);
        QCOMPARE(u->Tb_Tot_Points.size(), std::size_t(6));
        QCOMPARE(u->Date_Vol_SQL, QStringLiteral("2021-06-05 10:20:31"));
        QCOMPARE(u->Duree_Vol, 5);

        // Not one time: nothing to date the flight by. The points stay, without times.
        QString timeless = gpx({walk(8).join(QString())});
        timeless.replace(QRegularExpression(QStringLiteral("<time>[^<]*</time>")), QString());
        const auto v = decode(timeless);
        QVERIFY(!v->Decodage);
        QCOMPARE(v->Tb_Tot_Points.size(), std::size_t(8));
        for (const auto &p : v->Tb_Tot_Points)
            QVERIFY(!p->dHeure);
        QVERIFY(!v->Date_Vol);

        // Not one elevation: a flight with positions, every point clean.
        QString flat = gpx({walk(8).join(QString())});
        flat.replace(QRegularExpression(QStringLiteral("<ele>[^<]*</ele>")), QString());
        const auto w = decode(flat);
        QVERIFY(w->Decodage);
        QCOMPARE(w->NbPointsAberr, 0);
        QCOMPARE(w->Tb_Good_Points.size(), std::size_t(6));
        QCOMPARE(w->Alt_Deco_GPS, 0);
    }

    void speedFlagsAndFarSegments()
    {
        // 30 m in one second is 108 km/h: flagged. The same time twice: left out.
        const QString t0 = QStringLiteral("2021-06-05T10:20:30Z");
        const QString t1 = QStringLiteral("2021-06-05T10:20:31Z");
        const auto pair = decode(gpx({trkpt(45, 6, QStringLiteral("1"), t0) + trkpt(45.00027, 6, QStringLiteral("1"), t1)
                                      + trkpt(45.00027, 6, QStringLiteral("1"), t1)}));
        QCOMPARE(pair->Tb_Tot_Points[1]->Comment, QStringLiteral("DIST"));
        QVERIFY(qAbs(pair->Tb_Tot_Points[1]->Vitesse - 108) < 0.5);
        QCOMPARE(pair->Tb_Tot_Points.size(), std::size_t(2));

        // The second segment starts 50 km away one second later: its first point is measured
        // from the end of the first segment and flagged; the flight spans both.
        QStringList far;
        const CivilTime start = CivilTime::fromFields(2021, 6, 5, 10, 20, 30);
        for (int i = 0; i < 10; ++i)
            far << trkpt(45.45 + i * 0.00009, 6, QString::number(1000 + i), TraceIGC::mDateTime(start.addSecs(10 + i)) + QLatin1Char('Z'));
        const auto t = decode(gpx({walk(10).join(QString()), far.join(QString())}));
        QVERIFY(t->Decodage);
        const PointIGC &jump = *t->Tb_Tot_Points[10];
        QCOMPARE(jump.Comment, QStringLiteral("DIST"));
        for (const auto &p : t->Tb_Good_Points)
            QVERIFY(p.get() != &jump);
        QCOMPARE(t->NbPoints, 20);
        QCOMPARE(t->Duree_Vol, 19);
        QCOMPARE(t->sDuree_Vol, QStringLiteral("0h0mn"));
    }

    void durationAndLanding()
    {
        // 3 h 59 min 59 s: the seconds are dropped, not rounded. The last point is the landing
        // whatever its flag.
        QStringList points = walk(6);
        points << trkpt(45.1, 6, QStringLiteral("700"), QStringLiteral("2021-06-05T14:20:28Z"));
        points << trkpt(45.2, 6, QStringLiteral("777"), QStringLiteral("2021-06-05T14:20:29Z"));
        auto env = std::make_shared<FakeTrackEnv>();
        env->setOffset(120);
        const auto t = decode(gpx({points.join(QString())}), env);
        QVERIFY(t->Decodage);
        QCOMPARE(t->Tb_Tot_Points.back()->Comment, QStringLiteral("DIST"));
        QCOMPARE(t->DT_Attero->sqlDateTime(), QStringLiteral("2021-06-05 16:20:29"));
        QCOMPARE(t->Alt_Attero_GPS, 777);
        QCOMPARE(t->Duree_Vol, 4 * 3600 - 1);
        QCOMPARE(t->sDuree_Vol, QStringLiteral("3h59mn"));
        // Dated by the local take-off.
        QCOMPARE(t->Date_Vol_SQL, QStringLiteral("2021-06-05 12:20:30"));
        QCOMPARE(t->sDate_Vol, QStringLiteral("2021-06-05"));
    }

    void notXmlFailsQuietly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("IGC text") << igcText(igcHeader() + climbingFixes(8));
        QTest::newRow("unclosed") << gpx({walk(8).join(QString())}).chopped(8);
        QTest::newRow("junk after the root") << gpx({walk(8).join(QString())}) + QStringLiteral("<more/>");
        QTest::newRow("bad entity") << gpx({walk(8).join(QString())}).replace(QLatin1String("<name>t"), QLatin1String("<name>&nope;"));
        QTest::newRow("mismatched tags") << gpx({walk(8).join(QString())}).replace(QLatin1String("</trkseg>"), QLatin1String("</trk>"));
    }

    void notXmlFailsQuietly()
    {
        QFETCH(QString, text);
        auto t = trackWithEnv();
        t->Tb_Tot_Points = evenPoints(3, 1, 10); // from an earlier decoding
        t->TrackLen = 5;
        t->ficGPX = text;
        t->Decode_GPX(true);
        QVERIFY(!t->Decodage);
        QVERIFY(t->Tb_Tot_Points.empty());
        QCOMPARE(t->TrackLen, 0.0);
    }

    void secondDecodingStartsAfresh()
    {
        auto t = trackWithEnv();
        t->ficGPX = gpx({walk(9).join(QString())});
        t->Decode_GPX(true);
        QCOMPARE(t->NbPoints, 9);
        t->ficGPX = gpx({walk(7, 100).join(QString())});
        t->Decode_GPX(false);
        QVERIFY(t->Decodage);
        QCOMPARE(t->NbPoints, 7);
        QCOMPARE(t->Tb_Tot_Points.size(), std::size_t(7));
        QCOMPARE(t->Tb_Tot_Points.front()->AltiGPS, 1100);
    }
};

QTEST_GUILESS_MAIN(TestGpxDecoding)
#include "test_gpx_decoding.moc"
