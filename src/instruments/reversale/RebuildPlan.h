#pragma once

#include "instruments/reversale/AnnTxt.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class Rever_Acces;
class TrackEnv;

// The rebuild of the card's yearly logbook files from its track files: every IGC and GPX file
// of LOG and COMPET that decodes gives one row; the checked rows of each year are written into
// that year's file, the year and month taken from the file's name (yymm...).

struct RebuildRow
{
    QString LigCarnet; // the flight's logbook line
    QString LigDate;   // its take-off, "yyyy-MM-dd HH:mm:ss": the sort key
    QString LigFic;    // "LOG/" or "COMPET/" + the file's name
};

enum class RebuildRead { Row, Skipped, Unreadable };

// Reads the file `name` of `folder` (listed under `prefix`, "LOG" or "COMPET"). The extension is
// the text between the first and second "." of the name: IGC and GPX (any letter case) are
// decoded, others skipped, as are files of 100 characters or fewer. A file that does not decode
// (or cannot be read) is Unreadable. `env` is the tracks' context, the program's when empty.
RebuildRead readRebuildRow(const QString &folder, const QString &name, const QString &prefix, RebuildRow &row,
                           const std::shared_ptr<TrackEnv> &env = {});

// Orders rows from the oldest take-off to the newest; rows of the same take-off keep their order.
void sortRebuildRows(QList<RebuildRow> &rows);

// The text of a list row: "dd/mm/yy  hh:mm  <Duration> : hh:mm".
QString LigneLsb(const QString &line, const QString &path, const QString &durationWord);

// One year to write: "ANN20" + yy + ".TXT" from Tb_Month (0-11 the months, 12 the year, minutes
// carried into hours) and the checked flights in list order.
struct RebuildYear
{
    QString yy;
    std::array<Month_Total, 14> Tb_Month{};
    QList<AnnFlightLine> lines;
};

struct RebuildPlan
{
    QList<RebuildYear> years; // in the order of their first row
    QStringList purge;        // LigFic of the unchecked rows, when purging
    QStringList unnamed;      // LigFic of rows whose name gives no year and month (never written)
};

// Groups the rows by the year of their file names (over the whole list, so that each year is
// written once), counts the checked ones into their month and year, and lists the unchecked
// ones to delete when `purge`. A name must begin with two digits of year and a month 01-12.
RebuildPlan Comptage(const QList<RebuildRow> &rows, const QList<bool> &checked, bool purge);

// Writes one year into the card's VOLS, creating the file when missing. A failure is told to
// the user (no VOLS folder: row 287; a failed write: which file and why) and the earlier file
// stays. True when written.
bool Ann_Txt_Ecriture(const Rever_Acces &card, const RebuildYear &year);

// Deletes the track "LOG/name" or "COMPET/name" of the card; any other path, a missing file or
// a failed deletion does nothing.
void Del_Trace(const Rever_Acces &card, const QString &path);
