#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

// What SQLite runs on a connection and how it plans it, for the tests that check which statements
// go through an index.

// Records the text of every statement SQLite runs on a connection.
class StatementLog
{
public:
    explicit StatementLog(QSqlDatabase &db)
    {
        const QVariant v = db.driver()->handle();
        if (qstrcmp(v.typeName(), "sqlite3*") == 0)
            handle = *static_cast<sqlite3 *const *>(v.constData());
        if (handle)
            sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &StatementLog::record, this);
    }
    ~StatementLog()
    {
        if (handle)
            sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    }
    sqlite3 *handle = nullptr;
    QStringList statements; // each once

private:
    static int record(unsigned, void *self, void *statement, void *)
    {
        QStringList &list = static_cast<StatementLog *>(self)->statements;
        const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        if (!list.contains(sql))
            list << sql;
        return 0;
    }
};

// SQLite's plan of a statement, its steps joined by "; ". Asked of SQLite itself: Qt would
// want the parameters bound.
inline QString planOf(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *plan = nullptr;
    const QByteArray text = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &plan, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    QStringList steps;
    while (sqlite3_step(plan) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
    return steps.join(QStringLiteral("; "));
}

