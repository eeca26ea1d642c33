#pragma once

#include "common/HttpGet.h"

#include <QString>

#include <functional>

class QObject;

// The checks against the program site (App.urlSite): the published version and the news file.
// What they learn stays on the application object.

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
