#include "KmlFixtures.h"

#include "app/App.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <QtTest>

// The contest score folder: its summary, the route table with its legs and closing rows, the
// route line and the route points' placemarks, on routes whose figures are worked out by hand,
// and the folder of a small real flight as the scorer answered for it.
namespace {
// The score texts in the program's own language, as the flight view decodes them.
class TextEnv : public FakeTrackEnv
{
public:
    QString text(int row) const override { return app().T(row); }
};

const QString RC = QStringLiteral("<TD  align=\"right\">");
const QString Row = QString(50, QLatin1Char(' '));

struct RoutePoint
{
    int index; // in Tb_Calcul
    double lat, lon;
};

// A scored flight whose thinned track holds `size` points, one a minute from 12:00, with the
// route's points placed where the route says; altitudes: barometric 1000 + index, GPS 1100 + index.
std::shared_ptr<Kml> scored(const QList<RoutePoint> &route, bool triangle, double km, int size = 16)
{
    auto t = trackWithEnv();
    const CivilTime start = CivilTime::fromFields(2015, 7, 14, 12, 0, 0);
    for (int i = 0; i < size; ++i)
        t->Tb_Calcul.push_back(fix(start.addSecs(qint64(i) * 60), 44.0, 5.0, 1000 + i, 1100 + i));
    t->Score_Tb_Balises.fill(0);
    for (qsizetype k = 0; k < route.size(); ++k) {
        auto &p = *t->Tb_Calcul[size_t(route[k].index)];
        p.Latitude = route[k].lat;
        p.Longitude = route[k].lon;
        t->Score_Tb_Balises[size_t(k)] = route[k].index;
    }
    t->Score_Nb_Balises = int(route.size());
    t->Score_Triangle = triangle;
    t->Score_Route_Km = km;
    auto k = std::make_shared<Kml>();
    k->KmlTrace = t;
    return k;
}

// An open route along the meridian 6° E: legs of 0.1°, 0.2° and 0.3° of latitude. On one meridian
// the distance is the angle: 6371 km × 0.1 × 3.14159 / 180 = 11.119483 km, then 22.238967 and
// 33.358450 km. Over a scored distance of 66.72 km the shares are 16.6659 %, 33.3318 % and
// 49.9977 %.
std::shared_ptr<Kml> openRoute()
{
    return scored({{7, 45.0, 6.0}, {9, 45.1, 6.0}, {12, 45.3, 6.0}, {15, 45.6, 6.0}}, false, 66.72);
}

// A (flat) triangle on the equator: start 0.01° E, P1 0°, P2 0.2° E, P3 0.5° E, end 0.04° E.
// Sides 0.2°, 0.3° and 0.5°: 22.238967, 33.358450 and 55.597416 km, together 111.194833 km, so
// shares of 20, 30 and 50 %; the start-to-end gap is 0.03°, 3.335845 km.
std::shared_ptr<Kml> triangle()
{
    return scored({{1, 0.0, 0.01}, {3, 0.0, 0.0}, {5, 0.0, 0.2}, {8, 0.0, 0.5}, {11, 0.0, 0.04}}, true, 111.19483272);
}

struct LocaleScope
{
    QLocale before;
    explicit LocaleScope(const QLocale &l) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(before); }
};
} // namespace

