#include "support/OutsideTool.h"
#include "support/TestData.h"
#include "support/TestFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// The golden documents of tests/kml/golden were written from the writer's own output. Here GDAL's
// ogrinfo reads each of them and what it finds (layers, placemark names, coordinates) is compared
// with values taken from the inputs of the tests that compare against them: the hand-made track,
// the scorer's answers and the B records of the IGC files, read here column by column.

namespace {

struct Vertex
{
    double lon = 0;
    double lat = 0;
    double alt = 0;
};

// One placemark as ogrinfo lists it.
struct Feature
{
    QString layer;
    QString name;
    QString kind; // POINT, LINESTRING
    QList<Vertex> vertices;
    QString begin;
    QString end;
};

// The placemarks ogrinfo reads from a KML file, in its order.
QList<Feature> ogrFeatures(const QString &path)
{
    const ToolRun run = runOutsideTool(outsideTool("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"),
                                                                QStringLiteral("-q"), path});
    if (run.code != 0)
        qFatal("ogrinfo refused %s: %s", qPrintable(path), qPrintable(run.out));
    static const QRegularExpression feature(QStringLiteral("^OGRFeature\\((.*)\\):\\d+$"));
    static const QRegularExpression field(QStringLiteral("^  (\\w+) \\(\\w+\\) = (.*)$"));
    static const QRegularExpression geometry(QStringLiteral("^  (POINT|LINESTRING) Z \\((.*)\\)$"));
    QList<Feature> out;
    for (const QString &line : run.out.split(QLatin1Char('\n'))) {
        if (const auto m = feature.match(line); m.hasMatch()) {
            out.append({m.captured(1), {}, {}, {}, {}, {}});
        } else if (out.isEmpty()) {
            continue;
        } else if (const auto g = geometry.match(line); g.hasMatch()) {
            out.last().kind = g.captured(1);
            for (const QString &tuple : g.captured(2).split(QLatin1Char(','))) {
                const QStringList xyz = tuple.trimmed().split(QLatin1Char(' '));
                out.last().vertices.append({xyz.value(0).toDouble(), xyz.value(1).toDouble(), xyz.value(2).toDouble()});
            }
        } else if (const auto f = field.match(line); f.hasMatch()) {
            if (f.captured(1) == QLatin1String("Name"))
                out.last().name = f.captured(2);
            else if (f.captured(1) == QLatin1String("begin"))
                out.last().begin = f.captured(2);
            else if (f.captured(1) == QLatin1String("end"))
                out.last().end = f.captured(2);
        }
    }
    return out;
}

// A golden part of a document (a folder or the style block) as a whole document ogrinfo can open.
QString asDocument(const QTemporaryDir &dir, const QString &golden)
{
    const QByteArray part = readFile(QStringLiteral(KML_GOLDEN_DIR "/") + golden);
    if (part.isEmpty())
        qFatal("no golden file %s", qPrintable(golden));
    const QString path = dir.filePath(golden);
    writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\" "
                    "xmlns:gx=\"http://www.google.com/kml/ext/2.2\">\n<Document>\n"
                        + part + "</Document>\n</kml>\n");
    return path;
}

// A B record of an IGC file: time, position and both altitudes, read by their columns.
struct Fix
{
    double lat = 0;
    double lon = 0;
    int baro = 0;
    int gps = 0;
};

QList<Fix> igcFixes(const QString &file)
{
    QList<Fix> out;
    const QList<QByteArray> lines = readFile(testDataPath(QStringLiteral("igc/") + file)).split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray b = raw.trimmed();
        if (!b.startsWith('B') || b.size() < 35)
            continue;
        // B HHMMSS DDMMmmm N DDDMMmmm E A PPPPP GGGGG
        const auto number = [&](int from, int length) { return b.mid(from, length).toInt(); };
        Fix f;
        f.lat = (number(7, 2) + number(9, 5) / 60000.0) * (b[14] == 'S' ? -1 : 1);
        f.lon = (number(15, 3) + number(18, 5) / 60000.0) * (b[23] == 'W' ? -1 : 1);
        f.baro = number(25, 5);
        f.gps = number(30, 5);
        out.append(f);
    }
    return out;
}

