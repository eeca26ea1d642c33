/*
 * Builds one INSERT into Vol in the constructor and runs it again for each row with fresh values.
 * Placeholders are positional, so the column list there and the bind calls in insert must keep the
 * same order, and extraValues needs one value per extra column.
 */
#include "imports/FlightRows.h"

#include "imports/ImportText.h"

#include <QSqlError>
#include <QVariant>

FlightInserter::FlightInserter(QSqlDatabase &db, const QStringList &extraColumns, const QVariantList &extraValues)
    : query(db), extraValues(extraValues)
{
    const QStringList columns = QStringList{QStringLiteral("V_Date"), QStringLiteral("V_Duree"),
                                            QStringLiteral("V_sDuree"), QStringLiteral("V_Site")}
                                + extraColumns
                                + QStringList{QStringLiteral("V_Commentaire"), QStringLiteral("V_Engin")};
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    prepared = query.prepare(QStringLiteral("INSERT INTO Vol (") + columns.join(QStringLiteral(", "))
                             + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

bool FlightInserter::insert(const FlightRow &row, QString *error)
{
    // A failed prepare surfaces here, on each row, with the error the query still holds from it.
    if (!prepared) {
        if (error)
            *error = query.lastError().databaseText();
        return false;
    }
    // With one extra column, date to site take positions 0 to 3, the extra value 4, comment 5 and
    // glider 6.
    int i = 0;
    query.bindValue(i++, row.date);
    query.bindValue(i++, row.seconds);
    query.bindValue(i++, boundText(row.duration));
    query.bindValue(i++, boundText(row.site));
    for (const QVariant &value : std::as_const(extraValues))
        query.bindValue(i++, value);
    query.bindValue(i++, boundText(row.comment));
    query.bindValue(i++, boundText(row.glider));
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().databaseText();
    return false;
}
