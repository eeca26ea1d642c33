// The older Flymaster's flight packets turned into IGC text: the golden flight, the fix values
// and their signs, and the packets that must be passed over.
#include "instruments/FlymasterPackets.h"
#include "instruments/SerialEngine.h"

#include <QLocale>
#include <QtTest>

namespace {

// Both are fixed so that the two L lines are the same on each run.
const ProgramVersion Version{1, 2, 3};
const QDateTime Now(QDate(2024, 6, 1), QTime(10, 20));

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Byte 3d is the payload length, 61. In the payload, 6700 is firmware 103, 0200 is hardware 2 and
// 39300000 is serial number 12345, all little-endian. The pilot's 15 bytes at offset 16 are zero;
// brand and model follow at 31 and 46, padded with blanks.
const char *GoldenHeader = "a0a03d670002003930000000000000000000000000000000000000000000000000004f5a4f4e4520202020"
                           "20202020202052555348203520202020202020202029";
// Latitude 30f62900 is 2750000, and 2750000 / 60000 is 45° 50.000'. Longitude c081faff is -360000,
// which is 6° east because east is negative here. Then come altitude 1000, pressure 8990 and time
// 486130428, in seconds from 1 January 2000: 28 May 2015, 12:13:48.
const char *GoldenKey = "a1a1110030f62900c081faffe8031e23fcc2f91cb7";
// The 14 payload bytes hold two groups of six, and the last two bytes are left over. A group is a
// flag, then signed steps of latitude, longitude, altitude, pressure and time. The first adds 6,
// 0, 1, -1 and 1; in the second, fa moves the longitude by -6, further east.
const char *GoldenDeltas = "a2a20e80060001ff010000fa00000101028f";

// A packet with its length and check byte made from the payload.
QByteArray packet(unsigned char id, const QByteArray &payload)
{
    QByteArray p;
    p.append(char(id)).append(char(id)).append(char(payload.size())).append(payload);
    // The check byte is the length XORed with each payload byte. The id bytes stay out of it, so
    // an empty payload has check 0 under any id. The length has one byte, so a payload must not
    // exceed 255.
    unsigned char sum = static_cast<unsigned char>(payload.size());
    for (char c : payload)
        sum ^= static_cast<unsigned char>(c);
    return p.append(char(sum));
}

// Lays the values out at the offsets of a key position. Byte 0 stays zero and the fix is still
// written as A, so the choice between A and V has to be tested through delta groups.
QByteArray keyPayload(qint32 lat, qint32 lon, qint16 alt, qint16 pressure, qint32 time)
{
    QByteArray p(17, '\0');
    qToLittleEndian(lat, p.data() + 1);
    qToLittleEndian(lon, p.data() + 5);
    qToLittleEndian(alt, p.data() + 9);
    qToLittleEndian(pressure, p.data() + 11);
    qToLittleEndian(time, p.data() + 13);
    return p;
}

// Keeps the fix records only, so that a case need not spell out the header, L and G lines around
// them.
QStringList bLines(const QString &text)
{
    QStringList out;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (line.startsWith(u'B'))
            out << line;
    return out;
}

} // namespace

