/*
 * Feeds hand-written scorer answers to Score_Decode and checks the score fields it fills on the
 * track. Each test first sets what decoding reads, ScoreJSON and, where a mean speed is expected,
 * the Tb_Calcul table whose times the route indices point into. The cases cover the naming of
 * leagues and shapes, the mean speed at the edges of the table, the clearing of an earlier score
 * and the refusal of malformed text.
 */
#include "TrackFixtures.h"

#include <QtTest>

#include <stdexcept>

// Reading the scorer's answer into the score fields.
namespace {
// A table of count points, step seconds apart.
PointList calcTable(int count, int step)
{
    // Only the time of each point is set, which is enough for the mean speed. With 200 points 20
    // seconds apart, the last one lies 199 * 20 = 3980 seconds after the start.
    PointList out;
    const CivilTime start = CivilTime::fromFields(2015, 7, 14, 12, 0, 0);
    for (int i = 0; i < count; ++i) {
        auto p = std::make_shared<PointIGC>();
        p->dHeure = start.addSecs(static_cast<qint64>(i) * step);
        out.push_back(p);
    }
    return out;
}

QString answer(const QString &league, const QString &shape, double km, double points, const QString &route)
{
    // Each arg call fills the lowest placeholder still left, so the order of the calls must follow
    // the numbering: league and shape together, then distance, points and route.
    return QStringLiteral(R"({"drawScore":{"scoreLeague":"%1","scoreShape":"%2","scoreDistance":%3,"scorePoints":%4},)"
                          R"("drawPoints":[%5],"drawLines":[],"drawTexts":[]})")
        .arg(league, shape)
        .arg(km)
        .arg(points)
        .arg(route);
}

// Every entry has the same coordinates, because the checks here look at the indices alone.
QString route(const QList<int> &indices)
{
    QStringList entries;
    for (int i : indices)
        entries << QStringLiteral("[45.5,6.25,%1]").arg(i);
    return entries.join(QLatin1Char(','));
}

using Balises = std::array<int, 8>;
} // namespace

class TestScoreResult : public QObject
{
    Q_OBJECT

private slots:
    void namesAndFigures_data()
    {
        // The cases differ in where the name comes from: FR, CH and the known shapes map to
        // numbered text rows, XC has a fixed name, AU and CZX pass through unchanged, and an
        // unknown shape becomes an empty name that is no triangle.
        QTest::addColumn<QString>("league");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("leagueName");
        QTest::addColumn<QString>("shapeName");
        QTest::addColumn<bool>("triangle");
        QTest::newRow("FR flat") << "FR" << "Flat Triangle" << "row 575" << "row 579" << true;
        QTest::newRow("CH FAI") << "CH" << "FAI Triangle" << "row 576" << "row 580" << true;
        QTest::newRow("XC 1 wpt") << "XC" << "Free flight 1 wpt" << "World XContest" << "row 581" << false;
        QTest::newRow("AU 2 wpt") << "AU" << "Free flight 2 wpt" << "AU" << "row 577" << false;
        QTest::newRow("CZX 3 wpt") << "CZX" << "Free flight 3 wpt" << "CZX" << "row 583" << false;
        QTest::newRow("unknown shape") << "FR" << "Out and return" << "row 575" << "" << false;
    }

    void namesAndFigures()
    {
        QFETCH(QString, league);
        QFETCH(QString, shape);
        QFETCH(QString, leagueName);
        QFETCH(QString, shapeName);
        QFETCH(bool, triangle);
        auto t = trackWithEnv();
        // The table must be in place before decoding, which takes the start and end times from it.
        t->Tb_Calcul = calcTable(200, 20);
        t->ScoreJSON = answer(league, shape, 57, 79.8, route({0, 40, 85, 130, 171}));
        t->Score_Decode();
        QCOMPARE(t->Score_League, leagueName);
        QCOMPARE(t->Score_Shape, shapeName);
        QCOMPARE(t->Score_Triangle, triangle);
        QCOMPARE(t->Score_Route_Km, 57.0);
        QCOMPARE(t->Score_Route_Pts, 79.8);
        // Five indices fill the first five slots; the other three read 0.
        QCOMPARE(t->Score_Tb_Balises, (Balises{0, 40, 85, 130, 171, 0, 0, 0}));
        QCOMPARE(t->Score_Moyenne, 60.0); // 57 km over 3420 s
    }

