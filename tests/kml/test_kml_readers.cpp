/*
 * Turns each recorded flight into a KML archive, unpacks the document and takes its own count of
 * time stamps and line strings as the yardstick. Three independent programs then read the same
 * file: one judges the XML, the other two must report feature, point and track counts that agree
 * with that yardstick. The data function supplies the rows, and a row stops at its first failed
 * check.
 */
#include "KmlFixtures.h"
#include "support/KmzArchive.h"
#include "support/OutsideTool.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// The documents written for the real flights, with every colouring, read by outside readers:
// libxml2's xmllint, GDAL's ogrinfo and gpsbabel.
class TestKmlReaders : public QObject
{
    Q_OBJECT

private slots:
    // A skip raised here skips the whole class, so a machine lacking one of the tools reports no
    // failure.
    void initTestCase()
    {
        if (outsideTool("xmllint").isEmpty() || outsideTool("ogrinfo").isEmpty() || outsideTool("gpsbabel").isEmpty())
            QSKIP("xmllint, ogrinfo and gpsbabel are needed (scripts/deps.sh installs them)");
    }

    void realFlightsAreReadByOutsideReaders_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("baro");
        // The flag is false for the xctrack flight alone, which is therefore drawn from GPS
        // altitude. QByteArray makes the comparison one of text, not of pointers.
        for (const char *f : {"bad-line.igc", "bigflat.igc", "discontinuity.igc", "dup-fixes.igc", "example.igc", "fai.igc",
                              "flat-ffvl-26.37.igc", "line.igc", "marcourt.igc", "tri.igc", "xctrack-2022-04-07.igc"})
            QTest::newRow(f) << QString::fromLatin1(f) << (QByteArray(f) != "xctrack-2022-04-07.igc");
    }
    void realFlightsAreReadByOutsideReaders()
    {
        QFETCH(QString, file);
        QFETCH(bool, baro);
        KmlApp a(2);
        QTemporaryDir dir;
        auto k = std::make_shared<Kml>();
        k->KmlTrace = realTrack(file);
        QVERIFY(k->KmlTrace);
        // The pilot's name as the header gives it, with characters XML would choke on.
        k->KmlTrace->sPilote += QStringLiteral(" & <Co> \"x\"");
        k->GraphAltiBaro = baro;
        k->T_Deg_Vario = k->T_Deg_Alti = k->T_Deg_Speed = true;
        k->Kml_Rec = true;
        k->Kml_Path = dir.filePath(QStringLiteral("flight.kmz"));
        k->mMakeKml();
        // The run reports failure through this flag and message, so they are checked before the
        // archive is opened.
        QVERIFY2(!a.t.app.Thread_Bad_Kml, qPrintable(a.t.app.Thread_Bad_Kml_Msg));

        // The outside readers take the document out of its archive.
        const QString kml = dir.filePath(QStringLiteral("flight.kml"));
        const QString document = kmzDocument(k->Kml_Path);
        {
            // The inner scope closes the file, flushing it to disk before another process reads
            // it.
            QFile out(kml);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(document.toUtf8());
        }
        const int entries = static_cast<int>(document.count(QLatin1String("<when>")));
        const int placemarks = static_cast<int>(document.count(QLatin1String("<LineString>")));
        // With no stamps at all, the later point count could match at zero and prove nothing.
        QVERIFY(entries > 0);

        const ToolRun lint = runOutsideTool(outsideTool("xmllint"), {QStringLiteral("--noout"), kml});
        QVERIFY2(lint.code == 0, qPrintable(lint.out));

        // GDAL lists every folder as a layer, with its features.
        const ToolRun ogr = runOutsideTool(outsideTool("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), kml});
        QVERIFY2(ogr.code == 0, qPrintable(ogr.out));
        QMap<QString, int> layers;
        // The lazy middle part stops at the nearest count, pairing each layer name with its own
        // figure.
        static const QRegularExpression layer(QStringLiteral("Layer name: (.*)\\n(?:.*\\n)*?Feature Count: (\\d+)"));
        for (auto m = layer.globalMatch(ogr.out); m.hasNext();) {
            const auto match = m.next();
            layers.insert(match.captured(1).trimmed(), match.captured(2).toInt());
        }
        // A missing layer yields 0 here and fails like a wrong count.
        QVERIFY2(layers.value(QStringLiteral("Trace avec profil")) == 1, qPrintable(ogr.out));
        // Each coloured folder: its graded placemarks and the minimum and maximum marks.
        int coloured = 0;
        for (const char *name : {"Selon le vario", "Selon l'altitude", "Selon la vitesse"}) {
            QVERIFY2(layers.value(QString::fromUtf8(name)) > 2, qPrintable(ogr.out));
            coloured += layers.value(QString::fromUtf8(name)) - 2;
        }
        // A folder of 14 features adds 12. The profile track is left out of the sum, so writing it
        // as a LineString would break the equality.
        QCOMPARE(coloured, placemarks);

        // gpsbabel reads the time-stamped track back, point for point, in time order.
        const QString gpx = dir.filePath(QStringLiteral("back.gpx"));
        const ToolRun babel = runOutsideTool(outsideTool("gpsbabel"), {QStringLiteral("-i"), QStringLiteral("kml"), QStringLiteral("-f"), kml,
                                                 QStringLiteral("-o"), QStringLiteral("gpx"), QStringLiteral("-F"), gpx});
        QVERIFY2(babel.code == 0, qPrintable(babel.out));
        QFile back(gpx);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QXmlStreamReader r(&back);
        int tracks = 0;
        int points = 0;
        bool timed = true;
        QString previous;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("trk"))
                ++tracks;
            // Only the first track is counted, since the coloured lines come back as further
            // tracks.
            if (tracks == 1 && r.isStartElement() && r.name() == QLatin1String("trkpt"))
                ++points;
            if (tracks == 1 && r.isStartElement() && r.name() == QLatin1String("time")) {
                const QString t = r.readElementText();
                // Stamps of one ISO layout sort as text in time order. Equal neighbours pass, and
                // the empty initial value lets the first one through.
                timed = timed && previous <= t;
                previous = t;
            }
        }
        // The loop also ends on malformed XML, so a cut-off file must be told apart from a
        // finished one.
        QVERIFY2(!r.hasError(), qPrintable(r.errorString() + QStringLiteral(" at line ") + QString::number(r.lineNumber())));
        QCOMPARE(points, entries);
        QVERIFY(timed);
        // One track is the time-stamped one, and each LineString gives one more.
        QCOMPARE(tracks, 1 + placemarks);
    }
};

QTEST_MAIN(TestKmlReaders)
#include "test_kml_readers.moc"
