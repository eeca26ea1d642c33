// The Skytraxx 2's settings and pilot header files (byte-exact, "." whatever the locale), their
// reading and writing on a volume laid out in a temporary folder, the settings window's
// conversions, and the waypoint file written onto the instrument.
#include "common/FileWriting.h"
#include "instruments/skytraxx/Sky_Acces.h"
#include "instruments/skytraxx/SkySettingsView.h"
#include "instruments/skytraxx/SkyWaypoints.h"
#include "SkyVolumes.h"
#include "support/FileSizeLimit.h"
#include "waypoints/CompeGpsFile.h"
#include "waypoints/WaypointFiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Text expected from a default record: twenty-three "key:value;" items closed by CR LF, then
// EndConfig. The first two carry two decimals and the others are whole numbers. The order is part
// of the format, since the reader takes values by position.
const QByteArray ZeroSetup = "Sinkton:0.00;\r\nSteigton:0.00;\r\nTimeoffset:0;\r\nTrackinterval:0;\r\nLautstaerke:0;\r\n"
                             "Feld1:0;\r\nFeld2:0;\r\nFeld3:0;\r\nSprache:0;\r\nContrast:0;\r\nAirspaceWarnDistanceV:0;\r\n"
                             "TOffset:0;\r\nAirspaceWarnDistanceH:0;\r\nUnit:0;\r\nCoordinateFormat:0;\r\nIntegralzeit:0;\r\n"
                             "SensorAging:0;\r\nVarioMaxToneFreq:0;\r\nVarioDamping:0;\r\nTonePitch:0;\r\nAutoSilent:0;\r\n"
                             "ToneDistance:0;\r\nMapProjection:0;\r\nEndConfig\r\n";

// A record whose numbers are all non-zero, so a field lost in writing or reading shows up against
// the zeros of a default Sky_Param. Neighbouring items differ too, which makes a shift by one
// position visible. The text fields of the header are left at their defaults.
Sky_Param sample()
{
    Sky_Param p;
    p.Sinkton = -2.5;
    p.Steigton = 0.1;
    p.Timeoffset = -3;
    p.Trackinterval = 5;
    p.Lautstaerke = 7;
    p.Feld1 = 11;
    p.Feld2 = 12;
    p.Feld3 = 13;
    p.Sprache = 2;
    p.Contrast = 40;
    p.AirspaceWarnDistanceV = 200;
    p.TOffset = -1;
    p.AirspaceWarnDistanceH = 500;
    p.Unit = 1;
    p.CoordinateFormat = 2;
    p.Integralzeit = 20;
    p.SensorAging = 99;
    p.VarioMaxToneFreq = 3600;
    p.VarioDamping = 5;
    p.TonePitch = 700;
    p.AutoSilent = 1;
    p.ToneDistance = 3;
    p.MapProjection = 1;
    return p;
}

// A Skytraxx 2 laid out in a temporary folder and already read for 2015, without setupdata.txt so
// that a test decides which files exist. The volume provider it installs is global and outlives
// it; cleanup() removes it once the test function has ended.
struct SetupVolume
{
    SetupVolume()
    {
        root = dir.filePath(QStringLiteral("SKY"));
        // The folders exist before the volume is announced, and the volume is announced before
        // detection. Lit_SD then works on what Detecte_SD found, so these calls keep this order.
        makeSkytraxx2(root, {QStringLiteral("2015")});
        installVolumes({{root, 2000000}});
        sky.Detecte_SD();
        sky.Lit_SD(2015);
    }
    QString setup(const char *name) const { return root + QStringLiteral("/SETUP/") + QLatin1String(name); }
    QTemporaryDir dir;
    QString root;
    Sky_Acces sky;
};

} // namespace

