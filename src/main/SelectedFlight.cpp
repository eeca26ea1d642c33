/*
 * Reads a flight's logbook row, makes a TraceIGC of it and writes corrections back.
 * readStoredFlight feeds trackOfStoredFlight, which decodes the stored track or, when there is
 * none, fills the object from the columns. storedTrackHeader is the shorter way for callers that
 * need only the header. For an old offset, offsetRewriteFor decides what to store from a decoded
 * track and writeOffsetRewrite stores it. The functions that write return an empty text on
 * success.
 */
#include "main/SelectedFlight.h"

#include "app/Texts.h"
#include "track/TraceIGC.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

std::optional<StoredFlight> readStoredFlight(QSqlDatabase &db, const QString &id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT V_IGC, UTC, V_Date, V_Duree, V_sDuree, V_AltDeco, V_LatDeco, V_LongDeco, V_Site, "
                             "V_Engin, V_Pays, V_Commentaire, V_Photos, V_League, V_Score FROM Vol WHERE V_ID = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return std::nullopt;
    StoredFlight f;
    // The indexes follow the column order of the SELECT, so a column added there must go at the
    // end or shift the numbers below. A NULL column reads as 0 or empty text.
    f.igc = q.value(0).toString();
    f.utc = q.value(1).toInt();
    f.date = q.value(2).toString();
    f.duration = q.value(3).toInt();
    f.durationText = q.value(4).toString();
    f.takeoffAltitude = q.value(5).toInt();
    f.latitude = q.value(6).toDouble();
    f.longitude = q.value(7).toDouble();
    f.site = q.value(8).toString();
    f.glider = q.value(9).toString();
    f.country = q.value(10).toString();
    f.comment = q.value(11).toString();
    f.photo = q.value(12).toString().trimmed();
    f.league = q.value(13).toInt();
    f.score = q.value(14).toString();
    return f;
}

namespace {
std::optional<CivilTime> civilFromSql(const QString &text)
{
    const auto n = [&](int from, int len) { return text.mid(from, len).toInt(); };
    if (text.size() < 10)
        return std::nullopt;
    // Fields are cut at fixed places: "2023-07-14 10:30:00" gives 2023, 7, 14, 10, 30, 0. With a
    // date alone the cuts past the end are empty and read as 0, which means midnight.
    return CivilTime::fromFields(n(0, 4), n(5, 2), n(8, 2), n(11, 2), n(14, 2), n(17, 2));
}
} // namespace

std::shared_ptr<TraceIGC> storedTrackHeader(QSqlDatabase &db, qint64 id, std::shared_ptr<TrackEnv> env)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT V_IGC FROM Vol WHERE V_ID = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return nullptr;
    // The environment and the text are set before decoding, which works on the object's own
    // fields. Decode_IGC gives no result here; success is read from Decodage_En_Tete afterwards.
    auto track = std::make_shared<TraceIGC>();
    track->env = std::move(env);
    track->ficIGC = q.value(0).toString();
    q.finish();
    track->Decode_IGC(false);
    return track->Decodage_En_Tete ? track : nullptr;
}

std::shared_ptr<TraceIGC> trackOfStoredFlight(const QString &id, const StoredFlight &f, std::shared_ptr<TrackEnv> env)
{
    auto t = std::make_shared<TraceIGC>();
    t->env = std::move(env);
    t->db_Id_Vol = id;
    t->ficIGC = f.igc;
    t->Score_Idx_League = f.league;
    t->ScoreJSON = f.score;
    if (!f.igc.isEmpty()) {
        t->Decode_IGC(true);
        // The row's site and glider replace whatever decoding left, so edits made in the logbook
        // show. When decoding fails the track is still returned, never null, and the caller can
        // tell by Decodage.
        if (t->Decodage) {
            t->sSite = f.site;
            t->sVoile = f.glider;
        }
        return t;
    }
    const std::optional<CivilTime> takeoff = civilFromSql(f.date);
    t->Date_Vol = takeoff;
    t->DT_Deco = takeoff;
    // Landing is worked out from the stored duration: 10:30 plus 5400 s gives 12:00. With an
    // unreadable date both times stay unset, but the other columns are still copied.
    if (takeoff)
        t->DT_Attero = takeoff->addSecs(f.duration);
    t->Date_Vol_SQL = f.date;
    t->Duree_Vol = f.duration;
    t->sDuree_Vol = f.durationText;
    // The row holds a single take-off altitude, so it serves as both the barometric and the GPS
    // one.
    t->Alt_Deco_Baro = f.takeoffAltitude;
    t->Alt_Deco_GPS = f.takeoffAltitude;
    t->LatDeco = f.latitude;
    t->LongDeco = f.longitude;
    t->sSite = f.site;
    t->sVoile = f.glider;
    return t;
}

