/*
 * Starts the points program on IGC tracks and checks the JSON it writes. Real flights go through
 * Decode_IGC, Score_Calc and Score_Decode on one TraceIGC, in that order, because each step reads
 * what the previous one left in the object. Made-up tracks skip the logbook: scoreTrack writes
 * them as B records in a temporary folder, starts the program directly and returns the parsed
 * answer. The geometry helpers both build those tracks and recompute the expected distances, so
 * expected values do not come from the program under test. On the small random tracks the
 * reference is an exhaustive search over the same fixes.
 */
#include "TrackFixtures.h"

#include "common/CoordinateTexts.h"
#include "support/TestData.h"
#include "track/ScorerRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <random>

// Our scorer `points`: real flights through the logbook's own scorer run, and small tracks whose
// best route is known or found by trying every route.
namespace {
// The macro is a string literal joined to the rest at compile time, so the path is fixed by the
// build and not by the current directory.
const QString Points = QStringLiteral(VANTIL_LIBRARY_DIR "/points");

// Decimal degrees, negative in the south and in the west.
struct LatLon
{
    double lat, lon;
};

// Great circle on the FAI sphere, in km.
double km(LatLon a, LatLon b)
{
    const double r = M_PI / 180;
    // Haversine form, which stays accurate for fixes a few metres apart, where an arc cosine of
    // the dot product would lose most of its digits.
    const double h = std::pow(std::sin((b.lat - a.lat) * r / 2), 2)
        + std::cos(a.lat * r) * std::cos(b.lat * r) * std::pow(std::sin((b.lon - a.lon) * r / 2), 2);
    // Rounding can lift the root just above 1 for opposite points, and asin would then return NaN;
    // the min prevents that.
    return 2 * 6371 * std::asin(std::min(1.0, std::sqrt(h)));
}

// A position as the scorer reads it back from a B record (thousandths of a minute).
LatLon asWritten(LatLon p)
{
    // Splits the text into whole degrees, five digits of thousandths of a minute and a hemisphere
    // letter: 4530000N gives 45 + 30000 / 60000 = 45.5, and the same digits with S give -45.5.
    const auto back = [](const QString &t, int degDigits) {
        const double v = t.left(degDigits).toInt() + t.mid(degDigits, 5).toInt() / 60000.0;
        return t.endsWith(QLatin1Char('S')) || t.endsWith(QLatin1Char('W')) ? -v : v;
    };
    // Latitude has two degree digits and longitude three, which moves the place where the minutes
    // begin.
    return {back(Lat_IGC(p.lat), 2), back(Long_IGC(p.lon), 3)};
}

// The point at the given fraction of the great circle from a to b.
LatLon between(LatLon a, LatLon b, double t)
{
    // Spherical interpolation: both ends become unit vectors, are weighted by the sines of the
    // remaining and the covered angle, and the sum is turned back into degrees.
    const double r = M_PI / 180;
    const auto vec = [r](LatLon p) {
        return std::array<double, 3>{std::cos(p.lat * r) * std::cos(p.lon * r), std::cos(p.lat * r) * std::sin(p.lon * r),
                                     std::sin(p.lat * r)};
    };
    const auto u = vec(a), v = vec(b);
    // The dot product of two nearly equal unit vectors can round to slightly more than 1, outside
    // the domain of acos.
    const double omega = std::acos(std::min(1.0, u[0] * v[0] + u[1] * v[1] + u[2] * v[2]));
    const double s = std::sin(omega);
    // Identical ends make the sine zero, so plain linear weights replace a division of zero by
    // zero; both vectors are the same then and the result is that point.
    const double wa = s == 0 ? 1 - t : std::sin((1 - t) * omega) / s, wb = s == 0 ? t : std::sin(t * omega) / s;
    const double x = wa * u[0] + wb * v[0], y = wa * u[1] + wb * v[1], z = wa * u[2] + wb * v[2];
    // Both arc tangents depend on ratios alone, so the vector need not be brought back to length 1
    // first.
    return {std::atan2(z, std::hypot(x, y)) / r, std::atan2(y, x) / r};
}

// The position at a distance (km) and bearing (degrees) from a point.
LatLon destination(LatLon p, double distance, double bearing)
{
    // The distance becomes an angle at the centre of the sphere, with the same 6371 km radius as
    // km(), so a corner placed 20 km out also measures 20 km.
    const double r = M_PI / 180, d = distance / 6371, b = bearing * r;
    const double lat = std::asin(std::sin(p.lat * r) * std::cos(d) + std::cos(p.lat * r) * std::sin(d) * std::cos(b));
    // The longitude is not folded back into -180 to 180, so callers keep their tracks away from
    // the date line.
    const double lon = p.lon * r
        + std::atan2(std::sin(b) * std::sin(d) * std::cos(p.lat * r), std::cos(d) - std::sin(p.lat * r) * std::sin(lat));
    return {lat / r, lon / r};
}

// One B record per fix, a second apart from 10:00:00. The hour stays at 10, so times rise for at
// most 3600 fixes (the last is 10:59:59); the longest track here has 3000.
QString records(const QList<LatLon> &track)
{
    QString text;
    for (qsizetype i = 0; i < track.size(); ++i)
        text += bRecord(10, int(i / 60 % 60), int(i % 60), track[i].lat, track[i].lon, 1000, 1000) + QStringLiteral("\r\n");
    return text;
}

// Scores a track in a fresh process and returns the parsed answer. A failure at any step gives an
// empty object, which the readers below turn into 0 points, an empty shape and an empty route, so
// the caller's comparisons fail instead of crashing.
QJsonObject scoreTrack(const QList<LatLon> &track, const QString &league)
{
    QTemporaryDir dir;
    QFile in(dir.filePath(QStringLiteral("tpoints.igc")));
    if (!in.open(QIODevice::WriteOnly))
        return {};
    in.write(records(track).toLatin1());
    // Closing flushes the buffered records to disk before the child process opens the file.
    in.close();
    QProcess p;
    // Argument order is input track, output file, league code.
    p.start(Points, {in.fileName(), dir.filePath(QStringLiteral("tpoints.opt")), league});
    // A program that cannot start, hangs for 60 seconds, crashes or returns a non-zero code counts
    // as no answer. Leaving the function destroys the QProcess, which kills a child that is still
    // running.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QFile out(dir.filePath(QStringLiteral("tpoints.opt")));
    if (!out.open(QIODevice::ReadOnly))
        return {};
    // The answer is read in full before the temporary folder is deleted on return.
    return QJsonDocument::fromJson(out.readAll()).object();
}

// The third element of each route entry is the fix's index in the scored track: [45.5,6.25,40]
// gives 40.
QList<int> routeIndices(const QJsonObject &answer)
{
    QList<int> out;
    for (const QJsonValue &v : answer.value(QStringLiteral("drawPoints")).toArray())
        out << v.toArray().at(2).toInt();
    return out;
}

// Missing members read as 0, so an empty answer scores nothing.
double scorePoints(const QJsonObject &answer)
{
    return answer.value(QStringLiteral("drawScore")).toObject().value(QStringLiteral("scorePoints")).toDouble();
}

QString scoreShape(const QJsonObject &answer)
{
    return answer.value(QStringLiteral("drawScore")).toObject().value(QStringLiteral("scoreShape")).toString();
}

// The best route of a track by trying every one, under the rules as the contests state them.
double bruteForce(const QList<LatLon> &f, bool xcontest)
{
    // The loops below cost about n^5 / 120 steps: the 54 fixes of a random track make some 4.6
    // million free-flight routes, while a few hundred fixes would take far too long.
    const int n = int(f.size());
    const auto size = static_cast<size_t>(n);
    std::vector<std::vector<double>> table(size, std::vector<double>(size));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            table[size_t(i)][size_t(j)] = km(f[i], f[j]);
    const auto leg = [&table](int i, int j) { return table[size_t(i)][size_t(j)]; };
    // Free flight earns one point per km in both leagues, so a plain sum of legs compares directly
    // with the triangle points.
    double best = 0;
    // Free flight through up to 3 turnpoints (a repeated fix stands for a missing turnpoint).
    for (int a = 0; a < n; ++a)
        for (int b = a; b < n; ++b)
            for (int c = b; c < n; ++c)
                for (int d = c; d < n; ++d)
                    for (int e = d; e < n; ++e)
                        best = std::max(best, leg(a, b) + leg(b, c) + leg(c, d) + leg(d, e));
    // Triangles with corners a < b < c in flight order; c starts two past a to leave room for b.
    for (int a = 0; a < n; ++a)
        for (int c = a + 2; c < n; ++c) {
            // The narrowest opening between a start at or before a and a finish at or after c. It
            // does not depend on b, so it is found once per pair of outer corners.
            double gap = 1e9;
            for (int i = 0; i <= a; ++i)
                for (int j = c; j < n; ++j)
                    gap = std::min(gap, leg(i, j));
            for (int b = a + 1; b < c; ++b) {
                const double s1 = leg(a, b), s2 = leg(b, c), s3 = leg(c, a);
                const double p = s1 + s2 + s3;
                // An FAI triangle needs its shortest side to be at least 28% of the perimeter.
                const bool fai = std::min(s1, std::min(s2, s3)) >= 0.28 * p;
                double points = 0;
                if (xcontest) {
                    // XContest accepts a gap of up to 20% of the perimeter, always deducts it and
                    // pays the higher factor up to 5%. A flat 100 km triangle with a 10 km gap
                    // earns (100 - 10) * 1.2 = 108.
                    if (gap <= 0.2 * p)
                        points = (p - gap) * (gap <= 0.05 * p ? (fai ? 1.6 : 1.4) : (fai ? 1.4 : 1.2));
                } else if (gap <= std::max(3.0, 0.05 * p)) {
                    // FFVL accepts a gap of 3 km or 5% of the perimeter, whichever is larger, and
                    // deducts it only above 3 km. A flat 100 km triangle earns 100 * 1.2 = 120
                    // with a 2.9 km gap and 96 * 1.2 = 115.2 with a 4 km one.
                    points = (gap > 3 ? p - gap : p) * (fai ? 1.4 : 1.2);
                }
                // A triangle left too wide open has 0 points here, so the free-flight best stands.
                best = std::max(best, points);
            }
        }
    return best;
}
} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for its
// namesake, which then runs once per row.
class TestPointsScorer : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls this slot before the others and skips them if it fails, so a program that was not
    // built shows up as one clear message with its path.
    void initTestCase()
    {
        QVERIFY2(QFile::exists(Points), qPrintable(Points));
    }

    // Each flight decoded, thinned and scored as the logbook does it, against the published
    // FFVL score of the full track.
    void realFlights_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("published");
        QTest::addColumn<QString>("shape");
        QTest::newRow("line") << "line.igc" << 53.35 << "Free flight 3 wpt";
        QTest::newRow("tri") << "tri.igc" << 17.52 << "Flat Triangle";
        QTest::newRow("fai") << "fai.igc" << 228.69 << "FAI Triangle";
        QTest::newRow("bigflat") << "bigflat.igc" << 224.1 << "Flat Triangle";
        QTest::newRow("flat-ffvl") << "flat-ffvl-26.37.igc" << 26.4 << "Flat Triangle";
        QTest::newRow("marcourt") << "marcourt.igc" << 1.56 << "Flat Triangle";
        QTest::newRow("dup-fixes") << "dup-fixes.igc" << 89.11 << "Flat Triangle";
        QTest::newRow("discontinuity") << "discontinuity.igc" << 53.01 << "Free flight 3 wpt";
    }

    // Checks the answer from three sides: against the published figures, against the fixes it
    // refers to, and against a distance recomputed from those fixes.
    void realFlights()
    {
        QFETCH(QString, file);
        QFETCH(double, published);
        QFETCH(QString, shape);
        QFile f(testDataPath(QStringLiteral("igc/") + file));
        QVERIFY(f.open(QIODevice::ReadOnly));
        auto t = trackWithEnv();
        t->ficIGC = QString::fromLatin1(f.readAll());
        t->Decode_IGC(true);
        QVERIFY(t->Decodage);

        QTemporaryDir work;
        ScorerPlaces places;
        // The run looks for its programs here, the same folder that Points is built from.
        places.library = QStringLiteral(VANTIL_LIBRARY_DIR);
        places.work = work.path();
        t->Score_Type = QStringLiteral("FR");
        // Score_Calc is called directly, so the flag must already be set when it returns.
        std::atomic<bool> done{false};
        t->Score_Calc(places, done);
        QVERIFY(done);
        // When the run fails, ScoreJSON holds something other than an object, and the message
        // shows that text.
        QVERIFY2(t->ScoreJSON.startsWith(QLatin1Char('{')), qPrintable(t->ScoreJSON));
        const QJsonObject answer = QJsonDocument::fromJson(t->ScoreJSON.toUtf8()).object();
        const QJsonObject score = answer.value(QStringLiteral("drawScore")).toObject();
        QCOMPARE(score.value(QStringLiteral("scoreLeague")).toString(), QStringLiteral("FR"));
        QCOMPARE(scoreShape(answer), shape);
        const double points = scorePoints(answer);
        // The tolerance is 1.5% of the published score, because the route is sought on a thinned
        // track: 3.43 points for the 228.69 of the fai row, 0.02 for the 1.56 of marcourt.
        QVERIFY2(std::abs(points - published) <= 0.015 * published,
                 qPrintable(QStringLiteral("%1 points, published %2").arg(points).arg(published)));

        // Every route point is the fix of Tb_Calcul its index names.
        const QJsonArray route = answer.value(QStringLiteral("drawPoints")).toArray();
        // A triangle lists start, three corners and finish. A free flight lists its turnpoints
        // plus both ends, the count being read from the shape: the last five characters of "Free
        // flight 3 wpt" are "3 wpt", so 3 + 2 = 5.
        QCOMPARE(route.size(), shape.contains(QLatin1String("Triangle")) ? 5 : shape.right(5).left(1).toInt() + 2);
        QList<LatLon> fixes;
        for (const QJsonValue &v : route) {
            const QJsonArray e = v.toArray();
            const int i = e.at(2).toInt();
            // The index is checked before it is used to reach into the table.
            QVERIFY(i >= 0 && i < int(t->Tb_Calcul.size()));
            const PointIGC &p = *t->Tb_Calcul[size_t(i)];
            // 1e-5 degree is about a metre on the ground.
            QVERIFY(std::abs(e.at(0).toDouble() - p.Latitude) < 1e-5);
            QVERIFY(std::abs(e.at(1).toDouble() - p.Longitude) < 1e-5);
            fixes << LatLon{p.Latitude, p.Longitude};
        }
        // Route points follow the order of flight; equal neighbours are allowed, since one fix may
        // serve as two route points.
        for (qsizetype k = 1; k < route.size(); ++k)
            QVERIFY(route[k].toArray().at(2).toInt() >= route[k - 1].toArray().at(2).toInt());
        // And the distance is the route's.
        double length = 0;
        if (shape.contains(QLatin1String("Triangle"))) {
            // Entries 0 and 4 are the ends of the opening and 1 to 3 the corners. The league is
            // FR, so the gap is deducted only above 3 km.
            const double gap = km(fixes[0], fixes[4]);
            length = km(fixes[1], fixes[2]) + km(fixes[2], fixes[3]) + km(fixes[3], fixes[1]) - (gap > 3 ? gap : 0);
        } else {
            for (qsizetype k = 1; k < fixes.size(); ++k)
                length += km(fixes[k - 1], fixes[k]);
        }
        QVERIFY(std::abs(length - score.value(QStringLiteral("scoreDistance")).toDouble()) < 0.03);

        // Score_Decode parses the same ScoreJSON again, so its fields must agree with the values
        // read by hand above.
        t->Score_Decode();
        QCOMPARE(t->Score_Route_Pts, points);
        QCOMPARE(t->Score_Tb_Balises[1], route[1].toArray().at(2).toInt());
    }

    // No detour beats the direct line, so the route must run from fix 0 to fix 300 and be named
    // with the smallest turnpoint count.
    void straightLine()
    {
        const LatLon from{45.0, 6.0}, to{45.5, 6.3};
        QList<LatLon> track;
        for (int i = 0; i <= 300; ++i)
            track << between(from, to, i / 300.0);
        for (const QString &league : {QStringLiteral("FR"), QStringLiteral("XC")}) {
            const QJsonObject answer = scoreTrack(track, league);
            QCOMPARE(scoreShape(answer), QStringLiteral("Free flight 1 wpt"));
            QCOMPARE(routeIndices(answer).first(), 0);
            QCOMPARE(routeIndices(answer).last(), 300);
            // The expected distance uses the ends as the file holds them and is rounded to
            // hundredths, as the answer is.
            QCOMPARE(scorePoints(answer), std::round(km(asWritten(from), asWritten(to)) * 100) / 100);
        }
    }

    // The loop closes exactly, so XContest pays its closed factor of 1.6, where FFVL has a single
    // FAI factor of 1.4.
    void equilateralTriangle_data()
    {
        QTest::addColumn<QString>("league");
        QTest::addColumn<double>("factor");
        QTest::newRow("FFVL") << "FR" << 1.4;
        QTest::newRow("XContest, closed") << "XC" << 1.6;
    }

    void equilateralTriangle()
    {
        QFETCH(QString, league);
        QFETCH(double, factor);
        // Corners 20 km from the centre and 120 degrees apart give sides of about 34.6 km and a
        // perimeter near 103.9 km: roughly 145.5 points for FFVL and 166.3 for XContest.
        const LatLon centre{44.2, 5.1};
        QList<LatLon> corners;
        for (double bearing : {0.0, 120.0, 240.0})
            corners << asWritten(destination(centre, 20, bearing));
        // Round the triangle from the first corner, 40 fixes a side.
        QList<LatLon> track;
        // Each side stops one step short of its end, which the next side adds as its first fix;
        // corners therefore fall on multiples of 40 without being doubled.
        for (int side = 0; side < 3; ++side)
            for (int i = 0; i < 40; ++i)
                track << between(corners[side], corners[(side + 1) % 3], i / 40.0);
        // Fix 120 closes the loop on the first corner.
        track << corners[0];

        const QJsonObject answer = scoreTrack(track, league);
        QCOMPARE(scoreShape(answer), QStringLiteral("FAI Triangle"));
        const double perimeter = km(corners[0], corners[1]) + km(corners[1], corners[2]) + km(corners[2], corners[0]);
        QVERIFY(std::abs(scorePoints(answer) - factor * perimeter) < 0.03);
        const QList<int> route = routeIndices(answer);
        QCOMPARE(route.size(), 5);
        // Corners: three of the fixes 0, 40, 80, 120 (0 and 120 are the same place).
        for (int k = 1; k <= 3; ++k)
            QVERIFY2(route[k] % 40 == 0, qPrintable(QString::number(route[k])));
        // With no gap between start and finish, the whole perimeter counts.
        QCOMPARE(km(track[route[0]], track[route[4]]), 0.0);
    }

    // Small random loops: the scorer's best is the best of every possible route.
    void exactOnRandomTracks_data()
    {
        QTest::addColumn<int>("seed");
        QTest::addColumn<QString>("league");
        for (int seed : {1, 2, 3, 4, 5, 6, 7, 8})
            for (const char *league : {"FR", "XC"})
                QTest::addRow("seed %d %s", seed, league) << seed << QString::fromLatin1(league);
    }

    void exactOnRandomTracks()
    {
        QFETCH(int, seed);
        QFETCH(QString, league);
        // A rough loop through three random corners, closed or left open by a random share of
        // its last side, with the fixes scattered about the legs.
        std::mt19937 random(static_cast<unsigned>(seed));
        // The standard leaves the algorithm of these distributions to the library, so a seed may
        // give another track elsewhere. That does no harm, because the expected score is searched
        // on the very track that was generated.
        std::uniform_real_distribution<double> reach(4, 25), bearing(0, 360), scatter(0, 0.6), open(0, 0.35);
        const LatLon centre{45.0, 6.0};
        QList<LatLon> corners;
        // A third of the random bearing spans 0 to 120 degrees, so each corner stays in its own
        // sector and the three go round the centre in order.
        for (int k = 0; k < 3; ++k)
            corners << destination(centre, reach(random), k * 120 + bearing(random) / 3);
        // Between 65% and 100% of the last side is flown, which yields both closed and open loops.
        const double lastShare = 1 - open(random);
        QList<LatLon> track;
        for (int side = 0; side < 3; ++side)
            for (int i = 0; i < 16; ++i) {
                const double t = i / 16.0 * (side == 2 ? lastShare : 1.0);
                const LatLon on = between(corners[side], corners[(side + 1) % 3], t);
                // Rounding to file precision here lets the exhaustive search see the same
                // positions as the program.
                track << asWritten(destination(on, scatter(random), bearing(random)));
                // Fixes 3 and 10 of each side are doubled, so the track has 3 * 18 = 54 fixes.
                if (i % 7 == 3)
                    track << track.last(); // a logger that repeats a fix
            }
        const QJsonObject answer = scoreTrack(track, league);
        const double best = bruteForce(track, league == QLatin1String("XC"));
        QVERIFY2(std::abs(scorePoints(answer) - best) < 0.03,
                 qPrintable(QStringLiteral("%1 against %2").arg(scorePoints(answer)).arg(best)));
        for (const QJsonValue &v : answer.value(QStringLiteral("drawPoints")).toArray()) {
            const QJsonArray e = v.toArray();
            const LatLon at = track.at(e.at(2).toInt());
            QVERIFY(std::abs(e.at(0).toDouble() - at.lat) < 1e-6 && std::abs(e.at(1).toDouble() - at.lon) < 1e-6);
        }
    }

    // Hours of circling in one thermal hold countless near-equal triangles: the scorer must
    // still answer, in bounded time and memory.
    void circlingInOnePlace()
    {
        const LatLon centre{45.0, 6.0};
        QList<LatLon> track;
        // 25 fixes make a turn, so 3000 fixes are 120 turns. The radius varies from 0.120 to 0.130
        // km and the bearing by up to 2 degrees, which keeps the turns from coinciding.
        for (int i = 0; i < 3000; ++i)
            track << destination(centre, 0.12 + (i * 7 % 11) * 0.001, i * 360.0 / 25 + (i % 3));
        QElapsedTimer clock;
        clock.start();
        const QJsonObject answer = scoreTrack(track, QStringLiteral("FR"));
        // Stricter than the 60 seconds scoreTrack itself allows.
        QVERIFY(clock.elapsed() < 30000);
        // Four legs across the circle beat any triangle inside it.
        QCOMPARE(scoreShape(answer), QStringLiteral("Free flight 3 wpt"));
        // Four diameters of 0.24 to 0.26 km add up to about 1 km. The largest triangle within 0.13
        // km of the centre has a perimeter of 0.675 km, or 0.95 points at factor 1.4.
        QVERIFY(scorePoints(answer) > 0.9 && scorePoints(answer) < 1.1);
    }

    // Fixes the exit codes callers can rely on: 0 without arguments, 2 for too few, 3 for an input
    // file that does not exist.
    void commandLine()
    {
        QCOMPARE(QProcess::execute(Points, {}), 0);
        QCOMPARE(QProcess::execute(Points, {QStringLiteral("only-one")}), 2);
        QTemporaryDir dir;
        QCOMPARE(QProcess::execute(Points, {dir.filePath(QStringLiteral("missing.igc")), dir.filePath(QStringLiteral("a.opt")),
                                            QStringLiteral("FR")}),
                 3);
        // No fix at all still gives an answer the logbook can read.
        const QJsonObject empty = scoreTrack({}, QStringLiteral("CH"));
        QCOMPARE(empty.value(QStringLiteral("drawScore")).toObject().value(QStringLiteral("scoreLeague")).toString(),
                 QStringLiteral("CH"));
        // Score_Decode rejects an answer without a drawPoints array, so an empty route must still
        // be written as one.
        QVERIFY(empty.value(QStringLiteral("drawPoints")).isArray());
    }
};

// Runs under a QCoreApplication, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestPointsScorer)
#include "test_points_scorer.moc"
