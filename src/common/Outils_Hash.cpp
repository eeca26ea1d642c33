/*
 * Computes SHA-1 digests of streams and byte arrays.
 */
#include "common/Outils_Hash.h"

#include <QCryptographicHash>
#include <QIODevice>

QByteArray SHA1_Stream(QIODevice *stream)
{
    if (!stream || !stream->isReadable())
        return {};
    // A sequential device cannot rewind, so it is hashed from where it stands.
    if (!stream->isSequential() && stream->pos() != 0 && !stream->seek(0))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(stream))
        return {};
    return hash.result();
}

QByteArray SHA1_String(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}