bool offsetNeedsCheck(int storedUtc)
{
    // Both limits are excluded: 0 and 59 are checked again, 60 and -60 are not.
    return storedUtc > -60 && storedUtc < 60;
}

bool zoneLookupFailed(const TraceIGC &track)
{
    return track.GMTName.startsWith(QLatin1String("Error"));
}

QString shortTakeoffTime(const TraceIGC &track)
{
    if (!track.Date_Vol)
        return {};
    return QLocale().toString(QTime(track.Date_Vol->hour(), track.Date_Vol->minute()), QLocale::ShortFormat);
}

OffsetRewrite offsetRewriteFor(const TraceIGC &track, const QString &listedTime)
{
    // Without a zone the offset would be 0 and the local take-off would become UTC.
    if (zoneLookupFailed(track) || !track.Date_Vol)
        return OffsetRewrite::None;
    // The two times are compared as displayed text, so listedTime must come in the same locale's
    // short form, and a difference too small to show there counts as unchanged.
    return shortTakeoffTime(track) == listedTime ? OffsetRewrite::OffsetOnly : OffsetRewrite::OffsetAndDate;
}

QString writeOffsetRewrite(QSqlDatabase &db, const QString &id, const TraceIGC &track, OffsetRewrite what)
{
    if (what == OffsetRewrite::None)
        return {};
    QSqlQuery q(db);
    if (what == OffsetRewrite::OffsetAndDate) {
        q.prepare(QStringLiteral("UPDATE Vol SET UTC = ?, V_Date = ? WHERE V_ID = ?"));
        q.addBindValue(track.GMTOffset);
        q.addBindValue(track.Date_Vol_SQL);
    } else {
        q.prepare(QStringLiteral("UPDATE Vol SET UTC = ? WHERE V_ID = ?"));
        q.addBindValue(track.GMTOffset);
    }
    // The id is the last question mark in both statements, so it is bound once, after the branch.
    q.addBindValue(id);
    return q.exec() ? QString() : q.lastError().databaseText();
}

std::shared_ptr<PointIGC> takeoffMarker(const TraceIGC &track)
{
    auto p = std::make_shared<PointIGC>();
    // A coordinate out of range becomes 0 instead of the nearest limit: a latitude of 95 gives 0,
    // while 90 itself is kept.
    p->Latitude = (track.LatDeco > 90 || track.LatDeco < -90) ? 0 : track.LatDeco;
    p->Longitude = (track.LongDeco > 180 || track.LongDeco < -180) ? 0 : track.LongDeco;
    p->Comment = track.sSite + QStringLiteral("<BR>") + T(77) + QStringLiteral(" : ")
                 + QString::number(track.Alt_Deco_GPS) + QStringLiteral(" m");
    return p;
}

QString saveFlightEdits(QSqlDatabase &db, const QString &id, const QString &site, const QString &country,
                        const QString &comment, const QString &glider)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE Vol SET V_Site = ?, V_Pays = ?, V_Commentaire = ?, V_Engin = ? WHERE V_ID = ?"));
    // Null texts are bound as empty ones, since Qt would store them as NULL. The list follows the
    // order of the columns in the statement.
    for (const QString &v : {site, country, comment, glider.trimmed()})
        q.addBindValue(v.isNull() ? QStringLiteral("") : v);
    q.addBindValue(id);
    return q.exec() ? QString() : q.lastError().databaseText();
}
