#pragma once

#include "waypoints/WaypointRow.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

// Sites handed to the waypoint manager as waypoints.

// The six-character short name of a site: "A" or "D" and the first two characters of the name
// for a landing or a take-off (letter case ignored), else the first three characters; then the
// altitude in whole decametres (fraction dropped, negative as 0) with at least three digits.
// Montagne, D, 1250 gives DMo125.
QString siteShortName(const QString &type, const QString &name, const QString &altitude);

// One waypoint per site of `ids` that can be read, in that order: the short name, S_Alti as
// stored, S_Nom, and the coordinates as the database writes them.
WaypointRows siteWaypoints(QSqlDatabase &db, const QList<qint64> &ids);

// The waypoint manager takes sites through this receiver, which it installs when it is built
// (sites never link to its window): it empties its list, takes the rows in order, numbers their
// markers from 0 and shows their count and map. Until one is installed, the sites window offers
// to save the waypoints into a waypoint file of the user's choice instead.
using SiteWaypointReceiver = std::function<void(const WaypointRows &rows)>;
void setSiteWaypointReceiver(SiteWaypointReceiver receiver);
const SiteWaypointReceiver &siteWaypointReceiver();
