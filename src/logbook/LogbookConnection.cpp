/*
 * Gives each object its own uniquely named SQLite connection, so several can coexist, and
 * unregisters it on destruction.
 */
#include "logbook/LogbookConnection.h"

#include "logbook/LogbookSchema.h"

#include <QUuid>

ScopedLogbookConnection::ScopedLogbookConnection(const QString &path, Mode mode)
    : name(QStringLiteral("logbook-") + QUuid::createUuid().toString(QUuid::WithoutBraces)), mode(mode),
      connection(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name))
{
    connection.setDatabaseName(path);
}

ScopedLogbookConnection::~ScopedLogbookConnection()
{
    connection.close();
    // Drops this handle first, since Qt warns when a connection still in use is removed.
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

bool ScopedLogbookConnection::open()
{
    return openLogbookConnection(connection, &lastError, mode == Mode::ReadOnly);
}