    void meanSpeed_data()
    {
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<double>("speed");
        QTest::addColumn<Balises>("balises");
        // Index 199 is the last valid one: 57 km in 3980 seconds is about 51.6 km/h.
        QTest::newRow("ends on the last point") << QList<int>{0, 100, 199} << 57.0 / 3980 * 3600 << Balises{0, 100, 199};
        // An index outside the table gives no time, so the speed is 0, yet the indices are still
        // stored as they came.
        QTest::newRow("end past the table") << QList<int>{0, 100, 200} << 0.0 << Balises{0, 100, 200};
        QTest::newRow("negative start") << QList<int>{-1, 100, 171} << 0.0 << Balises{-1, 100, 171};
        QTest::newRow("one entry") << QList<int>{171} << 0.0 << Balises{171};
        // A route without positive elapsed time, whether reversed or a single point, gives speed 0
        // and not a negative or infinite one.
        QTest::newRow("end before start") << QList<int>{171, 0} << 0.0 << Balises{171, 0};
        // The array has eight slots, but the end time still comes from the ninth entry: 171 * 20 =
        // 3420 seconds, so 60 km/h.
        QTest::newRow("nine entries: eight kept, the last ends the route")
            << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 171} << 57.0 / 3420 * 3600 << Balises{0, 1, 2, 3, 4, 5, 6, 7};
    }

    void meanSpeed()
    {
        QFETCH(QList<int>, indices);
        QFETCH(double, speed);
        QFETCH(Balises, balises);
        auto t = trackWithEnv();
        t->Tb_Calcul = calcTable(200, 20);
        // A value no row expects, so a speed of 0 proves that decoding wrote the field.
        t->Score_Moyenne = 33; // an earlier score's
        t->ScoreJSON = answer(QStringLiteral("FR"), QStringLiteral("Free flight 1 wpt"), 57, 57, route(indices));
        t->Score_Decode();
        QCOMPARE(t->Score_Moyenne, speed);
        QCOMPARE(t->Score_Tb_Balises, balises);
    }

    // A later answer owes nothing to an earlier one, even when it lacks members.
    void earlierScoreIsCleared()
    {
        auto t = trackWithEnv();
        t->Tb_Calcul = calcTable(200, 20);
        t->ScoreJSON = answer(QStringLiteral("FR"), QStringLiteral("Flat Triangle"), 57, 68.4, route({0, 40, 85, 130, 171}));
        t->Score_Decode();
        QVERIFY(t->Score_Triangle);

        // League, distance and points are absent, and two route entries have no usable index.
        t->ScoreJSON = QStringLiteral(R"({"drawScore":{"scoreShape":"Free flight 2 wpt"},"drawPoints":[[1,2,3],[1,2],[1,2,"x"]]})");
        t->Score_Decode();
        QCOMPARE(t->Score_Shape, QStringLiteral("row 577"));
        QVERIFY(!t->Score_Triangle);
        QCOMPARE(t->Score_League, QString());
        QCOMPARE(t->Score_Route_Km, 0.0);
        QCOMPARE(t->Score_Route_Pts, 0.0);
        QCOMPARE(t->Score_Moyenne, 0.0);
        // The short entry and the one with a text index both read as 0 and do not make the answer
        // invalid.
        QCOMPARE(t->Score_Tb_Balises, (Balises{3, 0, 0}));
    }

    void textsThatAreNoScore_data()
    {
        // Each text lacks something decoding insists on: a complete JSON object, drawScore as an
        // object, drawPoints as an array, and an array for each route entry, even after a good
        // one.
        QTest::addColumn<QString>("text");
        QTest::newRow("not JSON") << "Error : 2";
        QTest::newRow("cut short") << R"({"drawScore":{},"drawPoints":[)";
        QTest::newRow("blank") << "";
        QTest::newRow("array") << "[]";
        QTest::newRow("no drawScore") << R"({"drawPoints":[]})";
        QTest::newRow("drawScore not an object") << R"({"drawScore":[],"drawPoints":[]})";
        QTest::newRow("no drawPoints") << R"({"drawScore":{}})";
        QTest::newRow("drawPoints not an array") << R"({"drawScore":{},"drawPoints":{}})";
        QTest::newRow("entry not an array") << R"({"drawScore":{},"drawPoints":[[1,2,3],"</script>"]})";
    }

    void textsThatAreNoScore()
    {
        QFETCH(QString, text);
        auto t = trackWithEnv();
        // Left over from a supposed earlier score, to be found cleared below.
        t->Score_Triangle = true;
        t->Score_Route_Km = 12;
        t->ScoreJSON = text;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, t->Score_Decode());
        // Even though decoding throws, the old values are gone, so a caller that catches the error
        // does not go on showing the previous score.
        QVERIFY(!t->Score_Triangle);
        QCOMPARE(t->Score_Route_Km, 0.0);
    }
};

QTEST_GUILESS_MAIN(TestScoreResult)
#include "test_score_result.moc"
