#pragma once

#include "photos/ExifTool.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTest>

// A real JPEG photo of `size`, filled with `colour`, saved at `path`; when `taken` is valid the
// metadata tool gives it that capture date (DateTimeOriginal and CreateDate) and the file's
// modification time is set back an hour, as a camera's card would have it.
inline bool makePhoto(const QString &path, QSize size, QColor colour, const QDateTime &taken = {})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, "JPG"))
        return false;
    if (!taken.isValid())
        return true;
    const QString stamp = taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!Outils_Photo::Exiftool_Present())
        return false;
    const auto r = Outils_Photo::run({QStringLiteral("-datetimeoriginal=") + stamp, QStringLiteral("-createdate=") + stamp,
                                      QStringLiteral("-overwrite_original"), path},
                                     30000);
    if (r.exitCode != 0)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    return f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}
