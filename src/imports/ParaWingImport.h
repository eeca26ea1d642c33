#pragma once

#include "imports/FlightRows.h"
#include "imports/ImportResult.h"
#include "imports/LineReading.h"
#include "jobs/Job.h"

#include <QSqlDatabase>
#include <QString>

// The logbook export of ParaWing: one flight per line, every double quote removed first, then
// fields split at every ";", numbered from 1: 1 date (day, month, year by "/" or "."), 2 site,
// 4 glider, 6 duration in whole minutes, 8 to 10 comment pieces, 18 take-off time (h:m or h:m:s).

// Reads one line of at least 17 fields. A two-digit year above 70 is 19xx, else 20xx, and so is
// a one-digit year; a longer one is the year itself. No field 18, or one without ":", gives
// 12:00:00. An empty duration is 0. The comment joins the non-empty pieces with ".".
// An empty line is ignored, and so is a first line whose first field does not begin with a
// digit (the column titles); a line with fewer fields, a date or time that does not exist, or
// a duration that is not a whole number of minutes is unreadable.
LineReading<FlightRow> readParaWingLine(const QString &line, bool firstLine = false);

// Adds every flight of the export to table Vol with UTC 0, committed in batches (CommitBatches).
// A flight the logbook holds already (same date, time and duration) is counted in
// `alreadyThere` and not stored again, so a file imported twice adds nothing the second time.
ImportResult importParaWing(QSqlDatabase &db, const QString &path);

// The job "ImportVols", on a connection of its own to the logbook file.
class Import_ParaWing : public Job
{
    Q_OBJECT

public:
    Import_ParaWing(QString logbookPath, QString file);

protected:
    void Event_Run() override;

private:
    const QString logbookPath;
    const QString file;
    const QString dbErrorText;
};
