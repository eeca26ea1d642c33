#pragma once

#include "common/SingleWindow.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// The preferences window: every setting of the application object on six tabs (the sixth,
// the mail relay and the support addresses), and the
// logbook files (list, switch, check, creation, folders, move). Opened without waiting by
// every caller; half a second after opening it checks the folders and the logbook once. It
// refuses to close while no logbook is selected, unless the application is quitting.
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
    // Every control is reachable by its name (objectName) through control(); the ones other
    // code uses have accessors.
    QWidget *control(const QString &name) const { return controls.value(name); }
    QTabWidget *TabPanel1() const { return tabs; }
    QComboBox *Pop_db() const { return popDb; }
    QComboBox *Pop_Langue() const { return popLangue; }
    QComboBox *PopLeague() const { return popLeague; }
    QComboBox *PopGPS() const { return popGps; }
    QComboBox *PopCarte() const { return popCarte; }
    QLabel *stFolderDb() const { return folderDb; }
    QLabel *stNbVols() const { return nbVols; }
    QLabel *stFolderActuel() const { return folderActuel; }
    QLabel *stFolder() const { return folderLabel; }
    QLabel *dLeague() const { return league; }
    QLineEdit *tx_Lat() const { return lat; }
    QLineEdit *tx_Long() const { return lon; }
    QPushButton *pb_CreaCarnet() const { return creaCarnet; }
    QPushButton *pb_SelectFolderdb() const { return selectFolderDb; }
    QPushButton *pb_Movedb() const { return moveDb; }
    QPushButton *bt_Valid() const { return valid; }
    QPushButton *bt_Cancel() const { return cancel; }
    QTimer *Timer1() const { return timer; }
    QLineEdit *field(const char *name) const;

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

    QHash<QString, QWidget *> controls;
    QTabWidget *tabs;
    QComboBox *popDb, *popLangue, *popLeague, *popGps, *popCarte, *security;
    QLabel *folderDb, *nbVols, *folderActuel, *folderLabel, *league, *leagueFlag, *folderImp, *errorSign;
    QLineEdit *lat, *lon, *aberrants;
    QPushButton *creaCarnet, *selectFolderDb, *moveDb, *valid, *cancel, *travail, *importButton, *finder;
    QCheckBox *visuBrowser;
    QTimer *timer;
    QWidget *errorSource = nullptr;
    QString errorText;
};
