#include "KmlFixtures.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <QtTest>

// The flight analysis folder: thermals, best gain, glides and best glide, on segments set by hand
// and on a small real flight as the track's own analysis leaves it.
namespace {
Thermique segment(int deltaAlt, int numPoint, double vario = 0, double ratio = 0)
{
    Thermique s;
    s.DeltaAlt = deltaAlt;
    s.NumPoint = numPoint;
    s.MeanVarioValue = vario;
    s.GlideRatioValue = ratio;
    return s;
}

// Six good points up the meridian 6.25° E, where a distance is the angle: 0.01° of latitude is
// 6371 km × 0.01 × 3.14159 / 180 = 1.111948 km, 0.0046° is 0.511496 km and 0.0044° 0.489257 km.
// Barometric altitude 2000 + 10 i, GPS 2100 + 10 i.
std::shared_ptr<Kml> analysed(const std::vector<Thermique> &segments)
{
    auto t = trackWithEnv();
    const CivilTime start = CivilTime::fromFields(2015, 7, 14, 12, 0, 0);
    int i = 0;
    for (double lat : {45.0, 45.01, 45.0146, 45.019, 45.0236, 45.03}) {
        t->Tb_Good_Points.push_back(fix(start.addSecs(i * 60), lat, 6.25, 2000 + 10 * i, 2100 + 10 * i));
        ++i;
    }
    t->Tb_Thermique = segments;
    auto k = std::make_shared<Kml>();
    k->KmlTrace = t;
    return k;
}

struct LocaleScope
{
    QLocale before;
    explicit LocaleScope(const QLocale &l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(before); }
};

const QStringList SubFolderHead{sp(14) + "<Folder>", sp(21) + "<styleUrl>#Liste_Coche</styleUrl>"};
} // namespace

class TestKmlAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A climb shows when it gained more than a tenth of the best gain, in whole metres.
    void thermals()
    {
        KmlApp a;
        auto k = analysed({segment(123, 1, 0.5), segment(124, 2, 1.8234), segment(-800, 3, -2), segment(734, 4, 1.8234),
                           segment(1234, 5, 2.0)});
        k->KmlTrace->BestGain = 1234; // a threshold of 123 m
        const QStringList l = linesOf(k->kml_J_Ana_Therm());
        QCOMPARE(l.size(), 4 + 3 * 9 + 1);
        QCOMPARE(l.mid(0, 4), (SubFolderHead + QStringList{sp(21) + "<name>Thermals</name>", sp(21) + "<visibility>0</visibility>"}));
        QCOMPARE(l.mid(4, 9), (QStringList{sp(21) + "<Placemark>", sp(27) + "<Point>",
                                           sp(34) + "<altitudeMode>absolute</altitudeMode>",
                                           sp(34) + "<coordinates>6.25,45.0146,2120</coordinates>", sp(27) + "</Point>",
                                           sp(27) + "<Snippet/>", sp(27) + "<styleUrl>#Point_Rouge</styleUrl>",
                                           sp(27) + "<name>124 m  +1.82 m/s</name>", sp(21) + "</Placemark>"}));
        QCOMPARE(l[13 + 7], sp(27) + "<name>734 m  +1.82 m/s</name>");
        QCOMPARE(l[22 + 7], sp(27) + "<name>1234 m  +2 m/s</name>");
        QCOMPARE(l.last(), sp(6) + "</Folder>");

        // Barometric altitudes change the heights only; a comma locale the climb rates only.
        k->GraphAltiBaro = true;
        LocaleScope fr{QLocale(QLocale::French, QLocale::France)};
        const QString baro = k->kml_J_Ana_Therm();
        QVERIFY(baro.contains(QStringLiteral("<coordinates>6.25,45.0146,2020</coordinates>")));
        QVERIFY(baro.contains(QStringLiteral("<name>124 m  +1,82 m/s</name>")));

        // A best gain of 9 m: every climb shows, never a descent.
        k->KmlTrace->BestGain = 9;
        k->KmlTrace->Tb_Thermique = {segment(1, 1, 0.1), segment(-300, 2), segment(-1, 3)};
        QCOMPARE(countOf(k->kml_J_Ana_Therm(), "<Placemark>"), 1);
        // No climb above the threshold: the frame alone.
        k->KmlTrace->BestGain = 1234;
        QCOMPARE(linesOf(k->kml_J_Ana_Therm()).size(), 5);
        // A segment pointing outside the good points fails the run.
        k->KmlTrace->Tb_Thermique = {segment(500, 1), segment(500, 6)};
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_J_Ana_Therm());
    }

    // A glide shows when it is longer than a tenth of the best glide; it starts where the segment
    // before it ended.
    void glides()
    {
        KmlApp a;
        auto k = analysed({segment(-300, 1, -1, 8.34), segment(200, 2), segment(-50, 3, -1, 9.8), segment(-40, 4, -1, 12.26),
                           segment(100, 5)});
        k->KmlTrace->BestTransDist = 5000; // a threshold of 0.5 km
        const QStringList l = linesOf(k->kml_J_Ana_Trans());
        QCOMPARE(l.size(), 4 + 2 * 24 + 1);
        QCOMPARE(l[2], sp(21) + "<name>Glides</name>");
        // The first glide, from point 0 to point 1: 1.11 km.
        QCOMPARE(l.mid(4, 24),
                 (QStringList{sp(21) + "<Placemark>", sp(27) + "<Point>", sp(34) + "<altitudeMode>absolute</altitudeMode>",
                              sp(34) + "<coordinates>6.25,45.01,2110</coordinates>", sp(27) + "</Point>", sp(27) + "<Snippet/>",
                              sp(27) + "<styleUrl>#Point_Rouge</styleUrl>", sp(27) + "<name>1.11 km 8.3</name>",
                              sp(21) + "</Placemark>", sp(21) + "<Placemark>", sp(27) + "<Point>",
                              sp(34) + "<altitudeMode>absolute</altitudeMode>", sp(34) + "<coordinates>6.25,45,2100</coordinates>",
                              sp(27) + "</Point>", sp(27) + "<Snippet/>", sp(27) + "<styleUrl>#Point_Rouge</styleUrl>",
                              sp(21) + "</Placemark>", sp(21) + "<Placemark>", sp(27) + "<styleUrl>#Line_Trans</styleUrl>",
                              sp(27) + "<LineString>", sp(34) + "<altitudeMode>absolute</altitudeMode>",
                              sp(34) + "<coordinates>6.25,45,2100 6.25,45.01,2110</coordinates>", sp(27) + "</LineString>",
                              sp(21) + "</Placemark>"}));
        // After a climb the glide from point 2 to 3 is 0.489 km: under the threshold. The glide
        // after it, from point 3 to 4, is 0.511 km.
        QCOMPARE(l[28 + 7], sp(27) + "<name>.51 km 12.3</name>");
        QCOMPARE(l[28 + 21], sp(34) + "<coordinates>6.25,45.019,2130 6.25,45.0236,2140</coordinates>");

        LocaleScope fr{QLocale(QLocale::French, QLocale::France)};
        k->GraphAltiBaro = true;
        const QString comma = k->kml_J_Ana_Trans();
        QVERIFY(comma.contains(QStringLiteral("<name>1,11 km 8,3</name>")));
        QVERIFY(comma.contains(QStringLiteral("<coordinates>6.25,45,2000 6.25,45.01,2010</coordinates>")));

        // A best glide of 0 shows every glide whose ends lie apart; one of 4800 m: also the 0.489 km.
        k->KmlTrace->BestTransDist = 0;
        QCOMPARE(countOf(k->kml_J_Ana_Trans(), "<LineString>"), 3);
        k->KmlTrace->BestTransDist = 4800;
        QCOMPARE(countOf(k->kml_J_Ana_Trans(), "<LineString>"), 3);
        k->KmlTrace->BestTransDist = 1e9;
        QCOMPARE(linesOf(k->kml_J_Ana_Trans()).size(), 5);
    }

    void fewerThanTwoSegments()
    {
        KmlApp a;
        for (const auto &segments : {std::vector<Thermique>{}, std::vector<Thermique>{segment(-300, 1)}}) {
            auto k = analysed(segments);
            QCOMPARE(k->kml_J_Ana_Therm(), QString());
            QCOMPARE(k->kml_J_Ana_Trans(), QString());
            // The analysis folder then holds the best gain and the best glide alone.
            const QStringList l = linesOf(k->kml_J_Analyse());
            QCOMPARE(l.size(), 3 + 31 + 31 + 1);
            QCOMPARE(l[0], sp(5) + "<Folder>");
            QCOMPARE(l[1], sp(10) + "<open>1</open>");
            QCOMPARE(l[2], sp(10) + "<name>Analyze</name>");
            QCOMPARE(l[5], sp(21) + "<name>Best gain</name>");
            QCOMPARE(l[36], sp(21) + "<name>Best Transition</name>");
            QCOMPARE(l.last(), sp(6) + "</Folder>");
        }
    }

    void sectionsInOrder()
    {
        KmlApp a(0);
        auto k = analysed({segment(-300, 1, -1, 8), segment(200, 2, 1), segment(-300, 4, -1, 8)});
        k->KmlTrace->BestGain = 200;
        const QString folder = k->kml_J_Analyse();
        const qsizetype thermals = folder.indexOf(QStringLiteral("<name>Thermiken</name>"));
        const qsizetype gain = folder.indexOf(QStringLiteral("<name>Bester Höhengewinn</name>"));
        const qsizetype glides = folder.indexOf(QStringLiteral("<name>Gleitpassagen</name>"));
        const qsizetype best = folder.indexOf(QStringLiteral("<name>Beste Querung</name>"));
        QVERIFY(folder.startsWith(sp(5) + "<Folder>\n" + sp(10) + "<open>1</open>\n" + sp(10) + "<name>Analysieren</name>\n"));
        QVERIFY(thermals > 0 && thermals < gain && gain < glides && glides < best);
    }

    // The best gain and best glide folders: a pushpin at each end and the line between them.
    void bestGainAndBestGlide()
    {
        KmlApp a;
        auto k = analysed({});
        TraceIGC &t = *k->KmlTrace;
        t.BestGain = 412;
        t.BestGainIndice1 = 1;
        t.BestGainIndice2 = 3;
        t.Tb_Good_Points[3]->AltiGPS = -12;
        const QStringList gain = linesOf(k->kml_J_Ana_B_Gain());
        QCOMPARE(gain.size(), 31);
        const QStringList pushpin{sp(21) + "<Placemark>", sp(27) + "<Point>", sp(34) + "<altitudeMode>absolute</altitudeMode>",
                                  sp(34) + "<coordinates>6.25,45.01,2110</coordinates>", sp(27) + "</Point>",
                                  sp(27) + "<Snippet/>", sp(27) + "<styleUrl>#Pushpin_P</styleUrl>",
                                  sp(27) + "<name>2110 m</name>", sp(21) + "</Placemark>"};
        QCOMPARE(gain.mid(0, 4), (SubFolderHead + QStringList{sp(21) + "<name>Best gain</name>", sp(21) + "<visibility>0</visibility>"}));
        QCOMPARE(gain.mid(4, 9), pushpin);
        QCOMPARE(gain[16], sp(34) + "<coordinates>6.25,45.019,-12</coordinates>");
        QCOMPARE(gain[20], sp(27) + "<name>-12 m</name>");
        QCOMPARE(gain.mid(22), (QStringList{sp(21) + "<Placemark>", sp(27) + "<name>412 m</name>",
                                            sp(27) + "<styleUrl>#Line_Gain</styleUrl>", sp(27) + "<LineString>",
                                            sp(34) + "<altitudeMode>absolute</altitudeMode>",
                                            sp(34) + "<coordinates>6.25,45.01,2110 6.25,45.019,-12</coordinates>",
                                            sp(27) + "</LineString>", sp(21) + "</Placemark>", sp(6) + "</Folder>"}));

        // The best glide: 12 345.6 m is 12.35 km, 12,35 in a comma locale; heights barometric.
        t.BestTransDist = 12345.6;
        t.BestTransIndice1 = 0;
        t.BestTransIndice2 = 4;
        k->GraphAltiBaro = true;
        QStringList glide = linesOf(k->kml_J_Ana_B_Trans());
        QCOMPARE(glide.size(), 31);
        QCOMPARE(glide[2], sp(21) + "<name>Best Transition</name>");
        QCOMPARE(glide[10], sp(27) + "<styleUrl>#Pushpin_G</styleUrl>");
        QCOMPARE(glide[11], sp(27) + "<name>2000 m</name>");
        QCOMPARE(glide[23], sp(27) + "<name>12.35 km</name>");
        QCOMPARE(glide[24], sp(27) + "<styleUrl>#Line_Trans</styleUrl>");
        QCOMPARE(glide[27], sp(34) + "<coordinates>6.25,45,2000 6.25,45.0236,2040</coordinates>");
        {
            LocaleScope fr{QLocale(QLocale::French, QLocale::France)};
            QCOMPARE(linesOf(k->kml_J_Ana_B_Trans())[23], sp(27) + "<name>12,35 km</name>");
        }

        // Nothing found: both folders whole, at the first good point.
        t.BestGain = t.BestGainIndice1 = t.BestGainIndice2 = 0;
        t.BestTransDist = t.BestTransIndice1 = t.BestTransIndice2 = 0;
        const QStringList none = linesOf(k->kml_J_Ana_B_Gain());
        QCOMPARE(none.size(), 31);
        QCOMPARE(none[11], sp(27) + "<name>2000 m</name>");
        QCOMPARE(none[20], sp(27) + "<name>2000 m</name>");
        QCOMPARE(none[23], sp(27) + "<name>0 m</name>");
        QCOMPARE(none[27], sp(34) + "<coordinates>6.25,45,2000 6.25,45,2000</coordinates>");
        QCOMPARE(linesOf(k->kml_J_Ana_B_Trans())[23], sp(27) + "<name>.00 km</name>");

        // Without good points there is nothing to place: the run fails.
        t.Tb_Good_Points.clear();
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_J_Ana_B_Gain());
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_J_Ana_B_Trans());
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_J_Analyse());
        Kml noTrack;
        QVERIFY_THROWS_EXCEPTION(KmlRunError, noTrack.kml_J_Analyse());
    }

    // The analysis folder of a small real flight (a 26 km triangle of 5,757 fixes) as its own
    // segment analysis leaves it.
    void realFlightGolden()
    {
        KmlApp a;
        Kml k;
        k.KmlTrace = realTrack(QStringLiteral("flat-ffvl-26.37.igc"));
        QVERIFY(k.KmlTrace);
        const QString folder = k.kml_J_Analyse();
        QVERIFY(folder.contains(QStringLiteral("#Point_Rouge")));
        QCOMPARE(folder, golden(QStringLiteral("flat-ffvl-26.37_analysis.kml"), folder));
    }
};

QTEST_MAIN(TestKmlAnalysis)
#include "test_kml_analysis.moc"
