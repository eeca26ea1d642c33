/*
 * Imports take-offs and landings from a ParaglidingEarth GPX file into the site table. The file is
 * read as text and parsed completely into waypoints before the database is written to, so
 * malformed XML adds nothing. Each waypoint is then turned into a row, given a locality by the
 * geocoder and stored through the batch. Other kinds of places are passed over, and a take-off or
 * landing with a bad position is counted as skipped. The job class supplies the connection and
 * publishes the result.
 */
#include "imports/SiteDirectoryImport.h"

#include "app/App.h"
#include "imports/CommitBatches.h"
#include "imports/ImportText.h"
#include "logbook/LogbookConnection.h"

#include <QXmlStreamReader>

namespace {
// name() is the local name without its prefix, so "gpx:wpt" matches "wpt" too.
bool isNamed(const QXmlStreamReader &xml, QLatin1String name)
{
    return xml.name().compare(name, Qt::CaseInsensitive) == 0;
}

// The waypoint's child elements, read up to its end tag.
void readWaypointChildren(QXmlStreamReader &xml, PgeWaypoint &w)
{
    // Entered just after the waypoint's start tag. readElementText consumes the end tag of every
    // child, so the first end tag this loop sees is the waypoint's own.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            return;
        if (token != QXmlStreamReader::StartElement)
            continue;
        // Stays null for a child that is not wanted; its text is still read below, to move past it
        // and anything nested in it.
        QString *field = nullptr;
        if (isNamed(xml, QLatin1String("name")))
            field = &w.name;
        else if (isNamed(xml, QLatin1String("ele")))
            field = &w.ele;
        else if (isNamed(xml, QLatin1String("desc")))
            field = &w.desc;
        else if (isNamed(xml, QLatin1String("type")))
            field = &w.type;
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        // A text of blanks only is no content; of two elements the later one with content wins.
        if (field && !text.trimmed().isEmpty())
            *field = text;
    }
}

// The position as the geocoding request takes it: "lat,lon".
QString latLngText(const PgeWaypoint &w)
{
    // Decimal commas become points, since a comma separates the two numbers: "45,5" and "6,1" give
    // "45.5,6.1".
    auto plain = [](const QString &t) { return t.trimmed().replace(QLatin1Char(','), QLatin1Char('.')); };
    return plain(w.lat) + QLatin1Char(',') + plain(w.lon);
}
} // namespace

std::optional<QList<PgeWaypoint>> readPgeWaypoints(const QString &text)
{
    // Both marks are looked for in the raw text, so a file of another kind is refused without
    // being parsed.
    if (!text.contains(QLatin1String("xmlns=\"http://www.topografix.com"), Qt::CaseInsensitive)
        || !text.contains(QLatin1String("creator=\"ParaglidingEarth"), Qt::CaseInsensitive))
        return std::nullopt;
    QList<PgeWaypoint> waypoints;
    QXmlStreamReader xml(text);
    // Number of elements open at this point: 1 inside the root, 2 inside one of its children.
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // The depth is already raised for this element, so 2 means a direct child of the root.
            // Elements passed over here are lowered again by their own end tags.
            if (depth != 2 || !isNamed(xml, QLatin1String("wpt")))
                continue;
            PgeWaypoint w;
            const QXmlStreamAttributes attributes = xml.attributes();
            w.lat = attributes.value(QLatin1String("lat")).toString();
            w.lon = attributes.value(QLatin1String("lon")).toString();
            readWaypointChildren(xml, w);
            --depth; // its end tag was read with the children
            waypoints.append(w);
        }
    }
    // The loop also ends at a parse error, so this test tells a broken file from a finished one;
    // waypoints read before the error are dropped.
    if (xml.hasError())
        return std::nullopt;
    return waypoints;
}

