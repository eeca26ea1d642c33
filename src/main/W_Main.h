#pragma once

#include "common/SingleWindow.h"

#include <QImage>
#include <QMainWindow>
#include <QNetworkInformation>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Anchors;
class FlightListWidget;
class MapView;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class TraceIGC;

// The main window: the logbook of the pilot. Its open step runs the program's start-up and its
// close step the shutdown.
//
// The controls sit at their layout places in the content area below the menu bar (900 by 680),
// locked to its edges. The settings' window size is the size of that content area: on this
// platform the menu bar is part of the window, so the window is that much taller.
//
// Buttons and menu items whose work belongs to an area not linked here call that area's entry
// in Openers (names in MainOpeners below); they are disabled while it is not registered.
class W_Main : public QMainWindow, public SingleWindow<W_Main>
{
    Q_OBJECT

public:
    ~W_Main() override;

    // ---- State shared with the flight list, the photo tab and the flight windows --------
    std::shared_ptr<TraceIGC> CurrTrace;
    QString Id_Vol;
    bool Maj_Liste_Carnet = false;
    // The flight last shown and the pilot's answer to its outliers question: a refresh that
    // shows the same flight again keeps the answer instead of asking once more.
    QString outliersFlight;
    bool outliersLeftOut = false;
    int Fusion_Duree = 0;
    QString Fusion_Comment;
    QImage CurrPicture;
    QImage PictCanvas;
    int PictCanvasW = 0; // left of the photo in Canvas1, not a width
    int PictCanvasH = 0; // top of the photo in Canvas1, not a height

    // The open event: fills the shared tables, reads the settings and opens the logbook, asks
    // for the news once online, translates, draws the chart and looks for a Syride's flights.
    // Nothing in it waits for the network.
    void Event_Open();
    // Sets the language-dependent captions from the text table.
    void Traduction();
    // Registers the main window's menu handlers.
    void AddMenuHandlers();

    // The full-size and the small-screen layouts of the display menu.
    void Fen_Origine();
    void Fen_Little();

    // Toolbar.
    void bv_GPS_Action();
    void Bv_Sites_Action();
    void Bv_Stat_Action();
    void Bv_Import_Action();
    void Bv_Manuel_Action();
    void bv_Ordi_Action();
    void Bv_Wayp_Action();
    void Bv_GMF_Action();
    void Bv_Cal_Action();
    void Bv_OA_Action();
    // Reads a chosen track file in the background (the dialog's part of bv_Ordi done).
    void readTrackFile(const QString &file);

    // Maintenance.
    void Copie_Carnet();
    void Flynet_Maj();
    void Import_Vols();
    // The steps after the dialogs: the folder chosen for the copy, the CSV file chosen for the
    // import (handed to its job; App::Wimport keeps the import folder).
    void copyLogbooksTo(const QString &folder);
    // The vario search over the given volume roots, then its settings window.
    void openFlynetOn(const QStringList &volumeRoots);
    void importFlightsFrom(const QString &csvFile);
    void importSitesFrom(const QString &csvFile);
    void importSiteDirectoryFrom(const QString &gpxFile);
    void rebuildLogbook();

    // Hides the flight panels (there is no logbook to show), and shows them again.
    void Param_Cache();
    void Param_Affiche();

    // ---- The flight list and the loaded flight ------------------------------------------
    // Rebuilds the list for the chosen year, selects `row` (none when it is not a row), refreshes
    // the totals and the chart, then loads the selected flight once.
    void Maj_Carnet(int row);
    void Lst_Vol_Change();
    void Decode_Vol_Carnet(int row);
    void Maj_OldUTC(int row);
    void Maj_Tab_Edit(const QString &country, const QString &comment);
    void Maj_Map();
    void Maj_Map_NoIGC();
    // The year the list shows; empty for every year.
    QString chosenYear() const;

