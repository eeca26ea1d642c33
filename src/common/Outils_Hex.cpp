/*
 * Converts bytes to and from hexadecimal text and moves a masked relay password into the
 * credential store. Both Mail_Secret and migrateLegacyRelayPassword look in the store first and
 * unmask only when it yields no password, so a stored one is not overwritten. They share
 * saveUnmasked for the unmask and write steps; the migration also decodes its line with
 * Hex_Decode.
 */
#include "common/Outils_Hex.h"

#include "app/seams/CredentialStore.h"
#include "app/InstalledSeams.h"

#include <array>
#include <utility>

namespace {
bool isAscii(QChar c)
{
    return c.unicode() < 128;
}

CredentialStore &store()
{
    return installedCredentials();
}

// A failed read looks the same as an absent entry: both come back empty.
QString storedRelayPassword()
{
    const CredentialStore::Result r = store().read(CredentialEntry::RelayPassword);
    return r.status == CredentialStore::Status::Ok ? r.value : QString();
}

// Unmasks the older form and saves the password; false when the store refused it.
bool saveUnmasked(const QByteArray &stored, const QString &key, QString &password)
{
    password = QString::fromUtf8(legacyRelayMask(stored, key));
    return store().write(CredentialEntry::RelayPassword, password) == CredentialStore::Status::Ok;
}
} // namespace

QString Hex_Encode(const QByteArray &bytes, bool spaced)
{
    return QString::fromLatin1(spaced ? bytes.toHex(' ') : bytes.toHex());
}

QHash<QString, char> Hex_Table()
{
    QHash<QString, char> table;
    table.reserve(256);
    for (int i = 0; i < 256; ++i)
        table.insert(QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper(), static_cast<char>(i));
    return table;
}

std::optional<QByteArray> Hex_Decode(const QString &text)
{
    // Built on the first call and then reused, as filling 256 entries for each text would be
    // wasteful.
    static const QHash<QString, char> table = Hex_Table();
    if (text.size() % 2 != 0)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        // Only ASCII before upper-casing: some letters upper-case into several (U+FB00 into "FF").
        if (!isAscii(text[i]) || !isAscii(text[i + 1]))
            return std::nullopt;
        const auto it = table.constFind(text.mid(i, 2).toUpper());
        if (it == table.cend())
            return std::nullopt;
        bytes.append(*it);
    }
    return bytes;
}

QByteArray legacyRelayMask(const QByteArray &data, const QString &key)
{
    std::array<quint8, 256> k{};
    if (!key.isEmpty())
        for (int i = 0; i < 256; ++i)
            k[i] = static_cast<quint8>(key.at(i % key.size()).unicode() % 256);

    std::array<quint8, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<quint8>(i);
    // The quint8 arithmetic wraps at 256, which keeps j a valid index into s.
    quint8 j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<quint8>(j + s[i] + k[i]);
        std::swap(s[i], s[j]);
    }

    QByteArray out(data.size(), Qt::Uninitialized);
    quint8 i = 0;
    j = 0;
    for (qsizetype n = 0; n < data.size(); ++n) {
        i = static_cast<quint8>(i + 1);
        j = static_cast<quint8>(j + s[i]);
        const quint8 a = s[i];
        const quint8 b = s[j];
        std::swap(s[i], s[j]);
        // a is s[i] from before the swap. Both XORed values depend on the key and the position,
        // not on the data, so a second pass restores the input.
        out[n] = static_cast<char>(static_cast<quint8>(data[n]) ^ s[static_cast<quint8>(a + b)] ^ a);
    }
    return out;
}

QString Mail_Secret(const QByteArray &stored, const QString &key)
{
    QString password = storedRelayPassword();
    if (!password.isEmpty() || stored.isEmpty() || key.isEmpty())
        return password;
    // The result is ignored on purpose of the return value: password is filled before the write,
    // so the caller gets it even when the store refuses it.
    saveUnmasked(stored, key, password);
    return password;
}

LegacyRelayLine migrateLegacyRelayPassword(const QString &line, const QString &key)
{
    const QString hex = line.trimmed();
    if (hex.isEmpty())
        return LegacyRelayLine::Blank;
    // Checked before decoding, so a held password gives StoreHeld even when the line is not
    // hexadecimal or no key is set.
    if (!storedRelayPassword().isEmpty())
        return LegacyRelayLine::StoreHeld;
    const std::optional<QByteArray> stored = Hex_Decode(hex);
    if (!stored)
        return LegacyRelayLine::NotHex;
    if (key.isEmpty())
        return LegacyRelayLine::NoKey;
    QString password;
    return saveUnmasked(*stored, key, password) ? LegacyRelayLine::Stored : LegacyRelayLine::Unsaved;
}
