#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// The preferences window: every setting of the application object on six tabs (the sixth, the
// mail relay and the support addresses), and the logbook files (list, switch, check, creation,
// folders, move). Opened without waiting by every caller; half a second after opening it checks
// the folders and the logbook once. It refuses to close while no logbook is selected, unless the
// application is quitting. The window and its settings are in W_Pref.cpp, its controls in
// W_PrefLayout.cpp, the logbook page's files and folders in W_PrefLogbook.cpp.
class W_Pref : public QDialog, public SingleWindow<W_Pref>
{
    Q_OBJECT

public:
    // ---- Frame, captions, confirm ----------------------------------------------------------
    void Event_Open();
    void Traduction(int langue);
    void Pop_Langue_Change();
    void bt_Cancel_Action();
    void bt_Valid_Action();
    // Both coordinates are numbers in range; otherwise the sign stands beside the first
    // refused field (latitude first) and false.
    bool Verif_Saisie();
    // The message of the error sign beside `source`, empty when none.
    QString errorMessage(QWidget *source) const;

    // ---- Tools ------------------------------------------------------------------------
    void bv_Import_Action();
    void bv_ContestExport_Action();
    // Tests the address of a field: a page body gives "OK", anything else "Oups"; the
    // answer goes to the clipboard.
    void testAddress(QLineEdit *field);
    void PopLeague_Change();
    void bv_Finder_Action();
    // Who opens the map picker for the default position: given the centre, true when it
    // opened (the preferences window then hides until it hands a position back).
    static void setPositionPicker(std::function<bool(double latitude, double longitude)> picker);

    // ---- Logbooks -----------------------------------------------------------------------
    // Refills Pop_db from the logbook folder, selecting `select` (the open logbook by
    // default); never switches. The number of logbook files.
    int List_db();
    int List_db(const QString &select);
    void Change_db();
    void Lance_Verif();
    void Bt_Carnet_Visu(int level);
    void pb_CreaCarnet_Action();
    // The new-logbook dialog created `fileName` in the logbook folder: switch to it and offer
    // the site list.
    void Retour_Creadb(const QString &fileName);

    // ---- Folders and the move -------------------------------------------------------------
    void Def_Dossier_Travail();
    bool Select_db_Folder();
    void pb_SelectFolderdb_Action();
    void Deplace_Carnet();
    // End of the move, run by the wait window's "DropTransfert" step.
    void Trans_Retour();
    void Dossier_Obligatoire();

    // ---- Controls -----------------------------------------------------------------------
    // The controls code refers to, named like their objectName; the pictures beside them are
    // only named.
    struct Controls
    {
        QPushButton *bt_Valid, *bt_Cancel;
        QTabWidget *TabPanel1;
        // The logbook page.
        QPushButton *bv_Travail;
        QLabel *stFolderActuel, *stFolder, *stFolderDb, *stNbVols, *Label1;
        QComboBox *Pop_db;
        QPushButton *pb_CreaCarnet, *pb_SelectFolderdb, *pb_Movedb;
        // Pilot.
        QLineEdit *tx_Voile, *tx_Pilote, *tx_Integration, *tx_MailPilote, *tx_identif, *tx_Pass;
        QLabel *Label7, *Label6, *LbLeague, *ImgLeague, *dLeague, *LbGPSList, *lbIntegration, *Label17, *Label18,
            *Label19, *Label20;
        QComboBox *PopLeague, *PopGPS;
        // Maps.
        QLabel *Label13, *Label2, *lbSeuilAberrants, *Label21, *Lb_Visu_Browser;
        QLineEdit *tx_Lat, *tx_Long, *tx_Aberrants;
        QPushButton *bv_Finder;
        QCheckBox *Ch_Visu_Browser;
        QComboBox *PopCarte;
        // Language and import folder.
        QComboBox *Pop_Langue;
        QLabel *Label5, *stFolderImp;
        QPushButton *bv_Import;
        // Web addresses and the contest.
        QLineEdit *tx_VisuGPS, *tx_VisuUpload, *tx_urlIcones, *tx_urlSite, *tx_Contestpath, *tx_Contest;
        QLabel *Label9, *Label10, *Label11, *Label12, *Label15, *Label16;
        QPushButton *bv_VisuGPS, *bv_VisuTest1, *bv_VisuUpload, *bv_VisuTest, *bv_urlSite, *bv_VisuTest2,
            *bv_urlIcones, *bv_VisuTest3, *bv_Contest, *bv_ContestTest, *bv_ContestExport;
        // Mail.
        QLabel *lbMailHost, *lbMailPort, *lbMailSecurity, *lbMailAccount, *lbMailPassword, *Label14,
            *lbSupportMailbox, *lbContactAddress, *lbSupportPage;
        QLineEdit *tx_MailHost, *tx_MailPort, *tx_MailAccount, *tx_MailPass, *tx_SupportMailbox, *tx_ContactAddress,
            *tx_SupportPage;
        QComboBox *Pop_MailSecurity;
        QPushButton *bv_MailPass;
        QTimer *Timer1;
        // The error sign beside a refused field.
        QLabel *ErrorProvider1;
    };
    const Controls &controls() const { return c; }
    QTabWidget *TabPanel1() const { return c.TabPanel1; }
    QComboBox *Pop_db() const { return c.Pop_db; }
    QComboBox *Pop_Langue() const { return c.Pop_Langue; }
    QComboBox *PopLeague() const { return c.PopLeague; }
    QComboBox *PopGPS() const { return c.PopGPS; }
    QComboBox *PopCarte() const { return c.PopCarte; }
    QLabel *stFolderDb() const { return c.stFolderDb; }
    QLabel *stNbVols() const { return c.stNbVols; }
    QLabel *stFolderActuel() const { return c.stFolderActuel; }
    QLabel *stFolder() const { return c.stFolder; }
    QLabel *dLeague() const { return c.dLeague; }
    QLineEdit *tx_Lat() const { return c.tx_Lat; }
    QLineEdit *tx_Long() const { return c.tx_Long; }
    QPushButton *pb_CreaCarnet() const { return c.pb_CreaCarnet; }
    QPushButton *pb_SelectFolderdb() const { return c.pb_SelectFolderdb; }
    QPushButton *pb_Movedb() const { return c.pb_Movedb; }
    QPushButton *bt_Valid() const { return c.bt_Valid; }
    QPushButton *bt_Cancel() const { return c.bt_Cancel; }
    QTimer *Timer1() const { return c.Timer1; }

    int NewLangue = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<W_Pref>;
    W_Pref();

    void buildControls();
    void AddMenuHandlers();
    void showError(QWidget *source, const QString &message);
    void clearErrors();
    void reopenCurrentLogbook();
    void refreshMainWindow();

    static bool folderPresent(const QString &path);
    // A folder as the pilot reads it: absolute, with the system's separators.
    static QString shownPath(const QString &path);

    Controls c{};
    QWidget *errorSource = nullptr;
    QString errorText;
};