// Whether some fix lies at the vertex (ogrinfo prints 15 digits) with that altitude.
bool isFix(const QList<Fix> &fixes, const Vertex &v, bool baro)
{
    for (const Fix &f : fixes)
        if (std::abs(f.lat - v.lat) < 1e-9 && std::abs(f.lon - v.lon) < 1e-9 && (baro ? f.baro : f.gps) == v.alt)
            return true;
    return false;
}

// Great-circle distance on a sphere of the mean Earth radius, km.
double sphereKm(const Vertex &a, const Vertex &b)
{
    const double r = M_PI / 180;
    const double h = std::pow(std::sin((b.lat - a.lat) * r / 2), 2)
        + std::cos(a.lat * r) * std::cos(b.lat * r) * std::pow(std::sin((b.lon - a.lon) * r / 2), 2);
    return 2 * 6371.0 * std::asin(std::sqrt(h));
}

// The leading number of a name such as "5.72 km" or ".92 km 305.4".
double leading(const QString &name, int field = 0)
{
    return name.section(QLatin1Char(' '), field == 0 ? 0 : 2, field == 0 ? 0 : 2).toDouble();
}

QString where(const Feature &f)
{
    return f.layer + QStringLiteral(": ") + f.name;
}
} // namespace

class TestKmlGolden : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (QByteArray(QTest::currentTestFunction()) != "styleReferencesNameTheStyleBlock" && outsideTool("ogrinfo").isEmpty())
            QSKIP("ogrinfo is needed (scripts/deps.sh installs it)");
    }

    // Every style a golden document refers to inside itself ("#id") is one of the style block's.
    void styleReferencesNameTheStyleBlock()
    {
        static const QRegularExpression id(QStringLiteral("<(?:Style|StyleMap) id=\"([^\"]+)\">"));
        static const QRegularExpression reference(QStringLiteral("<styleUrl>#([^<]+)</styleUrl>"));
        QStringList ids;
        for (auto m = id.globalMatch(QString::fromUtf8(readFile(QStringLiteral(KML_GOLDEN_DIR "/styles.kml")))); m.hasNext();)
            ids << m.next().captured(1);
        QCOMPARE(ids.size(), 14);
        int references = 0;
        for (const char *name : {"small_track.kml", "flat-ffvl-26.37_analysis.kml", "flat-ffvl-26.37_score.kml",
                                 "discontinuity_score.kml"}) {
            const QString text = QString::fromUtf8(readFile(QStringLiteral(KML_GOLDEN_DIR "/") + QLatin1String(name)));
            for (auto m = reference.globalMatch(text); m.hasNext(); ++references) {
                const QString used = m.next().captured(1);
                QVERIFY2(ids.contains(used), qPrintable(QLatin1String(name) + QStringLiteral(": ") + used));
            }
        }
        QVERIFY(references > 20);
    }

    // The whole document of four hand-made points, 5 s apart from 12:00:00 UTC, each 0.001° north
    // and 0.0005° east of the one before and 1 m higher, from 45° N 6° E at 1010 m (GPS).
    void smallTrackIsTheHandMadeTrack()
    {
        const QList<Feature> features = ogrFeatures(QStringLiteral(KML_GOLDEN_DIR "/small_track.kml"));
        QCOMPARE(features.size(), 1);
        const Feature &track = features[0];
        QCOMPARE(track.layer, QStringLiteral("Track with profile"));
        QCOMPARE(track.kind, QStringLiteral("LINESTRING"));
        QCOMPARE(track.begin, QStringLiteral("2015/07/14 12:00:00+00"));
        QCOMPARE(track.end, QStringLiteral("2015/07/14 12:00:15+00"));
        const Vertex expected[] = {{6, 45, 1010}, {6.0005, 45.001, 1011}, {6.001, 45.002, 1012}, {6.0015, 45.003, 1013}};
        QCOMPARE(track.vertices.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(std::abs(track.vertices[i].lon - expected[i].lon) < 1e-12);
            QVERIFY(std::abs(track.vertices[i].lat - expected[i].lat) < 1e-12);
            QCOMPARE(track.vertices[i].alt, expected[i].alt);
        }
    }

    // The score folder holds the scorer's turnpoints (its answer beside the golden file gives
    // them to 7 decimals), each at the IGC fix it names with that fix's altitude, and the route
    // line through them: closed through P1 for a triangle, from SP to EP for an open route.
    void scoreFoldersFollowTheScorersAnswer_data()
    {
        QTest::addColumn<QString>("flight");
        QTest::addColumn<bool>("baro");
        QTest::addColumn<bool>("closed");
        QTest::newRow("triangle, GPS altitudes") << "flat-ffvl-26.37" << false << true;
        QTest::newRow("open route, barometric altitudes") << "discontinuity" << true << false;
    }
    void scoreFoldersFollowTheScorersAnswer()
    {
        QFETCH(QString, flight);
        QFETCH(bool, baro);
        QFETCH(bool, closed);
        const QJsonObject answer =
            QJsonDocument::fromJson(readFile(QStringLiteral(KML_GOLDEN_DIR "/") + flight + QStringLiteral(".score.json")))
                .object();
        const QJsonArray points = answer.value(QStringLiteral("drawPoints")).toArray();
        QVERIFY(points.size() >= 3);
        const QList<Fix> fixes = igcFixes(flight + QStringLiteral(".igc"));
        QTemporaryDir dir;
        const QList<Feature> features = ogrFeatures(asDocument(dir, flight + QStringLiteral("_score.kml")));
        QCOMPARE(features.size(), 1 + points.size());

        QStringList names{QStringLiteral("SP")};
        for (int k = 1; k + 1 < points.size(); ++k)
            names << QStringLiteral("P%1").arg(k);
        names << QStringLiteral("EP");
        QList<Vertex> placed;
        for (int k = 0; k < points.size(); ++k) {
            const Feature &p = features[1 + k];
            QCOMPARE(p.layer, QStringLiteral("Score"));
            QCOMPARE(p.name, names[k]);
            QCOMPARE(p.kind, QStringLiteral("POINT"));
            const QJsonArray point = points[k].toArray();
            QVERIFY2(std::abs(p.vertices[0].lat - point[0].toDouble()) < 1e-7, qPrintable(where(p)));
            QVERIFY2(std::abs(p.vertices[0].lon - point[1].toDouble()) < 1e-7, qPrintable(where(p)));
            QVERIFY2(isFix(fixes, p.vertices[0], baro), qPrintable(where(p)));
            placed << p.vertices[0];
        }

        const Feature &route = features[0];
        QCOMPARE(route.kind, QStringLiteral("LINESTRING"));
        QList<Vertex> expected = closed ? placed.mid(1, placed.size() - 2) : placed;
        if (closed)
            expected << expected.first();
        QCOMPARE(route.vertices.size(), expected.size());
        // With barometric altitudes the turnpoints' longitudes on the line keep five decimals
        // (the route table's rounding); everywhere else the line runs through the placemarks.
        for (int i = 0; i < expected.size(); ++i) {
            QVERIFY(std::abs(route.vertices[i].lat - expected[i].lat) < 1e-12);
            QVERIFY(std::abs(route.vertices[i].lon - expected[i].lon) < (baro ? 0.5e-5 : 1e-12));
            QCOMPARE(route.vertices[i].alt, expected[i].alt);
        }
    }

    // Every point and line end of the analysis folder is a fix of the flight at its GPS altitude;
    // the best gain is named by the altitudes it joins and their difference, the best glide by
    // its length, and each glide by its length and its glide ratio (length over height lost).
    void analysisFolderPlacesFixesOfTheFlight()
    {
        const QList<Fix> fixes = igcFixes(QStringLiteral("flat-ffvl-26.37.igc"));
        QTemporaryDir dir;
        const QList<Feature> features = ogrFeatures(asDocument(dir, QStringLiteral("flat-ffvl-26.37_analysis.kml")));
        QStringList layers;
        for (const Feature &f : features) {
            if (!layers.contains(f.layer))
                layers << f.layer;
            for (const Vertex &v : f.vertices)
                QVERIFY2(isFix(fixes, v, false), qPrintable(where(f)));
        }
        QCOMPARE(layers, (QStringList{"Thermals", "Best gain", "Glides", "Best Transition"}));

        const auto inLayer = [&](const QString &layer) {
            QList<Feature> out;
            for (const Feature &f : features)
                if (f.layer == layer)
                    out << f;
            return out;
        };
        for (const Feature &thermal : inLayer(QStringLiteral("Thermals")))
            QCOMPARE(thermal.kind, QStringLiteral("POINT"));

        // Two points named by their altitudes, then the line between them.
        for (const QString &best : {QStringLiteral("Best gain"), QStringLiteral("Best Transition")}) {
            const QList<Feature> f = inLayer(best);
            QCOMPARE(f.size(), 3);
            QCOMPARE(f[0].name, QStringLiteral("%1 m").arg(f[0].vertices[0].alt));
            QCOMPARE(f[1].name, QStringLiteral("%1 m").arg(f[1].vertices[0].alt));
            QCOMPARE(f[2].kind, QStringLiteral("LINESTRING"));
            QCOMPARE(f[2].vertices.size(), 2);
            QCOMPARE(f[2].vertices[0].lat, f[0].vertices[0].lat);
            QCOMPARE(f[2].vertices[1].lat, f[1].vertices[0].lat);
        }
        const QList<Feature> gain = inLayer(QStringLiteral("Best gain"));
        QCOMPARE(gain[2].name, QStringLiteral("%1 m").arg(gain[1].vertices[0].alt - gain[0].vertices[0].alt));
        const QList<Feature> glide = inLayer(QStringLiteral("Best Transition"));
        const double bestKm = sphereKm(glide[2].vertices[0], glide[2].vertices[1]);
        QVERIFY2(std::abs(leading(glide[2].name) - bestKm) < 0.01 * bestKm + 0.005, qPrintable(glide[2].name));

        // Each glide: its end named by length and ratio, its start, the line from start to end.
        const QList<Feature> glides = inLayer(QStringLiteral("Glides"));
        QVERIFY(!glides.isEmpty());
        QCOMPARE(glides.size() % 3, 0);
        for (qsizetype i = 0; i < glides.size(); i += 3) {
            const Vertex end = glides[i].vertices[0];
            const Vertex start = glides[i + 1].vertices[0];
            const Feature &line = glides[i + 2];
            QCOMPARE(line.vertices.size(), 2);
            QCOMPARE(line.vertices[0].lat, start.lat);
            QCOMPARE(line.vertices[1].lat, end.lat);
            const double km = sphereKm(start, end);
            const double shownKm = leading(glides[i].name);
            QVERIFY2(std::abs(shownKm - km) < 0.01 * km + 0.005, qPrintable(where(glides[i])));
            const double ratio = km * 1000 / (start.alt - end.alt);
            QVERIFY2(std::abs(leading(glides[i].name, 2) - ratio) < 0.01 * ratio + 0.05, qPrintable(where(glides[i])));
        }
    }
};

QTEST_GUILESS_MAIN(TestKmlGolden)
#include "test_kml_golden.moc"
