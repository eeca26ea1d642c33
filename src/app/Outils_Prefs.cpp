/*
 * Moves the application's settings between the App object and a text file in which a line's
 * position alone gives its meaning, 43 lines in all. Reading splits the bytes into lines, applies
 * them to App with fallbacks for missing or unusable values, then fetches the passwords from the
 * credential store. Writing builds the list in the same order, so the reader and the writer must
 * change together. The last functions set up a first run and turn the logbook's opening codes into
 * a yes or no with messages.
 */
#include "app/Outils_Prefs.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "app/seams/CredentialStore.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/Outils_Hex.h"
#include "logbook/LogbookSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <climits>
#include <cmath>
#include <optional>

namespace {
bool isBlank(const QString &s)
{
    return s.trimmed().isEmpty();
}

// Whatever leadingNumber does not read as 0 is true, so a stored value need not be exactly 1.
bool asBool(const QString &s)
{
    return leadingNumber(s) != 0.0;
}

QString asLine(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// A folder named by a settings line; the empty text when the line names none.
QString folderFromLine(const QString &line)
{
    // A relative path counts as no folder, because it would depend on the directory the program
    // was started from. cleanPath works on the text alone: /data/a/../b/ becomes /data/b whether
    // or not that folder exists.
    if (line.isEmpty() || !QDir::isAbsolutePath(line))
        return {};
    return QDir::cleanPath(line);
}

bool folderPresent(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// The empty text has to be caught first: QDir takes it for the current directory, and absolutePath
// would turn it into a real folder.
QString absoluteFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

// Gives the empty text when there is no store or the read ends in any status but Ok.
QString storedSecret(App &a, const QString &entry)
{
    if (!a.credentials)
        return {};
    const CredentialStore::Result r = a.credentials->read(entry);
    return r.status == CredentialStore::Status::Ok ? r.value : QString();
}

// An empty value removes the entry instead of storing an empty secret. Without a store nothing
// happens.
void storeSecret(App &a, const QString &entry, const QString &value)
{
    if (!a.credentials)
        return;
    if (value.isEmpty())
        a.credentials->remove(entry);
    else
        a.credentials->write(entry, value);
}

// A missing line gives 0, while a line that is there but outside 0 to 2 falls back to the language
// derived from the system's: "2" gives 2, "7" gives startLanguage(langageOS).
int languageFromLine(const std::optional<QString> &line, const QString &langageOS)
{
    if (!line)
        return 0;
    const int n = leadingInt(*line);
    if (n >= 0 && n <= 2)
        return n;
    return startLanguage(langageOS);
}
int relayPortFromLine(const std::optional<QString> &line)
{
    return relayPortOrDefault(line ? *line : QString());
}
} // namespace

// The whole trimmed text must be a number, unlike the settings read with leadingInt: "25x" fails
// the conversion and gives the default port, as do an empty text and a number outside the range.
int relayPortOrDefault(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && PrefsRanges::MailRelayPort.holds(port) ? port : PrefsDefaults::MailRelayPort;
}

// Accepts LF, CR and CR LF as line ends, and keeps empty lines because they hold a position. A
// final line end adds no extra line: "a\r\n\nb\n" gives "a", "" and "b".
QStringList settingsFileLines(const QByteArray &content)
{
    QStringDecoder decode(QStringConverter::Utf8);
    const QString text = decode(content);
    QStringList lines;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(begin, i - begin));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    if (begin < text.size())
        lines.append(text.mid(begin));
    return lines;
}

void applySettingsLines(const QStringList &lines, App &a, const LegacyRelayMigration &migrateRelayLine)
{
    // Line n, or nothing when the file ends before it.
    auto line = [&](int n) -> std::optional<QString> {
        if (n - 1 < lines.size())
            return lines.at(n - 1);
        return std::nullopt;
    };
    auto textOr = [](const std::optional<QString> &l, const QString &missing) { return l ? *l : missing; };
    // Differs from textOr for a line that is present but blank: textOr keeps it as it stands, this
    // one replaces it with the default.
    auto textOrDefault = [](const std::optional<QString> &l, const QString &byDefault) {
        return l && !isBlank(*l) ? *l : byDefault;
    };

    // Line 1 is read even from an empty file.
    const QString workLine = lines.value(0);
    // The folder must exist and be absolute, otherwise Wpath is empty and Ecrit_Prefs will refuse
    // to save.
    a.Wpath = QFileInfo(workLine).isDir() ? folderFromLine(workLine) : QString();
    const bool workFolderPresent = folderPresent(a.Wpath);

    a.db_Name = textOr(line(2), {});
    a.FinderLat = textOrDefault(line(3), PrefsDefaults::FinderLat);
    a.FinderLong = textOrDefault(line(4), PrefsDefaults::FinderLong);
    // The import folder is dropped when the work folder is missing. Its own existence is not
    // tested here, only when the settings are written.
    a.Wimport = workFolderPresent && line(5) && !line(5)->isEmpty() ? folderFromLine(*line(5)) : QString();
    const std::optional<QString> languageLine = line(6);
    a.Def_Pilote = textOr(line(7), {});
    a.Def_Voile = textOr(line(8), {});
    if (line(9))
        a.GMT_Plus = PrefsRanges::GMT_Plus.clamp(leadingInt(*line(9)));
    if (line(10))
        a.GMT_CEST = asBool(*line(10));
    if (line(11)) {
        a.Rev_Exclu = asBool(*line(11));
        if (a.Rev_Exclu)
            a.MonGPS = 5; // Reversale
    }
    a.Main_Width = PrefsDefaults::Main_Width;
    a.Main_Height = PrefsDefaults::Main_Height;
    if (line(12)) {
        const QStringList parts = line(12)->split(u'*');
        // split returns at least one part even for an empty text, so the first access is valid.
        // "1024*768" gives width 1024 and height 768, each then clamped to the allowed range.
        a.Main_Width = PrefsRanges::MainSize.clamp(leadingInt(parts.at(0)));
        a.Main_Height = parts.size() > 1 ? PrefsRanges::MainSize.clamp(leadingInt(parts.at(1))) : 0;
    }
    if (line(13)) {
        a.Sky_Exclu = asBool(*line(13));
        if (a.Sky_Exclu)
            a.MonGPS = 6; // Skytraax 2
    }
    // Only a missing line falls back to the work folder; an empty or relative one leaves WpathDb
    // empty.
    a.WpathDb = line(14) ? folderFromLine(*line(14)) : a.Wpath;
    a.ServerURL = textOrDefault(line(15), PrefsDefaults::ServerURL);
    // A file that still names the retired server is moved to the present one, and the next save
    // writes the new address.
    if (a.ServerURL.trimmed() == PrefsDefaults::RetiredServerURL)
        a.ServerURL = PrefsDefaults::ServerURL;
    a.VisuURL = textOrDefault(line(16), PrefsDefaults::VisuURL);
    a.urlSite = textOrDefault(line(17), PrefsDefaults::urlSite);
    a.urlIcones = textOrDefault(line(18), PrefsDefaults::urlIcones);
    // Cleared first, so that a line kept from an earlier read is not written back. The migration
    // callback sets it again when the line must stay in the file.
    a.legacyRelayLine.clear();
    if (line(19) && !isBlank(*line(19)) && migrateRelayLine)
        migrateRelayLine(*line(19));
    a.LastNotif = textOrDefault(line(20), PrefsDefaults::LastNotif);
    // Text that does not start with a usable number gets the default before the lower bound is
    // applied.
    if (leadingNumber(a.LastNotif) == 0.0)
        a.LastNotif = PrefsDefaults::LastNotif;
    if (a.LastNotif < PrefsDefaults::LowestNotif)
        a.LastNotif = PrefsDefaults::LowestNotif;
    // An index beyond its list names nothing: it reads as the missing line would, as line 31 does.
    a.NumLeague = line(21) ? leadingInt(*line(21)) : 0;
    if (!PrefsRanges::NumLeague.holds(a.NumLeague))
        a.NumLeague = 0;
    if (line(22)) {
        a.MonGPS = leadingInt(*line(22));
        if (!PrefsRanges::MonGPS.holds(a.MonGPS))
            a.MonGPS = 0;
    }
    // A missing line leaves the current threshold, and the value is taken without a range check.
    if (line(23))
        a.Seuil_Aberrants = leadingInt(*line(23));
    a.WOpenAir = line(24) ? folderFromLine(*line(24)) : QString();
    a.Contest_URL = textOrDefault(line(25), PrefsDefaults::Contest_URL);
    a.Contest_Path = line(26) && !line(26)->isEmpty() ? folderFromLine(*line(26)) : absoluteFolder(a.paths.desktop);
    a.Integration = line(27) ? PrefsRanges::Integration.clamp(leadingInt(*line(27))) : PrefsDefaults::Integration;
    if (line(28))
        a.VisuGPSNav = asBool(*line(28));
    a.MailPilote = textOr(line(29), {});
    a.SerialCom = textOr(line(30), {});
    // -1 stands for no choice; only 0 to 3 are kept.
    a.Default_Map = line(31) ? leadingInt(*line(31)) : -1;
    if (a.Default_Map < 0 || a.Default_Map > 3)
        a.Default_Map = -1;
    a.Id_Pilote = textOr(line(32), {});
    if (line(33) && !isBlank(*line(33)) && a.credentials)
        a.credentials->write(CredentialEntry::ContestPassword, *line(33));
    a.LastTrace = textOr(line(34), {});
    // A blank line leaves the recent track as it was; the same goes for the recent OpenAir file
    // below.
    if (!isBlank(a.LastTrace))
        a.recentTrack = a.LastTrace;
    a.LastOpenAir = textOr(line(35), {});
    if (!isBlank(a.LastOpenAir))
        a.recentOpenAir = a.LastOpenAir;
    a.installerKeyring = folderFromLine(textOr(line(36), {}));
    a.MailRelayHost = textOr(line(37), {});
    a.MailRelayPort = relayPortFromLine(line(38));
    a.MailRelaySecure = line(39) && asBool(*line(39));
    a.MailRelayAccount = textOr(line(40), {});
    a.SupportMailbox = textOr(line(41), {});
    a.ContactAddress = textOr(line(42), {});
    a.SupportPageUrl = textOr(line(43), {});

    a.Lang = languageFromLine(languageLine, a.LangageOS);
    readPasswordsFromStore(a);
}

LegacyRelayMigration relayLineMigration(App &a)
{
    return [&a](const QString &line) {
        switch (migrateLegacyRelayPassword(line, a.MailKey)) {
        case LegacyRelayLine::NoKey:
        case LegacyRelayLine::NotHex:
        case LegacyRelayLine::Unsaved:
            a.legacyRelayLine = line;
            break;
        case LegacyRelayLine::Blank:
        case LegacyRelayLine::Stored:
        case LegacyRelayLine::StoreHeld:
            break;
        }
    };
}

// Replaces both passwords in memory, so it has to run after anything that moves a password from
// the file into the store.
void readPasswordsFromStore(App &a)
{
    a.MailPass = storedSecret(a, CredentialEntry::RelayPassword);
    a.Id_Pass = storedSecret(a, CredentialEntry::ContestPassword);
}

// App is changed only once the whole file has been read, so NotFound and Unreadable leave it
// untouched. An empty file counts as Read and applies the fallbacks. The error text is set for
// Unreadable only, and the pointer may be null.
SettingsRead readSettingsFile(const QString &path, App &a, const LegacyRelayMigration &migrateRelayLine,
                              QString *error)
{
    QFile file(path);
    if (!file.exists())
        return SettingsRead::NotFound;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return SettingsRead::Unreadable;
    }
    const QByteArray content = file.readAll();
    // readAll returns what it got even when reading breaks off. Without this test a truncated file
    // would pass for a short one, and the settings after the break would fall back to defaults.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return SettingsRead::Unreadable;
    }
    applySettingsLines(settingsFileLines(content), a, migrateRelayLine);
    return SettingsRead::Read;
}

