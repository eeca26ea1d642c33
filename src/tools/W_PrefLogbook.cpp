// The preferences window's logbook page: the logbook files of the folder, the switch, the
// check after opening, a new logbook, the work and logbook folders and the move.
#include "tools/W_Pref.h"

#include "app/App.h"
#include "app/Openers.h"
#include "app/Outils_Prefs.h"
#include "app/TextRows.h"
#include "app/seams/FolderChooser.h"
#include "common/Outils_Dialog.h"
#include "jobs/LogbookFiles.h"
#include "jobs/W_Wait.h"
#include "logbook/LogbookSchema.h"
#include "main/W_Main.h"
#include "tools/LogbookChoice.h"
#include "tools/W_Newlog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {
// A free function rather than a method, so that Trans_Retour can also pass it on as a callback.
// When the main window is not open there is nothing to refill.
void refillMainYears()
{
    if (W_Main *main = W_Main::ifOpen())
        main->refillYears();
}
} // namespace

// ---- Logbooks ----------------------------------------------------------------------------

int W_Pref::List_db()
{
    return List_db(app().db_Name);
}

// When the folder is missing this returns 0 before touching the popup, so the old entries stay in
// it. Callers test both the count and `currentIndex() < 0`, because a folder can hold logbooks
// while none is selected.
int W_Pref::List_db(const QString &select)
{
    const App &a = app();
    if (!folderPresent(a.WpathDb))
        return 0;
    const QStringList entries = listLogbooks(a.WpathDb);
    // Clearing and filling would otherwise emit currentIndexChanged and run Change_db in the
    // middle of the refill.
    const QSignalBlocker block(c.Pop_db);
    c.Pop_db->clear();
    c.Pop_db->addItems(entries);
    c.Pop_db->setCurrentIndex(logbookEntryOf(entries, select));
    return int(entries.size());
}

void W_Pref::Change_db()
{
    App &a = app();
    const QString chosen = c.Pop_db->currentText().trimmed();
    if (chosen.isEmpty())
        return;
    if (!switchLogbook(a, a.WpathDb, chosen)) {
        // Only a missing file is reported here; any other failed switch just puts the popup back.
        if (!QFileInfo(QDir(a.WpathDb).filePath(chosen)).exists())
            Message_OK(chosen + QStringLiteral(" ") + a.T(TextNotFound));
        // The open logbook stays; so does its entry.
        const QSignalBlocker block(c.Pop_db);
        // Setting the entry back must not count as a new choice, hence the blocker: without it the
        // change would call Change_db again from within itself.
        QStringList entries;
        for (int i = 0; i < c.Pop_db->count(); ++i)
            entries << c.Pop_db->itemText(i);
        c.Pop_db->setCurrentIndex(logbookEntryOf(entries, a.db.isOpen() ? a.db_Name : QString()));
        return;
    }
    refreshMainWindow();
    c.stNbVols->setText(a.T(TextFlightsInLogbook) + QStringLiteral(" ") + QString::number(Compte_Vols(a.db)));
    c.stFolderDb->setText(logbookLineAfterSwitch(a.db_Name, a.WpathDb));
    Bt_Carnet_Visu(3);
}

void W_Pref::refreshMainWindow()
{
    refillMainYears();
}

// The checks run from the work folder to the logbook folder, then the files and the selection, and
// stop at the first that fails. Bt_Carnet_Visu is given a level matching the point reached: 1
// without a logbook folder, 2 without a usable logbook, 3 once one is open.
void W_Pref::Lance_Verif()
{
    App &a = app();
    if (!folderPresent(a.Wpath)) {
        Message_OK(a.T(TextNoWorkFolder) + QStringLiteral("\n") + a.T(TextMustDefine));
        c.stFolderActuel->setText(a.T(TextMustDefine));
        Def_Dossier_Travail();
        return;
    }
    c.stFolderActuel->setText(shownPath(a.Wpath));
    if (!folderPresent(a.WpathDb)) {
        Message_OK(a.T(TextInvalidLogbookPath));
        c.stFolderDb->setText(a.T(TextInvalidLogbookPath));
        Bt_Carnet_Visu(1);
        return;
    }
    const int n = List_db();
    // Written before the tests below so that the early returns leave a current line, and again
    // after the switch.
    c.stFolderDb->setText(logbookLineAfterCheck(a.db_Name, n, a.WpathDb));
    if (n == 0) {
        Message_OK(a.T(TextNoLogbookInFolder));
        Bt_Carnet_Visu(2);
        return;
    }
    if (c.Pop_db->currentIndex() < 0) {
        Message_OK(a.T(TextSelectLogbook));
        Bt_Carnet_Visu(2);
        return;
    }
    if (!switchLogbook(a, a.WpathDb, c.Pop_db->currentText()))
        return;
    refreshMainWindow();
    c.stFolderDb->setText(logbookLineAfterCheck(a.db_Name, n, a.WpathDb));
    Bt_Carnet_Visu(3);
}