    // ---- The flight panel -----------------------------------------------------------------
    void wPanel_Change();
    void Bt_Edit_OK_Action();
    void Bt_Edit_Cancel_Action();
    void pbFicheSite_Action();
    void Lance_VisuGPS();

    // ---- The list's menus and the operations on flights ------------------------------------
    // The nine-item menu of a contextual click, and the eight-item menu of the space bar.
    QMenu *buildContextMenu(bool keyboard);
    void runMenuChoice(const QString &tag, bool keyboard);
    void Lst_Vol_CellClick(const QPoint &globalPosition);
    void Menu_Contextuel();
    void Del_Vol();
    void Edite_Site();
    void Dem_Site_Different();
    void Dem_Site();
    void Dem_Site_Une_Trace();
    void Fusion_IGC();
    void Fusion_Vols();
    void Change_Voile();
    void Corrige_UTC();
    void Dem_Site_Vols_Manu();
    // How a menu shows itself; tests answer in its place. Returns the chosen tag, or empty.
    std::function<QString(QMenu *menu, const QPoint &globalPosition)> popUpMenu;
    // The site picker of the site allocation: the chosen S_ID, or nullopt.
    std::function<std::optional<qint64>()> pickSite;
    // Fills the year pop-up from the open logbook; its change handler follows once.
    void refillYears();
    // The flight list of the chosen year (Maj_Carnet(0)), or the hook when one is set.
    void PopupYear_Change();
    static std::function<void()> &popupYearChangeHook();

    // Enables the buttons and items whose entry is registered, disables the others, and shows
    // the totals panels only where their entries fill them.
    void updateAvailability();
    // An internet check answered: sets the flag and the check box and, when online, asks for
    // the news (once per run).
    void takeInternetAnswer(bool online);
    // Looks the check host up again (a click on the box, a change of the system's network); the
    // answer replaces one still awaited.
    void checkInternetAgain();
    // Runs `open` once this window is shown (at once when it is), so that the window it opens
    // comes in front of it.
    void openOnceShown(std::function<void()> open);
    // The system's network went (offline at once) or changed (checked again).
    void networkReachabilityChanged(QNetworkInformation::Reachability reachability);

    // The size of the content area, and setting it (the window grows by the menu bar).
    QSize contentSize() const;
    void setContentSize(int width, int height);

    // How long closing waits for a running job before it refuses to close.
    int jobWaitAtCloseMs = 10000;

    QWidget *content() const { return area; }
    Anchors &anchors() const { return *locks; }

