/*
 * Writes and reads fixture files whole, treating a failed write as fatal but a failed read as
 * empty bytes.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    // QFile does not create missing folders, so they are made before opening.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        qFatal("fixture file not written: %s", qPrintable(path));
    // Set after the flush, or closing would stamp the time again.
    if (modified.isValid() && !f.setFileTime(modified, QFileDevice::FileModificationTime))
        qFatal("fixture file time not set: %s", qPrintable(path));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing file and an empty one look the same to the caller.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
