#pragma once

#include "common/LeadingNumber.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class App;

// The settings file Vantil.prf: 35 values, one per line, no keys; the line number says which
// setting a line holds.

namespace PrefsDefaults {
inline const QString FinderLat = QStringLiteral("45.863");
inline const QString FinderLong = QStringLiteral("6.1725");
inline const QString ServerURL = QStringLiteral("https://www.vantil.org/Visu/");
// The upload folder on the host the viewer used before; a file that still names it gets the
// current one.
inline const QString RetiredServerURL = QStringLiteral("http://vantil.free.fr/Visu/");
inline const QString VisuURL = QStringLiteral("https://www.victorb.fr/visugps/visugps.html?track=");
inline const QString urlSite = QStringLiteral("https://www.vantil.org");
inline const QString urlIcones = QStringLiteral("https://www.vantil.org/download/gmap/");
inline const QString Contest_URL = QStringLiteral("https://parapente.ffvl.fr/user/0/cfd/declaration");
inline const QString LastNotif = QStringLiteral("9999");
inline const QString LowestNotif = QStringLiteral("0008");
inline constexpr int Main_Width = 900;
inline constexpr int Main_Height = 681;
inline constexpr int Integration = 15;
} // namespace PrefsDefaults

inline constexpr int SettingsLineCount = 35;


// The lines of a settings file's text: LF, CRLF and CR all end a line; a final line end does not
// start another line. A UTF-8 byte order mark is skipped.
QStringList settingsFileLines(const QByteArray &content);

// Receives a non-blank legacy relay-password line (line 19). Start-up hands in the hex codec's
// migration, which decodes the line and stores the plain password in the credential store.
using LegacyRelayMigration = std::function<void(const QString &line)>;

// Puts the values of the given lines into `a`, each line by its own rule; lines beyond the list
// are missing. Then takes the two passwords from the credential store. Line 34 and 35, when not
// blank, also become the recent-file entries.
void applySettingsLines(const QStringList &lines, App &a, const LegacyRelayMigration &migrateRelayLine);

enum class SettingsRead { Read, NotFound, Unreadable };
// Reads the settings file at `path` into `a` (see applySettingsLines). Nothing changes in `a`
// when the file is missing or cannot be read.
SettingsRead readSettingsFile(const QString &path, App &a, const LegacyRelayMigration &migrateRelayLine,
                              QString *error = nullptr);

// The 35 lines as they are written for the settings held by `a`. Lines 19 and 33 are empty.
QStringList settingsLinesToWrite(const App &a);

// Replaces the file at `path` with the lines, each ended by "\n", in UTF-8; a line break inside a
// value becomes a blank. The old file stays whole when the new one cannot be written.
bool writeSettingsFile(const QString &path, const QStringList &lines, QString *error = nullptr);

enum class SettingsSave { Saved, NoWorkFolder, QuitRequested, Failed };
// Saves the settings of the application object: the two passwords to the credential store and
// the 35 lines to the settings file. With no work folder, asks through Alerte_Dossier_Travail
// and writes nothing. A file that cannot be written is reported and the old one kept.
SettingsSave Ecrit_Prefs();

// "The work folder does not exist": Yes returns, No quits the application. True when the user
// asked to quit.
bool Alerte_Dossier_Travail();
