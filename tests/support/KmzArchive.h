#pragma once

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>

#include <unzip.h>

// The entries of a KMZ (ZIP) archive by name, read with minizip; empty for an archive that
// cannot be read.
inline QMap<QString, QByteArray> kmzEntries(const QString &path)
{
    QMap<QString, QByteArray> entries;
    unzFile archive = unzOpen64(QFile::encodeName(path).constData());
    if (!archive)
        return entries;
    for (int more = unzGoToFirstFile(archive); more == UNZ_OK; more = unzGoToNextFile(archive)) {
        char name[1024];
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(archive) != UNZ_OK)
            break;
        QByteArray bytes(qsizetype(info.uncompressed_size), Qt::Uninitialized);
        const int n = bytes.isEmpty() ? 0 : unzReadCurrentFile(archive, bytes.data(), unsigned(bytes.size()));
        unzCloseCurrentFile(archive);
        if (n != int(bytes.size()))
            break;
        entries.insert(QString::fromUtf8(name), bytes);
    }
    unzClose(archive);
    return entries;
}

// The first entry's name: the document a globe viewer opens.
inline QString kmzFirstEntry(const QString &path)
{
    QString first;
    unzFile archive = unzOpen64(QFile::encodeName(path).constData());
    if (!archive)
        return first;
    char name[1024];
    if (unzGoToFirstFile(archive) == UNZ_OK && unzGetCurrentFileInfo64(archive, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
        first = QString::fromUtf8(name);
    unzClose(archive);
    return first;
}

// The KML document of a KMZ archive, as text.
inline QString kmzDocument(const QString &path)
{
    return QString::fromUtf8(kmzEntries(path).value(QStringLiteral("doc.kml")));
}
