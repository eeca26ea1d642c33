/*
 * Checks coordinates and writes site rows for the importers. The insert statement is prepared once
 * in the constructor and reused for each row, with one change date for all. A failed preparation
 * is remembered and reported by insert, not by the constructor.
 */
#include "imports/SiteRows.h"

#include "imports/ImportText.h"

#include <QSqlError>
#include <QVariant>

#include <cmath>

std::optional<double> degrees(const QString &field, double limit)
{
    QString text = field.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

SiteInserter::SiteInserter(QSqlDatabase &db, const QString &changeDate) : query(db), changeDate(changeDate)
{
    prepared = query.prepare(QStringLiteral(
        "INSERT INTO Site (S_Nom, S_Localite, S_CP, S_Pays, S_Type, S_Orientation, S_Alti, S_Latitude, "
        "S_Longitude, S_Commentaire, S_Maj) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
}

bool SiteInserter::insert(const SiteRow &row, QString *error)
{
    // No other statement has run on this query, so its last error is still the one from the
    // preparation.
    if (!prepared) {
        if (error)
            *error = query.lastError().databaseText();
        return false;
    }
    // One index runs through all eleven bindings, so their order must follow the column list of
    // the INSERT; a new column has to be added in both at the same place.
    int i = 0;
    for (const QString &text : {row.name, row.locality, row.postcode, row.country, row.type, row.orientation,
                                row.altitude})
        query.bindValue(i++, boundText(text));
    query.bindValue(i++, row.latitude);
    query.bindValue(i++, row.longitude);
    // A comment that is not set is stored as NULL, while one that is set but empty is stored as
    // empty text.
    query.bindValue(i++, row.comment ? QVariant(boundText(*row.comment)) : QVariant());
    query.bindValue(i++, changeDate);
    if (query.exec())
        return true;
    // The caller may pass null when it does not want the text; the return value still tells the
    // failure.
    if (error)
        *error = query.lastError().databaseText();
    return false;
}
