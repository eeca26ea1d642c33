#pragma once

#include "imports/ImportResult.h"
#include "imports/LineReading.h"
#include "imports/SiteRows.h"
#include "jobs/Job.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// The site file: our own site export and the downloadable site lists. One site per line, 17
// fields or more split at every ";" with no quoting, numbered from 0: 1 name, 2 latitude,
// 3 longitude, 4 altitude, 5 "Décollage" / "Atterrissage" / anything else, 7 orientation,
// 10 postcode, 11 locality, 12 country, 16 comment. A line whose field 0 is "POINT_ID" holds
// the column titles of a downloaded list.

// Reads one line: the name upper-cased; the locality with its first apostrophe made a blank,
// upper-cased; the type "D", "A" or empty (field 5 trimmed, letter case ignored); the
// orientation cut to 20 characters and the altitude to 4. Empty and title lines are ignored;
// a line with fewer than 17 fields or without a decimal latitude and longitude is unreadable
// (a decimal comma is read as a point).
LineReading<SiteRow> readSiteLine(const QString &line);

// Adds the file's sites to table Site, committed in batches (CommitBatches), passing over those
// at a position the logbook holds already (Site_Existe); `today` is their change date. A file
// without one readable site line among lines that cannot be read is not a site file.
ImportResult importSiteFile(QSqlDatabase &db, const QString &path, const QDate &today);

// The job "ImportCSV": imports a site file into the logbook file on a connection of its own.
// A site list the download window fetched is deleted afterwards; a file the user picked stays.
class Import_CSV : public Job
{
    Q_OBJECT

public:
    enum class Source { Picked, Downloaded };
    Import_CSV(QString logbookPath, QString file, Source source, QDate today);

protected:
    void Event_Run() override;

private:
    const QString logbookPath;
    const QString file;
    const Source source;
    const QDate today;
    const QString dbErrorText;
};