// The text and conversion tests need no volume. Those that call Sky_Acces build a SetupVolume, and
// the waypoint test works in a bare temporary folder.
class TestSkytraxxFiles : public QObject
{
    Q_OBJECT

private slots:
    // French writes a decimal comma, so a file writer that followed the default locale would give
    // "-2,50" and fail the exact comparisons. The settings view tests rely on the same default to
    // get their commas.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // Qt Test runs this after each test function and each data row, so a provider naming a deleted
    // temporary folder does not reach the next test.
    void cleanup() { setVolumeProvider(nullptr); }

    void setupTextIsExactAndReadsBack()
    {
        QCOMPARE(Make_Setup(Sky_Param()), ZeroSetup);
        const Sky_Param written = sample();
        const QByteArray text = Make_Setup(written);
        // -2.5 and 0.1 are padded to two decimals with a point, while whole numbers keep their
        // sign and get no decimals.
        QVERIFY(text.startsWith("Sinkton:-2.50;\r\nSteigton:0.10;\r\nTimeoffset:-3;\r\n"));
        // Reading starts from a default record, so each non-zero value found afterwards must have
        // come from the text.
        Sky_Param read;
        QVERIFY(Decodage_Param(text, read));
        QCOMPARE(read, written);
    }

    void setupIsReadByPosition()
    {
        // Keys in another order: the third value is Timeoffset whatever its key says.
        QByteArray swapped = Make_Setup(sample());
        // The text now holds Trackinterval twice, at index 2 with -3 and at index 3 with 5. A
        // reader that looked up keys would leave Timeoffset at 0.
        swapped.replace("Timeoffset:-3;", "Trackinterval:-3;");
        Sky_Param p;
        QVERIFY(Decodage_Param(swapped, p));
        QCOMPARE(p.Timeoffset, -3);
        // Fractions drop toward zero, an empty value is 0, nothing after EndConfig matters.
        QByteArray loose = Make_Setup(sample()).replace("Lautstaerke:7;", "Lautstaerke:2.7;");
        // -2.7 tells dropping the fraction from rounding down, which would give -3. The record
        // still holds 7, 11 and 12 from the previous reading, so the 0 of Feld2 is a real store
        // and not a leftover default.
        loose.replace("Feld1:11;", "Feld1:-2.7;").replace("Feld2:12;", "Feld2:;").append("Extra:1;");
        QVERIFY(Decodage_Param(loose, p));
        QCOMPARE(p.Lautstaerke, 2);
        QCOMPARE(p.Feld1, -2);
        QCOMPARE(p.Feld2, 0);
    }

    void setupFailuresKeepWhatCameBefore()
    {
        // The record starts with the sample's values and the text carries zeros: a 0 afterwards
        // means the item was stored, a sample value means it was not reached.
        Sky_Param p = sample();
        // An item without ":" at index 5: lines 1 to 5 are stored, the rest untouched.
        QByteArray broken = Make_Setup(Sky_Param()).replace("Feld1:0;", "Feld1 0;");
        QVERIFY(!Decodage_Param(broken, p));
        QCOMPARE(p.Lautstaerke, 0);
        QCOMPARE(p.Sinkton, 0.0);
        QCOMPARE(p.Feld1, 11);
        QCOMPARE(p.MapProjection, 1);
        // 22 items are not enough.
        Sky_Param q = sample();
        const QByteArray text = Make_Setup(Sky_Param());
        // The cut falls just before the last key and leaves indexes 0 to 21 intact. ToneDistance,
        // at index 21, is therefore stored as 0 before the function returns false, and
        // MapProjection keeps its 1.
        QVERIFY(!Decodage_Param(text.left(text.indexOf("MapProjection")), q));
        QCOMPARE(q.ToneDistance, 0);
        QCOMPARE(q.MapProjection, 1);
    }

