/*
 * Turns a tab-separated flight export into rows of table Vol. Each line is first split and judged:
 * ignored, unreadable or a record. Only records reach the inserter, through a batch object that
 * commits them in groups and counts them into the same result. The entry point at the end runs
 * this on the open logbook and shows the count with any problems.
 */
#include "imports/FlychartImport.h"

#include "common/Outils_Dialog.h"
#include "imports/CommitBatches.h"
#include "imports/ImportText.h"
#include "logbook/LogbookSchema.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace {
constexpr int FieldsTaken = 7;
constexpr int FieldsRead = 15;

// "h:m[:s]" as a time of day.
std::optional<QTime> clockTime(const QString &field)
{
    const QStringList p = field.split(QLatin1Char(':'));
    if (p.size() < 2)
        return std::nullopt;
    const std::optional<int> h = wholeNumber(p[0]);
    const std::optional<int> m = wholeNumber(p[1]);
    // Missing seconds count as zero, so "10:05" is read as 10:05:00; a part that is present but no
    // whole number refuses the time.
    const std::optional<int> s = p.size() >= 3 ? wholeNumber(p[2]) : std::optional<int>(0);
    if (!h || !m || !s)
        return std::nullopt;
    const QTime t(*h, *m, *s);
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

std::optional<QDate> flychartDate(const QString &field)
{
    const QStringList p = field.split(QLatin1Char('.'));
    if (p.size() < 3)
        return std::nullopt;
    const std::optional<int> day = wholeNumber(p[0]);
    const std::optional<int> month = wholeNumber(p[1]);
    const QString yearText = p[2].trimmed();
    std::optional<int> year = wholeNumber(yearText);
    // The year is judged by its written length: "24" becomes 2024 and "2024" stays, while a
    // three-character year such as "024" is refused rather than guessed.
    if (!day || !month || !year || *year < 0 || (yearText.size() > 2 && yearText.size() != 4))
        return std::nullopt;
    if (yearText.size() <= 2)
        *year += 2000;
    const QDate d(*year, *month, *day);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Seconds of a duration "h:m[:s]", the fraction dropped.
std::optional<int> durationSeconds(const QStringList &p)
{
    if (p.size() < 2)
        return std::nullopt;
    // Summed as a double because a part may carry a fraction: "0:1.5" gives 90 seconds. Parts
    // after the third are not read.
    double total = 0;
    const double weights[] = {3600, 60, 1};
    for (qsizetype i = 0; i < std::min<qsizetype>(p.size(), 3); ++i) {
        bool ok = false;
        const double v = p[i].trimmed().toDouble(&ok);
        if (!ok || v < 0 || !std::isfinite(v))
            return std::nullopt;
        // For "1:05:30" this adds 3600, 300 and 30, which makes 3930.
        total += v * weights[i];
    }
    // The limit lies below the largest 32-bit int, so the conversion that follows cannot overflow.
    if (total > 1e9)
        return std::nullopt;
    return int(total);
}

QString padded(const char *label)
{
    // Decoded before padding so that the width counts characters, not bytes: "Dénivelé" is 8
    // characters but 10 bytes in UTF-8, and still gets 12 spaces.
    return QString::fromUtf8(label).leftJustified(20, QLatin1Char(' '));
}
} // namespace

QString flychartComment(const QString &heightDifference, const QString &distance, const QString &maxAltitude,
                        const QString &gain, const QString &sink, const QString &climb)
{
    const QChar eol = QLatin1Char('\n');
    QString s;
    s += QString(13, QLatin1Char(' ')) + QStringLiteral("Import Flychart") + eol;
    s += QString(33, QLatin1Char('-')) + eol;
    s += padded("Dénivelé") + QStringLiteral(": ") + heightDifference + QStringLiteral(" m") + eol;
    s += padded("Distance") + QStringLiteral(":  ") + distance + QStringLiteral(" km") + eol;
    s += padded("Alt. Max.") + QStringLiteral(": ") + maxAltitude + QStringLiteral(" m") + eol;
    s += padded("Gain") + QStringLiteral(": ") + gain + QStringLiteral(" m") + eol;
    s += padded("Taux de chute") + QStringLiteral(": ") + sink + QStringLiteral(" m/s") + eol;
    s += padded("Taux de montée") + QStringLiteral(": ") + climb + QStringLiteral(" m/s") + eol;
    return s;
}

LineReading<FlightRow> readFlychartLine(const QString &line)
{
    const QStringList f = line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
    // Reading f[0] needs no size test, since a split that keeps empty parts gives at least one
    // field, even for an empty line.
    bool numeric = false;
    const double first = f[0].trimmed().toDouble(&numeric);
    if (line.size() <= 20 || f.size() < FieldsTaken || !numeric || !(first > 0))
        return LineReading<FlightRow>::ignored();
    // The line already looks like a flight, so missing fields make it unreadable, which the import
    // counts, rather than ignored. This also guards the indexes up to f[14] below.
    if (f.size() < FieldsRead)
        return LineReading<FlightRow>::unreadable();
    const std::optional<QDate> date = flychartDate(f[2]);
    const std::optional<QTime> time = clockTime(f[3]);
    const QStringList duration = f[6].split(QLatin1Char(':'));
    const std::optional<int> seconds = durationSeconds(duration);
    if (!date || !time || !seconds)
        return LineReading<FlightRow>::unreadable();

    FlightRow row;
    row.date = QDateTime(*date, *time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    row.seconds = *seconds;
    // Both parts exist, because durationSeconds refuses fewer than two. They are copied as
    // written, so "1:5" gives "1h5mn" while row.seconds holds 3900.
    row.duration = duration[0] + QLatin1Char('h') + duration[1] + QStringLiteral("mn");
    row.site = f[4];
    row.glider = f[10].left(10);
    row.comment = flychartComment(f[7], f[8], f[11], f[12], f[13], f[14]);
    return {LineKind::Record, row};
}

ImportResult importFlychart(QSqlDatabase &db, const QString &path)
{
    ImportResult r;
    r.path = path;
    const std::optional<QString> text = readImportText(path);
    if (!text) {
        r.file = ImportResult::File::Unreadable;
        return r;
    }
    FlightInserter inserter(db, {QStringLiteral("V_Pays")}, {QStringLiteral("")});
    CommitBatches batches(db, r);
    for (const QString &line : importLines(*text)) {
        const LineReading<FlightRow> reading = readFlychartLine(line);
        if (reading.kind == LineKind::Ignored)
            continue;
        if (reading.kind == LineKind::Unreadable) {
            ++r.skipped;
            continue;
        }
        batches.store(inserter, reading.record);
    }
    // Commits the last open batch while r can still take its counts; the destructor would do so
    // only after the return value is formed.
    batches.finish();
    return r;
}

void Import_Flychart(const QString &file)
{
    const ImportResult result = importFlychart(logbookDb(), file);
    QString message = QStringLiteral("Traités : ") + QString::number(result.stored);
    if (const QString problems = importProblems(result); !problems.isEmpty())
        message += QLatin1Char('\n') + problems;
    Message_OK(message);
}
