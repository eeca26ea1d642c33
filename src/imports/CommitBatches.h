#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>

struct ImportResult;

// The commits of an import. One commit per row costs a disk flush each, which makes a file of
// thousands of rows take minutes; so the rows are committed in batches, closed after 1,000 rows
// or a quarter of a second, whichever comes first, and at the end. A row counts as stored only
// once its batch is committed; a row the database refuses closes the batch before it, so that
// a refusal never takes rows already counted with it. Rows read back on the same connection
// (the duplicate test) see the batch's rows at once.
class CommitBatches
{
public:
    CommitBatches(QSqlDatabase &db, ImportResult &result);
    ~CommitBatches(); // commits what is pending
    CommitBatches(const CommitBatches &) = delete;
    CommitBatches &operator=(const CommitBatches &) = delete;

    // Before each insert: opens a batch when none is open.
    void beforeRow();
    void rowStored();
    void rowRefused(const QString &error);
    // Stores one row through `inserter` (whose insert(row, &error) says whether the database
    // took it) in the open batch, and counts it stored or refused.
    template <class Inserter, class Row>
    void store(Inserter &inserter, const Row &row)
    {
        QString error;
        beforeRow();
        if (inserter.insert(row, &error))
            rowStored();
        else
            rowRefused(error);
    }
    // Commits what is pending; the result's counts are final afterwards.
    void finish();

private:
    void commit();
    void refuse(int rows, const QString &error);

    QSqlDatabase &db;
    ImportResult &result;
    QElapsedTimer batchAge;
    int pending = 0;
    bool inTransaction = false;
};
