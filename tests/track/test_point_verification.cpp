/*
 * Gives hand-built point lists to Verif_Tb_Tot_Points and Moyenne_Vitesse and checks the speeds,
 * climb rates, marks, extremes and track length they work out. Most tests go through verified,
 * which puts the list into a track with a chosen averaging span and runs one pass. The lists hold
 * shared pointers, so a pass writes its results into the same points the test built; a test that
 * compares two passes needs fresh points for each. Without sansHeure the last two points are left
 * out, and without avecAberrants the marked ones are too.
 */
#include "TrackFixtures.h"

#include <QElapsedTimer>
#include <climits>
#include <QtTest>

#include <random>

// Point verification and mean speed: the averaging windows, the spike filter, the extremes and
// the track length.
class TestPointVerification : public QObject
{
    Q_OBJECT

    static std::shared_ptr<TraceIGC> verified(PointList points, int integration = 15, bool sansHeure = false,
                                              bool avecAberrants = false)
    {
        auto env = std::make_shared<FakeTrackEnv>();
        env->integration = integration;
        auto t = trackWithEnv(env);
        // Moving the list does not copy the points: a caller that kept its own list sees the new
        // speeds and marks through it.
        t->Tb_Tot_Points = std::move(points);
        t->Verif_Tb_Tot_Points(sansHeure, avecAberrants);
        return t;
    }