// Builds the lines in the order applySettingsLines numbers them; inserting or dropping one would
// shift the meaning of all that follow. Some unusable values are replaced in the output only,
// since App is const here.
QStringList settingsLinesToWrite(const App &a)
{
    // Both limits are included. A latitude of 95 is written as the default, whereas a longitude of
    // 95 is within 180 and stays.
    auto within = [](const QString &value, double limit) {
        const double v = leadingNumber(value);
        return v >= -limit && v <= limit;
    };
    QStringList l;
    l.reserve(SettingsLineCount);
    l << a.Wpath;                                                                        // 1
    l << a.db_Name;                                                                      // 2
    l << (within(a.FinderLat, 90.0) ? a.FinderLat : PrefsDefaults::FinderLat);            // 3
    l << (within(a.FinderLong, 180.0) ? a.FinderLong : PrefsDefaults::FinderLong);        // 4
    // An import folder that has gone is written as an empty line, while the OpenAir and contest
    // folders below fall back to the documents folder and the desktop.
    l << (folderPresent(a.Wimport) ? a.Wimport : QString());                             // 5
    l << QString::number(a.Lang);                                                        // 6
    l << a.Def_Pilote << a.Def_Voile;                                                    // 7, 8
    l << QString::number(a.GMT_Plus);                                                    // 9
    l << asLine(a.GMT_CEST) << asLine(a.Rev_Exclu);                                      // 10, 11
    l << QString::number(a.Main_Width) + u'*' + QString::number(a.Main_Height);          // 12
    l << asLine(a.Sky_Exclu);                                                            // 13
    l << a.WpathDb;                                                                      // 14
    l << a.ServerURL << a.VisuURL << a.urlSite << a.urlIcones;                           // 15 to 18
    // Empty unless relayLineMigration kept the old line.
    l << a.legacyRelayLine;                                                              // 19
    l << a.LastNotif;                                                                    // 20
    l << QString::number(a.NumLeague) << QString::number(a.MonGPS)                      // 21, 22
      << QString::number(a.Seuil_Aberrants);                                             // 23
    l << (folderPresent(a.WOpenAir) ? a.WOpenAir : absoluteFolder(a.paths.documents));   // 24
    l << (isBlank(a.Contest_URL) ? PrefsDefaults::Contest_URL : a.Contest_URL);          // 25
    l << (folderPresent(a.Contest_Path) ? a.Contest_Path : absoluteFolder(a.paths.desktop)); // 26
    l << QString::number(a.Integration);                                                 // 27
    l << asLine(a.VisuGPSNav);                                                           // 28
    l << a.MailPilote << a.SerialCom;                                                    // 29, 30
    l << QString::number(a.Default_Map);                                                 // 31
    l << a.Id_Pilote;                                                                    // 32
    l << QString();                                                                      // 33
    l << a.LastTrace << a.LastOpenAir;                                                   // 34, 35
    l << a.installerKeyring;                                                             // 36
    l << a.MailRelayHost << QString::number(a.MailRelayPort) << asLine(a.MailRelaySecure) // 37 to 39
      << a.MailRelayAccount;                                                             // 40
    l << a.SupportMailbox << a.ContactAddress << a.SupportPageUrl;                       // 41 to 43
    return l;
}

