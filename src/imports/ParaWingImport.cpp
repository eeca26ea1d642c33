/*
 * Imports flights from a ParaWing export into the logbook. The whole file is read as text and cut
 * into lines; each line is either turned into a FlightRow, ignored, or counted as skipped. A
 * readable flight is looked up in the logbook by date and duration, and stored through the batch
 * when it is not found. The field helpers return nullopt for a value that makes the whole line
 * unreadable, and a default for one that is merely absent. The job class wraps this with a
 * connection and publishes the result.
 */
#include "imports/ParaWingImport.h"

#include "app/App.h"
#include "imports/CommitBatches.h"
#include "imports/ImportText.h"
#include "logbook/LogbookConnection.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QTime>

#include <limits>

namespace {
// The least a line may have. The take-off time is the 18th field and so may be missing.
constexpr int ParaWingFields = 17;

// The field is taken by value because replace changes it in place.
std::optional<QDate> paraWingDate(QString field)
{
    const QStringList parts = field.replace(QLatin1Char('.'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.size() < 3)
        return std::nullopt;
    const std::optional<int> day = wholeNumber(parts[0]);
    const std::optional<int> month = wholeNumber(parts[1]);
    const QString yearText = parts[2].trimmed();
    std::optional<int> year = wholeNumber(yearText);
    // A negative year must go before the century is added: "-5" is two characters long and would
    // otherwise become 1995.
    if (!day || !month || !year || *year < 0)
        return std::nullopt;
    // The length of the text decides, not the number: "71" gives 1971, "70" gives 2070 and "5"
    // gives 2005, while "0098" stays 98 and is refused by the range test below.
    if (yearText.size() <= 2)
        *year += *year > 70 ? 1900 : 2000;
    const QDate date(*year, *month, *day);
    // QDate refuses days such as 31/02. The range keeps the year at four digits, as the stored
    // "yyyy-MM-dd" text needs.
    if (!date.isValid() || *year < 1000 || *year > 9999)
        return std::nullopt;
    return date;
}

std::optional<QTime> paraWingTime(const QStringList &fields)
{
    const QTime noon(12, 0, 0);
    if (fields.size() < 18)
        return noon;
    const QStringList parts = fields[17].split(QLatin1Char(':'));
    if (parts.size() < 2)
        return noon;
    const std::optional<int> h = wholeNumber(parts[0]);
    const std::optional<int> m = wholeNumber(parts[1]);
    const std::optional<int> s = parts.size() >= 3 ? wholeNumber(parts[2]) : std::optional<int>(0);
    // Once the field has a colon it counts as a time, so "ab:10" makes the line unreadable instead
    // of falling back to noon.
    if (!h || !m || !s)
        return std::nullopt;
    const QTime time(*h, *m, *s);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<int> paraWingMinutes(const QString &field)
{
    if (field.trimmed().isEmpty())
        return 0;
    const std::optional<int> minutes = wholeNumber(field);
    // The upper bound keeps the later conversion to seconds within int: 35791394 minutes give
    // 2147483640 seconds, and one minute more would overflow.
    if (!minutes || *minutes < 0 || *minutes > std::numeric_limits<int>::max() / 60)
        return std::nullopt;
    return minutes;
}
} // namespace

LineReading<FlightRow> readParaWingLine(const QString &rawLine, bool firstLine)
{
    const QString line = QString(rawLine).remove(QLatin1Char('"'));
    if (line.trimmed().isEmpty())
        return LineReading<FlightRow>::ignored();
    // Empty parts are kept because fields are found by position; dropping one would shift all that
    // follow.
    const QStringList f = line.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    // Column titles: a first line whose first field is no date at all.
    const QString first = f[0].trimmed();
    // A first line that begins with a digit is read as a flight, so an export without titles does
    // not lose its first one.
    if (firstLine && (first.isEmpty() || !first.at(0).isDigit()))
        return LineReading<FlightRow>::ignored();
    if (f.size() < ParaWingFields)
        return LineReading<FlightRow>::unreadable();
    const std::optional<QDate> date = paraWingDate(f[0]);
    const std::optional<QTime> time = paraWingTime(f);
    const std::optional<int> minutes = paraWingMinutes(f[5]);
    if (!date || !time || !minutes)
        return LineReading<FlightRow>::unreadable();

    FlightRow row;
    row.date = QDateTime(*date, *time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    row.seconds = *minutes * 60;
    // 95 minutes become 5700 seconds and "1h35mn"; the minutes are not padded, so 65 gives
    // "1h5mn".
    row.duration = QString::number(*minutes / 60) + QLatin1Char('h') + QString::number(*minutes % 60)
                   + QStringLiteral("mn");
    // The indexes count from 0, one less than the field numbers in the header: f[1] is field 2.
    row.site = f[1];
    row.glider = f[3];
    row.comment = f[7];
    // The pieces "a", "" and "b" give "a.b": an empty one adds no dot.
    for (const QString &piece : {f[8], f[9]}) {
        if (piece.isEmpty())
            continue;
        row.comment = row.comment.isEmpty() ? piece : row.comment + QLatin1Char('.') + piece;
    }
    return {LineKind::Record, row};
}

ImportResult importParaWing(QSqlDatabase &db, const QString &path)
{
    ImportResult r;
    r.path = path;
    const std::optional<QString> text = readImportText(path);
    if (!text) {
        r.file = ImportResult::File::Unreadable;
        return r;
    }
    FlightInserter inserter(db, {QStringLiteral("UTC")}, {0});
    CommitBatches batches(db, r);
    // A file imported twice, or again after an interrupted run, must not store its flights
    // twice: rows of the open batch are seen too, on the same connection.
    QSqlQuery stored(db);
    // The date compared is the full text with the time of day, and the duration is in seconds, so
    // two flights of one day with different take-off times are told apart.
    stored.prepare(QStringLiteral("SELECT 1 FROM Vol WHERE V_Date = ? AND V_Duree = ? LIMIT 1"));
    int flights = 0;
    bool firstLine = true;
    for (const QString &line : importLines(*text)) {
        const LineReading<FlightRow> reading = readParaWingLine(line, firstLine);
        // Blank lines above the column titles do not use up the first-line rule; the first line
        // with content does.
        if (!line.trimmed().isEmpty())
            firstLine = false;
        if (reading.kind == LineKind::Ignored)
            continue;
        if (reading.kind == LineKind::Unreadable) {
            ++r.skipped;
            continue;
        }
        // Counted before the lookup, so a file whose flights are all known already is still taken
        // as a ParaWing export.
        ++flights;
        stored.addBindValue(reading.record.date);
        stored.addBindValue(reading.record.seconds);
        const bool known = stored.exec() && stored.next();
        // Ends the lookup's result set, so no read is left open while the batch stores or commits.
        stored.finish();
        if (known) {
            ++r.alreadyThere;
            continue;
        }
        batches.store(inserter, reading.record);
    }
    batches.finish();
    // A file that is empty or holds titles alone has no skipped line and is not reported as being
    // of another format.
    if (flights == 0 && r.skipped > 0)
        r.file = ImportResult::File::NotOfFormat;
    return r;
}

Import_ParaWing::Import_ParaWing(QString logbookPath, QString file)
    : logbookPath(std::move(logbookPath)), file(std::move(file)), dbErrorText(app().T(2))
{
    app().Compteur = 0;
    publishImportResult({});
}

void Import_ParaWing::Event_Run()
{
    ScopedLogbookConnection connection(logbookPath, ScopedLogbookConnection::Mode::ReadWrite);
    if (!connection.open())
        throw JobFailure(dbErrorText + connection.error().text());
    // The result is published before the count is set. Flights already there or skipped are not
    // part of that count.
    const ImportResult result = importParaWing(connection.db(), file);
    publishImportResult(result);
    app().Compteur = result.stored;
}
