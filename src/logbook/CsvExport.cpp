/*
 * Turns the rows of the Vol table into semicolon-separated text and, on request, writes each
 * non-blank stored track to its own file along the way. The text is only built in memory; saving
 * it is a separate call. Both kinds of file go through one Windows-1252 writer, which turns a
 * write error into false and a reason.
 */
#include "logbook/CsvExport.h"

#include "common/Cp1252.h"
#include "common/FileWriting.h"
#include "logbook/LogbookSchema.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
bool writeCp1252(const QString &path, const QString &text, QString *reason = nullptr)
{
    try {
        writeWholeFile(path, encodeCp1252(text));
    } catch (const FileWriteError &e) {
        if (reason)
            *reason = e.reason();
        return false;
    }
    return true;
}

// Fields that would break the row are quoted, quotes doubled; all others stay as they are.
QString csvField(const QString &value)
{
    static const QString special = QStringLiteral(";\"\r\n");
    for (const QChar c : value) {
        if (special.contains(c)) {
            // The inner quotes are doubled before the outer pair is added, so the outer ones stay
            // single: a;b"c becomes "a;b""c".
            QString quoted = value;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return value;
}

// V_Date is data an import can fill: only [0-9A-Za-z_] reach the file name.
QString igcStem(const QString &date)
{
    // For example 2024-05-01 12:30:00 becomes 2024_05_01_12_30_00.
    QString stem = date;
    for (QChar &c : stem) {
        const char16_t u = c.unicode();
        const bool safe = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!safe)
            c = QLatin1Char('_');
    }
    return stem;
}

const QString CrLf = QStringLiteral("\r\n");
} // namespace

LogbookCsv Export_Carnet_CSV(QSqlDatabase &db, const QString &year, bool withIgc, const QString &igcFolder)
{
    LogbookCsv result;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ran;
    // Numbers are written as the database writes them as text (46.0, not 46).
    const QString select = QStringLiteral(
        "SELECT *, CAST(UTC AS TEXT) AS csv_utc, CAST(V_AltDeco AS TEXT) AS csv_alt, "
        "CAST(V_LatDeco AS TEXT) AS csv_lat, CAST(V_LongDeco AS TEXT) AS csv_lon FROM Vol ");
    if (year.isEmpty()) {
        ran = q.exec(select + QStringLiteral("ORDER BY V_Date DESC"));
    } else {
        // V_Date is compared as text, which follows time order because its parts run from year to
        // second at fixed width; both bounds are included.
        q.prepare(select + QStringLiteral("WHERE V_Date >= ? AND V_Date <= ? ORDER BY V_Date DESC"));
        q.addBindValue(year + QStringLiteral("-01-01 00:00:00"));
        q.addBindValue(year + QStringLiteral("-12-31 23:59:59"));
        ran = q.exec();
    }
    // Here text is still empty and ok still true, so a failed query shows only by the missing
    // header; a query that finds no flight returns the header alone.
    if (!ran)
        return result;

    const QSqlRecord rec = q.record();
    const int date = rec.indexOf(QStringLiteral("V_Date"));
    // The order must match the header from UTC on. A name absent from the result has index -1 and
    // yields an empty field, so later values keep their place.
    const int columns[] = {rec.indexOf(QStringLiteral("csv_utc")),  rec.indexOf(QStringLiteral("V_sDuree")),
                           rec.indexOf(QStringLiteral("V_Site")),   rec.indexOf(QStringLiteral("V_Pays")),
                           rec.indexOf(QStringLiteral("csv_alt")),  rec.indexOf(QStringLiteral("csv_lat")),
                           rec.indexOf(QStringLiteral("csv_lon")),  rec.indexOf(QStringLiteral("V_Engin")),
                           rec.indexOf(QStringLiteral("V_Commentaire"))};
    const int igc = rec.indexOf(QStringLiteral("V_IGC"));
    const auto value = [&q](int column) { return column < 0 ? QString() : q.value(column).toString(); };

    QString &text = result.text;
    if (withIgc)
        text += QStringLiteral("Fichier IGC;");
    text += QStringLiteral("Date;Heure;UTC;Durée;Site;Pays;Alt;Latitude;Longitude;Appareil;Commentaire") + CrLf;

    while (q.next()) {
        const QString vDate = value(date);
        // 2024-05-01 12:30:00 gives 2024-05-01 and 12:30; the seconds are dropped.
        QString line = csvField(vDate.left(10)) + QLatin1Char(';') + csvField(vDate.mid(11, 5)) + QLatin1Char(';');
        for (const int column : columns)
            line += csvField(value(column)) + QLatin1Char(';');
        if (withIgc) {
            const QString track = value(igc);
            // A flight without a track still gets an empty first field, or its values would slide
            // one column left under the header.
            if (track.trimmed().isEmpty()) {
                line.prepend(QLatin1Char(';'));
            } else {
                const QString stem = igcStem(vDate);
                const QString path = QDir(igcFolder).filePath(stem + QStringLiteral(".igc"));
                // The first file that cannot be written ends the export: text then holds only the
                // rows before it, and files already written remain.
                if (!writeCp1252(path, track, &result.failure)) {
                    result.ok = false;
                    result.failedFile = path;
                    return result;
                }
                // The very name written: on a case-sensitive file system ".IGC" opens nothing.
                line.prepend(QFileInfo(path).fileName() + QLatin1Char(';'));
            }
        }
        text += line + CrLf;
    }
    return result;
}

LogbookCsv Export_Carnet_CSV(const QString &year, bool withIgc, const QString &igcFolder)
{
    return Export_Carnet_CSV(logbookDb(), year, withIgc, igcFolder);
}

bool saveLogbookCsv(const QString &path, const QString &text, QString *reason)
{
    return writeCp1252(path, text, reason);
}

QString exportFileStamp(const QString &dbName, const QString &yearText, const QDateTime &now)
{
    // The year comes from stored dates: keep it to letters and digits.
    QString year = yearText;
    for (QChar &c : year) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    // Carnet.db with 2024, on 1 May 2024 at 12:30:00, gives Carnet_2024_240501_123000.
    return dbName.section(QLatin1Char('.'), 0, 0) + QLatin1Char('_') + year + QLatin1Char('_')
           + now.toString(QStringLiteral("yyMMdd_HHmmss"));
}
