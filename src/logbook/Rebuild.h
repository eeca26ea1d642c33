#pragma once

#include "jobs/Job.h"

#include <QSqlDatabase>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

// The logbook rebuild: a job copies Vol and Site into a fresh backup.db in the work folder,
// each column by its name, and every row it can read, past damaged pages; its completion step
// puts that file in place by a rename, keeps the previous logbook under its "_old." name and
// quits.
//
// Hand-over: the job writes these before it sets its end flag; the completion step reads them
// after it has seen the flag. The summary is empty unless both tables were copied.
extern QString Bilan_Backup_Db;
extern QString backupDbError; // why the job stopped short, for the completion step to show

// The rows the job wrote into backup.db; the completion step checks the file holds them.
struct RebuiltRows
{
    qint64 flights = 0;
    qint64 sites = 0;
};
extern RebuiltRows backupDbRows;

class BackupDb : public QThread
{
public:
    // Texts are taken from the application object here, on the starting thread.
    BackupDb(QString logbookPath, QString backupPath, std::atomic<bool> &finished, QObject *parent = nullptr);

    // The work on the calling thread, its failures kept for the completion step; the end
    // flag is left alone.
    void rebuild();

protected:
    // Sets the end flag on every path, also when the work throws.
    void run() final;
    // The copy, on the job's own connections.
    virtual void Event_Run();

private:
    const QString logbookPath;
    const QString backupPath;
    std::atomic<bool> &finished;
    const QString recovered;      // row 666
    const QString unableToDelete; // row 644
    const QString unableToCreate; // row 1
    const QString dbFileError;    // row 2
    const QString unableToModify; // row 344
    const QString rowsLost;
    const QString rowsLostAtLeast;
};

// Starts the rebuild of the open logbook on its own thread and returns the job, which deletes
// itself when it ends; app().Thread_Fin turns true then. The caller shows the wait window first
// (title row 667, warning row 320, operation "BackupDb", its 500 ms timer); the timer calls
// Fin_Backup_Db once it sees the flag.
BackupDb *Lance_Backup_Db();

// The rebuild of the open logbook as a job of the runner, for the stepping wait window
// (operation "BackupDb"); its work is BackupDb's, its inputs taken from App when it is made.
class BackupDbJob : public Job
{
public:
    BackupDbJob();
    ~BackupDbJob() override;

protected:
    void Event_Run() override;

private:
    std::atomic<bool> unused{false}; // the runner keeps the end flag
    BackupDb work;
};

// Registers the completion step "BackupDb": the wait window closes, then Fin_Backup_Db.
void registerRebuildStep();

// The completion step on the main thread: keeps a copy of the logbook under its "_old." name,
// renames a checked copy of backup.db over the logbook, shows the summary and row 648, then
// quits. When it stops short it says why and reopens the logbook, which is still the old one.
void Fin_Backup_Db(const std::function<void()> &quit = {});

// The name the previous logbook is kept under: its first "." becomes "_old.".
QString oldLogbookName(const QString &dbName);
