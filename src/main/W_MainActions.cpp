// The main window's toolbar, maintenance actions and menu handlers.
#include "main/W_Main.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/StartupSettings.h"
#include "app/Openers.h"
#include "common/Outils_Dialog.h"
#include "flight/W_Import.h"
#include "flight/W_VolManu.h"
#include "jobs/CompletionSteps.h"
#include "jobs/LogbookFiles.h"
#include "jobs/TrackReaders.h"
#include "jobs/TrackReading.h"
#include "jobs/W_Wait.h"
#include "jobs/W_Wait2.h"
#include "logbook/Rebuild.h"
#include "instruments/VolumeInstruments.h"
#include "main/FlynetSearch.h"
#include "app/RecentFiles.h"
#include "app/TextRows.h"
#include "main/FlightListWidget.h"
#include "track/TraceIGC.h"
#include "tools/W_Pref.h"

#include <QTabWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QNetworkInformation>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

namespace {
const QString Lvol = QStringLiteral("lvol");

// The menu items whose work belongs to another area, and the entry each needs.
struct ItemOpener
{
    // A UTF-16 literal that both registration and dispatch turn into a QString with fromUtf16, so
    // the two spellings of an item cannot drift apart.
    const char16_t *item;
    // A reference to the MainOpeners constant, not a copy, so whatever a row names must live as
    // long as the table.
    const QString &opener;
};
// Read twice by updateAvailability: once to register or remove each item, and once inside the
// handler to find the entry to open. A new item that needs no argument, question or preset works
// with a row here alone; one that does also needs its own branch in that handler.
const ItemOpener ItemOpeners[] = {
    {u"About", MainOpeners::About},
    {u"ExportCarnetcsv", MainOpeners::Export},
    {u"OutilsMapFinder", MainOpeners::MapFinder},
    {u"OutilsMnu_Photos", MainOpeners::PhotoExplorer},
    {u"Maint_SQL", MainOpeners::SQL},
    {u"Maint_Support", MainOpeners::MailSupport},
    {u"Maint_Lang", MainOpeners::HtmLang},
    {u"EnvoiCarnet", MainOpeners::MailLogbook},
    {u"OutilsImport", MainOpeners::ImportFlightsCsv},
    {u"SitesImportFichier", MainOpeners::ImportSitesCsv},
    {u"SitesImportPGE", MainOpeners::ImportSitesGpx},
    {u"OutilsFlynet", MainOpeners::Flynet},
    {u"SitesDownload", MainOpeners::SitesWeb},
};

// A file the user picks, or the empty text.
QString chooseFile(QWidget *parent, int titleRow, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, app().T(titleRow), folder, filter);
}

} // namespace

// Only wires the click and records the pair; the enabled state is set when updateAvailability
// runs. The lambda holds its own copy of the name, so the caller's string need not outlive this
// call.
void W_Main::bindToOpener(QAbstractButton *button, const QString &opener)
{
    connect(button, &QAbstractButton::clicked, this, [opener] { Openers::open(opener); });
    openerButtons.append({button, opener});
}

