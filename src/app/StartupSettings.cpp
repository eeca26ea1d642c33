/*
 * Brings the application object from nothing to usable settings without a window of its own.
 * Reading the file has three outcomes: read, unreadable, or absent, and only the last starts a
 * first run. The default filling is a separate step that must come after the reading, as it
 * replaces only what is still blank.
 */
#include "app/StartupSettings.h"

#include "app/App.h"
#include "app/Outils_Prefs.h"
#include "app/TextRows.h"
#include "app/seams/HostResolver.h"
#include "common/Outils_Dialog.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void setIfBlank(QString &value, const QString &byDefault)
{
    if (value.trimmed().isEmpty())
        value = byDefault;
}
} // namespace

void checkInternet(App &a, QObject *context, std::function<void(bool online)> taken)
{
    // Without a resolver the callback runs at once, before this function returns.
    if (!a.hostResolver) {
        a.internetAvailable = false;
        taken(false);
        return;
    }
    a.hostResolver->lookUp(a.internetCheckHost, a.internetCheckTimeoutMs, context,
                           [taken = std::move(taken)](bool online) {
                               // The object is looked up again because `a` may no longer exist
                               // when the answer arrives.
                               if (App *now = App::instance())
                                   now->internetAvailable = online;
                               taken(online);
                           });
}

StartupSettings readStartupSettings(App &a, const std::function<void()> &chooseLanguage)
{
    StartupSettings s;
    const QString path = a.paths.settingsFile();
    QString error;
    switch (readSettingsFile(path, a, relayLineMigration(a), &error)) {
    case SettingsRead::Read:
        s.workFolderPresent = isFolder(a.Wpath);
        s.logbookFolderPresent = isFolder(a.WpathDb);
        break;
    case SettingsRead::Unreadable:
        // A first run would replace the file; the user's settings may still be in it.
        Message_OK(a.T(TextAccessProblem) + QStringLiteral(" : ") + QDir::toNativeSeparators(path)
                   + QStringLiteral("\n") + error);
        s.settingsUnreadable = true;
        // readSettingsFile fetches the passwords only when it succeeds, so the other outcomes do
        // it here.
        readPasswordsFromStore(a);
        break;
    case SettingsRead::NotFound:
        // The language comes first because Init_Prefs writes it into the new file.
        if (chooseLanguage)
            chooseLanguage();
        if (Init_Prefs()) {
            s.firstRunCompleted = Ouvre_Ou_Cree_Carnet();
            s.workFolderPresent = true;
            s.logbookFolderPresent = s.firstRunCompleted;
        }
        readPasswordsFromStore(a);
        break;
    }
    return s;
}

void applyDefaultsAfterReading(App &a)
{
    setIfBlank(a.ServerURL, PrefsDefaults::ServerURL);
    setIfBlank(a.VisuURL, PrefsDefaults::VisuURL);
    setIfBlank(a.urlSite, PrefsDefaults::urlSite);
    setIfBlank(a.urlIcones, PrefsDefaults::urlIcones);
    // With 0008 a higher identifier is reported at once; 9999 would make the first news pass
    // silently.
    setIfBlank(a.LastNotif, PrefsDefaults::LowestNotif);
}
