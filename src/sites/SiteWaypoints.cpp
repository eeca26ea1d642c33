/*
 * Turns logbook sites into waypoint rows and holds the single callback that can take them over.
 * siteWaypoints reads each id, leaves out those without a record and names the others with
 * siteShortName. The callback is empty, and tests false, until setSiteWaypointReceiver stores one.
 */
#include "sites/SiteWaypoints.h"

#include "common/LeadingNumber.h"
#include "sites/SiteQueries.h"

#include <cmath>

QString siteShortName(const QString &type, const QString &name, const QString &altitude)
{
    // Altitude 987 gives 98 and ends the name in 098; 12000 gives 1200, which makes the name seven
    // characters long.
    const double decametres = std::trunc(leadingNumber(altitude) / 10.0);
    const qint64 digits = decametres > 0 ? static_cast<qint64>(decametres) : 0;
    QString head;
    if (type.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
        head = QStringLiteral("A") + name.left(2);
    else if (type.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
        head = QStringLiteral("D") + name.left(2);
    else
        head = name.left(3);
    return head + QStringLiteral("%1").arg(digits, 3, 10, QLatin1Char('0'));
}

WaypointRows siteWaypoints(QSqlDatabase &db, const QList<qint64> &ids)
{
    WaypointRows rows;
    for (qint64 id : ids)
        if (const std::optional<SiteRecord> s = readSiteRecord(db, id))
            rows.append({siteShortName(s->type, s->name, s->altitude), s->altitude, s->name, s->latitude, s->longitude});
    return rows;
}

namespace {
SiteWaypointReceiver &receiver()
{
    static SiteWaypointReceiver r;
    return r;
}
} // namespace

void setSiteWaypointReceiver(SiteWaypointReceiver r)
{
    receiver() = std::move(r);
}

const SiteWaypointReceiver &siteWaypointReceiver()
{
    return receiver();
}