    // ---- Controls, named like the layout's ----------------------------------------------
    QLabel *lb_No_Web() const { return c.lb_No_Web; }
    QFrame *Rectangle1() const { return c.Rectangle1; }
    QToolButton *bv_GPS() const { return c.bv_GPS; }
    QCheckBox *Chkb_Internet() const { return c.Chkb_Internet; }
    QToolButton *Bv_Sites() const { return c.Bv_Sites; }
    QToolButton *Bv_Stat() const { return c.Bv_Stat; }
    QToolButton *Bv_Import() const { return c.Bv_Import; }
    QToolButton *Bv_Manuel() const { return c.Bv_Manuel; }
    QToolButton *bv_Ordi() const { return c.bv_Ordi; }
    QToolButton *Bv_Wayp() const { return c.Bv_Wayp; }
    QComboBox *PopupYear() const { return c.PopupYear; }
    QToolButton *Bv_GMF() const { return c.Bv_GMF; }
    QToolButton *Bv_Cal() const { return c.Bv_Cal; }
    QToolButton *Bv_OA() const { return c.Bv_OA; }
    FlightListWidget *Lst_Vol() const { return c.Lst_Vol; }
    QListWidget *Lst_Carnet() const { return c.Lst_Carnet; }
    QTabWidget *wPanel() const { return c.wPanel; }
    MapView *MapViewer() const { return c.MapViewer; }
    QLabel *lb_No_IGC() const { return c.lb_No_IGC; }
    QWidget *Canvas1() const { return c.Canvas1; }
    QToolButton *Bv_Img_Find() const { return c.Bv_Img_Find; }
    QToolButton *Bv_Img_Del() const { return c.Bv_Img_Del; }
    QToolButton *Bv_Photo() const { return c.Bv_Photo; }
    QPushButton *Bt_Edit_Cancel() const { return c.Bt_Edit_Cancel; }
    QTextEdit *Tx_Edit_Comment() const { return c.Tx_Edit_Comment; }
    QLineEdit *Tx_Edit_Engin() const { return c.Tx_Edit_Engin; }
    QLabel *lb_Edit_Engin() const { return c.lb_Edit_Engin; }
    QPlainTextEdit *tx_Mail_To() const { return c.tx_Mail_To; }
    QLineEdit *tx_Mail_Subject() const { return c.tx_Mail_Subject; }
    QLineEdit *tx_Mail_From() const { return c.tx_Mail_From; }
    QPlainTextEdit *tx_Mail_Cc() const { return c.tx_Mail_Cc; }
    QPlainTextEdit *tx_Mail_Body() const { return c.tx_Mail_Body; }
    QLabel *lb_Mail_To() const { return c.lb_Mail_To; }
    QLabel *lb_Mail_Subject() const { return c.lb_Mail_Subject; }
    QLabel *lb_Mail_From() const { return c.lb_Mail_From; }
    QLabel *lb_Mail_Cc() const { return c.lb_Mail_Cc; }
    QLabel *lb_Mail_Body() const { return c.lb_Mail_Body; }
    QCheckBox *ch_Mail_Trace() const { return c.ch_Mail_Trace; }
    QCheckBox *ch_Mail_Photo() const { return c.ch_Mail_Photo; }
    QPushButton *bt_Mail_Send() const { return c.bt_Mail_Send; }
    QPushButton *bt_Mail_Cancel() const { return c.bt_Mail_Cancel; }
    QProgressBar *ProgressBar1() const { return c.ProgressBar1; }
    QPushButton *bt_Support() const { return c.bt_Support; }
    QPushButton *Bt_Edit_OK() const { return c.Bt_Edit_OK; }
    QPushButton *pbFicheSite() const { return c.pbFicheSite; }
    QLabel *lb_Edit_Site() const { return c.lb_Edit_Site; }
    QLabel *lb_Nom_Site() const { return c.lb_Nom_Site; }
    QLabel *lb_Pays() const { return c.lb_Pays; }
    QLabel *lb_Comment() const { return c.lb_Comment; }
    QListWidget *Lst_Voiles() const { return c.Lst_Voiles; }
    QGroupBox *gpRd() const { return c.gpRd; }
    QRadioButton *rdMensuel() const { return c.rdMensuel; }
    QRadioButton *rdAnnuel() const { return c.rdAnnuel; }
    QWidget *CanChart() const { return c.CanChart; }

signals:
    // A flight was loaded into the panels (its V_ID).
    void flightLoaded(const QString &id);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class SingleWindow<W_Main>;
    W_Main();


