#include "imports/CommitBatches.h"

#include "imports/ImportResult.h"

#include <QSqlError>

namespace {
constexpr int BatchRows = 1000;
constexpr int BatchMs = 250;
} // namespace

CommitBatches::CommitBatches(QSqlDatabase &db, ImportResult &result) : db(db), result(result) {}

CommitBatches::~CommitBatches()
{
    finish();
}

void CommitBatches::beforeRow()
{
    if (inTransaction)
        return;
    // Without a transaction every row commits on its own, which is only slower.
    inTransaction = db.transaction();
    batchAge.start();
}

void CommitBatches::rowStored()
{
    if (!inTransaction) {
        ++result.stored;
        return;
    }
    ++pending;
    if (pending >= BatchRows || batchAge.elapsed() >= BatchMs)
        commit();
}

void CommitBatches::rowRefused(const QString &error)
{
    commit();
    refuse(1, error);
}

void CommitBatches::finish()
{
    commit();
}

void CommitBatches::commit()
{
    if (!inTransaction)
        return;
    inTransaction = false;
    const int rows = pending;
    pending = 0;
    if (db.commit()) {
        result.stored += rows;
        return;
    }
    // The batch is lost as a whole (a full disk, a transaction the database rolled back itself).
    const QString error = db.lastError().databaseText();
    db.rollback();
    refuse(rows, error);
}

void CommitBatches::refuse(int rows, const QString &error)
{
    if (rows <= 0)
        return;
    if (result.refused == 0)
        result.firstRefusal = error;
    result.refused += rows;
}