// Creates the file's folder if needed, then writes all lines at once, each ended by LF. A
// FileWriteError becomes false, with its reason in error unless that is null.
bool writeSettingsFile(const QString &path, const QStringList &lines, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A value never holds a line end; one that did would shift every later line.
    QByteArray content;
    // Works on a copy of each line, because replace changes the text in place. Each line-end
    // character becomes one space, so CR LF turns into two.
    for (QString l : lines)
        content += l.replace(u'\r', u' ').replace(u'\n', u' ').toUtf8() + '\n';
    try {
        writeWholeFile(path, content);
    } catch (const FileWriteError &e) {
        if (error)
            *error = e.reason();
        return false;
    }
    return true;
}

namespace {
void reportUnwrittenSettings(const QString &path, const QString &error)
{
    Message_OK(app().T(TextAccessProblem) + QStringLiteral(" : ") + QDir::toNativeSeparators(path)
               + QStringLiteral("\n") + error);
}
} // namespace

// Saves nothing, passwords included, while the work folder is missing; the user is asked instead.
// The passwords go to the credential store first and are not part of the lines, so a Failed result
// concerns the settings file only.
SettingsSave Ecrit_Prefs()
{
    App &a = app();
    if (!folderPresent(a.Wpath))
        return Alerte_Dossier_Travail() ? SettingsSave::QuitRequested : SettingsSave::NoWorkFolder;
    storeSecret(a, CredentialEntry::RelayPassword, a.MailPass);
    storeSecret(a, CredentialEntry::ContestPassword, a.Id_Pass);
    const QString path = a.paths.settingsFile();
    QString error;
    if (!writeSettingsFile(path, settingsLinesToWrite(a), &error)) {
        reportUnwrittenSettings(path, error);
        return SettingsSave::Failed;
    }
    return SettingsSave::Saved;
}

