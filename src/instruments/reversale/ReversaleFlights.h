#pragma once

#include "instruments/reversale/AnnTxt.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PointIGC;
class Rever_Acces;
class TrackEnv;

// What the Reversale flight window shows and does, without its window: the rows of a year's
// flights, the figures of the month grid, the dated backup of a card flight and the deletion of
// a flight from the card with the renumbering of its day's later tracks.

// A number with at least `digits` digits, zeros in front; a longer number is never cut.
QString paddedNumber(int value, int digits);

// One row of the card's flight list, made from line `index` of Revers_Ligne.
struct CardFlightRow
{
    QString number;   // index + 1, at least three digits
    QString date;     // dd/mm/yy
    QString time;     // take-off hh:mm
    QString duration; // hh:mm
    QString altitude; // highest altitude, as the line has it
    QString latitude; // take-off, as the line has it (signed decimal degrees)
    QString longitude;
    int index = 0;
    bool known = false; // the logbook holds the flight ("OLD"); else "NEW"
    int dayRank = 1;    // the flight's number within its day, the day's first line of the file 1
};

// The rows of `lines` (Revers_Ligne, the file's last line first) of `year` (four digits), each
// marked against the logbook `db`, then numbered within their day from the bottom up.
QList<CardFlightRow> cardFlightRows(const QStringList &lines, const QString &year, QSqlDatabase &db);

// The month of a dd/mm/yy date text, 0 when it cannot be read.
int monthOfDate(const QString &date);
// The day key of a dd/mm/yy date: day and month joined ("0507" for 05/07/24).
QString dayKeyOfDate(const QString &date);
// Minutes of an hh:mm duration text; 0 for one out of range (cardDurationMinutes).
int minutesOfDuration(const QString &duration);
// One flight of `minutes` less in a month's or a year's totals (never below zero).
void lowerTotals(Month_Total &total, int minutes);

// The take-off marker of a listed flight: its popup "date  time<BR>label : value" and the
// position read from the card's signed texts (blanks around ignored, leading zeros allowed).
// None when either coordinate reads as 0, which the card writes for a missing position.
std::shared_ptr<PointIGC> takeOffMarker(const QString &date, const QString &time, const QString &label,
                                        const QString &value, const QString &latitude, const QString &longitude);

// The backup folder's name for a backup started at `at`: year, month, day, hour, minute and
// second joined by "_", all but the year in two digits.
QString backupFolderName(const QDateTime &at);

// What a backup made.
struct CardBackup
{
    QString folder;       // the dated folder; empty when none could be made
    bool missing = false; // the work folder or the track was not given at all
    enum class Failure { None, NoFolder, CopyFailed, Incomplete };
    Failure failure = Failure::None;
    QString failedFile; // the folder or file concerned
    QString reason;     // the system's reason (CopyFailed)
    qint64 copied = 0;  // bytes of the copy and of its source (Incomplete)
    qint64 expected = 0;
    // Every file of the backup exists whole: only then may the flight leave the card.
    bool whole() const { return !folder.isEmpty() && !missing && failure == Failure::None; }
};

// Copies `track` and, when it exists, the yearly file `annFile` into
// `workFolder`/Reversale/Sauvegarde/<backupFolderName(at)>, each through the checked writer and
// then compared in size with its source. The backup is the only copy of a flight not yet in the
// logbook, so a copy that fails (a full or read-only work folder) is reported.
CardBackup backupCardFlight(const QString &workFolder, const QString &track, const QString &annFile,
                            const QDateTime &at);

// A flight of the list as the deletion sees it.
struct DeletedFlight
{
    int row = 0;        // index in Revers_Ligne
    QString date;       // dd/mm/yy
    QString duration;   // hh:mm
    int dayRank = 1;
};

// How a deletion ended.
enum class DeletionOutcome {
    Deleted,         // track removed, later tracks renumbered, yearly file rewritten
    NoTrack,         // the flight's track was not found: nothing changed
    BadMonth,        // the date names no month 1-12: nothing changed
    NoCard,          // the card has gone: nothing changed
    RemoveRefused,   // the card refused to remove the track: nothing changed
    BackupFailed,    // the track and yearly file could not be backed up whole: nothing changed
    RenameRefused,   // removed and rewritten, but a later track could not take the freed name
};

struct DeletionResult
{
    DeletionOutcome outcome = DeletionOutcome::NoCard;
    QString track;            // the flight's track file, once found
    QStringList renamed;      // "old name -> new name" for every renaming made
};

// How the deletion removes and renames files on the card; QFile's by default (a rename never
// replaces an existing file). Tests put a card that refuses in their place.
struct CardFileOps
{
    std::function<bool(const QString &path)> remove;
    std::function<bool(const QString &from, const QString &to)> rename;
    static CardFileOps system();
};

// Deletes `flight` of year `year` from the card `card`: finds its track (Rever_Trace), has
// `backup` copy it first (and stops, changing nothing, when it answers false), removes it, lowers the month's and the year's totals, gives each
// later flight of the same day whose track lies in the same folder the name freed before it,
// and rewrites the yearly file without the flight's line. `rows` are the list's rows (for the
// later flights of the day, which stand above the flight). Nothing on the card changes unless
// the track's removal succeeded; a name is only taken when it is free. `env` is the tracks'
// context (the program's when empty).
DeletionResult deleteCardFlight(Rever_Acces &card, const QList<CardFlightRow> &rows, const DeletedFlight &flight,
                                const QString &year, const std::function<bool(const QString &track)> &backup,
                                const std::shared_ptr<TrackEnv> &env = {}, const CardFileOps &ops = CardFileOps::system());
