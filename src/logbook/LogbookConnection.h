#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// A connection of its own to a logbook file, for work on a thread other than the main one
// (Qt connections belong to the thread that made them). It is removed when this goes.
class ScopedLogbookConnection
{
public:
    enum class Mode { ReadOnly, ReadWrite };
    ScopedLogbookConnection(const QString &path, Mode mode);
    ~ScopedLogbookConnection();
    ScopedLogbookConnection(const ScopedLogbookConnection &) = delete;
    ScopedLogbookConnection &operator=(const ScopedLogbookConnection &) = delete;

    // Opens the file; a read-only connection never creates it. The error is kept on failure.
    bool open();
    QSqlDatabase &db() { return connection; }
    QSqlError error() const { return lastError; }

private:
    QString name;
    Mode mode;
    QSqlDatabase connection;
    QSqlError lastError;
};
