#pragma once

#include "common/LeadingNumber.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class App;

// The settings file Vantil.prf: 43 values, one per line, no keys; the line number says which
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
inline constexpr int MailRelayPort = 26;
} // namespace PrefsDefaults

// The numbers of the settings lines and of the preferences fields are kept within these: a
// hand-edited or damaged file may hold any number, and the code that uses them does arithmetic
// on them (an integration span of -2147483648 overflowed the track analysis).
namespace PrefsRanges {
struct IntRange
{
    int low;
    int high;
    constexpr bool holds(int v) const { return v >= low && v <= high; }
    constexpr int clamp(int v) const { return v < low ? low : (v > high ? high : v); }
};
inline constexpr IntRange GMT_Plus{-12, 14};         // whole hours from UTC
inline constexpr IntRange MainSize{0, 32767};        // window width and height, the largest X11 coordinate
inline constexpr IntRange Integration{0, 99};        // seconds; the preferences field takes two digits
inline constexpr IntRange NumLeague{0, 14};          // index into App::League_List
inline constexpr IntRange MonGPS{0, 14};             // index into App::GPS_List, 0 for none
inline constexpr IntRange MailRelayPort{1, 65535};    // a TCP port
} // namespace PrefsRanges

inline constexpr int SettingsLineCount = 43;


// The lines of a settings file's text: LF, CRLF and CR all end a line; a final line end does not
// start another line. A UTF-8 byte order mark is skipped.
QStringList settingsFileLines(const QByteArray &content);

// The relay's port from a settings line or the preferences field: the whole text must be a
// port number, else the relay's usual port.
int relayPortOrDefault(const QString &text);

// Receives a non-blank legacy relay-password line (line 19). Start-up hands in the hex codec's
// migration, which decodes the line and stores the plain password in the credential store.
using LegacyRelayMigration = std::function<void(const QString &line)>;

// The migration start-up uses: the line is unmasked with App::MailKey into the credential
// store; a line that cannot be moved there is kept in App::legacyRelayLine and written back.
LegacyRelayMigration relayLineMigration(App &a);

// The two passwords as the credential store holds them, empty when it holds none.
void readPasswordsFromStore(App &a);

// Puts the values of the given lines into `a`, each line by its own rule; lines beyond the list
// are missing. Then takes the two passwords from the credential store. Line 34 and 35, when not
// blank, also become the recent-file entries.
void applySettingsLines(const QStringList &lines, App &a, const LegacyRelayMigration &migrateRelayLine);

enum class SettingsRead { Read, NotFound, Unreadable };
// Reads the settings file at `path` into `a` (see applySettingsLines). Nothing changes in `a`
// when the file is missing or cannot be read.
SettingsRead readSettingsFile(const QString &path, App &a, const LegacyRelayMigration &migrateRelayLine,
                              QString *error = nullptr);

// The 43 lines as they are written for the settings held by `a`. Line 33 is empty, and so is
// line 19 unless an old relay-password line could not be moved into the store.
QStringList settingsLinesToWrite(const App &a);

// Replaces the file at `path` with the lines, each ended by "\n", in UTF-8; a line break inside a
// value becomes a blank. The old file stays whole when the new one cannot be written.
bool writeSettingsFile(const QString &path, const QStringList &lines, QString *error = nullptr);

enum class SettingsSave { Saved, NoWorkFolder, QuitRequested, Failed };
// Saves the settings of the application object: the two passwords to the credential store and
// the 43 lines to the settings file. With no work folder, asks through Alerte_Dossier_Travail
// and writes nothing. A file that cannot be written is reported and the old one kept.
SettingsSave Ecrit_Prefs();

// "The work folder does not exist": Yes returns, No quits the application. True when the user
// asked to quit.
bool Alerte_Dossier_Travail();

// ---- First run and logbook transfer ----------------------------------------------------

// The first run: creates Documents/Vantil and its Import folder (an existing folder is kept),
// gives the application object its first-run values and writes the six-line settings file.
// False, with nothing set or written, when no Documents folder is known. A settings file that
// cannot be written is reported; the values stay in memory for this run.
bool Init_Prefs();

// The six lines a first run writes: work folder, logbook name, the two map-finder
// coordinates, import folder, language.
QStringList firstRunSettingsLines(const App &a);

// Opens the logbook of the first run, or creates it when there is no such file. False after
// a message (row 37 from the opening, row 38 when it cannot be created).
bool Ouvre_Ou_Cree_Carnet();

// Reopens the logbook from App::WpathDrop after the logbook files were moved there: the
// folder becomes App::WpathDb whatever follows. True when it is open; `refillYears` (the main
// window's year pop-up) then runs. False after a message: row 488 when the folder is not
// there, the logbook name and row 41 when the file is missing, row 37 when it cannot be used.
bool Retour_Transfert_Carnet(const std::function<void()> &refillYears);
