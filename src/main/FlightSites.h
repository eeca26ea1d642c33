#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

class TrackEnv;

// Giving flights their take-off site. Each flight's change is its own statement, committed at
// once; a failure shows the database's message and the next flight is still done.

// Every listed flight with a stored track gets the take-off site found (or created) at its
// first fix. A site created for one flight is there for the next.
void assignSitesFromTracks(QSqlDatabase &db, const QList<qint64> &flights, std::shared_ptr<TrackEnv> env = {});

// One flight gets the take-off site at the given position; false when none was found or made.
bool assignSiteAt(QSqlDatabase &db, qint64 flight, double latitude, double longitude, int altitude);

// A site as the picker hands it back: the texts of its columns.
struct SiteChoice
{
    QString name;
    QString country;
    QString latitude;
    QString longitude;
    QString altitude;
};
std::optional<SiteChoice> readSiteChoice(QSqlDatabase &db, qint64 siteId);
// The older hand-back text of five fields joined by "%"; nullopt below four fields.
std::optional<SiteChoice> parseSiteHandBack(const QString &text);

// The site's name, country, position and altitude become those of every given flight.
void allocateSite(QSqlDatabase &db, const QList<qint64> &flights, const SiteChoice &site);

// The S_ID of the first site named exactly `name` (letter case counts).
std::optional<qint64> siteIdByName(QSqlDatabase &db, const QString &name);

// What the site sheet is opened with, as a JSON object: mode 2 for an existing site, mode 3 for
// a new site at a flight's take-off, given to that flight.
QString siteSheetForSite(qint64 siteId, int flightRow);
QString siteSheetForNewSite(double latitude, double longitude, int altitude, const QString &flightId, int flightRow);