// Returns true when the user declined and the program is quitting, so the result is the reverse of
// the button: Yes gives false, and Ecrit_Prefs then reports NoWorkFolder.
bool Alerte_Dossier_Travail()
{
    App &a = app();
    const bool yes = noteWithTwoButtons(a.T(TextNoWorkFolder), a.T(TextCreateOrSelectFolder), a.T(TextYes),
                                        a.T(TextNo));
    if (yes)
        return false;
    a.quitNow();
    return true;
}

// Prepares the folders and values of a first run. It returns false, with App unchanged, only when
// the documents folder is unknown. A settings file that cannot be written is reported to the user
// but still gives true, since the values in App can be used.
bool Init_Prefs()
{
    App &a = app();
    if (a.paths.documents.isEmpty())
        return false;
    // No success test here: a folder that cannot be made shows when the logbook cannot be created.
    const QString work = QDir(QDir(a.paths.documents).absolutePath()).filePath(QStringLiteral("Vantil"));
    QDir().mkpath(work);
    a.Wpath = work;
    a.WpathDb = work;
    const QString import = QDir(work).filePath(QStringLiteral("Import"));
    QDir().mkpath(import);
    a.Wimport = import;

    a.db_Name = QStringLiteral("Vantil.db");
    a.FinderLat = PrefsDefaults::FinderLat;
    a.FinderLong = PrefsDefaults::FinderLong;
    a.Main_Width = PrefsDefaults::Main_Width;
    a.Main_Height = PrefsDefaults::Main_Height;
    a.ServerURL = PrefsDefaults::ServerURL;
    a.VisuURL = PrefsDefaults::VisuURL;
    a.urlSite = PrefsDefaults::urlSite;
    a.urlIcones = PrefsDefaults::urlIcones;
    a.LastNotif = PrefsDefaults::LowestNotif;
    a.NumLeague = 0;
    a.Contest_URL = PrefsDefaults::Contest_URL;

    const QString path = a.paths.settingsFile();
    QString error;
    if (!writeSettingsFile(path, firstRunSettingsLines(a), &error))
        reportUnwrittenSettings(path, error);
    return true;
}

