#include "logbook/FlightInsert.h"

#include "app/Texts.h"
#include "common/Outils_Dialog.h"
#include "logbook/LogbookSchema.h"
#include "logbook/Sites.h"
#include "track/TraceIGC.h"

#include <QSqlQuery>

namespace {
// A null text would be stored as no value; these columns get the empty text instead.
QString text(const QString &s)
{
    return s.isNull() ? QStringLiteral("") : s;
}
} // namespace

bool Vol_Date_Existe(QSqlDatabase &db, const QString &dateSql)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT V_ID FROM Vol WHERE V_Date = ?"));
    q.addBindValue(dateSql);
    return q.exec() && q.next();
}

InsertResult insertFlight(QSqlDatabase &db, const TraceIGC &trace, QSqlError *error)
{
    if (Vol_Date_Existe(db, trace.Date_Vol_SQL))
        return InsertResult::Duplicate;

    // A track without good points is named from its take-off fields.
    double lat = trace.LatDeco, lon = trace.LongDeco;
    int alt = trace.Alt_Deco_GPS;
    if (!trace.Tb_Good_Points.empty()) {
        const PointIGC &first = *trace.Tb_Good_Points.front();
        lat = first.Latitude;
        lon = first.Longitude;
        alt = first.AltiGPS;
    }
    const SiteAnswer site = splitSiteAnswer(Cherche_Site(db, lat, lon, alt));

    const bool inTransaction = db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "INSERT INTO Vol (V_Date, V_Duree, V_sDuree, V_LatDeco, V_LongDeco, V_AltDeco, V_Site, V_Pays, "
        "V_Commentaire, V_IGC, UTC, V_Engin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    q.addBindValue(text(trace.Date_Vol_SQL));
    q.addBindValue(trace.Duree_Vol);
    q.addBindValue(text(trace.sDuree_Vol));
    q.addBindValue(trace.LatDeco);
    q.addBindValue(trace.LongDeco);
    q.addBindValue(trace.Alt_Deco_GPS);
    q.addBindValue(text(site.name));
    q.addBindValue(text(site.country));
    q.addBindValue(QStringLiteral(""));
    q.addBindValue(text(trace.ficIGC));
    q.addBindValue(trace.GMTOffset);
    q.addBindValue(text(trace.sEngin.trimmed()));
    const auto fail = [&](const QSqlError &e) {
        if (error)
            *error = e;
        if (inTransaction)
            db.rollback();
        return InsertResult::Failed;
    };
    if (!q.exec())
        return fail(q.lastError());
    if (inTransaction && !db.commit())
        return fail(db.lastError());
    return InsertResult::Inserted;
}

InsertResult Insere_Vol(QSqlDatabase &db, const TraceIGC &trace)
{
    QSqlError error;
    const InsertResult result = insertFlight(db, trace, &error);
    if (result == InsertResult::Duplicate)
        Message_OK(T(203));
    else if (result == InsertResult::Failed)
        Message_Erreur_Db(db, error, false);
    return result;
}

InsertResult Insere_Vol(const TraceIGC &trace)
{
    return Insere_Vol(logbookDb(), trace);
}
