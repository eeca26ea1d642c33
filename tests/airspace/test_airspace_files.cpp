// Drawn shapes as OpenAir lines, and the Reversale converter: found, run with its two
// arguments, and its card files.
#include "airspace/DrawnShapes.h"
#include "airspace/OpenAirLib.h"
#include "airspace/OpenAirParser.h"
#include "airspace/OpenAirValues.h"
#include "app/OwnTexts.h"
#include "support/TestApp.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Writes the bytes as given. QVERIFY returns from the function it stands in, so the helper is
// void, and a failed open marks the test as failed while the caller goes on. Setting the owner's
// execute bit on top of the existing permissions lets a script written here be started as a
// program.
void writeText(const QString &path, const QByteArray &text, bool executable = false)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// A stand-in converter that records its arguments and exits with the code the input names.
const QByteArray StandIn = "#!/bin/sh\n"
                           "printf '%s\\n' \"$#\" \"$1\" \"$2\" > \"$(dirname \"$0\")/args\"\n"
                           "code=$(sed -n 's/^\\* EXIT=//p' \"$1\")\n"
                           "exit ${code:-0}\n";

} // namespace

// The converter tests share the one object that openAirLib() returns. Each sets reverbinCandidates
// to paths in its own temporary folder or in the build, and empties the list at its end so that
// the next test does not search there.
class TestAirspaceFiles : public QObject
{
    Q_OBJECT

private slots:
    // 45.515625 is 45° 30' 56.25", so the seconds round down to 56. 7.3 has no exact binary form
    // and lies a hair below 7° 18', so its seconds round to 60 and must carry into the minutes.
    // 45.99999 gives 59 minutes and 59.964 seconds, where the carry runs through the minutes into
    // the degrees.
    void coordinatePairs_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("text");
        QTest::newRow("rounded seconds") << 45.515625 << -0.5 << "45:30:56 N 000:30:00 W";
        QTest::newRow("south east") << -12.25 << 170.125 << "12:15:00 S 170:07:30 E";
        QTest::newRow("seconds carried") << 7.3 << 0.0 << "07:18:00 N 000:00:00 E";
        QTest::newRow("minutes carried") << 45.99999 << 6.0 << "46:00:00 N 006:00:00 E";
        QTest::newRow("zero") << 0.0 << 0.0 << "00:00:00 N 000:00:00 E";
    }
    void coordinatePairs()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, text);
        QCOMPARE(dmsPairText(latitude, longitude), text);
        // The reader takes the text back to within half a second.
        bool ok = false;
        // Whole seconds lose at most half a second, 0.5 / 3600 of a degree; 45:30:56 reads back
        // 0.25 second short of 45.515625. The added 1e-9 leaves room for floating-point error.
        const Coord c = Decodage_Coord(text, nullptr, &ok);
        QVERIFY(ok);
        QVERIFY(std::abs(c.Latitude - latitude) < 0.5 / 3600 + 1e-9);
        QVERIFY(std::abs(c.Longitude - longitude) < 0.5 / 3600 + 1e-9);
    }

    void drawnShapes()
    {
        // French writes a decimal comma. With that default locale in force, the coordinates must
        // still be read, and the lines written, with points.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The parts stand between "%" signs and are numbered from 0 before the unreadable ones are
        // dropped. Part 3 is not JSON and part 4 has no "lng", so six parts give four zones, and
        // the last is still called Cercle5.
        const QList<ZA> zones = drawnShapeZones(QStringLiteral(
            "[{\"lat\":45.515625,\"lng\":-0.5},{\"lat\":46,\"lng\":1},{\"lat\":46,\"lng\":2}]"
            "%{\"lat\":-12.25,\"lng\":170.125} 2500"
            "%{\"lat\":45,\"lng\":6} 500.0"
            "%not json"
            "%[{\"lat\":45}]"
            "%{\"lat\":45,\"lng\":6} 3704"));
        QLocale::setDefault(QLocale::c());
        QCOMPARE(zones.size(), 4);
        QCOMPARE(zones[0].Name, QStringLiteral("Polygone0"));
        QCOMPARE(zones[0].Code_Ascii, QStringLiteral("DP 45:30:56 N 000:30:00 W\r\nDP 46:00:00 N 001:00:00 E\r\n"
                                                     "DP 46:00:00 N 002:00:00 E\r\n"));
        QCOMPARE(zones[1].Name, QStringLiteral("Cercle1"));
        // The radius comes in metres and is written in nautical miles: 2500 / 1852 is 1.3499,
        // written 1.35. 500 / 1852 gives .27, without a zero before the point, and 3704 / 1852
        // gives a bare 2.
        QCOMPARE(zones[1].Code_Ascii, QStringLiteral("V X=12:15:00 S 170:07:30 E\r\nDC 1.35"));
        QCOMPARE(zones[2].Code_Ascii, QStringLiteral("V X=45:00:00 N 006:00:00 E\r\nDC .27"));
        QCOMPARE(zones[3].Name, QStringLiteral("Cercle5"));
        QCOMPARE(zones[3].Code_Ascii, QStringLiteral("V X=45:00:00 N 006:00:00 E\r\nDC 2"));

        // Headed by their records, they read back as the shapes drawn.
        QString file;
        // Code_Ascii holds the geometry alone, and the reader needs an AC record to begin a zone.
        // A circle's text has no line end of its own, so one is added before the next AC; after a
        // polygon it makes an empty line.
        for (const ZA &z : zones)
            file += QStringLiteral("AC CTR\r\nAN ") + z.Name + QStringLiteral("\r\n") + z.Code_Ascii + QStringLiteral("\r\n");
        const OpenAirReading back = readOpenAir(file);
        QCOMPARE(back.zones.size(), 4);
        QVERIFY(back.problems.isEmpty());
        QCOMPARE(back.zones[0].DP_Coord.size(), 3);
        QCOMPARE(back.zones[3].Radius, 3704.0);

        // The page title also carries other texts than shapes: nothing, the bounds of a map, or
        // the title Leaflet sets. None of them may be taken for a drawing.
        QVERIFY(drawnShapeZones(QString()).isEmpty());
        QVERIFY(drawnShapeZones(QStringLiteral("44.5000, -1.2500, 45.0000, 6.1234")).isEmpty());
        QVERIFY(drawnShapeZones(QStringLiteral("Leaflet")).isEmpty());
    }

    // The converter is looked for in order, and a missing input is said before a missing
    // converter.
    void converterSearch()
    {
        TestApp t;
        QTemporaryDir dir;
        OpenAirLib &lib = openAirLib();
        const QString first = dir.filePath(QStringLiteral("apps/Vantil_Lib/Reverbin"));
        const QString second = dir.filePath(QStringLiteral("program/Vantil_Lib/Reverbin"));
        lib.reverbinCandidates = {first, second};
        QVERIFY(!lib.Cherche_Reverbin());
        QVERIFY(lib.Path_Reverbin.isEmpty());
        QVERIFY(!lib.Conversion_Reverbin(dir.filePath(QStringLiteral("none.txt"))));
        // Two messages after both calls, in a fixed order: row 514 for the input, then row 513 for
        // the converter.
        QCOMPARE(t.dialogs->calls.size(), 2);
        QCOMPARE(t.dialogs->calls[0].message, t.app.T(514));
        QCOMPARE(t.dialogs->calls[1].message, t.app.T(513));

        QVERIFY(QDir().mkpath(QFileInfo(second).path()));
        writeText(second, StandIn, true);
        // With the second candidate alone in place, the search passes over the first. Once the
        // first exists too, a new search prefers it, so an earlier find is not kept.
        QVERIFY(lib.Cherche_Reverbin());
        QCOMPARE(lib.Path_Reverbin, second);
        QVERIFY(QDir().mkpath(QFileInfo(first).path()));
        writeText(first, StandIn, true);
        QVERIFY(lib.Cherche_Reverbin());
        QCOMPARE(lib.Path_Reverbin, first);
        lib.reverbinCandidates.clear();
    }

    // The file and its folder reach the converter as two arguments, blanks and quotes kept;
    // any code but 0 is reported with row 512.
    void converterRun()
    {
        TestApp t;
        QTemporaryDir dir;
        OpenAirLib &lib = openAirLib();
        const QString converter = dir.filePath(QStringLiteral("lib/Reverbin"));
        QVERIFY(QDir().mkpath(QFileInfo(converter).path()));
        writeText(converter, StandIn, true);
        lib.reverbinCandidates = {converter};
        // Blanks and both kinds of quote in the folder name would split or change the arguments if
        // they went through a shell command line.
        const QString folder = dir.filePath(QStringLiteral("Work 'a' \"b\"/Airspace"));
        QVERIFY(QDir().mkpath(folder));
        const QString input = folder + QStringLiteral("/Reverbin.txt");
        writeText(input, "AC C\r\n");
        QVERIFY(lib.Conversion_Reverbin(input));
        QFile args(dir.filePath(QStringLiteral("lib/args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(args.readAll()), QStringLiteral("2\n") + input + u'\n' + folder + u'\n');
        QVERIFY(t.dialogs->calls.isEmpty());

        writeText(input, "* EXIT=4\r\n");
        QVERIFY(!lib.Conversion_Reverbin(input));
        QCOMPARE(t.dialogs->calls.size(), 1);
        QCOMPARE(t.dialogs->calls[0].message, t.app.T(512) + QStringLiteral("4"));
        lib.reverbinCandidates.clear();
    }

    // Our converter writes the two card files from the zones of the file.
    void ourConverter()
    {
        if (!QFileInfo::exists(QStringLiteral(VANTIL_LIBRARY_DIR "/Reverbin")))
            QSKIP("the converter is not built here (sanitizer build)");
        TestApp t;
        QTemporaryDir dir;
        OpenAirLib &lib = openAirLib();
        lib.reverbinCandidates = {QStringLiteral(VANTIL_LIBRARY_DIR "/Reverbin")};
        // The converter writes its files to the folder of its input, so the test data is copied to
        // the temporary folder first.
        QVERIFY(QFile::copy(testDataPath(QStringLiteral("openair/mini.txt")), dir.filePath(QStringLiteral("Reverbin.txt"))));
        QVERIFY(lib.Conversion_Reverbin(dir.filePath(QStringLiteral("Reverbin.txt"))));
        QFile index(dir.filePath(QStringLiteral("FRIDX.bin")));
        QFile data(dir.filePath(QStringLiteral("FRDATA.bin")));
        QVERIFY(index.open(QIODevice::ReadOnly) && data.open(QIODevice::ReadOnly));
        const QByteArray idx = index.readAll();
        const QByteArray dat = data.readAll();
        QVERIFY(idx.startsWith("VTLFRIDX") && dat.startsWith("VTLFRDAT"));
        // The index opens with 16 bytes: an 8-byte signature and, at byte 12, the number of zones
        // in little-endian order. Entries of 96 bytes follow, so six zones make 16 + 576 = 592
        // bytes.
        const quint32 count = qFromLittleEndian<quint32>(idx.constData() + 12);
        QCOMPARE(count, 6u);
        QCOMPARE(idx.size(), 16 + 6 * 96);
        // The first zone, the circle: 361 points from its offset, named in its entry.
        const char *entry = idx.constData() + 16;
        // In an entry, bytes 0 to 3 give the offset of the points in the data file, bytes 4 to 7
        // their number, and the name starts at byte 40.
        QCOMPARE(qFromLittleEndian<quint32>(entry + 4), 361u);
        QCOMPARE(QByteArray(entry + 40, 8).replace('\0', ""), QByteArray("Circle D"));
        const qint32 lat = qFromLittleEndian<qint32>(dat.constData() + qFromLittleEndian<quint32>(entry));
        // Coordinates are stored as whole ten-millionths of a degree: 45.5 is about 455000000.
        QVERIFY(std::abs(lat / 1e7 - 45.5) < 0.001);

        // An input with no zone, or none that can be drawn: the converter writes nothing (the
        // files of the run before stay as they were) and the pilot is told why.
        for (const QByteArray &input : {QByteArray("* nothing\r\n"), QByteArray("AC C\r\nAN No outline\r\nAL GND\r\n")}) {
            writeText(dir.filePath(QStringLiteral("Reverbin.txt")), input);
            QVERIFY(!lib.Conversion_Reverbin(dir.filePath(QStringLiteral("Reverbin.txt"))));
            QCOMPARE(t.dialogs->calls.last().message, t.app.T(OwnText::reversaleNothingToDraw));
            // Fresh QFile objects are needed: the first two are still open and have been read to
            // their end.
            QFile indexAfter(index.fileName());
            QFile dataAfter(data.fileName());
            QVERIFY(indexAfter.open(QIODevice::ReadOnly) && dataAfter.open(QIODevice::ReadOnly));
            QCOMPARE(indexAfter.readAll(), idx);
            QCOMPARE(dataAfter.readAll(), dat);
        }
        // One message for each of the two refused inputs, so the good conversion before them said
        // nothing.
        QCOMPARE(t.dialogs->calls.size(), 2);
        lib.reverbinCandidates.clear();
    }
};

// No window is made here, so a main with a QCoreApplication is enough, and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestAirspaceFiles)
#include "test_airspace_files.moc"
