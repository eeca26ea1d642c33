#include "common/FileWriting.h"

#include "app/OwnTexts.h"
#include "app/Texts.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

FileWriteError::FileWriteError(const QString &path, const QString &reason)
    : std::runtime_error(QStringLiteral("%1: %2").arg(path, reason).toStdString()), file(path), why(reason)
{
}

FileWriter::FileWriter(const QString &path) : target(path), file(path)
{
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileWriteError(target, file.errorString());
}

FileWriter::~FileWriter()
{
    if (file.isOpen())
        file.cancelWriting(); // QSaveFile then drops its temporary file
}

void FileWriter::fail(const QString &reason)
{
    if (file.isOpen())
        file.cancelWriting();
    throw FileWriteError(target, reason);
}

void FileWriter::write(const char *data, qint64 size)
{
    if (!file.isOpen())
        throw FileWriteError(target, qt_error_string(EBADF));
    // Unbuffered: the count is what reached the file system.
    const qint64 written = file.write(data, size);
    if (written != size)
        fail(written < 0 || file.error() != QFileDevice::NoError ? file.errorString()
                                                                 : qt_error_string(EFBIG));
}

void FileWriter::commit()
{
    if (!file.isOpen())
        throw FileWriteError(target, qt_error_string(EBADF));
    // QSaveFile syncs too but ignores the answer; a file system that fails only here (a full
    // network share) must not replace the earlier file.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        fail(qt_error_string(errno));
    if (!file.commit())
        throw FileWriteError(target, file.errorString());
}

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    FileWriter out(path);
    out.write(bytes);
    out.commit();
}

void copyWholeFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileWriteError(source, in.errorString());
    FileWriter out(target);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            throw FileWriteError(source, in.errorString());
        if (n == 0)
            break;
        out.write(buffer.constData(), n);
        copied += n;
    }
    // A file that changed size while read would give a copy of neither state.
    if (copied != in.size())
        throw FileWriteError(source, qt_error_string(EIO));
    out.commit();
}

QString unwrittenFileMessage(const FileWriteError &error)
{
    return T(OwnText::fileNotWritten) + QLatin1Char('\n') + QDir::toNativeSeparators(error.path())
        + QLatin1Char('\n') + error.reason();
}
