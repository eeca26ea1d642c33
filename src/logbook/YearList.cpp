/*
 * Lists the years of the flights by reading their dates newest first and adding a year when it
 * differs from the one before.
 */
#include "logbook/YearList.h"

#include "logbook/LogbookSchema.h"

#include <QSqlQuery>

QString Liste_Annees(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT V_Date FROM Vol ORDER BY V_Date DESC")))
        return QString();
    QString list;
    QString previous;
    while (q.next()) {
        const QString date = q.value(0).toString();
        const QString year = date.section(QLatin1Char('-'), 0, 0);
        // Comparing with the previous year is enough because the descending order keeps equal
        // years together.
        if (year != previous) {
            previous = year;
            list += year + QLatin1Char(';');
        }
    }
    return list;
}

QString Liste_Annees()
{
    return Liste_Annees(logbookDb());
}
