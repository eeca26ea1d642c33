/*
 * Turns listed waypoints into site records and inserts them one by one: waypointSite decides
 * whether a row has a site to offer, and importWaypointSites counts the offers and gathers the
 * refusals.
 */
#include "waypoints/WaypointSites.h"

std::optional<SiteRow> waypointSite(const WaypointRow &row, const WaypointSiteForm &form)
{
    if (row.desc.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<double> latitude = degrees(row.lat, 90);
    const std::optional<double> longitude = degrees(row.lon, 180);
    if (!latitude || !longitude)
        return std::nullopt;
    SiteRow site;
    // Only the test above trims; the name keeps the blanks around the description.
    site.name = row.desc.toUpper();
    site.locality = form.locality.trimmed().toUpper();
    site.postcode = form.postcode.trimmed().toUpper();
    site.country = form.country.trimmed().toUpper();
    site.type = form.type;
    site.altitude = row.alt;
    site.latitude = *latitude;
    site.longitude = *longitude;
    site.comment = form.comment.trimmed();
    return site;
}

WaypointSitesResult importWaypointSites(QSqlDatabase &db, const WaypointRows &rows, const WaypointSiteForm &form,
                                        const QDate &day)
{
    WaypointSitesResult result;
    SiteInserter inserter(db, day.toString(QStringLiteral("yyyy-MM-dd")));
    for (const WaypointRow &row : rows) {
        const std::optional<SiteRow> site = waypointSite(row, form);
        if (!site)
            continue;
        // Counted before the insert: of 5 rows with 1 blank description and 1 refusal, processed
        // is 4 and refusals holds 1 text.
        ++result.processed;
        QString refusal;
        if (!inserter.insert(*site, &refusal))
            result.refusals.append(refusal);
    }
    return result;
}
