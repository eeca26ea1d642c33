#include "common/FileWriting.h"

#include <QSaveFile>

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileWriteError(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
}