// Levels add up: level 2 shows folder choice and creation but hides the move, and level 0 hides
// all three. The creation caption names the logbook folder, so WpathDb should be set before asking
// for level 2.
void W_Pref::Bt_Carnet_Visu(int level)
{
    const App &a = app();
    c.pb_SelectFolderdb->setVisible(level >= 1);
    c.pb_CreaCarnet->setVisible(level >= 2);
    c.pb_Movedb->setVisible(level >= 3);
    if (level >= 1)
        c.pb_SelectFolderdb->setText(a.T(TextSelectLogbookFolder));
    if (level >= 2)
        c.pb_CreaCarnet->setText(a.T(TextCreateIn) + QStringLiteral(" ") + QDir(a.WpathDb).dirName());
    if (level >= 3)
        c.pb_Movedb->setText(a.T(TextMoveLogbook));
}

void W_Pref::pb_CreaCarnet_Action()
{
    App &a = app();
    // Without a usable logbook folder the work folder takes its place: a Wpath of /home/a/vols
    // becomes WpathDb as well. If no work folder is set either, the dialog does not open.
    if (!folderPresent(a.WpathDb)) {
        if (a.Wpath.isEmpty())
            return;
        a.WpathDb = QDir(a.Wpath).absolutePath();
    }
    W_Newlog::instance()->Event_Open();
}

void W_Pref::Retour_Creadb(const QString &fileName)
{
    App &a = app();
    if (!a.FinderRes)
        return;
    List_db(fileName);
    c.stFolderDb->setText(a.WpathDb.isEmpty() ? QString() : logbookLineAfterSwitch(fileName, a.WpathDb));
    // List_db selected the new file with signals blocked, so the switch has to be asked for
    // explicitly.
    Change_db();
    Openers::open(MainOpeners::SitesWeb);
}

// ---- Folders and the move ------------------------------------------------------------------

void W_Pref::Def_Dossier_Travail()
{
    App &a = app();
    const QString chosen = a.folderChooser
                               ? a.folderChooser->chooseFolder(a.T(TextSelectFolder), a.T(TextSelect), a.paths.documents)
                               : QString();
    if (chosen.isEmpty())
        return;
    // The settings file holds one value per line.
    if (!QFileInfo(chosen).isDir() || chosen.contains(u'\n') || chosen.contains(u'\r')) {
        Message_OK(a.T(TextFolderNotValid));
        return;
    }
    c.stFolder->setText(a.T(TextChangeFolder));
    a.Wpath = QDir(chosen).absolutePath();
    c.stFolderActuel->setText(shownPath(a.Wpath));
    // The logbook folder is a separate setting: choosing another work folder leaves WpathDb alone,
    // and only the folder choice is offered when that path is missing.
    if (!folderPresent(a.WpathDb)) {
        Bt_Carnet_Visu(1);
        return;
    }
    const int n = List_db();
    if (c.Pop_db->currentIndex() < 0) {
        Message_OK(a.T(TextSelectLogbook));
        return;
    }
    if (switchLogbook(a, a.WpathDb, c.Pop_db->currentText())) {
        refreshMainWindow();
        c.stFolderDb->setText(logbookLineAfterCheck(a.db_Name, n, a.WpathDb));
    }
}

// An empty answer is reported like an invalid folder, whereas Def_Dossier_Travail returns
// silently. WpathDb changes only on success, and the open logbook is not switched here; that is
// left to the caller.
bool W_Pref::Select_db_Folder()
{
    App &a = app();
    const QString start = folderPresent(a.Wpath) ? a.Wpath : a.paths.documents;
    const QString chosen =
        a.folderChooser ? a.folderChooser->chooseFolder(a.T(TextSelectFolder), a.T(TextSelect), start) : QString();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir() || chosen.contains(u'\n') || chosen.contains(u'\r')) {
        Message_OK(a.T(TextFolderNotValid));
        return false;
    }
    a.WpathDb = QDir(chosen).absolutePath();
    return true;
}

