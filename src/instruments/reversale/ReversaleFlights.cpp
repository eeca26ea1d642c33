/*
 * Turns a year's card lines into list rows, and carries out the backup and the deletion of one
 * flight. Row position ties the parts together: row i, line i of Revers_Ligne and the index handed
 * to Rever_Trace must mean the same flight, so the rows must have been made from the card's
 * present lines. A deletion runs in a fixed order: checks, track lookup, backup, removal, totals,
 * renaming and last the yearly file. Failures come back in the result for the caller to show.
 */
#include "instruments/reversale/ReversaleFlights.h"

#include "common/FileWriting.h"
#include "common/LeadingNumber.h"
#include "instruments/reversale/ReverAcces.h"
#include "instruments/reversale/ReverTrace.h"
#include "logbook/FlightExists.h"
#include "track/PointIGC.h"
#include "track/TraceIGC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Field n (from 1) of a yearly-file line, blanks around removed.
QString fieldOf(const QString &line, int n)
{
    return line.section(u';', n - 1, n - 1).trimmed();
}

// "LOG" or "COMPET" for a track file, from the name of the folder that holds it; the empty
// text for any other folder. The mount path plays no part: it may itself contain "log".
QString folderWord(const QString &track)
{
    const QString folder = QFileInfo(track).dir().dirName();
    if (folder.compare(QLatin1String("LOG"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("LOG");
    if (folder.compare(QLatin1String("COMPET"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("COMPET");
    return {};
}

// The part of a file name before its first ".", and the part between its first and second ".".
QString baseName(const QString &file)
{
    return QFileInfo(file).fileName().section(u'.', 0, 0).trimmed();
}

QString extensionOf(const QString &file)
{
    return QFileInfo(file).fileName().section(u'.', 1, 1).trimmed();
}

// Builds the track object of one line and empties fTrace when the lookup fails, so callers need to
// test only that field. With no env given, the object keeps the context it was made with.
std::unique_ptr<Rever_Trace> locate(const Rever_Acces &card, const CardFlightRow &row, int rank,
                                    const QString &line, const QString &year,
                                    const std::shared_ptr<TrackEnv> &env)
{
    auto trace = std::make_unique<Rever_Trace>(row.index, rank, year, line, card.No_Volume);
    if (env)
        trace->Trace->env = env;
    if (!trace->Trace_Locate())
        trace->fTrace.clear();
    return trace;
}

} // namespace

CardFileOps CardFileOps::system()
{
    return {[](const QString &path) { return QFile::remove(path); },
            [](const QString &from, const QString &to) { return QFile::rename(from, to); }};
}

QString paddedNumber(int value, int digits)
{
    // The sign stands outside the padding, so -5 in two digits gives "-05". Widening before the
    // negation keeps the smallest int from overflowing.
    if (value < 0)
        return u'-' + QString::number(-qint64(value)).rightJustified(digits, u'0');
    return QString::number(value).rightJustified(digits, u'0');
}

QList<CardFlightRow> cardFlightRows(const QStringList &lines, const QString &year, QSqlDatabase &db)
{
    QList<CardFlightRow> rows;
    rows.reserve(lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        CardFlightRow r;
        r.index = i;
        r.number = paddedNumber(i + 1, 3);
        // The line has only day and month; the year comes from the caller, so "05/07" of 2024
        // becomes "05/07/24".
        r.date = fieldOf(line, 1) + u'/' + year.right(2);
        r.time = fieldOf(line, 2);
        r.duration = fieldOf(line, 3);
        r.altitude = fieldOf(line, 4);
        r.latitude = fieldOf(line, 10);
        r.longitude = fieldOf(line, 12);
        r.known = Vol_Existe_Reversale(db, line, year);
        rows << r;
    }
    // The flights of a day, numbered from the bottom row up: the rows hold the file's lines in
    // reverse, so the day's first line of the file is 1.
    QString held;
    // No row's date is empty, as each has at least the added "/", so the bottom row always differs
    // from held and starts at 1. Rows dated 06/07, 05/07, 05/07 from the top down get the ranks 1,
    // 2, 1.
    int counter = 0;
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        if (rows[i].date != held) {
            held = rows[i].date;
            counter = 1;
        } else {
            ++counter;
        }
        rows[i].dayRank = counter;
    }
    return rows;
}

int monthOfDate(const QString &date)
{
    const QString month = date.section(u'/', 1, 1).trimmed();
    bool ok = false;
    const int m = month.toInt(&ok);
    // An unreadable month becomes 0, which deleteCardFlight turns away with every other value
    // outside 1 to 12.
    return ok ? m : 0;
}

QString dayKeyOfDate(const QString &date)
{
    // The year is left out, which is enough to compare rows of one year's list.
    return date.section(u'/', 0, 0).trimmed() + date.section(u'/', 1, 1).trimmed();
}

int minutesOfDuration(const QString &duration)
{
    return cardDurationMinutes(duration).value_or(0);
}

void lowerTotals(Month_Total &total, int minutes)
{
    total.Nb_Vols = qMax(0, total.Nb_Vols - 1);
    total.Total_Minutes = qMax(0, total.Total_Minutes - minutes);
    // Hours and minutes are worked out again from the total and never lowered on their own: 125
    // minutes less 40 leave 85, that is 1 hour and 25 minutes.
    total.Heures = total.Total_Minutes / 60;
    total.Minutes = total.Total_Minutes - 60 * total.Heures;
}

std::shared_ptr<PointIGC> takeOffMarker(const QString &date, const QString &time, const QString &label,
                                        const QString &value, const QString &latitude, const QString &longitude)
{
    const auto coordinate = [](const QString &text) {
        QString t = text.trimmed();
        // A leading plus is dropped before the number is read, so "+045.25" gives 45.25; a minus
        // stays and makes the value negative.
        if (t.startsWith(u'+'))
            t.remove(0, 1);
        return leadingNumber(t);
    };
    auto point = std::make_shared<PointIGC>();
    point->Comment = date + QStringLiteral("  ") + time + QStringLiteral("<BR>") + label + QStringLiteral(" : ") + value;
    point->Latitude = coordinate(latitude);
    point->Longitude = coordinate(longitude);
    if (point->Latitude == 0 || point->Longitude == 0)
        return nullptr;
    return point;
}

QString backupFolderName(const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return QString::number(d.year()) + u'_' + paddedNumber(d.month(), 2) + u'_' + paddedNumber(d.day(), 2) + u'_'
           + paddedNumber(t.hour(), 2) + u'_' + paddedNumber(t.minute(), 2) + u'_' + paddedNumber(t.second(), 2);
}

CardBackup backupCardFlight(const QString &workFolder, const QString &track, const QString &annFile,
                            const QDateTime &at)
{
    CardBackup b;
    if (workFolder.isEmpty() || track.isEmpty()) {
        b.missing = true;
        return b;
    }
    const QString folder = QDir(workFolder).filePath(QStringLiteral("Reversale/Sauvegarde/") + backupFolderName(at));
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        b.failure = CardBackup::Failure::NoFolder;
        b.failedFile = folder;
        return b;
    }
    b.folder = folder;
    QStringList sources{track};
    if (!annFile.isEmpty() && QFileInfo(annFile).isFile())
        sources << annFile;
    const QDir into(folder);
    // The track is copied first. The first failure ends the work and leaves in the folder what was
    // already copied; whole() is then false, although the folder name is set.
    for (const QString &source : sources) {
        const QString target = into.filePath(QFileInfo(source).fileName());
        try {
            copyWholeFile(source, target);
        } catch (const FileWriteError &e) {
            b.failure = CardBackup::Failure::CopyFailed;
            b.failedFile = e.path();
            b.reason = e.reason();
            return b;
        }
        // Both sizes are overwritten for each source, so after a success they are those of the
        // last file copied.
        b.expected = QFileInfo(source).size();
        b.copied = QFileInfo(target).size();
        if (b.copied != b.expected) {
            b.failure = CardBackup::Failure::Incomplete;
            b.failedFile = target;
            return b;
        }
    }
    return b;
}

DeletionResult deleteCardFlight(Rever_Acces &card, const QList<CardFlightRow> &rows, const DeletedFlight &flight,
                                const QString &year, const std::function<bool(const QString &track)> &backup,
                                const std::shared_ptr<TrackEnv> &env, const CardFileOps &ops)
{
    DeletionResult result;
    const int c = flight.row;
    // Read before the card is touched, because the month later indexes Revers_Mois at month - 1.
    const int month = monthOfDate(flight.date);
    if (month < 1 || month > 12) {
        result.outcome = DeletionOutcome::BadMonth;
        return result;
    }
    // The position must be valid in both lists, since the line is taken from one and the row from
    // the other.
    if (card.cardRoot().isEmpty() || c < 0 || c >= card.Revers_Ligne.size() || c >= rows.size()) {
        result.outcome = DeletionOutcome::NoCard;
        return result;
    }
    const auto found = locate(card, rows.at(c), flight.dayRank, card.Revers_Ligne.at(c), year, env);
    if (found->fTrace.isEmpty()) {
        result.outcome = DeletionOutcome::NoTrack;
        return result;
    }
    const QString track = found->fTrace;
    result.track = track;
    // An empty backup function skips this step, and the deletion then goes on without a copy.
    if (backup && !backup(track)) {
        result.outcome = DeletionOutcome::BackupFailed;
        return result;
    }
    // The line leaves the yearly file only once its track is gone.
    if (!ops.remove(track) || QFileInfo::exists(track)) {
        result.outcome = DeletionOutcome::RemoveRefused;
        return result;
    }
    // From here on the track is gone, so the totals and the yearly file are brought up to date
    // even when a renaming below is refused.
    result.outcome = DeletionOutcome::Deleted;
    const int minutes = minutesOfDuration(flight.duration);
    lowerTotals(card.Revers_Mois[size_t(month - 1)], minutes);
    lowerTotals(card.Revers_Year, minutes);

    // The later flights of the day stand above the flight; each one in the same folder takes
    // the name freed before it.
    QString freed = baseName(track);
    // The day's tracks may lie in LOG and in COMPET; only those of the deleted track's folder move
    // up.
    const QString word = folderWord(track);
    const QString key = dayKeyOfDate(flight.date);
    // With the day's tracks 1, 2 and 3 in one folder and 1 deleted, 2 takes the name of 1, then 3
    // takes the name of 2. Each track is looked up by its rank from before the deletion, which
    // still fits because its own file has not been renamed yet.
    for (int r = c - 1; r >= 0; --r) {
        const CardFlightRow &later = rows.at(r);
        // The rows of a day stand together, so the first other day ends the walk.
        if (dayKeyOfDate(later.date) != key)
            break;
        const auto next = locate(card, later, later.dayRank, card.Revers_Ligne.at(r), year, env);
        // A track not found or in the other folder is passed over and freed stays as it is, for
        // the next track that does belong to the folder.
        if (next->fTrace.isEmpty() || folderWord(next->fTrace) != word)
            continue;
        // Only the base name is handed on; the track keeps its own extension.
        const QString target = QFileInfo(next->fTrace).dir().filePath(freed + u'.' + extensionOf(next->fTrace));
        // A name in use is never taken.
        if (QFileInfo::exists(target) || !ops.rename(next->fTrace, target)) {
            // Going on would leave a gap in the chain of freed names. Renamings already made
            // stand, and the tracks further up keep their names.
            result.outcome = DeletionOutcome::RenameRefused;
            break;
        }
        result.renamed << QFileInfo(next->fTrace).fileName() + QStringLiteral(" -> ") + QFileInfo(target).fileName();
        // The name this track has just left is the one the next track may take.
        freed = baseName(next->fTrace);
    }
    // Done after the loop, which still reads Revers_Ligne by the old positions.
    card.Ecrit_Ann_Txt(c, year);
    return result;
}
