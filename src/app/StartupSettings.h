#pragma once

#include <functional>

class App;
class QObject;

// The parts of the start-up's settings reading that need no window. The main window's open
// step runs them in order (see Lit_Prefs) and applies the outcome to its windows.

// What the reading found out, for the logbook step that follows.
struct StartupSettings
{
    bool workFolderPresent = false;
    bool logbookFolderPresent = false;
    bool firstRunCompleted = false;
    bool settingsUnreadable = false; // reported already; the first run was not run over it
};

// Looks the public host up without waiting, at most App::internetCheckTimeoutMs. The answer
// goes into App::internetAvailable and then to `taken`, once it came, never once `context` is
// gone; the flag keeps its value until then (the start-up begins offline).
void checkInternet(App &a, QObject *context, std::function<void(bool online)> taken);

// Reads the settings file, or performs the first run when there is none: `chooseLanguage`
// (the modal language window) first, then Init_Prefs and Ouvre_Ou_Cree_Carnet. A file that
// exists but cannot be read is reported and leaves the settings at their defaults.
StartupSettings readStartupSettings(App &a, const std::function<void()> &chooseLanguage);

// Whatever the reading gave: blank web addresses get their defaults, a blank last-notification
// number becomes "0008".
void applyDefaultsAfterReading(App &a);