// Meant to run once, after the controls exist: a second call would connect each click again and
// append the same pairs to openerButtons.
void W_Main::bindActions()
{
    connect(c.bv_GPS, &QToolButton::clicked, this, &W_Main::bv_GPS_Action);
    connect(c.Bv_Sites, &QToolButton::clicked, this, &W_Main::Bv_Sites_Action);
    connect(c.Bv_Stat, &QToolButton::clicked, this, &W_Main::Bv_Stat_Action);
    connect(c.Bv_Import, &QToolButton::clicked, this, &W_Main::Bv_Import_Action);
    connect(c.Bv_Manuel, &QToolButton::clicked, this, &W_Main::Bv_Manuel_Action);
    connect(c.bv_Ordi, &QToolButton::clicked, this, &W_Main::bv_Ordi_Action);
    connect(c.Bv_Wayp, &QToolButton::clicked, this, &W_Main::Bv_Wayp_Action);
    connect(c.Bv_GMF, &QToolButton::clicked, this, &W_Main::Bv_GMF_Action);
    connect(c.Bv_Cal, &QToolButton::clicked, this, &W_Main::Bv_Cal_Action);
    connect(c.Bv_OA, &QToolButton::clicked, this, &W_Main::Bv_OA_Action);
    // These buttons have their own slots above, so just the pair is recorded; using bindToOpener
    // here would open the window twice per click. The cast in the first pair fixes the element
    // type of the list, which lets the other buttons convert to QAbstractButton. Bv_Import and
    // Bv_Manuel depend on no entry, and bv_Ordi follows trackReadingAvailable instead.
    for (auto [button, opener] : {std::pair{static_cast<QAbstractButton *>(c.bv_GPS), MainOpeners::ComGPS},
                                  {c.Bv_Sites, MainOpeners::Site},
                                  {c.Bv_Stat, MainOpeners::Stat},
                                  {c.Bv_Wayp, MainOpeners::BalisesFull},
                                  {c.Bv_GMF, MainOpeners::MapFinder},
                                  {c.Bv_Cal, MainOpeners::Cal},
                                  {c.Bv_OA, MainOpeners::OpenGeo}})
        openerButtons.append({button, opener});

    bindToOpener(c.Bv_Img_Find, MainOpeners::ImgFind);
    bindToOpener(c.Bv_Img_Del, MainOpeners::ImgDel);
    bindToOpener(c.Bv_Photo, MainOpeners::Photo);
    bindToOpener(c.bt_Mail_Send, MainOpeners::MailSend);
    bindToOpener(c.bt_Mail_Cancel, MainOpeners::MailCancel);
    bindToOpener(c.bt_Support, MainOpeners::MailSupportPage);
    // Only availability is tied here. The site sheet takes a JSON argument, which the plain open
    // call of bindToOpener would not pass.
    openerButtons.append({c.pbFicheSite, MainOpeners::SiteSheet});
    bindFlightList();

    // This signal also fires when the program changes the index, so filling the pop-up can trigger
    // it. The radio buttons below use clicked, which setChecked does not emit, so the chart
    // entries run on a user's click alone.
    connect(c.PopupYear, &QComboBox::currentIndexChanged, this, [this] { PopupYear_Change(); });
    connect(c.rdMensuel, &QRadioButton::clicked, this, [] { Openers::open(MainOpeners::ChartMonthly); });
    connect(c.rdAnnuel, &QRadioButton::clicked, this, [] { Openers::open(MainOpeners::ChartYearly); });
    // The box shows the connection state; a click asks again, and the box keeps its state until
    // the answer comes.
    connect(c.Chkb_Internet, &QCheckBox::clicked, this, [this] {
        // Qt has already toggled the box when clicked arrives, so the known state is written back:
        // when online, the click unchecks it and this line checks it again. setChecked does not
        // emit clicked, so this cannot loop.
        c.Chkb_Internet->setChecked(app().internetAvailable);
        checkInternetAgain();
    });
    followSystemNetwork();
}

void W_Main::followSystemNetwork()
{
    // Qt's network information comes from the system's network service; without one the box
    // keeps what the look-ups find.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    // Only later changes arrive through this connection; the reachability at this moment is not
    // read.
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            &W_Main::networkReachabilityChanged);
}

// A lost network is believed at once, without a look-up. Other known states only show that some
// network is there, not that the internet answers, so they start a check. Unknown leaves the box
// and the flag as they are.
void W_Main::networkReachabilityChanged(QNetworkInformation::Reachability reachability)
{
    if (reachability == QNetworkInformation::Reachability::Disconnected) {
        delete internetCheck; // an answer still awaited would speak of the network just gone
        // checkInternetAgain deletes this pointer without testing it, so leaving the old address
        // here would delete the object twice.
        internetCheck = nullptr;
        takeInternetAnswer(false);
        return;
    }
    if (reachability != QNetworkInformation::Reachability::Unknown)
        checkInternetAgain();
}

// There is a single slot: a second call made before the first function has run replaces it.
void W_Main::openOnceShown(std::function<void()> open)
{
    afterShown = std::move(open);
    if (isVisible())
        runAfterShown();
}

