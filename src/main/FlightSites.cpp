/*
 * Connects flights with rows of the site table, either by position or by a site already chosen.
 * The position path asks locateTakeOffSite for a site and lets writeSite store its name and
 * country. The choice path reads a SiteChoice from the table or from a joined text, and
 * allocateSite copies it, position included, into the flights. The last two functions build the
 * JSON text that opens the site sheet.
 */
#include "main/FlightSites.h"

#include "common/Outils_Dialog.h"
#include "logbook/Sites.h"
#include "main/SelectedFlight.h"
#include "track/TraceIGC.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {
void writeSite(QSqlDatabase &db, qint64 flight, const SiteAnswer &site)
{
    QSqlQuery u(db);
    u.prepare(QStringLiteral("UPDATE Vol SET V_Site = ?, V_Pays = ? WHERE V_ID = ?"));
    u.addBindValue(site.name);
    u.addBindValue(site.country.isNull() ? QStringLiteral("") : site.country);
    u.addBindValue(flight);
    if (!u.exec())
        Message_OK(u.lastError().databaseText());
}
} // namespace

void assignSitesFromTracks(QSqlDatabase &db, const QList<qint64> &flights, std::shared_ptr<TrackEnv> env)
{
    for (qint64 id : flights) {
        const std::shared_ptr<TraceIGC> track = storedTrackHeader(db, id, env);
        if (!track)
            continue;
        // The look-up runs inside the loop, after the previous flight's site was written, so each
        // search sees what the earlier ones left in the database.
        const std::optional<SiteAnswer> site =
            locateTakeOffSite(db, track->LatDeco, track->LongDeco, track->Alt_Deco_GPS);
        if (site)
            writeSite(db, id, *site);
    }
}

bool assignSiteAt(QSqlDatabase &db, qint64 flight, double latitude, double longitude, int altitude)
{
    const std::optional<SiteAnswer> site = locateTakeOffSite(db, latitude, longitude, altitude);
    if (!site)
        return false;
    // A failed write only shows its message: the result true says that a site was found, not that
    // the row was changed.
    writeSite(db, flight, *site);
    return true;
}

std::optional<SiteChoice> readSiteChoice(QSqlDatabase &db, qint64 siteId)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT S_Nom, S_Pays, S_Latitude, S_Longitude, S_Alti FROM Site WHERE S_ID = ?"));
    q.addBindValue(siteId);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return SiteChoice{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toString()};
}

std::optional<SiteChoice> parseSiteHandBack(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Empty fields are kept by the split, so a missing country still holds its place.
    // "A%FR%45.1%6.2" gives four fields and a null altitude, which allocateSite stores as empty
    // text; fields after the fifth are ignored.
    const QStringList f = text.split(QLatin1Char('%'));
    if (f.size() < 4)
        return std::nullopt;
    return SiteChoice{f[0], f[1], f[2], f[3], f.size() > 4 ? f[4] : QString()};
}

void allocateSite(QSqlDatabase &db, const QList<qint64> &flights, const SiteChoice &site)
{
    for (qint64 id : flights) {
        QSqlQuery u(db);
        u.prepare(QStringLiteral(
            "UPDATE Vol SET V_Site = ?, V_Pays = ?, V_LatDeco = ?, V_LongDeco = ?, V_AltDeco = ? WHERE V_ID = ?"));
        // The texts as the site table holds them; a numeric text is stored as its number.
        for (const QString &v : {site.name, site.country, site.latitude, site.longitude, site.altitude})
            u.addBindValue(v.isNull() ? QStringLiteral("") : v);
        u.addBindValue(id);
        if (!u.exec())
            Message_OK(u.lastError().databaseText());
    }
}

std::optional<qint64> siteIdByName(QSqlDatabase &db, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT S_ID, S_Nom FROM Site WHERE S_Nom = ?"));
    // A null name would be bound as SQL NULL, and = NULL matches no row, not even one whose name
    // is empty.
    q.addBindValue(name.isNull() ? QStringLiteral("") : name);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

QString siteSheetForSite(qint64 siteId, int flightRow)
{
    // The site id travels as text while the list positions are numbers. SiteListIndex is -1 here
    // and in the new-site form; only the flight's row is passed on.
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("mode"), 2},
                                                       {QStringLiteral("pID_Site"), QString::number(siteId)},
                                                       {QStringLiteral("SiteListIndex"), -1},
                                                       {QStringLiteral("VolListIndex"), flightRow}})
                                 .toJson(QJsonDocument::Compact));
}

QString siteSheetForNewSite(double latitude, double longitude, int altitude, const QString &flightId, int flightRow)
{
    // QString::number writes a point whatever the system's language, so 45.5 becomes "45.500000"
    // on each machine.
    const auto decimal = [](double v) { return QString::number(v, 'f', 6); };
    // pID_Site is "-1" because the site has no row yet. Old_Name carries the flight's id, not a
    // name, in this mode.
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("mode"), 3},
                                                       {QStringLiteral("pID_Site"), QStringLiteral("-1")},
                                                       {QStringLiteral("SiteListIndex"), -1},
                                                       {QStringLiteral("VolListIndex"), flightRow},
                                                       {QStringLiteral("tx_Lat"), decimal(latitude)},
                                                       {QStringLiteral("tx_Long"), decimal(longitude)},
                                                       {QStringLiteral("tx_Alt"), QString::number(altitude)},
                                                       {QStringLiteral("Old_Name"), flightId}})
                                 .toJson(QJsonDocument::Compact));
}
