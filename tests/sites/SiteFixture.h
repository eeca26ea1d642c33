/*
 * Gives the site tests a logbook with known interface texts, and two shortcuts that insert a row
 * and hand back its key. The base class is built first, so its app, exec and rows are ready when
 * the constructor and the shortcuts use them. A test adds its sites or flights, then passes the
 * returned keys or names to the code it checks.
 */
#pragma once

#include "logbook/LogbookFixture.h"

// A logbook with the sites and flights the site tests work on, and the texts they show.
struct SiteFixture : LogbookFixture
{
    SiteFixture()
    {
        App &a = app();
        for (const auto &[row, text] : std::initializer_list<std::pair<int, const char *>>{
                 {58, "Edit"}, {61, "Country"}, {65, "Name"}, {66, "Locality"}, {67, "Alt."}, {68, "Orientation"},
                 {69, "Zip Code"}, {75, "Date updated"}, {76, "Deleting site "}, {77, "Elevation"},
                 {78, "site forms processed"}, {129, "Export"}, {130, "Export sites in"}, {131, "Select a CSV file"},
                 {134, "CSV Import"}, {250, "Latitude and longitude required"}, {320, "Do not stop..."},
                 {330, " selected sites - Export ?"}, {382, "No internet connection"}, {388, "Search"},
                 {406, "Delete all sites"}, {407, "Confirmation"}, {611, "Create a site"},
                 {614, "The file could not be uploaded"}, {615, "Area"}, {616, "Origin"},
                 {617, "Sites files available to download"}, {618, "Double-click on the file and it will be installed"}})
            a.LangRef(row, a.Lang) = QString::fromUtf8(text);
    }

    // S_ID of a new site with every column given.
    qint64 site(const QString &name, const QVariant &type, const QVariant &lat, const QVariant &lon,
                const QString &locality = {}, const QString &postcode = {}, const QString &country = {},
                const QString &alt = {}, const QString &orientation = {})
    {
        // The values are bound by position, so their order must follow the column list. Type and
        // coordinates are QVariant so that a test can store NULL, with QVariant(), as well as an
        // empty text.
        exec(QStringLiteral("INSERT INTO Site (S_Nom, S_Type, S_Latitude, S_Longitude, S_Localite, S_CP, S_Pays, S_Alti,"
                            " S_Orientation) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {name, type, lat, lon, locality, postcode, country, alt, orientation});
        // Holds the new key as long as S_ID grows with each insert.
        return rows(QStringLiteral("SELECT max(S_ID) FROM Site")).first().first().toLongLong();
    }

    // V_ID of a new flight. It carries the site's name, not its S_ID, and nothing here checks that
    // such a site exists.
    qint64 flight(const QString &siteName, const QString &country = QStringLiteral("FRANCE"))
    {
        exec(QStringLiteral("INSERT INTO Vol (V_Date, V_Site, V_Pays) VALUES ('2024-05-01 10:00:00', ?, ?)"),
             {siteName, country});
        return rows(QStringLiteral("SELECT max(V_ID) FROM Vol")).first().first().toLongLong();
    }
};
