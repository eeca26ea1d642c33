/*
 * Checks the hexadecimal codec, the legacy masking of the relay password and the move of that
 * password into the credential store. Mail_Secret and migrateLegacyRelayPassword take no store as
 * an argument: they work on the one belonging to the TestApp alive in the test, so the TestApp has
 * to be built first. The password tests share one fixed pair, MaskedHex and Password, joined by
 * Key, and look into the store directly to tell a saved value from one that was merely returned.
 */
#include "common/Outils_Hex.h"
#include "support/TestApp.h"

#include <QtTest>

namespace {
const QString Key = QStringLiteral("12345678-87654321");
// "Vol libre!" masked with Key, worked out by hand from the keystream's definition.
const QString MaskedHex = QStringLiteral("2d0e83e6787ca5008bf0");
const QString Password = QStringLiteral("Vol libre!");

// Goes past Mail_Secret, straight to the store. The status is dropped, so a missing entry shows up
// as an empty string.
QString storedPassword(TestApp &t)
{
    return t.credentials->read(CredentialEntry::RelayPassword).value;
}

// A credential store that takes nothing.
class RefusingStore : public MemoryCredentialStore
{
public:
    Status write(const QString &, const QString &) override { return Status::Unavailable; }
};
} // namespace

// Needed for the enum to travel through addColumn and QFETCH; it has to stand outside any
// namespace.
Q_DECLARE_METATYPE(LegacyRelayLine)

