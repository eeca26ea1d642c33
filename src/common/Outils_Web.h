#pragma once

#include "common/HttpGet.h"

#include <QString>

#include <functional>

// Web geocoding (at the service `host`: scheme, host and port), the vario maker's firmware file,
// and the paths of the program site's files (app/SiteChecks reads the site). Every request is one GET (see httpGet), waited for unless a
// form says otherwise; nothing here shows a message. The waits are parameters so that tests
// need not sit out 5 seconds.

// Reverse geocoding of "lat,lng": postcode "%" locality "%" country, "%%" when the first result
// has four components or fewer, empty on any failure.
QString Geocode_Inverse(const QString &host, const QString &latLng, HttpWait wait = {});
// The same without waiting: `done` gets the answer once it came, and never once `context` is gone.
void Geocode_Inverse(const QString &host, const QString &latLng, QObject *context,
                     std::function<void(const QString &answer)> done, HttpWait wait = {});
// Forward geocoding of a typed address: name ";" lat ";" lng per place, places joined by "%";
// empty when nothing is found or on any failure.
QString Geocode_Adresse(const QString &host, const QString &address, HttpWait wait = {});
// The same without waiting: `done` gets the answer once it came, and never once `context` is gone.
void Geocode_Adresse(const QString &host, const QString &address, QObject *context,
                     std::function<void(const QString &places)> done, HttpWait wait = {});

// The version number on the first line of a version file ("5.2.0", "5.2", "5.2.0beta"), or
// empty when the answer is anything else (an error page, a picture, nothing).
QString publishedVersion(const QString &answer);
// The archive address of a firmware newer than `revision` ("XC1.15", "FN3.2") that the vario
// maker's version file at `firmwareFile` announces, else empty.
QString Verif_Firmware(const QString &firmwareFile, const QString &revision, HttpWait wait = {});

// Carriage return and line feed.
QString CRLF();

// Whether the published version (the first line of a version file, "M.m.b") is newer than
// the running one. Missing or non-numeric fields count as 0.
bool isNewerVersion(const QString &published, int major, int minor, int bug);
// Compares firmware revisions: the letters in front case-insensitively, then each dotted field
// by its number, then by what follows the number. Negative, 0 or positive like strcmp.
int compareRevisions(const QString &a, const QString &b);

// Paths of the program site's files, relative to App.urlSite, and what the checks leave behind.
namespace Outils_Web {
inline const QString Nom_Installeur = QStringLiteral("Vantil.deb");
inline const QString Chemin_Version = QStringLiteral("download/vantil/version.txt");
inline const QString Chemin_Notification = QStringLiteral("download/vantil/notification.txt");
inline const QString Chemin_Liste_Sites = QStringLiteral("download/sites/Liste_Sites.txt");
// The installer's path; the installer's full address once a version check has run.
inline QString Chemin_Installeur = QStringLiteral("download/vantil/Vantil.deb");
// The last news file read that was not an HTML page.
inline QString Texte_Notification;
} // namespace Outils_Web
