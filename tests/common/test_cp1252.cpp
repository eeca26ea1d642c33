/*
 * Checks the conversion between QString and Windows-1252 bytes in both directions. A table pins
 * what single characters become, including the question mark for those without a byte, and a round
 * trip over all 256 byte values shows that decoding loses nothing.
 */
#include "common/Cp1252.h"

#include <QtTest>

class TestCp1252 : public QObject
{
    Q_OBJECT

private slots:
    void encodesEachCharacterToItsByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("ASCII") << QStringLiteral("Vol;1\r\n") << QByteArray("Vol;1\r\n");
        // The literal is split because the hex escape would otherwise take the following e as
        // another digit.
        QTest::addRow("accented letter") << QStringLiteral("Durée") << QByteArray("Dur\xE9" "e");
        QTest::addRow("Latin-1 upper end") << QStringLiteral("\u00A0ÿ") << QByteArray("\xA0\xFF");
        QTest::addRow("euro") << QStringLiteral("€") << QByteArray("\x80");
        QTest::addRow("upper control range")
            << QStringLiteral("‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")
            << QByteArray("\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99"
                          "\x9A\x9B\x9C\x9E\x9F");
        // These five byte values have no character in the code page and pass as control characters
        // of the same number, which the round trip relies on.
        QTest::addRow("undefined byte values") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D")
                                               << QByteArray("\x81\x8D\x8F\x90\x9D");
        // U+0080 may not pass in that way, because byte 80 already means the euro sign.
        QTest::addRow("outside the code page") << QStringLiteral("a→b\u0080") << QByteArray("a?b?");
        // The character takes two UTF-16 units but must leave one question mark, not two.
        QTest::addRow("outside the first plane") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
        QTest::addRow("lone surrogate") << QString(QChar(0xD800)) + QLatin1Char('z') << QByteArray("?z");
    }
    void encodesEachCharacterToItsByte()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodeCp1252(text), bytes);
    }

    void decodesEveryByteAndEncodesItBack()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = decodeCp1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0x9F), QChar(0x0178));
        QCOMPARE(text.at(0xE9), QChar(0x00E9));
        QCOMPARE(text.at(0x81), QChar(0x0081));
        QCOMPARE(encodeCp1252(text), all);
    }
};

QTEST_GUILESS_MAIN(TestCp1252)
#include "test_cp1252.moc"
