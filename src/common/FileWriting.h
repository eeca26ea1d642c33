#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <stdexcept>

// A file that could not be written (or, for a copy, read); it names the file and the system's
// reason.
class FileWriteError : public std::runtime_error
{
public:
    FileWriteError(const QString &path, const QString &reason);
    QString path() const { return file; }
    QString reason() const { return why; }

private:
    QString file;
    QString why;
};

// The one way the program writes a file. The bytes go unbuffered into a file beside the target
// and replace it only once every write, the flush to disk and the rename succeeded: a full disk
// or a short write leaves the earlier file as it was. (A buffered QSaveFile may commit a
// truncated file when its last flush fails.)
class FileWriter
{
public:
    // Throws FileWriteError when the file cannot be begun.
    explicit FileWriter(const QString &path);
    // Without a commit nothing reaches the target.
    ~FileWriter();
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    // Each throws FileWriteError; after a failure the writer only cancels.
    void write(const char *data, qint64 size);
    void write(const QByteArray &bytes) { write(bytes.constData(), bytes.size()); }
    void commit();

    QString path() const { return target; }

private:
    [[noreturn]] void fail(const QString &reason);

    QString target;
    QSaveFile file;
};

// Replaces the file at path with bytes in one step. Throws FileWriteError.
void writeWholeFile(const QString &path, const QByteArray &bytes);

// Copies the content of source into target through a FileWriter, read back in full. Throws
// FileWriteError naming the file that failed.
void copyWholeFile(const QString &source, const QString &target);

// The message that tells the user which file could not be written and why, in their language.
QString unwrittenFileMessage(const FileWriteError &error);
