#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// Bytes as lower-case hexadecimal digit pairs, separated by one blank when `spaced`.
QString Hex_Encode(const QByteArray &bytes, bool spaced);
// The decoding dictionary: upper-case pair "00" ... "FF" to its byte.
QHash<QString, char> Hex_Table();
// The bytes of a text of hexadecimal digit pairs, either letter case. Nothing when a pair holds
// anything but two hexadecimal digits, or when one digit is left over.
std::optional<QByteArray> Hex_Decode(const QString &text);

// The masking of the relay password's older stored form: an RC4 keystream with one extra XOR.
// The same call masks a password and unmasks the masked bytes. An empty key masks with zeros.
QByteArray legacyRelayMask(const QByteArray &data, const QString &key);

// The relay password, which lives in one credential-store entry as plain text. When the store
// holds none and `stored` (an older masked form, as Hex_Decode gives it) is not empty, it is
// unmasked with `key` and saved to the store so that later calls and runs find it there; that
// needs a key, since nothing is built in. Empty when there is no password.
QString Mail_Secret(const QByteArray &stored = {}, const QString &key = {});

// What became of a relay-password line of an older settings file.
enum class LegacyRelayLine {
    Blank,     // nothing to read
    Stored,    // unmasked and saved to the credential store
    StoreHeld, // the store already held a password, which is kept
    NoKey,     // no masking key configured: the line cannot be read
    NotHex,    // not a hexadecimal text: nothing can be read from it
    Unsaved,   // unmasked, but the credential store refused it
};
// Reads a non-blank relay-password line of an older settings file (the hexadecimal text of the
// masked password) into the credential store, once. Settings files are then written with that
// line empty, so a later run finds it blank. The store's own password, when it holds one, wins.
LegacyRelayLine migrateLegacyRelayPassword(const QString &line, const QString &key);
