#pragma once

#include "jobs/Job.h"

#include <QString>
#include <QStringList>

// Carrying the logbook files between the logbook folder and another folder. A logbook file is
// a file whose name extension (after the last dot) is "db" in any letter case; every other
// entry of either folder is left alone.

bool isLogbookFile(const QString &fileName);

// The names of the logbook files in `folder`, in name order; listed once, before anything moves.
QStringList logbookFilesIn(const QString &folder);

// The logbook files of `from` that `to` already holds an entry of the same name for.
QStringList logbookMoveCollisions(const QString &from, const QString &to);

// Moves the logbook files of `from` into `to`, all or none. Refused with JobFailure, before
// anything moves, when `to` is not a folder, is `from` itself, or already holds an entry named
// like one of the logbook files. Across file systems each file is copied and checked (its size;
// SQLite's quick_check for a SQLite file) and the sources go only once every copy is whole. A
// file that cannot be carried ends the move with a JobFailure naming it, after the files already
// carried are taken back: every logbook is then where it was. Sources that could not be removed
// after a whole copy are named in a JobFailure too; their copies stay.
void moveLogbookFiles(const QString &from, const QString &to);

// Copies the logbook files of `from` into `to`, each written and checked beside its final name
// and renamed over a file of the same name only, so no other file of `to` is ever deleted and a
// failed copy leaves the earlier one whole. Refused with JobFailure when `to` is not a folder or
// is `from` itself. Returns the names that could not be copied, among them those whose place in
// `to` is taken by a folder or a link.
QStringList copyLogbookFiles(const QString &from, const QString &to);

// The job "DropTransfert": moves the logbooks; by default from App::WpathDb to App::WpathDrop,
// read when the job is made. A failed move ends it with moveLogbookFiles's JobFailure.
class DropFolder : public Job
{
    Q_OBJECT

public:
    DropFolder();
    DropFolder(const QString &from, const QString &to);

protected:
    void Event_Run() override;

private:
    const QString from;
    const QString to;
};

// The job "CopieCarnet": copies the logbooks; folders as for DropFolder.
class CopyDb : public Job
{
    Q_OBJECT

public:
    CopyDb();
    CopyDb(const QString &from, const QString &to);

protected:
    void Event_Run() override;

private:
    const QString from;
    const QString to;
};
