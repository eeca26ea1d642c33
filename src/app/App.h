#pragma once

#include "app/Texts.h"
#include "app/PictureStore.h"
#include "app/ProjectPictures.h"
#include "app/TextGrid.h"
#include "app/seams/Paths.h"
#include "common/MissingObject.h"
#include "maps/MapAssets.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

class QUrl;
class TraceIGC;
class Kml;
class Rever_Acces;
class Sky_Acces;
class GeoPhoto;

class MenuBar1;

class Clock;
class CredentialStore;
class Dialogs;
class FolderChooser;
class HostResolver;
class UrlOpener;

// The single application object: every setting, the open logbook, the text table, the shared
// lists and the hand-over between windows and long jobs. Windows and jobs read and write the
// members directly. Folder and file members hold an absolute path; the empty text means none.
class App
{
public:
    App();
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    // The registered object, or nullptr before one is created and after it is gone.
    static App *instance();

    // The application's open event.
    void Event_Open();

    // Fills the text table (rows 0 to 696, columns 0 to 2) from the texts built into the program.
    void Ini_Langues();
    // The text of a row in the current language.
    QString T(int row) const { return LangRef(row, Lang); }
    // One of the program's own messages (resources/texts/owntexts.tsv) in the current language.
    QString T(OwnText text) const;
    // In a given language (0 German, 1 English, 2 French): a window that previews a language.
    QString T(OwnText text, int language) const;
    // Developer tools for translators; nothing in the program calls them. The export writes
    // Export/Langues.csv in the work folder. The import reads the translation file the developer
    // chose (empty: the choice was cancelled) and writes Export/Langues_Maj.txt.
    void Export_Langues();
    void Import_Langues(const QString &translationFile);
    // Fills the help-page table (rows 0 to 11) from urlSite.
    void Ini_Aide();
    // Builds the instrument list (entry 0 in the current language) and the league list.
    void Ini_GPSList();
    // The help page of a row in the current language; the table has no German pages, so German
    // readers get the English one.
    QString helpPage(int row) const;
    // Opens that page in the browser.
    void openHelpPage(int row);
    // Opens a web page in the system's browser; when none starts, says so with the address.
    bool openInBrowser(const QUrl &url);
    // Ends the event loop at once, without the main window's closing step: no settings are
    // written and no window may refuse. Used when the user chooses to stop because nothing
    // can be saved (no work folder), and after handing over to the installer.
    void quitNow();

    // ---- Properties ---------------------------------------------------------------------
    int Compteur = 0;
    QSqlDatabase db;
    QString db_Name;
    QString Def_Pilote;
    bool Def_Pilote_Valid = false;
    QString Def_Voile;
    QString FinderLat;
    QString FinderLong;
    bool FinderRes = false;
    QString FinderResAlt;
    QString FinderResLat;
    QString FinderResLong;
    bool GMT_CEST = true;
    int GMT_Plus = 1;
    TextGrid<16, 4> HelpRef;
    QString Images_Decalage;
    QString Images_Folder;
    std::vector<std::shared_ptr<GeoPhoto>> Images_Tb;
    QString Images_UTC;
    QString Images_Vig_Folder;
    int Lang = 0; // 0 German, 1 English, 2 French
    TextGrid<701, 4> LangRef;
    int Main_Height = 0;
    int Main_Width = 0;
    bool Rev_Exclu = false;
    QString ServerURL;
    bool Sky_Exclu = false;
    bool Thread_Bad_Kml = false;
    QString Thread_Bad_Kml_Msg;
    // End flag of the running long job. A job publishes its results, then stores true with
    // release order; windows load it with acquire order before they read the results.
    std::atomic<bool> Thread_Fin{false};
    std::shared_ptr<Kml> Thread_Kml;
    std::shared_ptr<Rever_Acces> Thread_Rever;
    std::shared_ptr<Sky_Acces> Thread_Sky;
    std::shared_ptr<TraceIGC> Thread_Trace;
    QString UploadIGC;
    QString urlIcones;
    QString urlSite;
    QString VisuURL;
    QString WebVersion;
    QString Wimport;
    QString Wpath;
    QString WpathDb;
    QString WpathDrop;
    QString MailKey;  // no built-in value: provisioned with the relay account
    QString MailPass; // the relay password, kept in the credential store
    QString LastNotif;
    QString Fen_Origine;
    bool Thread_Kml_Mail = false;
    QString Thread_Kml_Fic;
    int NumLeague = 0;
    QStringList GPS_List;
    int MonGPS = 0;
    int Seuil_Aberrants = 30;
    QString WOpenAir;
    QString Contest_URL;
    QString Contest_Path;
    int Integration = 20;
    QStringList Tb_Voiles;
    QString MailPilote;
    // The SMTP relay every message leaves through and the support addresses: settings with no
    // built-in value (the relay password is in the credential store).
    QString MailRelayHost;
    int MailRelayPort = 26;
    bool MailRelaySecure = false;
    QString MailRelayAccount;
    QString SupportMailbox;
    QString ContactAddress;
    QString SupportPageUrl;
    bool VisuGPSNav = false;
    QString SerialCom;
    int SerialIdx = 0;
    QString Id_Pilote;
    QString Id_Pass; // the contest-site password, kept in the credential store
    int Default_Map = 0;
    QStringList League_List;
    QString LastOpenAir;
    QString LastTrace;

