/*
 * Reads CONFIG.TXT files into settings records and checks the records, then writes records back
 * and compares the file's exact bytes. Nearly every case gets its own folder from `vario()`, and
 * the read and write functions take that folder, not the file. Reading lays the file's values over
 * whatever the record already holds, so the tests fill a record first to see what changed.
 * `Flynet_Config` and the smaller `FNConf` go through the same two functions, and the record type
 * decides which keys are written. One test works on the record and folder held by `GPS_Usb`, which
 * stay set from call to call.
 */
#include "instruments/VolumeInstruments.h"
#include "instruments/flynet/FlynetConfig.h"
#include "support/SmallVolume.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// These are the writer's own bytes: its key order, CRLF ends, and no blank after the equals sign
// of a filled pilot name, while the empty glider type keeps one. Changing a byte here breaks the
// exact comparisons.
const QByteArray XcFile = "FirmwareRev = XC1.15\r\n"
                          "VarioName = FLYNET-42\r\n"
                          "PilotName =JEAN DUPONT\r\n"
                          "GliderType = \r\n"
                          "SoundVolume = 3\r\n"
                          "SoundEnableConnected = 1\r\n"
                          "SoundEnableCharging = 0\r\n"
                          "GpsRate = 2\r\n"
                          "TakeOffSpeed = 12\r\n"
                          "SendGPSInfo = 1\r\n"
                          "SendPressureInfo = 0\r\n";
} // namespace

class TestFlynetConfig : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // The static counter gives each call a new folder ("1", "2" and so on), so no case can read a
    // file left by an earlier one. The folder is returned because it stands for the volume's root.
    QString vario(const QByteArray &content)
    {
        static int n = 0;
        const QString root = dir.filePath(QString::number(++n));
        QDir().mkpath(root);
        writeFile(root + "/CONFIG.TXT", content);
        return root;
    }