LineReading<SiteRow> readPgeSite(const PgeWaypoint &w)
{
    SiteRow row;
    // The type is settled before the position is looked at, so a place of another kind with bad
    // coordinates is ignored and not counted as skipped. The launch test comes first: a type
    // naming both gives "D".
    if (w.type.contains(QLatin1String("Paragliding Launch"), Qt::CaseInsensitive))
        row.type = QStringLiteral("D");
    else if (w.type.contains(QLatin1String("Paragliding LZ"), Qt::CaseInsensitive))
        row.type = QStringLiteral("A");
    else
        return LineReading<SiteRow>::ignored();

    const std::optional<double> lat = degrees(w.lat, 90);
    const std::optional<double> lon = degrees(w.lon, 180);
    if (!lat || !lon)
        return LineReading<SiteRow>::unreadable();
    row.latitude = *lat;
    row.longitude = *lon;

    // "- TO" is preferred wherever it stands, and "- LZ" is searched only without it. "Col Vert -
    // TO north" is cut at 9 and, once trimmed, gives "COL VERT".
    qsizetype cut = w.name.indexOf(QLatin1String("- TO"), 0, Qt::CaseInsensitive);
    if (cut < 0)
        cut = w.name.indexOf(QLatin1String("- LZ"), 0, Qt::CaseInsensitive);
    row.name = (cut < 0 ? w.name : w.name.left(cut)).trimmed().toUpper();
    // A text such as "[N, NE]" gives "N, NE". Under three characters nothing lies between the
    // first and last, and the null text is bound as empty text by SiteInserter.
    row.orientation = w.desc.size() >= 3 ? w.desc.mid(1, w.desc.size() - 2) : QString();
    row.altitude = w.ele;
    return {LineKind::Record, row};
}

void takeLocality(SiteRow &row, const QString &answer)
{
    const QStringList parts = answer.split(QLatin1Char('%'));
    // "%%" has three parts and passes this test, but ends the same way, with three empty texts.
    if (parts.size() < 3) {
        row.postcode.clear();
        row.locality.clear();
        row.country.clear();
        return;
    }
    row.postcode = parts[0];
    row.locality = parts[1].toUpper();
    row.country = parts[2].toUpper();
}

ImportResult importSiteDirectory(QSqlDatabase &db, const QString &path, const QDate &today,
                                 const ReverseGeocoder &geocode)
{
    ImportResult r;
    r.path = path;
    const std::optional<QString> text = readImportText(path);
    if (!text) {
        r.file = ImportResult::File::Unreadable;
        return r;
    }
    // No value and an empty list differ: the first is a file of another format, the second a valid
    // directory without waypoints, which ends with nothing stored.
    const std::optional<QList<PgeWaypoint>> waypoints = readPgeWaypoints(*text);
    if (!waypoints) {
        r.file = ImportResult::File::NotOfFormat;
        return r;
    }
    SiteInserter inserter(db, today.toString(QStringLiteral("yyyy-MM-dd")));
    CommitBatches batches(db, r);
    for (const PgeWaypoint &w : *waypoints) {
        LineReading<SiteRow> reading = readPgeSite(w);
        if (reading.kind == LineKind::Ignored)
            continue;
        if (reading.kind == LineKind::Unreadable) {
            ++r.skipped;
            continue;
        }
        // The geocoder is asked only for rows that will go to the inserter. An empty answer does
        // not hold the site back: its locality is stored as empty text, which is what
        // updateLocalities later selects.
        takeLocality(reading.record, geocode(latLngText(w)));
        batches.store(inserter, reading.record);
    }
    batches.finish();
    return r;
}

Import_PGE::Import_PGE(QString logbookPath, QString file, QDate today, ReverseGeocoder geocode)
    : logbookPath(std::move(logbookPath)), file(std::move(file)), today(today), geocode(std::move(geocode)),
      dbErrorText(app().T(2))
{
    app().Compteur = 0;
    publishImportResult({});
}

void Import_PGE::Event_Run()
{
    ScopedLogbookConnection connection(logbookPath, ScopedLogbookConnection::Mode::ReadWrite);
    if (!connection.open())
        throw JobFailure(dbErrorText + connection.error().text());
    // Geocoding happens inside this call, so the logbook connection stays open through all the
    // requests.
    const ImportResult result = importSiteDirectory(connection.db(), file, today, geocode);
    publishImportResult(result);
    app().Compteur = result.stored;
}
