#include "TrackFixtures.h"

#include <QtTest>

// Climbs and glides cut at 50 m, best gain and longest segment.
class TestThermals : public QObject
{
    Q_OBJECT

    // Good points one second apart with the given GPS altitudes (no pressure altitude), going
    // east 10 m a fix.
    static TraceIGC trackOf(const QList<int> &altitudes)
    {
        TraceIGC t;
        for (int i = 0; i < altitudes.size(); ++i) {
            auto p = std::make_shared<PointIGC>();
            p->AltiGPS = altitudes[i];
            p->Periode = 36000 + i;
            p->Latitude = 45;
            p->Longitude = 6 + i * 0.000127;
            t.Tb_Good_Points.push_back(p);
        }
        return t;
    }

    static QList<int> ramp(int from, int to, int step)
    {
        QList<int> out;
        for (int a = from; step > 0 ? a <= to : a >= to; a += step)
            out << a;
        return out;
    }

private slots:
    void workedExample()
    {
        // 600 m down to 400 m, up to 900 m, down to 500 m, 2 m a fix.
        QList<int> alts = ramp(600, 400, -2);
        alts += ramp(402, 900, 2);
        alts += ramp(898, 500, -2);
        TraceIGC t = trackOf(alts);
        t.Calc_Thermiques();
        QList<QList<int>> segments;
        int from = 0;
        for (const Thermique &th : t.Tb_Thermique) {
            segments << QList<int>{from, th.NumPoint, th.DeltaAlt};
            from = th.NumPoint;
        }
        QCOMPARE(segments, (QList<QList<int>>{{0, 26, -52}, {26, 126, -96}, {126, 152, 52}, {152, 376, 344}, {376, 402, -52}}));
        QCOMPARE(t.Tb_Thermique[3].MeanVarioValue, 344.0 / 224);
        QCOMPARE(t.BestGain, 344);
        QCOMPARE(t.Th_DeltaAltMax, 344);
        QCOMPARE(t.BestGainIndice1, 152);
        QCOMPARE(t.BestGainIndice2, 376);
        QCOMPARE(t.Th_DeltaAltMini, -96);
        // The longest segment is the best glide even though it climbs; metres, not km.
        QCOMPARE(t.BestTransIndice1, 152);
        QCOMPARE(t.BestTransIndice2, 376);
        QCOMPARE(t.BestTransDist, t.Tb_Thermique[3].d_DeltaDist * 1000);
        QVERIFY(t.Tb_Thermique[3].GlideRatioValue < 0);

        t.Calc_Thermiques(); // a second run rebuilds, never doubles
        QCOMPARE(int(t.Tb_Thermique.size()), 5);
    }

    void threshold_data()
    {
        QTest::addColumn<QList<int>>("alts");
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("firstDelta");
        QTest::newRow("exactly 50 m") << QList<int>{1000, 1050, 1000, 1050} << 0 << 0;
        QTest::newRow("51 m") << QList<int>{1000, 1051, 1051} << 1 << 51;
        QTest::newRow("steady climb of 200 m") << ramp(1000, 1200, 1) << 1 << 51;
        QTest::newRow("back to the start") << QList<int>{1000, 1060, 1000, 1000} << 2 << 60;
    }

    void threshold()
    {
        QFETCH(QList<int>, alts);
        QFETCH(int, segments);
        TraceIGC t = trackOf(alts);
        t.Calc_Thermiques();
        QCOMPARE(int(t.Tb_Thermique.size()), segments);
        if (segments)
            QTEST(t.Tb_Thermique[0].DeltaAlt, "firstDelta");
        else
            QVERIFY(t.BestGain == 0 && t.BestGainIndice2 == 0 && t.BestTransDist == 0.0 && t.Th_DeltaAltMax == 0);
    }

    void flatSegmentAndSameTime()
    {
        // Up, down and up 60 m; the last segment's ends share one time, counted as 1 s.
        TraceIGC t = trackOf({1000, 1060, 1060, 1000, 1000, 1060});
        t.Tb_Good_Points[5]->Periode = t.Tb_Good_Points[3]->Periode;
        t.Calc_Thermiques();
        QCOMPARE(int(t.Tb_Thermique.size()), 3);
        const Thermique &last = t.Tb_Thermique[2];
        QCOMPARE(last.DeltaAlt, 60);
        QCOMPARE(last.MeanVarioValue, 60.0);
    }

    void pressureAltitudeWhereThePointHasOne()
    {
        TraceIGC t = trackOf({1000, 1000, 1000});
        t.Tb_Good_Points[2]->AltiBaro = 1100; // compared on pressure: 0 at the others
        t.Calc_Thermiques();
        QCOMPARE(int(t.Tb_Thermique.size()), 1);
        QCOMPARE(t.Tb_Thermique[0].DeltaAlt, 1100);
    }
};

QTEST_GUILESS_MAIN(TestThermals)
#include "test_thermals.moc"