// Show events can come many times in the life of a window. The slot is emptied when its function
// runs, so later shows find nothing to do.
void W_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (afterShown)
        runAfterShown();
}

void W_Main::runAfterShown()
{
    // After the show has gone through the event loop, so the window manager stacks it first.
    QTimer::singleShot(0, this, [this] {
        // The slot is emptied before the call, so the opened function may itself call
        // openOnceShown without losing its request. If two timers were queued, the second finds an
        // empty function and does nothing.
        if (const std::function<void()> open = std::exchange(afterShown, {}))
            open();
    });
}

void W_Main::checkInternetAgain()
{
    // A new check replaces the one still awaited.
    delete internetCheck;
    // Deleting this context is how an awaited answer is given up. It stays after an answer has
    // come and goes at the next check, or with the window, which is its parent.
    internetCheck = new QObject(this);
    checkInternet(app(), internetCheck, [this](bool online) { takeInternetAnswer(online); });
}

// Works out every state afresh from the entries registered now, in both directions, so it can be
// called again after any registration change: a button whose entry has gone is disabled and its
// menu item removed.
void W_Main::updateAvailability()
{
    for (const auto &[button, opener] : std::as_const(openerButtons))
        button->setEnabled(Openers::has(opener));
    // The flight panel's two action tabs open windows of other areas.
    c.wPanel->setTabEnabled(1, Openers::has(MainOpeners::FlightView));
    // Both windows are required because the online viewer step goes to either the upload or the
    // viewer window, depending on App::VisuGPSNav.
    c.wPanel->setTabEnabled(3, Openers::has(MainOpeners::VisuGPS) && Openers::has(MainOpeners::UploadIGC));
    // Reading a track file is not an entry of Openers, so this button has its own test and is not
    // in openerButtons.
    c.bv_Ordi->setEnabled(trackReadingAvailable());
    refreshRecentEntries();
    showTotalsPanels();

    MenuBar1 &bar = MenuBar1::instance();
    for (const ItemOpener &entry : ItemOpeners) {
        // Captured by value in the handler below, which outlives this loop.
        const QString item = QString::fromUtf16(entry.item);
        // The Flynet item needs the windows of both models.
        const bool available = Openers::has(entry.opener)
                               && (entry.opener != MainOpeners::Flynet || Openers::has(MainOpeners::FlynetFN));
        // Items that need a file, the internet or a preset get their own branch; the rest fall
        // through to the table. With W_Flynet registered but not W_FlynetFN, for example,
        // OutilsFlynet ends up unregistered.
        if (available)
            bar.registerHandler(this, item, [this, item] {
                if (item == u"OutilsImport")
                    Import_Vols();
                else if (item == u"OutilsFlynet")
                    Flynet_Maj();
                else if (item == u"EnvoiCarnet") {
                    // Mailing the logbook needs the internet.
                    if (c.Chkb_Internet->isChecked())
                        Openers::open(MainOpeners::MailLogbook);
                    else
                        Message_OK(app().T(TextNoInternet));
                } else if (item == u"SitesDownload") {
                    // The imports leave their own origin in this shared field, such as
                    // W_Main_Vols, and it must not carry over into the download window.
                    app().Fen_Origine.clear();
                    Openers::open(MainOpeners::SitesWeb);
                } else if (item == u"SitesImportFichier") {
                    const QString file = chooseFile(this, TextSelectCsv, app().Wpath, QStringLiteral("CSV (*.csv)"));
                    if (!file.isEmpty())
                        importSitesFrom(file);
                } else if (item == u"SitesImportPGE") {
                    const QString file = chooseFile(this, TextSelectFile, app().Wpath, QStringLiteral("GPX (*.gpx)"));
                    // The file may have gone between the choice and this point; then nothing
                    // starts.
                    if (!file.isEmpty() && QFileInfo::exists(file))
                        importSiteDirectoryFrom(file);
                } else {
                    // Items without a branch open their entry with no argument: About finds its
                    // row and opens W_About.
                    for (const ItemOpener &e : ItemOpeners)
                        if (item == QString::fromUtf16(e.item))
                            Openers::open(e.opener);
                }
                return true;
            });
        else
            bar.unregisterHandler(this, item);
    }
}

