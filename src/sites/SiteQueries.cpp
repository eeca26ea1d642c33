/*
 * Builds the statements on table Site and reads their results. The list statements start with the
 * same Columns text, and runSiteQuery reads the cells by position, so that text and the reader
 * must change together. siteFilterQuery and duplicatesQuery only prepare a SiteQuery; nothing
 * reaches the database until runSiteQuery binds its values and runs it. readSiteRecord has its own
 * column list, for a single whole record.
 */
#include "sites/SiteQueries.h"

#include <QSqlQuery>

#include <cmath>

namespace {
const QString Columns = QStringLiteral("SELECT S_ID, S_Nom, S_Localite, S_CP,S_Alti, S_Orientation,S_Type FROM Site");

// A NULL is tested first because a null variant of a number type can turn into "0" instead of an
// empty text.
QString text(const QSqlQuery &q, int i)
{
    return q.value(i).isNull() ? QString() : q.value(i).toString();
}

// Thousandths of a degree, rounded up; the small allowance keeps 45.874 (stored as
// 45.87399999...) at 45874.
qint64 ceilThousandths(double v)
{
    return static_cast<qint64>(std::ceil(v * 1000.0 - 1e-7));
}
} // namespace

QString defaultSiteStatement()
{
    return Columns + QStringLiteral(" ORDER BY S_Nom");
}

SiteQuery siteFilterQuery(const SiteFilter &filter)
{
    QStringList conditions;
    QVariantList values;
    // Adds a condition and its value together, which keeps the values in the order of the question
    // marks. A name of " Col " gives "S_Nom LIKE ?" with the value "Col%".
    const auto prefix = [&](const QString &column, const QString &typed) {
        const QString t = typed.trimmed();
        if (t.isEmpty())
            return;
        conditions.append(column + QStringLiteral(" LIKE ?"));
        values.append(t + QLatin1Char('%'));
    };
    prefix(QStringLiteral("S_Nom"), filter.name);
    prefix(QStringLiteral("S_Localite"), filter.locality);
    prefix(QStringLiteral("S_CP"), filter.postcode);
    prefix(QStringLiteral("S_Pays"), filter.country);
    // The conditions are joined with AND without brackets, so one that contains an OR would need
    // its own. A type outside 1 to 3 adds no condition.
    switch (filter.type) {
    case 1: conditions.append(QStringLiteral("S_Type = 'D'")); break;
    case 2: conditions.append(QStringLiteral("S_Type = 'A'")); break;
    case 3: conditions.append(QStringLiteral("S_Type <> 'A' AND S_Type <> 'D'")); break;
    default: break;
    }
    if (conditions.isEmpty())
        return {};
    return {Columns + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY S_Nom"),
            values};
}

// A query that matches nothing gives an empty list; only a failed prepare or exec gives nullopt.
std::optional<QList<SiteListRow>> runSiteQuery(QSqlDatabase &db, const SiteQuery &query)
{
    QSqlQuery q(db);
    if (!q.prepare(query.sql.isEmpty() ? defaultSiteStatement() : query.sql))
        return std::nullopt;
    for (const QVariant &v : query.values)
        q.addBindValue(v);
    if (!q.exec())
        return std::nullopt;
    QList<SiteListRow> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), text(q, 1), text(q, 2), text(q, 3), text(q, 4), text(q, 5), text(q, 6)});
    return rows;
}

int firstRowStartingWith(const QList<QString> &names, const QString &text)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].startsWith(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

// 45.8741 is raised to 45875 thousandths, which gives the bounds 45.865 and 45.885. Negative
// values also go up: -6.1234 becomes -6123. The division comes last, so each bound is the double
// closest to its decimal value.
DuplicateBox duplicateBox(double latitude, double longitude)
{
    const qint64 lat = ceilThousandths(latitude);
    const qint64 lon = ceilThousandths(longitude);
    return {(lat - 10) / 1000.0, (lat + 10) / 1000.0, (lon - 10) / 1000.0, (lon + 10) / 1000.0};
}

// The values follow the order of the question marks. No id is left out, so a stored site is found
// by the box around its own position.
SiteQuery duplicatesQuery(const DuplicateBox &box)
{
    return {Columns + QStringLiteral(" WHERE S_Latitude > ? AND S_Latitude < ? AND S_Longitude > ? AND S_Longitude < ?"
                                     " ORDER BY S_Nom"),
            {box.latMin, box.latMax, box.lonMin, box.lonMax}};
}

// Gives nullopt both for a failed statement and for an id that does not exist. The casts let the
// database write the coordinates as text, so they do not pass through Qt's number formatting.
std::optional<SiteRecord> readSiteRecord(QSqlDatabase &db, qint64 id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT S_ID, S_Nom, S_Localite, S_CP, S_Pays, S_Type, S_Orientation, S_Alti,"
                             " CAST(S_Latitude AS TEXT), CAST(S_Longitude AS TEXT), S_Commentaire, S_Maj"
                             " FROM Site WHERE S_ID = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return SiteRecord{q.value(0).toLongLong(), text(q, 1), text(q, 2), text(q, 3), text(q, 4), text(q, 5), text(q, 6),
                      text(q, 7), text(q, 8), text(q, 9), text(q, 10), text(q, 11)};
}

// The reader tells the fields apart by position, so an empty one keeps its place:
// "Col%France%45.874%6.1%" has no altitude.
QString siteHandBack(const SiteRecord &site)
{
    return QStringList{site.name, site.country, site.latitude, site.longitude, site.altitude}.join(QLatin1Char('%'));
}
