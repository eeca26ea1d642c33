/*
 * Compares SHA1_String with known digests and then requires SHA1_Stream to give the same result
 * for the same bytes. The digest is 20 raw bytes, so it goes through Hex_Encode before it is
 * compared with the readable form. The message lengths lie around the points where padding needs
 * another block.
 */
#include "common/Outils_Hash.h"
#include "common/Outils_Hex.h"

#include <QBuffer>
#include <QtTest>

namespace {
// 55 bytes fit one padded block, 56 need two, 64 are a full block plus a padding block.
// Digests from the published test vectors, the others cross-checked with Python's hashlib.
const QByteArray Two448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"; // 56 bytes
}

class TestSha1 : public QObject
{
    Q_OBJECT

private slots:
    void digests_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QByteArray() << "da39a3ee5e6b4b0d3255bfef95601890afd80709";
        QTest::newRow("abc") << QByteArray("abc") << "a9993e364706816aba3e25717850c26c9cd0d89d";
        // Padding adds one marker byte and an 8-byte length: 55 + 9 = 64 fills one block exactly,
        // while 56 + 9 = 65 spills into a second.
        QTest::newRow("55 bytes") << Two448.left(55) << "47b172810795699fe739197d1a1f5960700242f1";
        QTest::newRow("56 bytes") << Two448 << "84983e441c3bd26ebaae4aa1f95129e5e54670f1";
        QTest::newRow("64 bytes") << QByteArray(64, 'a') << "0098ba824b5c16427bd7a1122a5a442a25ec644d";
        QTest::newRow("bytes above 127 and zero") << QByteArray("\xff\x00\x80", 3) << "5b101b10a702a5f4c07341f584b73626276251ac";
    }
    void digests()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, digest);
        const QByteArray fromText = SHA1_String(message);
        QCOMPARE(fromText.size(), 20);
        QCOMPARE(Hex_Encode(fromText, false), digest);

        QBuffer buffer(&message);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(SHA1_Stream(&buffer), fromText);
        QVERIFY(buffer.atEnd());
    }

    void streamIsDigestedFromItsStart()
    {
        QByteArray data = Two448;
        QBuffer buffer(&data);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // Moves the position off the start; the digest must still cover all 56 bytes.
        buffer.read(10);
        QCOMPARE(SHA1_Stream(&buffer), SHA1_String(Two448));
    }

    void noStreamGivesNothing()
    {
        // An empty result means failure and can't be mistaken for the digest of an empty message,
        // which has 20 bytes.
        QCOMPARE(SHA1_Stream(nullptr), QByteArray());
        QBuffer closed;
        QCOMPARE(SHA1_Stream(&closed), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestSha1)
#include "test_sha1.moc"
