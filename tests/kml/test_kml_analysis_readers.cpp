#include "KmlFixtures.h"
#include "support/KmzArchive.h"
#include "support/OutsideTool.h"

#include "track/ScorerRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// The documents of the real flights with the contest score, as our scorer answers for them, and
// the flight analysis, read by libxml2's xmllint and GDAL's ogrinfo; the route points placed are
// the scorer's, all of them, even one at the track's first fix.
namespace {

struct Placed
{
    QString name;
    double lon = 0, lat = 0;
};

// The point placemarks directly inside the folder of the given name, in document order.
QList<Placed> pointsOfFolder(const QString &document, const QString &folder)
{
    QXmlStreamReader r(document);
    QList<Placed> out;
    QStringList names; // the names of the open folders, innermost last
    QString pending;
    Placed current;
    bool inPlacemark = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("Folder"))
                names << QString();
            else if (r.name() == QLatin1String("Placemark")) {
                inPlacemark = true;
                current = {};
            } else if (r.name() == QLatin1String("name")) {
                const QString text = r.readElementText();
                if (inPlacemark)
                    current.name = text;
                else if (!names.isEmpty())
                    names.last() = text;
            } else if (r.name() == QLatin1String("Point") && inPlacemark) {
                pending = QStringLiteral("point");
            } else if (r.name() == QLatin1String("coordinates") && pending == QLatin1String("point")) {
                const QStringList v = r.readElementText().trimmed().split(QLatin1Char(','));
                current.lon = v.value(0).toDouble();
                current.lat = v.value(1).toDouble();
            }
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("Folder"))
                names.removeLast();
            else if (r.name() == QLatin1String("Placemark")) {
                if (pending == QLatin1String("point") && !names.isEmpty() && names.last() == folder)
                    out << current;
                inPlacemark = false;
                pending.clear();
            }
        }
    }
    return r.hasError() ? QList<Placed>{} : out;
}
} // namespace

class TestKmlAnalysisReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (outsideTool("xmllint").isEmpty() || outsideTool("ogrinfo").isEmpty())
            QSKIP("xmllint and ogrinfo are needed (scripts/deps.sh installs them)");
        QVERIFY(QFile::exists(QStringLiteral(VANTIL_LIBRARY_DIR "/points")));
    }

    void scoredAndAnalysedFlights_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("baro");
        for (const char *f : {"line.igc", "tri.igc", "fai.igc", "bigflat.igc", "flat-ffvl-26.37.igc", "marcourt.igc",
                              "dup-fixes.igc", "discontinuity.igc", "xctrack-2022-04-07.igc", "bad-line.igc", "example.igc"})
            QTest::newRow(f) << QString::fromLatin1(f) << (QByteArray(f) != "line.igc");
    }
    void scoredAndAnalysedFlights()
    {
        QFETCH(QString, file);
        QFETCH(bool, baro);
        KmlApp a(2);
        QTemporaryDir dir;
        auto t = realTrack(file);
        QVERIFY(t);
        ScorerPlaces places;
        places.library = QStringLiteral(VANTIL_LIBRARY_DIR);
        places.work = dir.path();
        t->Score_Type = QStringLiteral("FR");
        std::atomic<bool> done{false};
        t->Score_Calc(places, done);
        QVERIFY2(t->ScoreJSON.startsWith(QLatin1Char('{')), qPrintable(t->ScoreJSON));
        t->Score_Decode();
        t->sPilote += QStringLiteral(" & <Co> \"x\"");

        auto k = std::make_shared<Kml>();
        k->KmlTrace = t;
        k->GraphAltiBaro = baro;
        k->T_CFD = k->T_Thermique = k->T_Deg_Vario = true;
        k->Kml_Rec = true;
        k->Kml_Path = dir.filePath(QStringLiteral("flight.kmz"));
        k->mMakeKml();
        QVERIFY2(!a.t.app.Thread_Bad_Kml, qPrintable(a.t.app.Thread_Bad_Kml_Msg));
        // The outside readers take the document out of its archive.
        const QString kml = dir.filePath(QStringLiteral("flight.kml"));
        const QString document = kmzDocument(k->Kml_Path);
        {
            QFile out(kml);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(document.toUtf8());
        }

        const ToolRun lint = runOutsideTool(outsideTool("xmllint"), {QStringLiteral("--noout"), kml});
        QVERIFY2(lint.code == 0, qPrintable(lint.out));
        const ToolRun ogr = runOutsideTool(outsideTool("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), kml});
        QVERIFY2(ogr.code == 0, qPrintable(ogr.out));
        QMap<QString, int> layers;
        static const QRegularExpression layer(QStringLiteral("Layer name: (.*)\\n(?:.*\\n)*?Feature Count: (\\d+)"));
        for (auto m = layer.globalMatch(ogr.out); m.hasNext();) {
            const auto match = m.next();
            layers.insert(match.captured(1).trimmed(), match.captured(2).toInt());
        }

        // The scorer's route: its points, in order, are the placemarks of the score folder.
        const QJsonArray route =
            QJsonDocument::fromJson(t->ScoreJSON.toUtf8()).object().value(QStringLiteral("drawPoints")).toArray();
        QVERIFY(route.size() >= 2);
        const QList<Placed> placed = pointsOfFolder(document, QStringLiteral("Score"));
        QCOMPARE(placed.size(), route.size());
        for (qsizetype i = 0; i < route.size(); ++i) {
            const QJsonArray entry = route[i].toArray();
            QVERIFY2(std::abs(placed[i].lat - entry.at(0).toDouble()) < 1e-5 && std::abs(placed[i].lon - entry.at(1).toDouble()) < 1e-5,
                     qPrintable(QStringLiteral("%1 at %2,%3").arg(placed[i].name).arg(placed[i].lat).arg(placed[i].lon)));
        }
        // Exactly the scorer's points, named start, turnpoints in order and end: a turnpoint at
        // the track's first fix (index 0, example.igc's triangle) is one of them.
        QStringList names;
        for (const Placed &p : placed)
            names << p.name;
        QStringList wanted{QStringLiteral("BD")};
        for (qsizetype i = 1; i + 1 < route.size(); ++i)
            wanted << a.t.app.T(198) + QString::number(i);
        wanted << QStringLiteral("BA");
        QCOMPARE(names, wanted);
        if (file == QLatin1String("example.igc"))
            QCOMPARE(route[1].toArray().at(2).toInt(), 0);
        // A triangle's closing row joins its last turnpoint to its first, as long as the scorer's
        // own third side.
        const QJsonArray sides =
            QJsonDocument::fromJson(t->ScoreJSON.toUtf8()).object().value(QStringLiteral("drawTexts")).toArray();
        if (t->Score_Triangle) {
            const QString closing = a.t.app.T(198) + QString::number(route.size() - 2) + QStringLiteral(" -> ")
                + a.t.app.T(198) + QStringLiteral("1</TD>");
            static const QRegularExpression km(QStringLiteral("<TD nowrap>([0-9.,]+) km</TD>"));
            const qsizetype at = document.indexOf(closing);
            QVERIFY2(at > 0, qPrintable(closing));
            const QRegularExpressionMatch m = km.match(document, at);
            QVERIFY(m.hasMatch());
            const double side = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            const double scorer = sides[2].toArray().at(0).toString().section(QLatin1Char(' '), 0, 0).toDouble();
            QVERIFY2(qAbs(side - scorer) <= 0.02, qPrintable(QStringLiteral("%1 against the scorer's %2").arg(side).arg(scorer)));
        }
        // The route line and the route points, as GDAL reads them.
        QVERIFY2(layers.value(QStringLiteral("Score")) == route.size() + 1, qPrintable(ogr.out));

        // The analysis: the shown climbs and glides, each best with its two pushpins and line.
        const int segments = static_cast<int>(t->Tb_Thermique.size());
        int climbs = 0;
        int glides = 0;
        for (int i = 0; i < segments; ++i) {
            const Thermique &s = t->Tb_Thermique[size_t(i)];
            climbs += s.DeltaAlt > t->BestGain / 10 ? 1 : 0;
            const double km = t->Calc_Dist(s.NumPoint, i > 0 ? t->Tb_Thermique[size_t(i - 1)].NumPoint : 0) / 1000;
            glides += s.DeltaAlt < 0 && km > t->BestTransDist / 10000 ? 1 : 0;
        }
        if (segments >= 2) {
            QVERIFY2(layers.value(QStringLiteral("Thermiques")) == climbs, qPrintable(ogr.out));
            QVERIFY2(layers.value(QStringLiteral("Transitions")) == 3 * glides, qPrintable(ogr.out));
        } else { // a single segment: no thermals nor glides folder
            QVERIFY2(!layers.contains(QStringLiteral("Thermiques")) && !layers.contains(QStringLiteral("Transitions")),
                     qPrintable(ogr.out));
        }
        QVERIFY2(layers.value(QStringLiteral("Meilleur gain")) == 3, qPrintable(ogr.out));
        QVERIFY2(layers.value(QStringLiteral("Meilleure transition")) == 3, qPrintable(ogr.out));
    }
};

QTEST_MAIN(TestKmlAnalysisReaders)
#include "test_kml_analysis_readers.moc"
