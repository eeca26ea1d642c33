#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A file that could not be written; the text names the file and the system's reason.
class FileWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file at path with bytes in one step: a failed or short write leaves the earlier
// file as it was. Throws FileWriteError.
void writeWholeFile(const QString &path, const QByteArray &bytes);