    static std::vector<double> speeds(const TraceIGC &t)
    {
        std::vector<double> out;
        for (const auto &p : t.Tb_Good_Points)
            out.push_back(p->Vitesse);
        return out;
    }

private slots:
    void windows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("leg");
        QTest::addColumn<int>("goodPoints");
        QTest::addColumn<double>("speed");   // of the last good point
        QTest::addColumn<double>("trackLen"); // km
        // Legs count in whole metres for the speed: the window gathers 15 legs of 10 m in 15 s,
        // which is 10 m/s or 36 km/h. The length keeps the fraction, 22 x 10.5 m = 231 m.
        QTest::newRow("40 x 1 s x 10.5 m") << 40 << 1 << 10.5 << 38 << 36.0 << 0.231;
        QTest::newRow("20 s x 100 m") << 10 << 20 << 100.0 << 8 << 18.0 << 0.6;
        // A step of 13 s is under the limit of 15 - 1, so a second leg is added: 200 m in 26 s
        // gives 27.69, cut to 27. A step of 14 s stands alone: 100 m gives 25.71, cut to 25.
        QTest::newRow("13 s x 100 m") << 10 << 13 << 100.0 << 8 << 27.0 << 0.5;
        QTest::newRow("14 s x 100 m") << 10 << 14 << 100.0 << 8 << 25.0 << 0.6;
    }

    void windows()
    {
        QFETCH(int, count);
        QFETCH(int, step);
        QFETCH(double, leg);
        const auto t = verified(evenPoints(count, step, leg));
        QTEST(int(t->Tb_Good_Points.size()), "goodPoints");
        QTEST(t->Tb_Good_Points.back()->Vitesse, "speed");
        // In these rows the length lacks as many legs as the last window spans. With 13 s steps, 8
        // good points have 7 legs between them and the window spans 2, which leaves 5 x 100 m.
        QTEST(t->TrackLen, "trackLen");
        QCOMPARE(t->Tb_Good_Points[0]->Vitesse, 0.0); // the first good point keeps its own
        QCOMPARE(t->Tb_Good_Points[0].get(), t->Tb_Tot_Points[0].get());
    }

    void climbRate()
    {
        PointList points = evenPoints(20, 1, 10);
        for (int i = 0; i < 20; ++i) {
            points[i]->AltiBaro = 1000 + i;
            points[i]->AltiGPS = 2000 - i; // ignored while the pressure rate is plausible
        }
        const auto t = verified(points);
        for (std::size_t i = 1; i < t->Tb_Good_Points.size(); ++i)
            QCOMPARE(t->Tb_Good_Points[i]->Vario, 1.0);
        // The climb rates are equal from the second good point on, so this also fixes the rule for
        // ties: the earliest point is kept.
        QCOMPARE(t->Vario_Max.get(), t->Tb_Good_Points[1].get());
        QCOMPARE(t->Vario_Mini->Vario, 0.0); // never below 0: the blank point
        QVERIFY(!t->Vario_Mini->dHeure);
    }

    void climbFallsBackToGps_data()
    {
        // The pressure altitude is used up to a plausible rate; at 25 m/s, at -60 m/s or when it
        // is missing, the GNSS altitude decides, falling 20 m in 20 s, which is -1.
        QTest::addColumn<int>("baroStep");
        QTest::addColumn<double>("vario");
        QTest::newRow("plausible") << 2 << 2.0;
        QTest::newRow("25 m/s") << 25 << -1.0;
        QTest::newRow("-60 m/s") << -60 << -1.0;
        QTest::newRow("no pressure") << 0 << -1.0;
    }

    void climbFallsBackToGps()
    {
        QFETCH(int, baroStep);
        PointList points = evenPoints(6, 20, 100); // steps above the window: one step each
        for (int i = 0; i < 6; ++i) {
            points[i]->AltiBaro = baroStep == 0 ? 0 : 3000 + i * baroStep * 20;
            points[i]->AltiGPS = 3000 - i * 20;
        }
        const auto t = verified(points);
        QTEST(t->Tb_Good_Points[2]->Vario, "vario");
    }

    // Any span the settings may hold works like the nearest sane one: below one second no walk,
    // a huge one walks to the start of the track.
    void extremeIntegrationSpans_data()
    {
        QTest::addColumn<int>("integration");
        QTest::addColumn<int>("sameAs");
        // INT_MIN less one does not fit in an int, so this row would expose a limit worked out
        // without care for the range.
        QTest::newRow("INT_MIN") << INT_MIN << 0;
        QTest::newRow("negative") << -1 << 0;
        QTest::newRow("INT_MAX") << INT_MAX << 100000;
    }
    void extremeIntegrationSpans()
    {
        QFETCH(int, integration);
        QFETCH(int, sameAs);
        // A function, not a shared list, because a pass changes the points and the second pass
        // must not start from the results of the first.
        const auto points = [] {
            PointList out = evenPoints(30, 2, 0);
            for (int i = 1; i < 30; ++i) {
                // Legs of 10 to 40 m and uneven altitudes make the result depend on the window's
                // length; with equal legs a wrong window could give the same speed.
                out[i]->DistPtPcdt = 10 * (i % 4 + 1);
                out[i]->AltiBaro = 1000 + 3 * i * (i % 3);
            }
            return out;
        };
        const auto t = verified(points(), integration);
        const auto reference = verified(points(), sameAs);
        QCOMPARE(t->Tb_Good_Points.size(), reference->Tb_Good_Points.size());
        for (std::size_t i = 0; i < t->Tb_Good_Points.size(); ++i) {
            QCOMPARE(t->Tb_Good_Points[i]->Vitesse, reference->Tb_Good_Points[i]->Vitesse);
            QCOMPARE(t->Tb_Good_Points[i]->Vario, reference->Tb_Good_Points[i]->Vario);
        }
        QCOMPARE(t->TrackLen, reference->TrackLen);
        // The 28 good points have 27 legs and the last is left out: six rounds of 100 m plus 20
        // and 30 m give 650 m. With a window reaching back to the start nothing is left.
        QCOMPARE(t->TrackLen, sameAs == 0 ? 0.65 : 0.0); // one leg per good point, or only the first
    }

    void shortLists()
    {
        for (int n = 0; n <= 2; ++n) {
            const auto t = verified(evenPoints(n, 1, 10));
            QVERIFY(t->Tb_Good_Points.empty());
            QCOMPARE(t->TrackLen, 0.0);
            // The extremes are objects even for an empty track, and a missing dHeure is what tells
            // a blank one from a real point.
            QVERIFY(t->Alt_Maxi_GPS && !t->Alt_Maxi_GPS->dHeure);
        }
    }

    void spikes_data()
    {
        QTest::addColumn<double>("legAfter");   // from the fast point to the next
        QTest::addColumn<double>("skipping");   // from the point before to the next
        QTest::addColumn<int>("marked");
        QTest::addColumn<QList<int>>("good");
        // The filter blames one end of the jump by comparing the way past the fast point with the
        // leg after it. 250 m against 50 m blames P(2); 40 m against 260 m blames P(3).
        QTest::newRow("point before the jump") << 50.0 << 250.0 << 2 << QList<int>{0, 1, 3, 4, 5, 6, 7};
        QTest::newRow("fast point") << 260.0 << 40.0 << 3 << QList<int>{0, 1, 2, 4, 5, 6, 7};
        // With the zero leg taken as 1 m, 2 m past the fast point still blames P(3) and 4 m blames
        // P(2).
        QTest::newRow("zero leg counts as 1 m") << 0.0 << 2.0 << 3 << QList<int>{0, 1, 2, 4, 5, 6, 7};
        QTest::newRow("zero leg, 4 m") << 0.0 << 4.0 << 2 << QList<int>{0, 1, 3, 4, 5, 6, 7};
    }

    void spikes()
    {
        QFETCH(double, legAfter);
        QFETCH(double, skipping);
        QFETCH(int, marked);
        QFETCH(QList<int>, good);
        // Points 10 s apart on a meridian; P(3) jumps 300 m away 1 s after P(2).
        PointList points = evenPoints(10, 10, 50);
        const double metre = 1.0 / 111194.9; // degrees of latitude
        for (int i = 0; i < 10; ++i)
            points[i]->Latitude = 45 + i * 50 * metre;
        // 300 m in 1 s is 1080 km/h. Leg, period and speed are set by hand because the pass reads
        // these stored values and does not derive them from the positions.
        points[3]->PeriodePtPcdt = 1;
        points[3]->DistPtPcdt = 300;
        points[3]->Vitesse = 1080;
        points[4]->DistPtPcdt = legAfter;
        points[4]->Vitesse = legAfter / 10 * 3.6;
        // The distance that skips P(3) has no stored leg, so the position of P(4) has to provide
        // it.
        points[4]->Latitude = points[2]->Latitude + skipping * metre;
        const auto t = verified(points);
        QCOMPARE(t->Tb_Tot_Points[marked]->Comment, QStringLiteral("DIST"));
        QCOMPARE(t->Tb_Tot_Points[3]->Vitesse == 0.0 || marked == 2, true);
        // The jump's 300 m are taken out whichever end was blamed, so they count in no later sum.
        QCOMPARE(t->Tb_Tot_Points[3]->DistPtPcdt, 0.0);
        QList<int> kept;
        for (const auto &p : t->Tb_Good_Points)
            kept << int(std::find(t->Tb_Tot_Points.begin(), t->Tb_Tot_Points.end(), p) - t->Tb_Tot_Points.begin());
        QCOMPARE(kept, good);
    }

    void flaggedPointsAndTheSecondPass()
    {
        PointList points = evenPoints(12, 1, 10);
        points[4]->Comment = QStringLiteral("ZERO");
        // A mark is any text that is not empty, so this unusual one excludes the point as well.
        points[5]->Comment = QStringLiteral("bad");
        points[7]->Comment = QStringLiteral("DOUBLON"); // its candidate P(6) is passed over
        auto t = verified(points);
        QCOMPARE(int(t->Tb_Good_Points.size()), 6); // 0 1 2 3 8 9
        // Flagged points in a window are stepped over: the legs after them are missing.
        QCOMPARE(t->Tb_Tot_Points[8]->Vitesse, 27.0); // 60 m over 8 s

        // Passes may be repeated on one track: the good list is built anew, with 9 of the 10
        // candidates, and not added to.
        t->Verif_Tb_Tot_Points(false, true);
        QCOMPARE(int(t->Tb_Good_Points.size()), 9); // every candidate but the one before DOUBLON
        QVERIFY(t->Tb_Tot_Points[4]->Vitesse > 0);
        t->Verif_Tb_Tot_Points(true, true);
        QCOMPARE(int(t->Tb_Good_Points.size()), 11); // and the last two points
    }

    void extremesPreferTheEarliest()
    {
        PointList points = evenPoints(12, 20, 100);
        const int gps[] = {9500, 900, 1200, 1200, 800, 800, 1000, 1000, 1000, 1000, 1000, 1000};
        for (int i = 0; i < 12; ++i) {
            points[i]->AltiGPS = gps[i];
            points[i]->AltiBaro = 0;
        }
        // 600 m in 20 s is 108 km/h. The point stays good, but the top speed goes to the earliest
        // of the points at 18 km/h.
        points[6]->DistPtPcdt = 600; // 108 km/h: kept, never the top speed
        const auto t = verified(points);
        QCOMPARE(t->Alt_Maxi_GPS.get(), points[0].get()); // the first point wins above 9000 m
        QCOMPARE(t->Alt_Mini_GPS.get(), points[4].get());
        QCOMPARE(t->Tb_Tot_Points[6]->Vitesse, 108.0);
        QCOMPARE(t->Vit_Max.get(), points[1].get());
        QCOMPARE(t->Vit_Mini.get(), points[0].get()); // 0 km/h stays the slowest
    }

    void secondPassRedatesTheTakeOff()
    {
        PointList points = evenPoints(10, 60, 100);
        points[0]->Comment = QStringLiteral("ZERO");
        auto t = verified(points);
        // The marked first point is passed over, so the take-off moves to the next one, 60 s
        // later. Letting marked points in brings it back.
        QCOMPARE(t->Date_Vol_SQL, QStringLiteral("2015-07-14 12:01:00"));
        t->Verif_Tb_Tot_Points(false, true);
        QCOMPARE(t->Date_Vol_SQL, QStringLiteral("2015-07-14 12:00:00"));
        QCOMPARE(*t->DT_Deco, *points[0]->dHeure);
    }

    // The averaging walks jump over flagged runs and search times; they must give what a walk
    // point by point gives, on a track with irregular steps and scattered flags.
    void walksMatchAStepByStepWalk()
    {
        // The fixed seed makes a failure repeatable. The steps run from 0 to 6 s and about one
        // point in five is marked, so windows of 20 s often cross marked runs.
        std::mt19937 rng(7);
        PointList points;
        CivilTime time = CivilTime::fromFields(2015, 7, 14, 12, 0, 0);
        for (int i = 0; i < 3000; ++i) {
            const int step = i == 0 ? 0 : int(rng() % 7); // includes repeated times
            time = time.addSecs(step);
            auto p = pointAt(time, step, i == 0 ? 0 : double(rng() % 400) / 10, 1000 + int(rng() % 50), 1000);
            if (rng() % 5 == 0)
                p->Comment = QStringLiteral("ZERO");
            points.push_back(p);
        }
        const auto t = verified(points, 20, true, false);

        // The reference walk, on copies taken before the pass.
        std::vector<int> goodIdx;
        for (const auto &g : t->Tb_Good_Points)
            goodIdx.push_back(int(std::find(points.begin(), points.end(), g) - points.begin()));
        const int I = 20;
        // Starts at 1 because the first good point keeps its own speed and has no window.
        for (std::size_t n = 1; n < goodIdx.size(); ++n) {
            const int c = goodIdx[n];
            const PointIGC &C = *points[c];
            long long span = C.PeriodePtPcdt;
            long long dist = int(C.DistPtPcdt);
            int k = 2;
            if (span < I - 1 && c - 2 >= 0) {
                do {
                    if (points[c - k]->Comment.isEmpty()) {
                        // The span is measured anew between the two times, so it includes the
                        // seconds of marked points, whereas their legs are not added. This is why
                        // a window with marks gives a lower speed.
                        span = points[c - k]->dHeure->secsTo(*C.dHeure);
                        dist += int(points[c - k + 1]->DistPtPcdt);
                    }
                    ++k;
                } while (!(span > I - 1 || c - k < 0));
            }
            // Repeated times can leave a span of 0, which gives speed 0 in place of a division by
            // zero. Other speeds are cut to whole km/h.
            const double speed = span < 1 ? 0 : int(double(dist) / double(span) * 3.6);
            QCOMPARE(C.Vitesse, speed);
        }
    }

    void timelessTrackIsNotQuadratic()
    {
        // With equal times no window ever fills, so a plain walk would go back to the start from
        // each point, about 1.25 billion steps in all. The limit of 2000 ms rules that out.
        const int n = 50000;
        PointList points;
        const CivilTime same = CivilTime::fromFields(2015, 7, 14, 12, 0, 0);
        for (int i = 0; i < n; ++i)
            points.push_back(pointAt(same, 0, 5));
        QElapsedTimer timer;
        timer.start();
        const auto t = verified(points, 20, true, true);
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(int(t->Tb_Good_Points.size()), n);
        QCOMPARE(t->Tb_Good_Points[100]->Vitesse, 0.0);
        QCOMPARE(t->Tb_Good_Points[100]->Vario, 0.0); // no time passed: no climb rate
    }

    void meanSpeed_data()
    {
        QTest::addColumn<QList<double>>("speeds");
        QTest::addColumn<QList<double>>("means");
        QTest::newRow("one") << QList<double>{42} << QList<double>{42};
        QTest::newRow("two") << QList<double>{10, 20} << QList<double>{15, 15};
        // The mean covers up to three points on either side, cut at the ends: the first is (10 +
        // 20 + 30 + 40) / 4 = 25, the fifth is 20 to 80 over seven points = 50.
        QTest::newRow("eight") << QList<double>{10, 20, 30, 40, 50, 60, 70, 80}
                               << QList<double>{25, 30, 35, 40, 50, 55, 60, 65};
    }

    void meanSpeed()
    {
        QFETCH(QList<double>, speeds);
        // No environment is set, because the mean needs just the speeds of the good points.
        TraceIGC t;
        for (double v : speeds) {
            auto p = std::make_shared<PointIGC>();
            p->Vitesse = v;
            t.Tb_Good_Points.push_back(p);
        }
        t.Moyenne_Vitesse();
        QList<double> means;
        for (const auto &p : t.Tb_Good_Points)
            means << p->VitesseMoy;
        QTEST(means, "means");
    }
};

QTEST_GUILESS_MAIN(TestPointVerification)
#include "test_point_verification.moc"