QStringList firstRunSettingsLines(const App &a)
{
    return {a.Wpath, a.db_Name, a.FinderLat, a.FinderLong, a.Wimport, QString::number(a.Lang)};
}

// Code 2 means the logbook is open. Code 0 leads to creating one, and any other code gives up
// without a second message.
bool Ouvre_Ou_Cree_Carnet()
{
    switch (Ouvre_Carnet()) {
    case 2:
        return true;
    case 0:
        if (Cree_Carnet())
            return true;
        Message_OK(app().T(TextCannotCreateDb));
        return false;
    default:
        return false; // the opening has said why
    }
}

// Points the application at the logbook in WpathDrop and opens it, but never creates one: code 0
// is an error here, unlike in Ouvre_Ou_Cree_Carnet. WpathDb keeps the new folder even when the
// opening fails. refillYears may be empty and runs only after a successful opening.
bool Retour_Transfert_Carnet(const std::function<void()> &refillYears)
{
    App &a = app();
    a.WpathDb = a.WpathDrop.isEmpty() ? QString() : QDir(a.WpathDrop).absolutePath();
    if (!folderPresent(a.WpathDb)) {
        Message_OK(a.T(TextInvalidLogbookPath));
        return false;
    }
    switch (Ouvre_Carnet()) {
    case 2:
        if (refillYears)
            refillYears();
        return true;
    case 0:
        Message_OK(a.db_Name + QStringLiteral(" ") + a.T(TextNotInFolder));
        return false;
    case 1:
        Message_OK(a.T(TextCannotConnect));
        return false;
    default:
        return false;
    }
}
