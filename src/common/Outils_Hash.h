#pragma once

#include <QByteArray>

class QIODevice;

// SHA-1 digests, 20 bytes, most significant byte of each word first.

// The digest of every byte of a readable stream (read from its start when it can seek), leaving
// it at its end. Empty for a null or unreadable stream, never a partial digest.
QByteArray SHA1_Stream(QIODevice *stream);
// The digest of the bytes exactly as given, no text conversion.
QByteArray SHA1_String(const QByteArray &bytes);