    struct Controls
    {
        QLabel *lb_No_Web;
        QFrame *Rectangle1;
        QToolButton *bv_GPS;
        QCheckBox *Chkb_Internet;
        QToolButton *Bv_Sites;
        QToolButton *Bv_Stat;
        QToolButton *Bv_Import;
        QToolButton *Bv_Manuel;
        QToolButton *bv_Ordi;
        QToolButton *Bv_Wayp;
        QComboBox *PopupYear;
        QToolButton *Bv_GMF;
        QToolButton *Bv_Cal;
        QToolButton *Bv_OA;
        FlightListWidget *Lst_Vol;
        QListWidget *Lst_Carnet;
        QTabWidget *wPanel;
        MapView *MapViewer;
        QLabel *lb_No_IGC;
        QWidget *Canvas1;
        QToolButton *Bv_Img_Find;
        QToolButton *Bv_Img_Del;
        QToolButton *Bv_Photo;
        QPushButton *Bt_Edit_Cancel;
        QTextEdit *Tx_Edit_Comment;
        QLineEdit *Tx_Edit_Engin;
        QLabel *lb_Edit_Engin;
        QPlainTextEdit *tx_Mail_To;
        QLineEdit *tx_Mail_Subject;
        QLineEdit *tx_Mail_From;
        QPlainTextEdit *tx_Mail_Cc;
        QPlainTextEdit *tx_Mail_Body;
        QLabel *lb_Mail_To;
        QLabel *lb_Mail_Subject;
        QLabel *lb_Mail_From;
        QLabel *lb_Mail_Cc;
        QLabel *lb_Mail_Body;
        QCheckBox *ch_Mail_Trace;
        QCheckBox *ch_Mail_Photo;
        QPushButton *bt_Mail_Send;
        QPushButton *bt_Mail_Cancel;
        QProgressBar *ProgressBar1;
        QPushButton *bt_Support;
        QPushButton *Bt_Edit_OK;
        QPushButton *pbFicheSite;
        QLabel *lb_Edit_Site;
        QLabel *lb_Nom_Site;
        QLabel *lb_Pays;
        QLabel *lb_Comment;
        QListWidget *Lst_Voiles;
        QGroupBox *gpRd;
        QRadioButton *rdMensuel;
        QRadioButton *rdAnnuel;
        QWidget *CanChart;
    };

    void buildControls();
    void bindActions();
    void applyPreset(int height, int flightsHeight, int panelTop, int panelHeight, int glidersHeight,
                     int chartTop, int chartHeight, int choiceTop);
    void redrawChart();
    void bindFlightList();
    // The selected rows with their flights and listed take-off times, top down.
    QList<qint64> selectedFlights() const;
    // Leaves the edit tab empty and closed to input, so that it cannot write into another flight.
    void closeEditTab();
    void setPhotoTab(const QString &photo);
    // A button that runs an entry of another area; enabled while the entry is registered.
    void bindToOpener(QAbstractButton *button, const QString &opener);
    // The totals lists and the chart, each shown with the flight panels when its entry is there.
    void showTotalsPanels();
    // The news request, once the open step is over and the program is online; asked once.
    void askForNews();
    void followSystemNetwork();
    std::function<void()> afterShown;
    void runAfterShown();
    QObject *internetCheck = nullptr; // context of the check still awaited
    bool newsCheckDue = false;
    bool newsAsked = false;

    QWidget *area;
    Anchors *locks;
    // The flight whose values the edit tab holds.
    QString editedFlight;
    Controls c{};
    // Buttons and menu items tied to an entry, for updateAvailability.
    QList<QPair<QAbstractButton *, QString>> openerButtons;
};

// Writes the track's copy for the online viewer and hands it to the upload, then the viewer
// window or the browser (App::VisuGPSNav); a message when the viewer's servers do not answer.
void launchOnlineViewer(std::shared_ptr<const TraceIGC> track);
// The servers answered: the track's copy goes to the upload window or the viewer.
void handToOnlineViewer(const TraceIGC &track);

