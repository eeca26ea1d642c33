#pragma once

#include "flight/TrackFiles.h"
#include "jobs/Job.h"

#include <QString>
#include <QStringList>

class QSqlDatabase;

// What became of the files of one import.
struct ImportSummary
{
    int inserted = 0;
    int alreadyStored = 0;
    int unreadable = 0;
    int undated = 0;         // GPX tracks without times: never stored
    int failed = 0;          // refused by the database
    QString firstError;      // the database's text for the first refusal
    QStringList failedFiles; // unreadable, undated or refused, in import order
    QStringList unreadableFiles; // those that could not be read: the listing's first, then the import's
    QStringList undatedFiles;    // GPX tracks without times, in the same order
};

// Decodes each file in full and stores its flight; a file that does not decode, cannot be dated
// or whose take-off time is stored already is passed over. The files are decoded in parallel,
// the flights stored in file order and committed in batches. Shows nothing.
ImportSummary importTrackFiles(QSqlDatabase &db, const QStringList &paths, const TrackDefaults &defaults);

// The end message: text row 252, then the count of each outcome under its own text row; the
// files that could not be read are named under their count, so that the user can find them.
QString importEndMessage(const ImportSummary &summary);

// The question before flights are stored: the count and row 178, in the singular for one.
QString flightsToInsertQuestion(int count);

// The job "Import_Vols": imports the given files into the logbook file on a connection of its
// own; its summary is left for the completion step (lastImportSummary).
class ImportFlights : public Job
{
    Q_OBJECT

public:
    ImportFlights(QString logbookPath, QStringList paths, TrackDefaults defaults, QStringList unreadableBefore = {},
                  QStringList undatedBefore = {});

protected:
    void Event_Run() override;

private:
    const QString logbookPath;
    const QStringList paths;
    const TrackDefaults defaults;
    const QStringList unreadableBefore; // track files that the listing could not read
    const QStringList undatedBefore;    // and those it found without times
    const QString dbErrorText;
};

inline const QString ImportOperation = QStringLiteral("Import_Vols");

// Written by the job before its end flag, read by the completion step after it.
ImportSummary lastImportSummary();