class TestFlymasterPackets : public QObject
{
    Q_OBJECT

private slots:
    // Pins the default locale, so that no formatted text can follow the settings of the machine
    // running the test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    void goldenFlightGivesItsRecordsAndDigest()
    {
        const QList<QByteArray> packets{hex(GoldenHeader), hex(GoldenKey), hex(GoldenDeltas), hex("a3a30000")};
        for (const QByteArray &p : packets)
            QVERIFY(Flym_Checksum(p));
        // The closing a3 packet is left out. The header's pilot is empty, so JEAN fills it in,
        // while the brand OZONE is present and the default X goes unused.
        const FlymasterDecoding d = flymDecode(packets.mid(0, 3), {QStringLiteral("JEAN"), QStringLiteral("X")}, Version, Now);
        QVERIFY(d.igc);
        const QStringList lines = d.igc->split(QStringLiteral("\r\n"));
        QCOMPARE(lines.mid(0, 7),
                 (QStringList{"AXQV FLYMASTER S/N 12345", "HFDTE280515", "HFPLTPILOT:JEAN",
                              "HFGTYGLIDERTYPE:OZONE" + QString(10, u' ') + " RUSH 5" + QString(9, u' '),
                              "HPCIDCOMPETITIONID: ", "HFRFWFIRMWAREVERSION: 103", "HFRHWHARDWAREVERSION: 2"}));
        QCOMPARE(lines.mid(7, 3), (QStringList{"B1213484550000N00600000EA0099701000", "B1213494550006N00600000EA0099801001",
                                               "B1213504550006N00600006EV0099801001"}));
        QCOMPARE(lines[10], QStringLiteral("LXQV Vantil version 1.2.3"));
        QCOMPARE(lines[11], QStringLiteral("LXQV Downloaded 01/06/2024 10:20"));
        // The digest covers the A, H and B lines only: no line end after it.
        QCOMPARE(lines[12], QStringLiteral("G231159e0852fd3078507a0e2113d1d287bb32234"));
        QCOMPARE(lines.size(), 13);
    }