void W_Pref::pb_SelectFolderdb_Action()
{
    if (!Select_db_Folder())
        return;
    App &a = app();
    const int n = List_db();
    if (n < 1) {
        c.stFolderDb->setText(logbookLineNoLogbook(n, a.WpathDb));
        Bt_Carnet_Visu(2);
        return;
    }
    if (c.Pop_db->currentIndex() < 0) {
        c.stFolderDb->setText(logbookLineNoLogbook(n, a.WpathDb));
        Message_OK(a.T(TextSelectLogbook));
        Bt_Carnet_Visu(2);
        return;
    }
    if (switchLogbook(a, a.WpathDb, c.Pop_db->currentText())) {
        refreshMainWindow();
        c.stFolderDb->setText(logbookLineAfterFolderChoice(a.db_Name, n, a.WpathDb));
        Bt_Carnet_Visu(3);
    }
}

// Deplace_Carnet closes the database before starting the move; this opens the same logbook again
// when the job could not start.
void W_Pref::reopenCurrentLogbook()
{
    App &a = app();
    if (switchLogbook(a, a.WpathDb, a.db_Name))
        refreshMainWindow();
}

void W_Pref::Deplace_Carnet()
{
    App &a = app();
    const QString chosen =
        a.folderChooser ? a.folderChooser->chooseFolder(a.T(TextSelectFolder), a.T(TextSelect), a.paths.documents)
                        : QString();
    if (chosen.isEmpty())
        return;
    const QString destination = QDir(chosen).absolutePath();
    if (!QFileInfo(destination).isDir() || sameFolder(destination, a.WpathDb) || destination.contains(u'\n')
        || destination.contains(u'\r')) {
        Message_OK(a.T(TextFolderNotValid));
        return;
    }
    // Nothing is ever written over: a destination that holds any of the names is refused.
    const QStringList taken = logbookMoveCollisions(a.WpathDb, destination);
    if (!taken.isEmpty()) {
        Message_OK(a.T(TextFolderNotValid) + QStringLiteral("\n") + taken.join(QStringLiteral("\n")));
        return;
    }
    if (!Question_OK_Annuler(a.T(TextConfirmMove)))
        return;
    // The destination may have gone while the question was open.
    if (!QFileInfo(destination).isDir()) {
        Message_OK(a.T(TextFolderNotValid));
        return;
    }
    // The logbook must be committed and closed before its files move. Every refusal comes earlier,
    // so a rejected destination or a cancelled question leaves it open.
    if (a.db.isValid() && a.db.isOpen()) {
        a.db.commit();
        a.db.close();
    }
    // WpathDb keeps the old folder at this point, which is what lets reopenCurrentLogbook find the
    // logbook if the job does not start.
    a.WpathDrop = destination;
    if (!W_Wait::start(std::make_unique<DropFolder>(), QStringLiteral("DropTransfert"), TextLogbookTransfer)) {
        // Another job runs: nothing moved, the logbook comes back.
        reopenCurrentLogbook();
        return;
    }
    if (W_Wait *wait = W_Wait::ifOpen())
        wait->lbStop()->setText(a.T(TextDoNotStop));
}

void W_Pref::Trans_Retour()
{
    App &a = app();
    Message_OK(QStringLiteral("Transfert carnet de vol terminé\n"
                              "Procéder si besoin à l'opération d'assignation sur les autres ordinateurs"));
    // On failure the window stays open, so another folder or logbook can be chosen; it closes only
    // after the moved logbook has been taken up and the list refreshed.
    if (!Retour_Transfert_Carnet(refillMainYears)) {
        Message_OK(a.db_Name + QStringLiteral(" ") + a.T(TextNotFound));
        return;
    }
    const int n = List_db();
    c.stFolderDb->setText(logbookLineAfterCheck(a.db_Name, n, a.WpathDb));
    close();
}

void W_Pref::Dossier_Obligatoire()
{
    const App &a = app();
    // A refusal quits the application; after acceptance nothing more is done here and control
    // returns to the caller.
    if (!noteWithTwoButtons(a.T(TextNoWorkFolder), a.T(TextCreateOrSelectFolder), a.T(TextYes), a.T(TextNo)))
        app().quitNow();
}
