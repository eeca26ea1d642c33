/*
 * Imports sites from a semicolon-separated file into the logbook. Each line becomes a SiteRow, is
 * ignored, or is counted as skipped; a readable site is then checked by position against the
 * logbook and stored through the batch when none is there. The job class opens the connection,
 * publishes the result and removes the file afterwards if it was a download.
 */
#include "imports/SiteFileImport.h"

#include "app/App.h"
#include "imports/CommitBatches.h"
#include "imports/ImportText.h"
#include "logbook/LogbookConnection.h"
#include "logbook/Sites.h"

#include <QFile>

namespace {
// The highest index read below is 16, so this count must be checked before the fields are used.
constexpr int SiteFields = 17;

// An unknown word gives empty text and does not refuse the line: the site is imported without a
// type.
QString siteType(const QString &field)
{
    const QString t = field.trimmed();
    if (t.compare(QStringLiteral("Décollage"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("D");
    if (t.compare(QStringLiteral("Atterrissage"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("A");
    return QStringLiteral("");
}
} // namespace

LineReading<SiteRow> readSiteLine(const QString &line)
{
    if (line.trimmed().isEmpty())
        return LineReading<SiteRow>::ignored();
    const QStringList f = line.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    // Tested before the field count, so a title line of any width is ignored and not counted as
    // skipped. It may stand anywhere in the file.
    if (f[0].trimmed().compare(QLatin1String("POINT_ID"), Qt::CaseInsensitive) == 0)
        return LineReading<SiteRow>::ignored();
    if (f.size() < SiteFields)
        return LineReading<SiteRow>::unreadable();
    const std::optional<double> lat = degrees(f[2], 90);
    const std::optional<double> lon = degrees(f[3], 180);
    if (!lat || !lon)
        return LineReading<SiteRow>::unreadable();

    SiteRow row;
    row.name = f[1].toUpper();
    QString locality = f[11];
    // Just the first apostrophe is replaced: "L'Isle d'Abeau" becomes "L ISLE D'ABEAU".
    if (const qsizetype apostrophe = locality.indexOf(QLatin1Char('\'')); apostrophe >= 0)
        locality[apostrophe] = QLatin1Char(' ');
    row.locality = locality.toUpper();
    row.postcode = f[10];
    // Kept as written, unlike the name and locality.
    row.country = f[12];
    row.type = siteType(f[5]);
    row.orientation = f[7].left(20);
    // "1250 m" is stored as "1250"; a shorter text is kept whole.
    row.altitude = f[4].left(4);
    row.latitude = *lat;
    row.longitude = *lon;
    row.comment = f[16];
    return {LineKind::Record, row};
}

ImportResult importSiteFile(QSqlDatabase &db, const QString &path, const QDate &today)
{
    ImportResult r;
    r.path = path;
    const std::optional<QString> text = readImportText(path);
    if (!text) {
        r.file = ImportResult::File::Unreadable;
        return r;
    }
    SiteInserter inserter(db, today.toString(QStringLiteral("yyyy-MM-dd")));
    CommitBatches batches(db, r);
    int sites = 0;
    for (const QString &line : importLines(*text)) {
        const LineReading<SiteRow> reading = readSiteLine(line);
        if (reading.kind == LineKind::Ignored)
            continue;
        if (reading.kind == LineKind::Unreadable) {
            ++r.skipped;
            continue;
        }
        // Counted before the duplicate test, so a file whose sites are all in the logbook already
        // is still recognised as a site file.
        ++sites;
        // Asked for each line as it comes, on the connection the import writes to. The position
        // alone decides: a site with another name at the same place counts as a duplicate.
        if (Site_Existe(db, reading.record.latitude, reading.record.longitude)) {
            ++r.duplicates;
            continue;
        }
        batches.store(inserter, reading.record);
    }
    batches.finish();
    // With neither sites nor skipped lines, as in an empty file, the format is not called wrong.
    if (sites == 0 && r.skipped > 0)
        r.file = ImportResult::File::NotOfFormat;
    return r;
}

Import_CSV::Import_CSV(QString logbookPath, QString file, Source source, QDate today)
    : logbookPath(std::move(logbookPath)), file(std::move(file)), source(source), today(today),
      dbErrorText(app().T(2))
{
    app().Compteur = 0;
    publishImportResult({});
}

void Import_CSV::Event_Run()
{
    // Removes the downloaded list when Event_Run is left, by a normal end or by an exception, so a
    // logbook that cannot be opened does not leave it behind. It is declared before the connection
    // and so is destroyed after it, once the import has finished with the file.
    struct DropDownload
    {
        const Import_CSV &job;
        ~DropDownload()
        {
            if (job.source == Source::Downloaded)
                QFile::remove(job.file);
        }
    } dropDownload{*this};

    ScopedLogbookConnection connection(logbookPath, ScopedLogbookConnection::Mode::ReadWrite);
    if (!connection.open())
        throw JobFailure(dbErrorText + connection.error().text());
    const ImportResult result = importSiteFile(connection.db(), file, today);
    publishImportResult(result);
    app().Compteur = result.stored;
}