// These items need no entry from another area, so they are registered whatever updateAvailability
// finds.
void W_Main::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    // Wraps a plain action into a handler that reports true. The stored handler keeps only the
    // action; the reference to the menu bar is used during this call alone.
    auto add = [this, &bar](const char16_t *item, std::function<void()> run) {
        bar.registerHandler(this, QString::fromUtf16(item), [run = std::move(run)] {
            run();
            return true;
        });
    };
    add(u"AideIndexgénéral", [] { app().openHelpPage(0); });
    add(u"CopieCarnet", [this] { Copie_Carnet(); });
    add(u"Demarrer", [] { app().openHelpPage(1); });
    add(u"FichierConfiguration", [] { W_Pref::instance()->show(); });
    add(u"Notifications", [] { app().openHelpPage(11); });
    add(u"Aff_Origine", [this] { Fen_Origine(); });
    add(u"Aff_Netbook", [this] { Fen_Little(); });
    // The question is asked here and not in rebuildLogbook, which starts its job at once.
    add(u"Maint_Rep", [this] {
        if (Question_OK_Annuler(app().T(TextProceed)))
            rebuildLogbook();
    });
    // The items served by other areas follow their registration (updateAvailability).
}

void W_Main::showTotalsPanels()
{
    // They go and come with the flight panels, and only where an entry fills them.
    const bool panels = !c.Lst_Vol->isHidden();
    c.Lst_Carnet->setVisible(panels && Openers::has(MainOpeners::TotalsMonthly));
    c.Lst_Voiles->setVisible(panels && Openers::has(MainOpeners::TotalsGliders));
    // Both chart entries are needed, because the two radio buttons switch between them.
    const bool chart = panels && Openers::has(MainOpeners::ChartMonthly) && Openers::has(MainOpeners::ChartYearly);
    c.CanChart->setVisible(chart);
    c.gpRd->setVisible(chart);
}

// Look-ups and a lost network both end here, so the box, the flag and the caption stay in
// agreement. Setting the box does not emit clicked and so starts no new check.
void W_Main::takeInternetAnswer(bool online)
{
    App &a = app();
    c.Chkb_Internet->setChecked(online);
    a.internetAvailable = online;
    c.Chkb_Internet->setText(a.T(online ? TextConnected : TextDisconnected));
    // The maps are drawn either way; their pages ask for tiles again on their own.
    if (online)
        askForNews();
}

// ---- Toolbar ---------------------------------------------------------------------------

void W_Main::bv_GPS_Action()
{
    Openers::open(MainOpeners::ComGPS, Lvol);
}

void W_Main::Bv_Sites_Action()
{
    Openers::open(MainOpeners::Site);
}

void W_Main::Bv_Stat_Action()
{
    Openers::open(MainOpeners::Stat);
}

void W_Main::Bv_Import_Action()
{
    W_Import::openFromMain();
}

void W_Main::Bv_Manuel_Action()
{
    W_VolManu::instance()->Ini_VolManu(1);
}

void W_Main::bv_Ordi_Action()
{
    const QString file = chooseFile(this, TextSelectTrack, app().Wpath,
                                    QStringLiteral("trace/igc (*.igc *.IGC);;trace/gpx (*.gpx *.GPX)"));
    if (!file.isEmpty())
        readTrackFile(file);
}

// The suffix is checked again because the name need not come from the dialog. Only the last suffix
// counts, in either case: flight.igc gives IGC, while flight.igc.txt gives TXT and is ignored
// without a message.
void W_Main::readTrackFile(const QString &file)
{
    const QString kind = QFileInfo(file).suffix().toUpper();
    if (kind != u"IGC" && kind != u"GPX")
        return;
    QFile f(file);
    // A file gone or unreadable since it was chosen starts nothing.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Message_OK(file + QStringLiteral(" : ") + f.errorString());
        return;
    }
    // Text mode has already turned line ends of CR LF into LF. Bytes that are not valid UTF-8
    // become replacement characters rather than stopping the read.
    const QString text = QString::fromUtf8(f.readAll());
    f.close();
    // The reader receives the whole text, so the file is closed before it starts.
    startTrackReading(kind, text, file);
}

