#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>

// Position look-ups in table Site. Each rounds the position up to three decimals and looks in
// an open box around it (both bounds strict).

// The nearest take-off site in the 0.01-degree box (never a landing site, never a site without
// coordinates; equal distances go to the lower S_ID), answered as S_Nom + "*" + S_Pays. With
// none there, a take-off site "Site No N  (row 404)" is created and its bare name answered. The
// empty text when a statement fails.
QString Cherche_Site(QSqlDatabase &db, double latitude, double longitude, int altitude);
QString Cherche_Site(double latitude, double longitude, int altitude);

// The take-off site answer split at its first "*": the name, and the country up to a second "*".
struct SiteAnswer
{
    QString name;
    QString country;
    bool created = false; // made by the search just now
};
SiteAnswer splitSiteAnswer(const QString &answer);

// Cherche_Site's search with its answer as two fields, so that a "*" in a name survives. A
// created site has a null country; nullopt when a statement fails.
std::optional<SiteAnswer> locateTakeOffSite(QSqlDatabase &db, double latitude, double longitude, int altitude);

// True when any site lies in the 0.005-degree box.
bool Site_Existe(QSqlDatabase &db, double latitude, double longitude);
bool Site_Existe(double latitude, double longitude);

// S_Nom of the site of the 0.01-degree box nearest along the sphere, or the empty text.
QString Nom_Site_Proche(QSqlDatabase &db, double latitude, double longitude);
QString Nom_Site_Proche(double latitude, double longitude);