    void fixValues_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("deltas");
        QTest::addColumn<QStringList>("records");
        QTest::newRow("sea-level pressure, time 0")
            << keyPayload(2750000, -360000, 10, 10132, 0) << QByteArray()
            << QStringList{"B0000004550000N00600000EA0000000010"};
        // Pressure 10500 lies above the 10132 that gives altitude 0, so the five characters become
        // -0301. Time -86399 gives 235959, the time of day of its magnitude.
        QTest::newRow("high pressure is written negative, west longitude")
            << keyPayload(-2750000, 360000, 10, 10500, -86399) << QByteArray()
            << QStringList{"B2359594550000S00600000WA-030100010"};
        // The last byte ff is a time step of -1, from 00:01:40 to 00:01:39. The flag byte is 00,
        // hence V where 80 gives A.
        QTest::newRow("a step back and an invalid fix")
            << keyPayload(0, 0, 0, 10132, 100) << QByteArray::fromHex("0000000000ff")
            << QStringList{"B0001400000000N00000000EA0000000000", "B0001390000000N00000000EV0000000000"};
        // 20 / 6 leaves 2 bytes over, and they must not start a fourth group. Steps add up from
        // fix to fix: latitude 1, 2, 3.
        QTest::newRow("length 20 holds three groups")
            << keyPayload(0, 0, 0, 10132, 100) << QByteArray::fromHex("8001000000018001000000018001000000010000")
            << QStringList{"B0001400000000N00000000EA0000000000", "B0001410000001N00000000EA0000000000",
                           "B0001420000002N00000000EA0000000000", "B0001430000003N00000000EA0000000000"};
    }
    void fixValues()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, deltas);
        QFETCH(QStringList, records);
        QList<QByteArray> packets{packet(0xA1, key)};
        // One packet alone is not decoded, so a case without deltas gets an empty closing packet
        // as its second.
        if (!deltas.isEmpty())
            packets << packet(0xA2, deltas);
        else
            packets << packet(0xA3, {});
        const FlymasterDecoding d = flymDecode(packets, {}, Version, Now);
        QVERIFY(d.igc);
        QCOMPARE(bLines(*d.igc), records);
    }

    void headerDefaultsAndTextsEndAtTheirFirstNul()
    {
        // Skips the two id bytes and the length, and leaves out the check byte, which packet()
        // computes again for the changed payload.
        QByteArray header = hex(GoldenHeader).mid(3, 61);
        // The explicit size of 15 is needed: without it the literal would end at its first NUL and
        // the later fields would move.
        header.replace(16, 15, QByteArray("ANNE\0\0\0\0\0\0\0\0\0\0\0", 15)); // pilot
        header.replace(31, 15, QByteArray(15, '\0'));                         // brand
        const FlymasterDecoding d = flymDecode({packet(0xA0, header), packet(0xA1, keyPayload(0, 0, 0, 10132, 0))},
                                               {QStringLiteral("JEAN"), QStringLiteral("ALPHA")}, Version, Now);
        QVERIFY(d.igc);
        QVERIFY(d.igc->contains(QStringLiteral("\r\nHFPLTPILOT:ANNE\r\n")));
        QVERIFY(d.igc->contains(QStringLiteral("\r\nHFGTYGLIDERTYPE:ALPHA RUSH 5")));
    }

    void twoKeyPositionsWriteTheHeaderOnceAndDeltasBeforeTheFirstAreDropped()
    {
        // The first packet is a valid delta group, but there is no position yet to add it to.
        // Latitudes 60000 and 120000 are 1° and 2°.
        const QList<QByteArray> packets{packet(0xA2, QByteArray::fromHex("800100000001")),
                                        packet(0xA1, keyPayload(60000, 0, 0, 10132, 10)),
                                        packet(0xA1, keyPayload(120000, 0, 5, 10132, 20))};
        const FlymasterDecoding d = flymDecode(packets, {}, Version, Now);
        QVERIFY(d.igc);
        QCOMPARE(d.igc->count(QStringLiteral("AXQV")), 1);
        QCOMPARE(bLines(*d.igc), (QStringList{"B0000100100000N00000000EA0000000000", "B0000200200000N00000000EA0000000005"}));
        QVERIFY(d.igc->startsWith(QStringLiteral("AXQV FLYMASTER S/N \r\nHFDTE010100\r\n")));
    }

    void noFlightGoesToThePartialText()
    {
        // One packet: nothing decoded, an empty text.
        FlymasterDecoding d = flymDecode({hex(GoldenKey)}, {}, Version, Now);
        QVERIFY(!d.igc);
        QVERIFY(d.partial.isEmpty());
        // Deltas without a key position stay in the partial text.
        d = flymDecode({hex(GoldenDeltas), hex(GoldenDeltas)}, {}, Version, Now);
        QVERIFY(!d.igc);
        // Two packets of two groups each make the four records.
        QCOMPARE(bLines(d.partial).size(), 4);
    }

    void shortOrBrokenPacketsArePassedOver()
    {
        const QByteArray shortHeader = packet(0xA0, QByteArray(20, 'x'));
        const QByteArray shortKey = packet(0xA1, QByteArray(5, '\1'));
        // Of the 21 bytes 15 remain: three in front and 12 of the 17 that the length announces.
        QByteArray cut = hex(GoldenKey);
        cut.chop(6); // the length byte promises more than arrived
        const QList<QByteArray> packets{shortHeader, shortKey, cut, hex("a1"), QByteArray(), hex(GoldenKey)};
        const FlymasterDecoding d = flymDecode(packets, {QStringLiteral("P"), {}}, Version, Now);
        QVERIFY(d.igc);
        QCOMPARE(bLines(*d.igc), QStringList{"B1213484550000N00600000EA0099701000"});
        // Without a header packet the texts stay empty: no default is taken.
        QVERIFY(d.igc->contains(QStringLiteral("\r\nHFPLTPILOT:\r\n")));
        QVERIFY(!flymDecode({shortKey, shortHeader}, {}, Version, Now).igc);
    }

    void packetIds()
    {
        QCOMPARE(flymPacketId(hex("a0a0")), QStringLiteral("A0A0"));
        // Each byte is written in hexadecimal without a leading zero: 0a and 0b give "A" and "B".
        QCOMPARE(flymPacketId(hex("0a0b")), QStringLiteral("AB"));
        QVERIFY(Flym_Checksum(hex("a3a30000")));
        QVERIFY(!Flym_Checksum(hex("a3a30001")));
    }
};

// No widget is used, so a main without a GUI application is enough and needs no display.
QTEST_GUILESS_MAIN(TestFlymasterPackets)
#include "test_flymaster_packets.moc"
