#pragma once

#include "common/HttpGet.h"

#include <QString>

#include <functional>

// Web geocoding, the checks against the program site and the vario maker's firmware file, and
// the paths of the site's files. Every request is one GET (see httpGet), waited for unless a
// form says otherwise; nothing here shows a message. The waits are parameters so that tests
// need not sit out 5 seconds.

// Reverse geocoding of "lat,lng": postcode "%" locality "%" country, "%%" when the first result
// has four components or fewer, empty on any failure.
QString Geocode_Inverse(const QString &latLng, HttpWait wait = {});
// The same without waiting: `done` gets the answer once it came, and never once `context` is gone.
void Geocode_Inverse(const QString &latLng, QObject *context, std::function<void(const QString &answer)> done,
                     HttpWait wait = {});
// Forward geocoding of a typed address: name ";" lat ";" lng per place, places joined by "%";
// empty when nothing is found or on any failure.
QString Geocode_Adresse(const QString &address, HttpWait wait = {});
// The same without waiting: `done` gets the answer once it came, and never once `context` is gone.
void Geocode_Adresse(const QString &address, QObject *context, std::function<void(const QString &places)> done,
                     HttpWait wait = {});

// The version number on the first line of a version file ("5.2.0", "5.2", "5.2.0beta"), or
// empty when the answer is anything else (an error page, a picture, nothing).
QString publishedVersion(const QString &answer);
// True when the site's version file announces a newer version than the running one. Leaves the
// published version number in App.WebVersion (empty when the answer held none) and the
// installer's full address in Chemin_Installeur.
bool Verif_Version(HttpWait wait = {});
// The same without waiting: App.WebVersion is set and `done` runs once the answer came (false
// after a failure or a time-out), and never once `context` is gone.
void Verif_Version(QObject *context, std::function<void(bool newer)> done, HttpWait wait = {});
// True when the news file carries an identifier above App.LastNotif. The first news ever seen
// is only recorded.
bool Verif_Notification(HttpWait wait = {});
// The same without waiting, for the start-up: `done` gets the answer once it came (false after
// a failure or a time-out), and never once `context` is gone.
void Verif_Notification(QObject *context, std::function<void(bool fresh)> done, HttpWait wait = {});
// The archive address of a firmware newer than `revision` ("XC1.15", "FN3.2"), else empty.
QString Verif_Firmware(const QString &revision, HttpWait wait = {});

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
