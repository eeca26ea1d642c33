/*
 * Stores decoded tracks as rows of Vol, at most one for a given V_Date text. A track is first
 * copied into a plain NewFlight, which needs no database, and the inserter then checks for a
 * duplicate, looks up the site and writes the row. The inserter reports only through its result
 * and error; the Insere_Vol functions add the message boxes. Its prepared statements are shared by
 * successive inserts, so each one must be finished before the next use.
 */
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
    // An inserter for this one flight: callerCommits stays false, so the insert tries to open and
    // commit its own transaction.
    return NewFlightInserter(db).insert(newFlight(trace), error);
}

NewFlight newFlight(const TraceIGC &trace, bool withUtf8)
{
    NewFlight f;
    f.date = text(trace.Date_Vol_SQL);
    f.duration = trace.Duree_Vol;
    f.durationText = text(trace.sDuree_Vol);
    f.latitude = f.siteLatitude = trace.LatDeco;
    f.longitude = f.siteLongitude = trace.LongDeco;
    f.altitude = f.siteAltitude = trace.Alt_Deco_GPS;
    // A track without good points is named from its take-off fields.
    if (!trace.Tb_Good_Points.empty()) {
        // The site is looked for at the first good point, which may differ from the take-off
        // fields stored in the row.
        const PointIGC &first = *trace.Tb_Good_Points.front();
        f.siteLatitude = first.Latitude;
        f.siteLongitude = first.Longitude;
        f.siteAltitude = first.AltiGPS;
    }
    f.utcOffset = trace.GMTOffset;
    f.glider = text(trace.sEngin.trimmed());
    f.track = text(trace.ficIGC);
    // The conversion runs on the calling thread, which lets a worker take that cost off the thread
    // that inserts.
    if (withUtf8)
        f.trackUtf8 = f.track.toUtf8();
    return f;
}

namespace {
// The columns an insert writes; the track's value is the tenth.
const QString InsertColumns = QStringLiteral(
    "INSERT INTO Vol (V_Date, V_Duree, V_sDuree, V_LatDeco, V_LongDeco, V_AltDeco, V_Site, V_Pays, "
    "V_Commentaire, V_IGC, UTC, V_Engin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ");
} // namespace

// The inserter keeps a reference to db, so the connection must outlive it.
NewFlightInserter::NewFlightInserter(QSqlDatabase &db, bool callerCommits)
    : db(db), callerCommits(callerCommits), sameDate(db), insertRow(db), insertRowBytes(db)
{
    sameDate.prepare(QStringLiteral("SELECT V_ID FROM Vol WHERE V_Date = ?"));
    insertRow.prepare(InsertColumns + QStringLiteral("?, ?, ?)"));
    QSqlQuery encoding(db);
    utf8 = encoding.exec(QStringLiteral("PRAGMA encoding")) && encoding.next()
           && encoding.value(0).toString() == QLatin1String("UTF-8");
    // Bytes cast to text are taken as text in the file's encoding, unchanged: the same value as
    // the text bound as UTF-16 and converted by SQLite.
    if (utf8)
        insertRowBytes.prepare(InsertColumns + QStringLiteral("CAST(? AS TEXT), ?, ?)"));
}

InsertResult NewFlightInserter::insert(const NewFlight &flight, QSqlError *error)
{
    sameDate.addBindValue(flight.date);
    const bool known = sameDate.exec() && sameDate.next();
    // Ends the read, so that the statement does not stay active into the transaction below and can
    // be bound again for the next flight.
    sameDate.finish();
    if (known)
        return InsertResult::Duplicate;

    // Looked up only after the duplicate check, so a flight already stored never reaches the site
    // search.
    const SiteAnswer site =
        splitSiteAnswer(Cherche_Site(db, flight.siteLatitude, flight.siteLongitude, flight.siteAltitude));

    // False also when the transaction could not be started; the insert then runs without one of
    // its own, and a failure has nothing to roll back here.
    const bool inTransaction = !callerCommits && db.transaction();
    // Empty bytes would be bound as no value: an empty track goes as text.
    const bool asBytes = utf8 && !flight.trackUtf8.isEmpty();
    QSqlQuery &q = asBytes ? insertRowBytes : insertRow;
    // Binding is by position: these calls must keep the order of InsertColumns, with the track
    // tenth, then UTC and V_Engin.
    q.addBindValue(flight.date);
    q.addBindValue(flight.duration);
    q.addBindValue(flight.durationText);
    q.addBindValue(flight.latitude);
    q.addBindValue(flight.longitude);
    q.addBindValue(flight.altitude);
    q.addBindValue(text(site.name));
    q.addBindValue(text(site.country));
    q.addBindValue(QStringLiteral(""));
    if (asBytes)
        q.addBindValue(flight.trackUtf8);
    else
        q.addBindValue(flight.track);
    q.addBindValue(flight.utcOffset);
    q.addBindValue(flight.glider);
    const auto fail = [&](const QSqlError &e) {
        if (error)
            *error = e;
        // A transaction opened by the caller is left alone; whether to undo its earlier inserts is
        // the caller's decision.
        if (inTransaction)
            db.rollback();
        return InsertResult::Failed;
    };
    const bool stored = q.exec();
    // The error is copied before finish and the rollback, which could replace it.
    const QSqlError refusal = q.lastError();
    q.finish();
    if (!stored)
        return fail(refusal);
    if (inTransaction && !db.commit())
        return fail(db.lastError());
    return InsertResult::Inserted;
}

InsertResult Insere_Vol(QSqlDatabase &db, const TraceIGC &trace)
{
    QSqlError error;
    const InsertResult result = insertFlight(db, trace, &error);
    // The last argument is false because insert has already rolled back its own transaction.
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