    // ---- More shared state --------------------------------------------------------------
    const int MajorVersion;
    const int MinorVersion;
    const int BugVersion;
    QString ExecutableFile;
    QString MailStatus;            // outcome of the last mail sent; shares storage with no setting
    bool internetAvailable = false; // the main window's internet check box
    // The public host whose name look-up sets the internet flag at start-up, and how long the
    // look-up may hold the start-up.
    QString internetCheckHost = QStringLiteral("www.google.com");
    int internetCheckTimeoutMs = 3000;
    // A relay-password line of an older settings file that could not be moved into the
    // credential store (no key, not hexadecimal, the store refused it). It is written back as
    // it stands, so that the old password is never lost.
    QString legacyRelayLine;
    // Set once quitNow has asked the event loop to end.
    bool quitting = false;
    // The public key file (OpenPGP) that a downloaded installer's signature must match
    // (settings line 36). No key is built in: with none, no installer is ever opened.
    QString installerKeyring;
    QString LangageOS;             // "Français" when the system speaks French, else "Anglais"
    // The geocoding service: scheme, host and port, no trailing "/". No key is sent.
    QString Hote_Geocodage = QStringLiteral("https://maps.googleapis.com");
    // Addresses of the map pages' libraries, icons and tiles: the program's own web folder by
    // default, tiles and Google's scripts from the network; the Bing key has no built-in value.
    MapAssets mapAssets = MapAssets::shippedSet(QStringLiteral("https://www.vantil.org"));
    // A folder holding the pages' script libraries as npm installs them (node_modules); when
    // empty, the map view serves the web folder beside the program's pictures.
    QString mapAssetFolder;
    // The vario maker's firmware version file.
    QString urlFirmware = QStringLiteral("https://www.flynet-vario.com/files/firmware/currentversion.txt");
    // The shared online sheet in which the interface texts are translated (the translation
    // window's page); built in, not a setting.
    QString translationSheetUrl = QStringLiteral("https://www.vantil.org/translation");

    // ---- Project pictures ---------------------------------------------------------------
    // One accessor per picture of the resources folder (Exit22(), Led_Green(), ...): the
    // picture, loaded on the first call, or a null picture while it cannot be loaded.
#define VANTIL_PICTURE_ACCESSOR(name, file) QImage name();
    VANTIL_PROJECT_PICTURES(VANTIL_PICTURE_ACCESSOR)
#undef VANTIL_PICTURE_ACCESSOR
    PictureStore pictures;

    // The single entry of each recent-file menu (a path; empty for none).
    QString recentTrack;
    QString recentOpenAir;
    // The shared menu bar, built by the windows layer on first use.
    std::shared_ptr<MenuBar1> MenuBar;

    // ---- Seams to the outside world --------------------------------------------------
    // The program installs the real ones at start-up; tests install fakes.
    Paths paths;
    std::shared_ptr<Dialogs> dialogs;
    std::shared_ptr<FolderChooser> folderChooser;
    std::shared_ptr<CredentialStore> credentials;
    std::shared_ptr<UrlOpener> urlOpener;
    std::shared_ptr<HostResolver> hostResolver;
    std::shared_ptr<Clock> clock;
};

// The application object; throws MissingObject when there is none.
App &app();