class TestKmlContest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void openRouteTable()
    {
        KmlApp a;
        auto k = openRoute();
        const QStringList l = linesOf(k->kml_I_CFD_Detail());
        QCOMPARE(l.size(), 5);
        QCOMPARE(l[0], QString(35, ' ') + "<TABLE><TR><TD></TD></TR>");
        QCOMPARE(l[1], Row + "<TR><TD nowrap>SP</TD><TD>12:07</TD>" + RC + "007</TD>" + RC + "45.00000</TD>" + RC
                           + "6.00000</TD><TD>1107m</TD></TR>");
        QCOMPARE(l[2], Row + "<TR><TD>P1</TD><TD>12:09</TD>" + RC + "9</TD>" + RC + "45.10000</TD>" + RC
                           + "6.00000</TD><TD>1109m</TD><TD nowrap>11.12 km</TD>" + RC + "16.67%</TD></TR>");
        QCOMPARE(l[3], Row + "<TR><TD>P2</TD><TD>12:12</TD>" + RC + "12</TD>" + RC + "45.30000</TD>" + RC
                           + "6.00000</TD><TD>1112m</TD><TD nowrap>22.24 km</TD>" + RC + "33.33%</TD></TR>");
        QCOMPARE(l[4], Row + "<TR><TD>EP</TD><TD>12:15</TD>" + RC + "15</TD>" + RC + "45.60000</TD>" + RC
                           + "6.00000</TD><TD>1115m</TD><TD nowrap>33.36 km</TD>" + RC + "50.00%</TD></TR></Table>");
        QCOMPARE(k->sCoordTrace, QStringLiteral("6,45,1107 6,45.1,1109 6,45.3,1112 6,45.6,1115 "));

        // Barometric altitudes: the route points' longitudes keep five decimals in the line.
        k->GraphAltiBaro = true;
        const QString baro = k->kml_I_CFD_Detail();
        QVERIFY(baro.contains(QStringLiteral("<TD>1015m</TD><TD nowrap>33.36 km</TD>")));
        QCOMPARE(k->sCoordTrace, QStringLiteral("6,45,1007 6.00000,45.1,1009 6.00000,45.3,1012 6,45.6,1015 "));
    }

    void triangleTable()
    {
        KmlApp a;
        auto k = triangle();
        k->sCoordTrace = QStringLiteral("left over ");
        const QStringList l = linesOf(k->kml_I_CFD_Detail());
        QCOMPARE(l.size(), 8);
        QCOMPARE(l[1], Row + "<TR><TD nowrap>SP</TD><TD>12:01</TD>" + RC + "001</TD>" + RC + ".00000</TD>" + RC
                           + ".01000</TD><TD>1101m</TD></TR>");
        // P1 gets no leg: the way from the start is no side of the triangle.
        QVERIFY(l[2].startsWith(Row + "<TR><TD>P1</TD><TD>12:03</TD>" + RC + "3</TD>"));
        QVERIFY(l[2].endsWith(QStringLiteral("<TD>1103m</TD><TD></TD><TD></TD></TR>")));
        QVERIFY(l[3].endsWith(QStringLiteral("<TD>1105m</TD><TD nowrap>22.24 km</TD>") + RC + "20.00%</TD></TR>"));
        QVERIFY(l[4].endsWith(QStringLiteral("<TD>1108m</TD><TD nowrap>33.36 km</TD>") + RC + "30.00%</TD></TR>"));
        QCOMPARE(l[5], Row + "<TR><TD>EP</TD><TD>12:11</TD>" + RC + "11</TD>" + RC + ".00000</TD>" + RC
                           + ".04000</TD><TD>1111m</TD><TD></TD><TD></TD></TR>");
        const QString empty5 = QStringLiteral("<TD></TD>").repeated(5);
        QCOMPARE(l[6], Row + "<TR><TD>P3 -> P1</TD>" + empty5 + "<TD nowrap>55.60 km</TD>" + RC + "50.00%</TD></TR>");
        QCOMPARE(l[7], Row + "<TR><TD>SP -> EP</TD>" + empty5 + "<TD nowrap>3.34 km</TD><TD></TD></TR></TABLE>");
        // The line joins the turnpoints and closes on the first; nothing of an earlier run stays.
        QCOMPARE(k->sCoordTrace, QStringLiteral("0,0,1103 0.2,0,1105 0.5,0,1108 0,0,1103 "));
    }

    // The closing rows by route length, shape and scored distance.
    void closingRows_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("isTriangle");
        QTest::addColumn<double>("km");
        QTest::addColumn<QStringList>("closing");
        const QString e5 = QStringLiteral("<TD></TD>").repeated(5);
        // Start at 45° N, end 0.1° north: 11.12 km, all of a scored 11.119483 km.
        QTest::newRow("open, start and end only") << 1 << false << 11.11948327
                                                   << QStringList{"<TD nowrap>11.12 km</TD>" + RC + "100.00%</TD></TR></Table>"};
        // A scored distance of 0 gives no share.
        QTest::newRow("open, no scored distance") << 1 << false << 0.0
                                                  << QStringList{"<TD nowrap>11.12 km</TD>" + RC + "0.00%</TD></TR></Table>"};
        // A triangle of one point still names P3 -> P1 and measures start to P1 both ways.
        QTest::newRow("triangle of one point") << 1 << true << 22.23896654
                                               << QStringList{"<TD></TD><TD></TD></TR>",
                                                              "<TR><TD>P3 -> P1</TD>" + e5 + "<TD nowrap>11.12 km</TD>" + RC + "50.00%</TD></TR>",
                                                              "<TR><TD>SP -> EP</TD>" + e5 + "<TD nowrap>11.12 km</TD><TD></TD></TR></TABLE>"};
        // Start to P1 0.1°, P1 to end 0.4°: 44.477933 km, 66.67 % of 0.6°, 66.716899 km.
        QTest::newRow("open, one route point") << 2 << false << 66.71689963
                                               << QStringList{"<TD nowrap>44.48 km</TD>" + RC + "66.67%</TD></TR></Table>"};
    }
    void closingRows()
    {
        QFETCH(int, n);
        QFETCH(bool, isTriangle);
        QFETCH(double, km);
        QFETCH(QStringList, closing);
        KmlApp a;
        QList<RoutePoint> route{{2, 45.0, 6.0}, {6, 45.1, 6.0}};
        if (n == 2)
            route << RoutePoint{9, 45.5, 6.0};
        auto k = scored(route, isTriangle, km);
        const QStringList l = linesOf(k->kml_I_CFD_Detail());
        QCOMPARE(l.size(), 2 + n - 1 + closing.size());
        for (qsizetype i = 0; i < closing.size(); ++i) {
            const QString line = l[l.size() - closing.size() + i];
            QVERIFY2(line.endsWith(closing[i]), qPrintable(line));
        }
    }

    void aRouteWithoutPointsFailsTheRun()
    {
        KmlApp a;
        for (bool isTriangle : {false, true}) {
            auto k = scored({{3, 45.0, 6.0}}, isTriangle, 10);
            QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_I_CFD_Detail());
            QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_I_CFD());
        }
        // A route index outside the scorer's track, and a flight never thinned for the scorer.
        auto k = openRoute();
        k->KmlTrace->Score_Tb_Balises[3] = 16;
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_I_CFD());
        k->KmlTrace->Tb_Calcul.clear();
        k->KmlTrace->Score_Tb_Balises[3] = 15;
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k->kml_I_CFD());
        Kml none;
        QVERIFY_THROWS_EXCEPTION(KmlRunError, none.kml_I_CFD());
    }

    void commaLocale()
    {
        KmlApp a(2);
        LocaleScope fr{QLocale(QLocale::French, QLocale::France)};
        auto k = openRoute();
        k->KmlTrace->Score_League = QStringLiteral("Coupe Fédérale Distance");
        k->KmlTrace->Score_Shape = QStringLiteral("Distance 2 points");
        k->KmlTrace->Score_Route_Pts = 102.5;
        k->KmlTrace->Score_Moyenne = 25.5;
        const QString folder = k->kml_I_CFD();
        // Lengths and positions with the user's mark, shares always with a point.
        QVERIFY(folder.contains(Row + "<TR><TD>B1</TD><TD>12:09</TD>" + RC + "9</TD>" + RC + "45,10000</TD>" + RC
                                + "6,00000</TD><TD>1109m</TD><TD nowrap>11,12 km</TD>" + RC + "16.67%</TD></TR>"));
        QVERIFY(folder.contains(Row + "<TR><TD>BA</TD>"));
        const QStringList l = linesOf(folder);
        QCOMPARE(l[1], QString(15, ' ') + "<name>Score</name>");
        QCOMPARE(l[6], Row + "<TR><TD>66,72 km</TD>");
        QCOMPARE(l[7], Row + "<TR><TD>102,5 pts</TD>");
        QCOMPARE(l[8], Row + "<TR><TD>Moyenne : 25,50 km/h</TR></TABLE>");
        // The distances of the placemarks follow the mark too; French puts a space before the label.
        QVERIFY(folder.contains(QString(55, ' ') + "Distance B2 22,24 km\n"));
        QVERIFY(folder.contains(QStringLiteral("<coordinates>6,45.1,1109</coordinates>")));
    }

    void summaryAndFrame()
    {
        KmlApp a;
        auto k = openRoute();
        TraceIGC &t = *k->KmlTrace;
        t.Score_League = QStringLiteral("World XContest");
        t.Score_Shape = QString();
        t.Score_Route_Km = 102.5;
        t.Score_Route_Pts = 0.456;
        t.Score_Moyenne = 0;
        const QString folder = k->kml_I_CFD();
        const QStringList l = linesOf(folder);
        QCOMPARE(l.mid(0, 10), (QStringList{QString(6, ' ') + "<Folder>", QString(15, ' ') + "<name>Score</name>",
                                            QString(25, ' ') + "<description>", QString(25, ' ') + "<![CDATA[",
                                            QString(35, ' ') + "<TABLE><TR><TD><B><I>World XContest</I></B></TD></TR>",
                                            Row + "<TR><TD></TD>", Row + "<TR><TD>102.5 km</TD>", Row + "<TR><TD>.46 pts</TD>",
                                            Row + "<TR><TD>Avg. Speed : .00 km/h</TR></TABLE>",
                                            QString(35, ' ') + "<TABLE><TR><TD></TD></TR>"}));
        // The table, the end of the description, the route line and five placemarks.
        QCOMPARE(l[14], QString(25, ' ') + "]]></description>");
        QCOMPARE(l[15], QString(35, ' ') + "<Placemark>");
        QCOMPARE(l.last(), QString(5, ' ') + "</Folder>");
        QCOMPARE(countOf(folder, "<Placemark>"), 5);
        QVERIFY(xmlError(folder).isEmpty());

        // Texts from outside can neither break the document nor end the balloon's section.
        t.Score_League = QStringLiteral("A&B <i>]]>");
        t.Score_Shape = QStringLiteral("\"Flat\" & <co>");
        const QString hostile = k->kml_I_CFD();
        QVERIFY2(xmlError(hostile).isEmpty(), qPrintable(xmlError(hostile)));
        QCOMPARE(countOf(hostile, "]]>"), 1);
        QVERIFY(hostile.contains(QStringLiteral("<name>&quot;Flat&quot; &amp; &lt;co&gt;</name>")));
    }

    void routeLineAndPlacemarks()
    {
        KmlApp a;
        auto k = openRoute();
        k->KmlTrace->Score_Shape = QStringLiteral("Flight 2 points");
        k->kml_I_CFD_Detail();
        const QString trace = k->kml_I_CFD_Trace();
        const QStringList l = linesOf(trace);
        QCOMPARE(l.size(), 18 + 26 + 27 + 27 + 26);
        QCOMPARE(l[1], QString(44, ' ') + "<name>Flight 2 points</name>");
        QCOMPARE(l[6], QString(58, ' ') + "<color>FF00FFFF</color>");
        QCOMPARE(l[14], QString(58, ' ') + "6,45,1107 6,45.1,1109 6,45.3,1112 6,45.6,1115 ");
        QCOMPARE(l[17], QString(35, ' ') + "</Placemark>");
        QStringList names;
        for (const QString &line : l)
            if (line.startsWith(QString(44, ' ') + "<name>") && !line.contains("Flight"))
                names << line.trimmed();
        QCOMPARE(names, (QStringList{"<name>SP</name>", "<name>P1</name>", "<name>P2</name>", "<name>EP</name>"}));
        // SP names its next point P1, EP its previous P2; the inner points both neighbours.
        QVERIFY(trace.contains(QString(55, ' ') + "DistanceP1 11.12 km\n"));
        QVERIFY(trace.contains(QString(55, ' ') + "DistanceP0 11.12 km\n" + QString(55, ' ') + "DistanceP2 22.24 km\n"));
        QVERIFY(trace.contains(QString(55, ' ') + "DistanceP2 33.36 km\n" + QString(44, ' ') + "</description>"));

        // Without route points: the line and the start point's placemark alone.
        auto lone = scored({{0, 45.0, 6.0}}, false, 0);
        QCOMPARE(linesOf(lone->kml_I_CFD_Trace()).size(), 18 + 25);
    }

    void routePointPlacemark()
    {
        KmlApp a;
        auto k = openRoute();
        const QStringList l = linesOf(k->mBalise_TbCalc(9, "P1", 7, "P0", 12, "P2"));
        QCOMPARE(l.size(), 27);
        QCOMPARE(l[0], QString(35, ' ') + "<Placemark>");
        QCOMPARE(l[1], QString(44, ' ') + "<name>P1</name>");
        QCOMPARE(l[2], QString(44, ' ') + "<description>12:09 - 1109m");
        QCOMPARE(l[3], QString(55, ' ') + "DistanceP0 11.12 km");
        QCOMPARE(l[4], QString(55, ' ') + "DistanceP2 22.24 km");
        QCOMPARE(l[12], QString(66, ' ') + "<x>64</x><y>128</y>");
        QCOMPARE(l[24], QString(51, ' ') + "<coordinates>6,45.1,1109</coordinates>");
        QCOMPARE(l[26], QString(35, ' ') + "</Placemark>");
        // NoNeighbour is no neighbour (index 0 is the first fix); the height follows the altitude choice while
        // the description keeps the GPS altitude.
        QCOMPARE(linesOf(k->mBalise_TbCalc(9, "P1", Kml::NoNeighbour, "P0", 12, "P2")).size(), 26);
        QCOMPARE(linesOf(k->mBalise_TbCalc(9, "P1", 7, "P0", -1, "P2")).size(), 26);
        k->GraphAltiBaro = true;
        const QStringList alone = linesOf(k->mBalise_TbCalc(9, "P1", Kml::NoNeighbour, "", Kml::NoNeighbour, ""));
        QCOMPARE(alone.size(), 25);
        QCOMPARE(alone[2], QString(44, ' ') + "<description>12:09 - 1109m");
        QCOMPARE(alone[22], QString(51, ' ') + "<coordinates>6,45.1,1009</coordinates>");
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k->mBalise_TbCalc(16, "P1", Kml::NoNeighbour, "", Kml::NoNeighbour, ""));
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k->mBalise_TbCalc(9, "P1", Kml::NoNeighbour, "", 16, "P2"));

        // mBalise places the same placemark on the good points.
        k->KmlTrace->Tb_Good_Points = k->KmlTrace->Tb_Calcul;
        QCOMPARE(k->mBalise(9, "P1", 7, "P0", 12, "P2"), k->mBalise_TbCalc(9, "P1", 7, "P0", 12, "P2"));
    }

    void legDistances()
    {
        KmlApp a;
        auto k = scored({{0, 45.0, 6.0}, {1, 46.0, 6.0}, {2, 45.5, 7.25}}, false, 1);
        // One degree on a meridian: 6371 × 3.14159 / 180 = 111.19 km.
        QCOMPARE(QString::number(k->mCalc_Dist_TbCalc(1, 0), 'f', 2), QStringLiteral("111.19"));
        QCOMPARE(k->mCalc_Dist_TbCalc(1, 2), k->mCalc_Dist_TbCalc(2, 1));
        QCOMPARE(k->mCalc_Dist_TbCalc(2, 2), 0.0);
        QVERIFY_THROWS_EXCEPTION(KmlRunError, k->mCalc_Dist_TbCalc(0, 16));
    }

    // The score folder of real flights from our scorer's answer for them, kept beside the golden
    // texts: a flat triangle and an open route of three turnpoints.
    void realFlightGolden_data()
    {
        QTest::addColumn<QString>("flight");
        QTest::addColumn<bool>("baro");
        QTest::newRow("triangle, GPS altitudes") << "flat-ffvl-26.37" << false;
        QTest::newRow("open route, barometric altitudes") << "discontinuity" << true;
    }
    void realFlightGolden()
    {
        QFETCH(QString, flight);
        QFETCH(bool, baro);
        KmlApp a;
        auto t = trackWithEnv(std::make_shared<TextEnv>());
        QFile igc(testDataPath(QStringLiteral("igc/") + flight + QStringLiteral(".igc")));
        QVERIFY(igc.open(QIODevice::ReadOnly));
        t->ficIGC = QString::fromLatin1(igc.readAll());
        t->Decode_IGC(true);
        QVERIFY(t->Decodage);
        QFile answer(QStringLiteral(KML_GOLDEN_DIR "/") + flight + QStringLiteral(".score.json"));
        QVERIFY(answer.open(QIODevice::ReadOnly));
        t->ScoreJSON = QString::fromUtf8(answer.readAll());
        t->Score_Tb_Calcul();
        t->Score_Decode();
        Kml k;
        k.KmlTrace = t;
        k.GraphAltiBaro = baro;
        const QString folder = k.kml_I_CFD();
        QCOMPARE(folder, golden(flight + QStringLiteral("_score.kml"), folder));
    }
};

QTEST_MAIN(TestKmlContest)
#include "test_kml_contest.moc"
