#pragma once

#include "imports/SiteRows.h"
#include "waypoints/WaypointRow.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <optional>

// The listed waypoints turned into sites of the logbook: the waypoint gives the name, altitude
// and position, the form gives the rest once for the whole batch.

struct WaypointSiteForm
{
    QString locality;
    QString postcode;
    QString country;
    QString comment;
    QString type; // "D" take-off, "A" landing, "" when neither was chosen
};

// The site of one waypoint, or nothing when the row is skipped: a description that is blank, a
// latitude or longitude that is not a decimal number (a marker never placed leaves blanks), or
// one beyond 90 or 180 degrees. The name is the description in capitals, the locality, zip
// code and country are trimmed and in capitals, the comment trimmed.
std::optional<SiteRow> waypointSite(const WaypointRow &row, const WaypointSiteForm &form);

struct WaypointSitesResult
{
    int processed = 0;   // rows offered to the logbook, those it refused included
    QStringList refusals; // the database's text of each refused row
};

// Inserts the site of every row that is not skipped, each with bound values and on its own (a
// refused row leaves the others stored); `day` is the change date of every site of the run.
WaypointSitesResult importWaypointSites(QSqlDatabase &db, const WaypointRows &rows, const WaypointSiteForm &form,
                                        const QDate &day);