class TestHexCodec : public QObject
{
    Q_OBJECT

private slots:
    void encode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("spaced");
        // The explicit length keeps the leading zero byte, at which a plain C string would end.
        QTest::newRow("three bytes") << QByteArray("\x00\x1f\xab", 3) << "001fab" << "00 1f ab";
        QTest::newRow("one byte") << QByteArray("\xff", 1) << "ff" << "ff";
        QTest::newRow("empty") << QByteArray() << "" << "";
    }
    void encode()
    {
        QFETCH(QByteArray, bytes);
        QTEST(Hex_Encode(bytes, false), "plain");
        QTEST(Hex_Encode(bytes, true), "spaced");
    }

    void decode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("upper case") << "001FAB" << true << QByteArray("\x00\x1f\xab", 3);
        QTest::newRow("lower case") << "001fab" << true << QByteArray("\x00\x1f\xab", 3);
        QTest::newRow("empty") << "" << true << QByteArray();
        QTest::newRow("blanks") << "00 1f" << false << QByteArray();
        QTest::newRow("odd length") << "abc" << false << QByteArray();
        // Two characters, as in the next two rows, so the length is even and only the content can
        // cause the refusal.
        QTest::newRow("not a digit") << "0g" << false << QByteArray();
        QTest::newRow("sign") << "-1" << false << QByteArray();
        // The escape takes exactly four digits, so this is an accented letter followed by 0.
        QTest::newRow("not ASCII") << "\u00e90" << false << QByteArray();
    }
    void decode()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        const std::optional<QByteArray> decoded = Hex_Decode(text);
        QCOMPARE(decoded.has_value(), ok);
        if (ok)
            QCOMPARE(*decoded, bytes);
    }

    void decodeReadsWhatEncodeWrites()
    {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(static_cast<char>(i));
        QCOMPARE(Hex_Decode(Hex_Encode(all, false)), std::optional<QByteArray>(all));
        QCOMPARE(Hex_Table().size(), 256);
    }

    void legacyMasking()
    {
        QCOMPARE(Hex_Encode(legacyRelayMask(Password.toUtf8(), Key), false), MaskedHex);
        QCOMPARE(QString::fromUtf8(legacyRelayMask(*Hex_Decode(MaskedHex), Key)), Password);
        // Any data comes back unchanged when masked twice, with any key.
        QByteArray data(300, '\0');
        // Multiplying by 7 and keeping the low byte runs through all 256 values before repeating,
        // and 300 bytes are longer than the 17 characters of Key.
        for (int i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i * 7);
        for (const QString &key : {Key, QStringLiteral("x"), QString(), QStringLiteral("\u00e9t\u00e9")})
            QCOMPARE(legacyRelayMask(legacyRelayMask(data, key), key), data);
        QVERIFY(legacyRelayMask(data, Key) != legacyRelayMask(data, QStringLiteral("other")));
    }

    // The masked bytes would give Password, so the result shows which source won, and the second
    // check that the stored value was not overwritten.
    void mailSecretPrefersTheStore()
    {
        TestApp t;
        t.credentials->write(CredentialEntry::RelayPassword, QStringLiteral("from the store"));
        QCOMPARE(Mail_Secret(*Hex_Decode(MaskedHex), Key), QStringLiteral("from the store"));
        QCOMPARE(storedPassword(t), QStringLiteral("from the store"));
    }

    // The order of the calls matters: the first successful unmasking writes to the store, and from
    // then on the call without arguments finds the password there. The attempts without bytes or
    // without a key come first, to show that they leave no entry behind.
    void mailSecretUnmasksAnOlderFormOnceAndKeepsIt()
    {
        TestApp t;
        QCOMPARE(Mail_Secret(), QString());
        QCOMPARE(Mail_Secret(*Hex_Decode(MaskedHex), QString()), QString()); // no key, nothing read
        QCOMPARE(t.credentials->read(CredentialEntry::RelayPassword).status, CredentialStore::Status::NotFound);

        QCOMPARE(Mail_Secret(*Hex_Decode(MaskedHex), Key), Password);
        QCOMPARE(storedPassword(t), Password);
        QCOMPARE(Mail_Secret(), Password);
    }

    // `held` and `after` are the store's content before and after the call. The trailing carriage
    // returns are what a CRLF file leaves on a line; they must neither spoil the digits nor make a
    // blank line count as text.
    void migration_data()
    {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<LegacyRelayLine>("result");
        QTest::addColumn<QString>("after");
        QTest::newRow("blank line") << "" << "  \r" << Key << LegacyRelayLine::Blank << "";
        QTest::newRow("older form") << "" << MaskedHex + "\r" << Key << LegacyRelayLine::Stored << Password;
        QTest::newRow("upper-case digits") << "" << MaskedHex.toUpper() << Key << LegacyRelayLine::Stored << Password;
        QTest::newRow("store already holds one") << "newer" << MaskedHex << Key << LegacyRelayLine::StoreHeld << "newer";
        QTest::newRow("no key configured") << "" << MaskedHex << "" << LegacyRelayLine::NoKey << "";
        QTest::newRow("not hexadecimal") << "" << "my password" << Key << LegacyRelayLine::NotHex << "";
    }
    void migration()
    {
        QFETCH(QString, held);
        QFETCH(QString, line);
        QFETCH(QString, key);
        QFETCH(LegacyRelayLine, result);
        QFETCH(QString, after);
        TestApp t;
        // An empty column means no entry at all, not an entry holding an empty text.
        if (!held.isEmpty())
            t.credentials->write(CredentialEntry::RelayPassword, held);
        QCOMPARE(migrateLegacyRelayPassword(line, key), result);
        QCOMPARE(storedPassword(t), after);
        QCOMPARE(Mail_Secret(), after);
    }

    void migrationRunsOnce()
    {
        TestApp t;
        QCOMPARE(migrateLegacyRelayPassword(MaskedHex, Key), LegacyRelayLine::Stored);
        t.credentials->write(CredentialEntry::RelayPassword, QStringLiteral("changed later"));
        // An older settings file read again must not bring the old password back.
        QCOMPARE(migrateLegacyRelayPassword(MaskedHex, Key), LegacyRelayLine::StoreHeld);
        QCOMPARE(Mail_Secret(), QStringLiteral("changed later"));
    }

    void migrationReportsAStoreThatRefuses()
    {
        TestApp t;
        t.app.credentials = std::make_shared<RefusingStore>();
        QCOMPARE(migrateLegacyRelayPassword(MaskedHex, Key), LegacyRelayLine::Unsaved);
        // Nothing could be saved, so the password has to come from the bytes passed in.
        QCOMPARE(Mail_Secret(*Hex_Decode(MaskedHex), Key), Password); // still usable for this run
    }
};

QTEST_GUILESS_MAIN(TestHexCodec)
#include "test_hex_codec.moc"