// The entries of Openers the main window calls, and what each must do.
namespace MainOpeners {
// Argument "lvol": opens the instrument download window asking for the flight list, with
// App::MonGPS's instrument selected (the prompt entry when MonGPS is 0 or less).
inline const QString ComGPS = QStringLiteral("W_ComGPS");
// Open and show the window; nothing handed over.
inline const QString Site = QStringLiteral("W_Site");
// The site-list download window (App::Fen_Origine set by the caller).
inline const QString SitesWeb = QStringLiteral("W_Sites_Web");
inline const QString Stat = QStringLiteral("W_Stat");
inline const QString Cal = QStringLiteral("W_Cal");
inline const QString OpenGeo = QStringLiteral("W_OpenGeo");
inline const QString SQL = QStringLiteral("W_SQL");
inline const QString HtmLang = QStringLiteral("W_HtmLang");
// Modal.
inline const QString About = QStringLiteral("W_About");
// The waypoint manager with its captions set and its map loaded.
inline const QString BalisesFull = QStringLiteral("W_Balises_Full");
// The map finder at the position kept in the settings.
inline const QString MapFinder = QStringLiteral("Menu_MapFinder");
// The export window with its captions and its year pop-up filled.
inline const QString Export = QStringLiteral("W_Export");
// The news window, once the news check found something new.
inline const QString Notif = QStringLiteral("W_Notif");
// The Syride window, which looks for new flights in the Syride folder of the home folder.
inline const QString Syride = QStringLiteral("W_Syride");
// Argument: the vario's root folder. Reads its configuration and opens the settings window
// asking for a newer firmware; false, with no window left open, when it cannot be read.
inline const QString Flynet = QStringLiteral("W_Flynet");
inline const QString FlynetFN = QStringLiteral("W_FlynetFN");
// Argument: the chosen file. Start the import job under its wait window; the file is the
// job's own input, never App::Wimport.
inline const QString ImportFlightsCsv = QStringLiteral("Lance_Import_Vols");
inline const QString ImportSitesCsv = QStringLiteral("Lance_Import_CSV");
inline const QString ImportSitesGpx = QStringLiteral("Lance_Import_PGE");
// Members of the main window that other areas own.
inline const QString ChartMonthly = QStringLiteral("Maj_Chart_Mensuel");
inline const QString ChartYearly = QStringLiteral("Maj_Chart_Annuel");
inline const QString PhotoExplorer = QStringLiteral("_OutilsMnu_Photos_Action");
inline const QString ImgFind = QStringLiteral("Bv_Img_Find_Action");
inline const QString ImgDel = QStringLiteral("Bv_Img_Del_Action");
inline const QString Photo = QStringLiteral("Bv_Photo_Action");
inline const QString MailLogbook = QStringLiteral("Mail_Carnet");
inline const QString MailSupport = QStringLiteral("Mail_Db_Support");
inline const QString MailSend = QStringLiteral("bt_Mail_Send_Action");
inline const QString MailCancel = QStringLiteral("bt_Mail_Cancel_Action");
inline const QString MailSupportPage = QStringLiteral("bt_Support_Action");
// The totals of the chosen year: by month, and by glider (which also refills App::Tb_Voiles).
inline const QString TotalsMonthly = QStringLiteral("Maj_Carnet_Annuel");
inline const QString TotalsGliders = QStringLiteral("Maj_Carnet_Voiles");
// The flight view of App::Thread_Trace: figures filled and map loaded, window shown.
inline const QString FlightView = QStringLiteral("W_HTMLVisu");
// The site sheet. Argument: a JSON object {"mode": 2 or 3, "pID_Site", "VolListIndex", and for
// mode 3 "tx_Lat", "tx_Long", "tx_Alt" (decimal texts, a point as separator) and "Old_Name"
// (the flight's V_ID)}. Not modal; it rebuilds the list itself once confirmed.
inline const QString SiteSheet = QStringLiteral("W_Site_Fiche_M");
// The default pilot window, modal: sets App::Def_Pilote, Def_Voile and Def_Pilote_Valid.
inline const QString Pilote = QStringLiteral("W_Pilote");
// The upload of App::UploadIGC, modal, then the viewer page (browser or viewer window).
inline const QString UploadIGC = QStringLiteral("W_Upload_IGC");
// The online viewer window. Argument: a JSON object {"Lb_1", "Lb_2", "lb_Doarama"}; it then
// starts the upload itself.
inline const QString VisuGPS = QStringLiteral("W_VisuGPS");
} // namespace MainOpeners