    void headerTextIsExact()
    {
        Sky_Param p;
        p.setID(QStringLiteral("AB12"));
        p.setPilote(QStringLiteral("JEAN DUPON"));
        // Pilot, glider and class are padded with spaces to 22 characters: the ten of "JEAN DUPON"
        // get twelve more. The identifier is not padded, and lines end in LF alone, unlike the CR
        // LF of the setup text.
        QCOMPARE(Make_Header(p), QByteArray("IDAB12\nHOPLTPILOT: JEAN DUPON            \nHOGTYGLIDERTYPE: "
                                            "                      \nHOCCLCOMPETITION CLASS:                       \n"
                                            "CIVILID: 0000000\nCOMPID: 0000\n"));
        // Of 26 letters the record keeps 22, A to V. The cut is already visible through Pilote(),
        // before any header is made, and the full field then needs no padding.
        p.setPilote(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        QCOMPARE(p.Pilote(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV"));
        QVERIFY(Make_Header(p).contains("HOPLTPILOT: ABCDEFGHIJKLMNOPQRSTUV\n"));
    }

    void headerReadsBack()
    {
        Sky_Param p;
        QVERIFY(Decodage_IGCHeader(SampleHeader, p));
        QCOMPARE(p.ID(), QStringLiteral("AB1")); // a short identifier is read, not erased
        // The space after the colon belongs to the stored field, as does the padding: one space,
        // eleven letters and ten spaces make 22. The settings view trims them for display.
        QCOMPARE(p.Pilote(), QStringLiteral(" JEAN DUPONT          "));
        QCOMPARE(p.Voile(), QStringLiteral(" ADVANCE IOTA         ")); // cut to 22 bytes
        // CR LF lines leave no CR in the fields; a colon ends the name.
        Sky_Param q;
        // The pilot's value is what lies between the first and second colon, so " A:B" gives " A".
        // A CR left in place would show as an extra character in the compared fields.
        QVERIFY(Decodage_IGCHeader("IDX\r\nHOPLTPILOT: A:B\r\nHOGTYGLIDERTYPE: G\r\nHOCCLCOMPETITION CLASS: C\r\n", q));
        QCOMPARE(q.ID(), QStringLiteral("X"));
        QCOMPARE(q.Pilote(), QStringLiteral(" A"));
        QCOMPARE(q.Classe_Compet(), QStringLiteral(" C"));
        // Three lines: the first three fields are taken, then false.
        Sky_Param r;
        // The preset class has no leading space, so it cannot be mistaken for a value read from a
        // header line.
        r.setClasse_Compet(QStringLiteral("KEEP"));
        // The lines are known by their place, not by their key: "P" and "G" serve as well as the
        // long names. As with the setup text, false does not mean that the record is unchanged.
        QVERIFY(!Decodage_IGCHeader("ID1234\nP: PILOT\nG: GLIDER", r));
        QCOMPARE(r.Voile(), QStringLiteral(" GLIDER"));
        QCOMPARE(r.Classe_Compet(), QStringLiteral("KEEP"));
    }

    void litParamFollowsTheFiles()
    {
        SetupVolume v;
        v.sky.Lit_Param();
        // The setup file is the one Lit_Param cannot do without. When it is missing, the record
        // stays at its defaults.
        QVERIFY(!v.sky.ParamOK); // no setupdata.txt
        QCOMPARE(v.sky.Param, Sky_Param());
        makeFile(v.setup("setupdata.txt"), Make_Setup(sample()));
        v.sky.Lit_Param();
        QVERIFY(v.sky.ParamOK); // header and system files missing are no failure
        makeFile(v.setup("igcheader.txt"), SampleHeader);
        makeFile(v.root + QStringLiteral("/SYSTEM/system.txt"), SampleSystem);
        v.sky.Lit_Param();
        QVERIFY(v.sky.ParamOK);
        QCOMPARE(v.sky.Param.ID(), QStringLiteral("AB1"));
        QCOMPARE(v.sky.Firmware, QStringLiteral("2.16 build 7"));
        // A system file that is present but too short makes the reading fail, although the setup
        // file is still good. Absence and bad content are thus two different cases.
        makeFile(v.root + QStringLiteral("/SYSTEM/system.txt"), "one line only\n");
        v.sky.Lit_Param();
        QVERIFY(!v.sky.ParamOK);
    }

    void writersReplaceAndRemoveTheTwin()
    {
        SetupVolume v;
        v.sky.Param = sample();
        // Ecrit_Setup replaces an existing file and refuses to start one, whereas Ecrit_IGCHeader
        // below creates its file. Both report failure by returning false.
        QVERIFY(!v.sky.Ecrit_Setup()); // never created
        QVERIFY(!QFileInfo::exists(v.setup("setupdata.txt")));
        makeFile(v.setup("setupdata.txt"), "old");
        // macOS leaves such "._" companion files beside the real ones on foreign volumes. A
        // successful write also deletes the companion of the file it wrote.
        makeFile(v.setup("._setupdata.txt"), "mac");
        QVERIFY(v.sky.Ecrit_Setup());
        QCOMPARE(readFile(v.setup("setupdata.txt")), Make_Setup(sample()));
        QVERIFY(!QFileInfo::exists(v.setup("._setupdata.txt")));

        v.sky.Param.setPilote(QStringLiteral(" ANNE"));
        makeFile(v.setup("._igcheader.txt"), "mac");
        QVERIFY(v.sky.Ecrit_IGCHeader(QStringLiteral("igcheader.txt"))); // created when missing
        QCOMPARE(readFile(v.setup("igcheader.txt")), Make_Header(v.sky.Param));
        QVERIFY(!QFileInfo::exists(v.setup("._igcheader.txt")));
        // The name would climb out of SETUP into the volume's root, so it is refused although the
        // folder is there and writable.
        QVERIFY(!v.sky.Ecrit_IGCHeader(QStringLiteral("../escape.txt")));

        // Creating a missing header file does not extend to a missing folder: without SETUP both
        // writers return false.
        QDir(v.root + QStringLiteral("/SETUP")).removeRecursively();
        QVERIFY(!v.sky.Ecrit_Setup());
        QVERIFY(!v.sky.Ecrit_IGCHeader(QStringLiteral("igcheader.txt")));
    }

    void aFailedWriteKeepsTheOldFile()
    {
        SetupVolume v;
        const QByteArray old = Make_Setup(Sky_Param());
        makeFile(v.setup("setupdata.txt"), old);
        v.sky.Param = sample();
        // The limit of 64 makes the write fail once it has begun. The old text must then be found
        // byte for byte, neither cut short nor mixed with the new one.
        const bool written = underFileSizeLimit(64, [&] { return v.sky.Ecrit_Setup(); });
        QVERIFY(!written);
        QCOMPARE(readFile(v.setup("setupdata.txt")), old);
    }

    void settingsViewConversions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("storedBack");
        // The sink slider counts tenths downwards: -2.5 is position 25.
        QTest::newRow("sink -2.5") << "Sinkton" << -2.5 << "-2,50" << 25 << -2.5;
        // The text shows the stored -2.55, but the slider has no half steps and stands at 25.
        // Applying from that position gives -2.5, so the second decimal is lost.
        QTest::newRow("sink -2.55") << "Sinkton" << -2.55 << "-2,55" << 25 << -2.5;
        QTest::newRow("climb 0.1") << "Steigton" << 0.1 << "+0,10" << 11 << 0.1;
        // The climb slider counts tenths from -1: 0.1 is 11, 5 is 60, and -0.35 falls between 6
        // and 7 and takes 6. Position 6 reads back as 6 / 10 - 1 = -0.4.
        QTest::newRow("climb -0.35") << "Steigton" << -0.35 << "-0,35" << 6 << -0.4;
        QTest::newRow("climb 5") << "Steigton" << 5.0 << "+5,00" << 60 << 5.0;
        QTest::newRow("max 3600") << "VarioMaxToneFreq" << 3600.0 << "2000" << 2000 << 3600.0;
        // The shown frequency is the stored one less 1600. 3650 shows 2050, halfway between two
        // steps of 100, which snaps down to 2000 and is stored as 2000 + 1600 = 3600.
        QTest::newRow("max 3650") << "VarioMaxToneFreq" << 3650.0 << "2050" << 2000 << 3600.0;
        // One stored unit of tone distance is 40 on the slider, so 3 shows 120 and goes back as
        // 120 / 40.
        QTest::newRow("gap 3") << "ToneDistance" << 3.0 << "120" << 120 << 3.0;
    }
    void settingsViewConversions()
    {
        // The window writes each slider's companion from its snapped position; this is what
        // Apply then stores.
        QFETCH(QString, field);
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(double, storedBack);
        // A QLocale built without arguments takes the default set in initTestCase, hence the
        // commas expected in the text column.
        const QLocale french;
        Sky_Param p;
        SkySettingsView v;
        if (field == u"Sinkton") {
            p.Sinkton = value;
            v = settingsView(p, french);
            QCOMPARE(v.sinkText, text);
            QCOMPARE(v.sinkSlider, position);
            // Rewriting the text from the slider is the step that turns "-2,55" into "-2,50". The
            // comparison before it has already checked the unsnapped text.
            v.sinkText = sinkShown(v.sinkSlider, french);
            encodeSettings(v, p);
            QCOMPARE(p.Sinkton, storedBack);
        } else if (field == u"Steigton") {
            p.Steigton = value;
            v = settingsView(p, french);
            QCOMPARE(v.climbText, text);
            QCOMPARE(v.climbSlider, position);
            v.climbText = climbShown(v.climbSlider, french);
            encodeSettings(v, p);
            QCOMPARE(p.Steigton, storedBack);
        } else if (field == u"VarioMaxToneFreq") {
            p.VarioMaxToneFreq = int(value);
            v = settingsView(p, french);
            QCOMPARE(v.maxFreqText, text);
            v.maxFreqText = QString::number(snapped(v.maxFreqSlider, 100));
            QCOMPARE(snapped(v.maxFreqSlider, 100), position);
            encodeSettings(v, p);
            QCOMPARE(double(p.VarioMaxToneFreq), storedBack);
        } else {
            // No companion text is rewritten here, because 120 already lies on a step of 40.
            p.ToneDistance = int(value);
            v = settingsView(p, french);
            QCOMPARE(v.gapText, text);
            QCOMPARE(v.gapSlider, position);
            encodeSettings(v, p);
            QCOMPARE(double(p.ToneDistance), storedBack);
        }
    }

    void settingsViewRowsAndTexts()
    {
        Sky_Param p = sample();
        // The damping row is the value less 3, so 8 is row 5 and row 2 goes back as 5. The time
        // offset row is the value plus 12: -12 is row 0 and row 13 goes back as 1.
        p.VarioDamping = 8;
        p.Timeoffset = -12;
        p.setID(QStringLiteral("AB"));
        p.setPilote(QStringLiteral(" JEAN  "));
        SkySettingsView v = settingsView(p, QLocale());
        QCOMPARE(v.dampingRow, 5);
        QCOMPARE(v.utcRow, 0);
        QCOMPARE(v.autoSilentRow, 1);
        QCOMPARE(v.pilot, QStringLiteral("JEAN"));
        QCOMPARE(v.id, QStringLiteral("AB"));
        v.dampingRow = 2;
        v.utcRow = 13;
        // An emptied number field is stored as 0, replacing the sample's 5.
        v.intervalText.clear();
        encodeSettings(v, p);
        QCOMPARE(p.VarioDamping, 5);
        QCOMPARE(p.Timeoffset, 1);
        QCOMPARE(p.Trackinterval, 0);
        // Display trims both ends of the name; storing puts back the one leading space that the
        // header fields carry, but not the trailing ones.
        QCOMPARE(p.Pilote(), QStringLiteral(" JEAN"));
        QCOMPARE(p.ID(), QStringLiteral("AB"));
        QCOMPARE(p.Contrast, 40); // not shown, kept
        // A value outside a pop-up's rows shows no row and goes back unchanged.
        Sky_Param odd = sample();
        odd.VarioDamping = 12;
        odd.Lautstaerke = 9;
        const SkySettingsView w = settingsView(odd, QLocale());
        QCOMPARE(w.dampingRow, -1);
        QCOMPARE(w.volumeRow, -1);
        // Encoding into the record that gave the view matters: row -1 leaves the field alone, so
        // the odd value survives by staying where it was.
        encodeSettings(w, odd);
        QCOMPARE(odd.VarioDamping, 12);
        QCOMPARE(odd.Lautstaerke, 9);
    }

    void snapping()
    {
        // A value exactly halfway goes down and the next one goes up: 1050 gives 1000 and 1051
        // gives 1100. With a step of 40 the turning point is 20.
        QCOMPARE(snapped(1050, 100), 1000);
        QCOMPARE(snapped(1051, 100), 1100);
        QCOMPARE(snapped(3990, 100), 4000);
        QCOMPARE(snapped(20, 40), 0);
        QCOMPARE(snapped(21, 40), 40);
        QCOMPARE(snapped(199, 40), 200);
        QCOMPARE(sinkShown(50, QLocale::c()), QStringLiteral("-5.00"));
        QCOMPARE(climbShown(0, QLocale::c()), QStringLiteral("-1.00"));
        // Position 10 is the climb slider's zero, and zero takes a plus sign like the positive
        // values.
        QCOMPARE(climbShown(10, QLocale::c()), QStringLiteral("+0.00"));
    }

    void waypointNames()
    {
        // Trimming and upper case are applied by skyWaypointName. It does not judge the result,
        // which is left to isSafeWaypointName.
        QCOMPARE(skyWaypointName(QStringLiteral("  ab ")), QStringLiteral("AB"));
        QVERIFY(skyWaypointName(QStringLiteral("   ")).isEmpty());
        // Refused are names starting with a dot, path separators of either kind, a colon, a
        // control character and a wildcard. An inner space is allowed, as the last check shows.
        for (const char *bad : {"..", ".", ".HIDDEN", "A/B", "A\\B", "A:B", "A\tB", "A*"})
            QVERIFY2(!isSafeWaypointName(QString::fromLatin1(bad)), bad);
        QVERIFY(isSafeWaypointName(QStringLiteral("ALPES 2024")));
    }

    void waypointFileLandsInTheFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("SKY/WAYPOINTS"));
        const WaypointRows rows{{QStringLiteral("ANNECY"), QStringLiteral("1200"), QStringLiteral("Col de la Forclaz"),
                                 QStringLiteral("45.812"), QStringLiteral("6.246")}};
        // A fixed time lets the file be compared byte for byte with a second call of
        // Ecrit_CompeGPS.
        const QDateTime now(QDate(2015, 7, 14), QTime(13, 5));
        makeFile(folder + QStringLiteral("/._AB.wpt"), "mac");
        const QString path = writeSkyWaypoints(folder, QStringLiteral("AB"), rows, now); // folder created
        QCOMPARE(path, folder + QStringLiteral("/AB.wpt"));
        QCOMPARE(readFile(path), Ecrit_CompeGPS(rows, now));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/._AB.wpt")));
        QCOMPARE(Decodage(decodeWaypointFile(readFile(path))).rows.size(), 1);
        // An unsuitable name is reported by an exception, not by an empty path, so callers have to
        // catch FileWriteError.
        QVERIFY_THROWS_EXCEPTION(FileWriteError, writeSkyWaypoints(folder, QStringLiteral("../AB"), rows, now));
        // The single entry shows that the "._" companion is gone and that the refused name left
        // nothing here. A folder that does not exist gives an empty list rather than an error.
        QCOMPARE(skyWaypointEntries(folder), (QStringList{path}));
        QVERIFY(skyWaypointEntries(dir.filePath(QStringLiteral("none"))).isEmpty());
    }
};

// Nothing here creates a widget, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestSkytraxxFiles)
#include "test_skytraxx_files.moc"