void W_Main::Bv_Wayp_Action()
{
    // Reading, converting and sending waypoints need no network; the map draws without one.
    Openers::open(MainOpeners::BalisesFull);
}

void W_Main::Bv_GMF_Action()
{
    Openers::open(MainOpeners::MapFinder);
}

void W_Main::Bv_Cal_Action()
{
    Openers::open(MainOpeners::Cal);
}

void W_Main::Bv_OA_Action()
{
    Openers::open(MainOpeners::OpenGeo);
}

// ---- Maintenance -----------------------------------------------------------------------

void W_Main::Copie_Carnet()
{
    // A dialog object instead of the static call, so that the accept button can carry the
    // translated caption. Cancelling passes an empty folder on, which copyLogbooksTo handles.
    QFileDialog dialog(this, app().T(TextSelectFolder),
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, app().T(TextSelect));
    const QString folder = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                               ? dialog.selectedFiles().constFirst()
                               : QString();
    copyLogbooksTo(folder);
}

void W_Main::copyLogbooksTo(const QString &folder)
{
    App &a = app();
    // Stored before the test, so a cancelled choice empties WpathDrop as well.
    a.WpathDrop = folder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // The job itself refuses the logbook folder as destination, with its message.
    W_Wait::start(std::make_unique<CopyDb>(a.WpathDb, folder), QStringLiteral("CopieCarnet"), TextLogbookCopy);
}

void W_Main::Flynet_Maj()
{
    openFlynetOn(volumeProvider().roots());
}

void W_Main::openFlynetOn(const QStringList &volumeRoots)
{
    // The model is known only after this search, and each model has its own window; that is why
    // updateAvailability asks for both entries before it offers the item.
    const FlynetVario found = findFlynetVario(volumeRoots);
    switch (found.model) {
    case FlynetVario::None:
        Message_OK(app().T(TextNoDevice));
        return;
    case FlynetVario::XC:
        // The entry returns false when the vario's configuration cannot be read, and the message
        // is then the only thing the user sees.
        if (!Openers::open(MainOpeners::Flynet, found.root))
            Message_OK(app().T(TextUnableToReadConfig));
        return;
    case FlynetVario::FN:
        if (!Openers::open(MainOpeners::FlynetFN, found.root))
            Message_OK(app().T(TextUnableToReadConfig));
        return;
    }
}

void W_Main::Import_Vols()
{
    const QString file = chooseFile(this, TextSelectCsv, app().Wpath, QStringLiteral("vols/csv (*.csv *.CSV)"));
    if (!file.isEmpty())
        importFlightsFrom(file);
}

void W_Main::importFlightsFrom(const QString &csvFile)
{
    // The file goes to the job itself: App::Wimport is the import folder setting and stays so.
    app().Fen_Origine = QStringLiteral("W_Main_Vols");
    // The origin is set first, so it is in place when the entry starts the import.
    Openers::open(MainOpeners::ImportFlightsCsv, csvFile);
}

void W_Main::importSitesFrom(const QString &csvFile)
{
    // The origin is W_Site although the main window's menu starts this import.
    app().Fen_Origine = QStringLiteral("W_Site");
    Openers::open(MainOpeners::ImportSitesCsv, csvFile);
}

void W_Main::importSiteDirectoryFrom(const QString &gpxFile)
{
    App &a = app();
    // The path is kept in the shared field as well as passed as the argument, and both are set
    // before the entry opens.
    a.Thread_Kml_Fic = gpxFile;
    a.Fen_Origine.clear();
    Openers::open(MainOpeners::ImportSitesGpx, gpxFile);
}

void W_Main::rebuildLogbook()
{
    // The wait window takes over the job through the unique_ptr; nothing here keeps hold of it or
    // waits for its result.
    W_Wait2::startStepping(std::make_unique<BackupDbJob>(), QStringLiteral("BackupDb"), TextRepairing);
}