private slots:
    // Each line's effect on a record whose fields were all set before: the file's lines
    // overwrite only their own key.
    void readingLines_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("tight name") << QByteArray("PilotName =JEAN") << "PilotName" << "JEAN";
        QTest::newRow("blank name") << QByteArray("PilotName =    ") << "PilotName" << "";
        QTest::newRow("other case, no blanks") << QByteArray("soundvolume=1") << "SoundVolume" << "1";
        // A key without an equals sign sets a default: 2 for the volume, 5 for the rate, 8 for the
        // speed and 0 for the connection sound. With the sign and no value, as in "SoundVolume =",
        // the number is 0 instead.
        QTest::newRow("bare volume") << QByteArray("SoundVolume") << "SoundVolume" << "2";
        QTest::newRow("bare rate") << QByteArray("  GpsRate  ") << "GpsRate" << "5";
        QTest::newRow("bare speed") << QByteArray("TakeOffSpeed") << "TakeOffSpeed" << "8";
        QTest::newRow("bare connected") << QByteArray("SoundEnableConnected") << "SoundEnableConnected" << "0";
        QTest::newRow("empty value") << QByteArray("SoundVolume =") << "SoundVolume" << "0";
        QTest::newRow("number and unit") << QByteArray("GpsRate = 7 s") << "GpsRate" << "7";
        QTest::newRow("letters") << QByteArray("GpsRate = fast") << "GpsRate" << "0";
        QTest::newRow("negative") << QByteArray("TakeOffSpeed = -3") << "TakeOffSpeed" << "-3";
        // A number too large for an int stops at the largest one, 2147483647, and does not wrap
        // round.
        QTest::newRow("huge") << QByteArray("GpsRate = 99999999999") << "GpsRate" << "2147483647";
        QTest::newRow("second equals sign") << QByteArray("VarioName = A=B") << "VarioName" << "A";
        QTest::newRow("25 bytes kept to 20") << QByteArray("GliderType = ABCDEFGHIJKLMNOPQRSTUVWXY") << "GliderType"
                                            << "ABCDEFGHIJKLMNOPQRST";
        // A character is never cut in two: "É" takes two bytes.
        QTest::newRow("cut at a character") << QByteArray("PilotName = ABCDEFGHIJKLMNOPQRS\xc3\x89Z") << "PilotName"
                                           << "ABCDEFGHIJKLMNOPQRS";
        QTest::newRow("unknown key") << QByteArray("Brightness = 4") << "GpsRate" << "9";
        QTest::newRow("last line wins") << QByteArray("GpsRate = 1\nGpsRate = 3") << "GpsRate" << "3";
        // A lone CR ends a line too; otherwise the second key would be lost inside the first one's
        // value.
        QTest::newRow("LF and CR ends") << QByteArray("GpsRate = 1\rTakeOffSpeed = 4\n") << "TakeOffSpeed" << "4";
    }
    void readingLines()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, field);
        QFETCH(QString, value);
        Flynet_Config c;
        c.PilotName.set("OLD");
        c.GliderType.set("OLD");
        c.VarioName.set("OLD");
        // 9 and "OLD" mark a field that was not touched. Only the unknown key row expects 9, so a
        // line that is wrongly ignored shows up in the other rows.
        c.SoundVolume = c.GpsRate = c.TakeOffSpeed = c.SoundEnableConnected = 9;
        QVERIFY(readFlynetConfig(vario(line), c));
        // The fields are gathered as text under their key, so that one row can name the field it
        // checks, whether number or name.
        const QHash<QString, QString> got{
            {"PilotName", c.PilotName.get()},
            {"GliderType", c.GliderType.get()},
            {"VarioName", c.VarioName.get()},
            {"SoundVolume", QString::number(c.SoundVolume)},
            {"SoundEnableConnected", QString::number(c.SoundEnableConnected)},
            {"GpsRate", QString::number(c.GpsRate)},
            {"TakeOffSpeed", QString::number(c.TakeOffSpeed)},
        };
        QCOMPARE(got.value(field), value);
    }

    // The XC writer's exact bytes, its tight name lines, and the round trip.
    void xcFileIsWrittenByteForByteAndReadsBack()
    {
        // The target starts with an unknown key, an empty line and a note. None of them may
        // survive, since the result must equal XcFile exactly.
        const QString root = vario("FirmwareRev = XC1.15\nBrightness = 4\n\n# note\n");
        Flynet_Config c;
        QVERIFY(readFlynetConfig(vario(XcFile), c));
        QVERIFY(writeFlynetConfig(root, c));
        QCOMPARE(readFile(root + "/CONFIG.TXT"), XcFile);

        Flynet_Config back;
        QVERIFY(readFlynetConfig(root, back));
        QCOMPARE(back.PilotName.get(), QStringLiteral("JEAN DUPONT"));
        QCOMPARE(back.GliderType.get(), QString());
        QCOMPARE(flynetConfigText(back), XcFile);
    }

    // The FN file holds the six FN keys only: the XC keys of the old file are gone.
    void fnFileKeepsItsOwnKeysOnly()
    {
        const QString root = vario(XcFile);
        FNConf c;
        QVERIFY(readFlynetConfig(root, c));
        // The two leading blanks are kept: after "VarioName = " they make three in the file.
        c.VarioName.set("  FN NAME");
        QVERIFY(writeFlynetConfig(root, c));
        QCOMPARE(readFile(root + "/CONFIG.TXT"), QByteArray("FirmwareRev = XC1.15\r\n"
                                                             "VarioName =   FN NAME\r\n"
                                                             "SoundVolume = 3\r\n"
                                                             "SoundEnableConnected = 1\r\n"
                                                             "SoundEnableCharging = 0\r\n"
                                                             "SendPressureInfo = 0\r\n"));
    }

    // Neither reading nor writing works without the file, and the writer never creates it.
    void missingFileOrFolder()
    {
        Flynet_Config c;
        c.GpsRate = 4;
        const QString empty = dir.filePath("empty");
        QDir().mkpath(empty);
        QVERIFY(!readFlynetConfig(QString(), c));
        QVERIFY(!readFlynetConfig(empty, c));
        QVERIFY(!writeFlynetConfig(QString(), c));
        QVERIFY(!writeFlynetConfig(empty, c));
        QVERIFY(!QFile::exists(empty + "/CONFIG.TXT"));
        // The failed reads above must leave the record as it was.
        QCOMPARE(c.GpsRate, 4);
        // A file with none of the model's keys reads, and the record keeps its values.
        QVERIFY(readFlynetConfig(vario("hello\n"), c));
        QCOMPARE(c.GpsRate, 4);
    }

    // The module record on the detected volume: a second vario's file without GpsRate leaves
    // the first one's value.
    void moduleRecordKeepsWhatTheNextFileLacks()
    {
        GPS_Usb::folders().fFlynet = vario(XcFile);
        QVERIFY(GPS_Usb::Lit_Config_Flynet());
        // Only the folder changes between the two reads. The record is not reset, so the rate 2 of
        // XcFile stays while the pilot becomes B.
        GPS_Usb::folders().fFlynet = vario("FirmwareRev = XC1.16\nPilotName = B\n");
        QVERIFY(GPS_Usb::Lit_Config_Flynet());
        QCOMPARE(GPS_Usb::flynetConfig().GpsRate, 2);
        QCOMPARE(GPS_Usb::flynetConfig().PilotName.get(), QStringLiteral("B"));
        QVERIFY(GPS_Usb::Ecrit_Config_Flynet());
        QVERIFY(readFile(GPS_Usb::folders().fFlynet + "/CONFIG.TXT").startsWith("FirmwareRev = XC1.16\r\n"));
        // Without a folder the write must fail. Clearing it also keeps the path out of later uses
        // of the shared state.
        GPS_Usb::folders().fFlynet.clear();
        QVERIFY(!GPS_Usb::Ecrit_Config_Flynet());
    }

    // A full volume: the write fails and the old file stays whole.
    void failedWriteKeepsTheOldFile()
    {
        SmallVolume volume(dir.filePath("full"), "8k");
        if (!volume.mounted)
            QSKIP("no tmpfs can be mounted here");
        writeFile(volume.path + "/CONFIG.TXT", "FirmwareRev = XC1.15\n");
        QFile filler(volume.path + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(512, 'x');
        // The flush is part of the condition because QFile buffers: a 512-byte write can succeed
        // in memory, and the full volume only shows when the buffer goes to disk.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        Flynet_Config c;
        // The new text is longer than the old file, so it needs space that the filler has taken.
        c.PilotName.set("A NAME THAT NEEDS ROOM");
        QVERIFY(!writeFlynetConfig(volume.path, c));
        QCOMPARE(readFile(volume.path + "/CONFIG.TXT"), QByteArray("FirmwareRev = XC1.15\n"));
    }
};

QTEST_GUILESS_MAIN(TestFlynetConfig)
#include "test_flynet_config.moc"
