/*
 * Fills the preferences window from App and writes it back on OK. The constructor prepares the
 * controls, registers the menu handlers and runs Event_Open, which copies the settings into the
 * fields. bt_Valid_Action checks the coordinates, stores the fields in App, passes the passwords
 * to the credential store, saves and closes. The league and the import and contest folders go into
 * App as soon as they are chosen and do not wait for OK. Closing by OK, Cancel or the close box
 * ends in closeEvent, which asks for a selected logbook.
 */
#include "tools/W_Pref.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/QtTranslations.h"
#include "app/MenuBar1.h"
#include "app/Outils_Prefs.h"
#include "app/TextRows.h"
#include "app/seams/CredentialStore.h"
#include "app/seams/FolderChooser.h"
#include "common/HttpGet.h"
#include "common/Outils_Dialog.h"
#include "logbook/LogbookSchema.h"
#include "main/W_Main.h"
#include "tools/LogbookChoice.h"
#include "tools/PrefsChecks.h"
#include "tools/W_About.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>


namespace {
// Holds the one callback for picking a position. It is built on first use, so setPositionPicker
// can be called before a preferences window exists.
std::function<bool(double, double)> &positionPicker()
{
    static std::function<bool(double, double)> picker;
    return picker;
}

using C = W_Pref::Controls;

// The 22 labels and the rows of their captions.
const struct
{
    // A pointer to a member of Controls: the table names the label, and c.*label in Traduction
    // finds it in the window at hand.
    QLabel *C::*label;
    int row;
} CaptionRows[] = {
    {&C::Label1, 218},  {&C::Label5, 221},  {&C::Label6, 8},    {&C::Label7, 9},     {&C::LbLeague, 586},
    {&C::LbGPSList, 596}, {&C::lbIntegration, 305}, {&C::Label13, 71}, {&C::Label2, 72}, {&C::Label10, 493},
    {&C::Label9, 494},  {&C::Label11, 508}, {&C::Label12, 509}, {&C::Label14, 545},  {&C::Label15, 625},
    {&C::Label16, 626}, {&C::Label18, 658}, {&C::Lb_Visu_Browser, 628}, {&C::Label19, 664}, {&C::Label20, 662},
    {&C::Label21, 663}, {&C::lbSeuilAberrants, 608},
};
// Rows for the captions of tabs 0 to 4, in tab order. The loop in Traduction counts to five to
// match; tab 5, the mail page, has its caption from OwnText.
const int TabRows[] = {624, 505, 510, 506, 507};

// The captions of the mail page, from the program's own texts.
const struct
{
    QLabel *C::*label;
    OwnText text;
} MailCaptions[] = {
    {&C::lbMailHost, OwnText::prefsMailServer},         {&C::lbMailPort, OwnText::prefsMailPort},
    {&C::lbMailSecurity, OwnText::prefsMailSecurity},   {&C::lbMailAccount, OwnText::prefsMailAccount},
    {&C::lbMailPassword, OwnText::prefsMailPassword},   {&C::lbSupportMailbox, OwnText::prefsSupportMailbox},
    {&C::lbContactAddress, OwnText::prefsContactAddress}, {&C::lbSupportPage, OwnText::prefsSupportPage},
};

// Keys the coordinate and threshold fields take; everything else beeps.
bool keyAccepted(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Left:
    case Qt::Key_Right:
    // A modifier alone types nothing.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        break;
    }
    // Any other key must yield exactly one character of the list: "7" passes, "e" does not, and a
    // function key fails because it has no text.
    const QString text = key->text();
    return text.size() == 1 && QStringLiteral("0123456789.,-").contains(text.at(0));
}

} // namespace

// False for an empty path, a missing folder and a path that names a file.
bool W_Pref::folderPresent(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// An empty path would come out as the current folder, so callers rule it out first.
QString W_Pref::shownPath(const QString &path)
{
    return QDir::toNativeSeparators(QDir(path).absolutePath());
}

// An empty function takes the picker away again. An open window has its button updated here; one
// opened later looks at the picker in its constructor.
void W_Pref::setPositionPicker(std::function<bool(double, double)> picker)
{
    positionPicker() = std::move(picker);
    if (W_Pref *w = ifOpen())
        w->c.bv_Finder->setEnabled(bool(positionPicker()));
}

// The main window, if open, becomes the parent, which keeps this dialog above it.
W_Pref::W_Pref() : QDialog(W_Main::ifOpen())
{
    setObjectName(QStringLiteral("W_Pref"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    resize(549, 384);
    setMinimumSize(64, 64);
    // The steps below use the controls in c, so these must exist first.
    buildControls();
    // The map picker belongs to the web tools; until they offer it the button can do nothing.
    c.bv_Finder->setEnabled(bool(positionPicker()));
    AddMenuHandlers();
    Event_Open();
}

void W_Pref::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    bar.registerHandler(this, QStringLiteral("About"), [] {
        W_About::instance()->exec();
        return true;
    });
    bar.registerHandler(this, QStringLiteral("AideIndexgénéral"), [] {
        app().openHelpPage(6);
        return true;
    });
    bar.registerHandler(this, QStringLiteral("Demarrer"), [] {
        app().openHelpPage(1);
        return true;
    });
}

void W_Pref::Event_Open()
{
    App &a = app();
    // Comes before the fields are filled: it writes the bare path into stFolderDb and may clear
    // stNbVols, and both get their final text further down.
    Traduction(a.Lang);
    // Holds the language picked in the window until OK; App::Lang stays unchanged meanwhile.
    NewLangue = a.Lang;
    {
        const QSignalBlocker block(c.PopGPS);
        c.PopGPS->clear();
        c.PopGPS->addItems(a.GPS_List);
        // MonGPS counts only if it names an entry from 1 up. With five entries, 3 selects entry 3,
        // while -1 or 5 falls back to entry 0; an empty list selects nothing.
        c.PopGPS->setCurrentIndex(a.MonGPS >= 1 && a.MonGPS < c.PopGPS->count() ? a.MonGPS : (c.PopGPS->count() ? 0 : -1));
    }
    {
        const QSignalBlocker block(c.PopCarte);
        c.PopCarte->clear();
        c.PopCarte->addItems({a.T(TextSelection), QStringLiteral("OSM"), QStringLiteral("OpenTopo"),
                            QStringLiteral("MTK"), QStringLiteral("4UMaps")});
        // Entry 0 is the prompt, so the maps sit one higher than their number: Default_Map 2
        // selects entry 3, "MTK", and bt_Valid_Action takes the 1 off again. Saving with the
        // prompt selected stores -1, which leads back to entry 0 here.
        c.PopCarte->setCurrentIndex(a.Default_Map >= 0 && a.Default_Map <= 3 ? a.Default_Map + 1 : 0);
    }
    c.tx_Integration->setText(QString::number(a.Integration));
    c.tx_Lat->setText(a.FinderLat);
    c.tx_Long->setText(a.FinderLong);
    c.tx_Pilote->setText(a.Def_Pilote);
    c.tx_Voile->setText(a.Def_Voile);
    c.tx_Aberrants->setText(QString::number(a.Seuil_Aberrants));
    c.tx_VisuUpload->setText(a.ServerURL);
    c.tx_VisuGPS->setText(a.VisuURL);
    c.tx_urlSite->setText(a.urlSite);
    c.tx_urlIcones->setText(a.urlIcones);
    // Has to run before the two password fields are filled, since they copy MailPass and Id_Pass
    // from App.
    readPasswordsFromStore(a);
    c.tx_MailPass->setText(a.MailPass);
    c.tx_MailHost->setText(a.MailRelayHost);
    c.tx_MailPort->setText(QString::number(a.MailRelayPort));
    c.Pop_MailSecurity->setCurrentIndex(a.MailRelaySecure ? 1 : 0);
    c.tx_MailAccount->setText(a.MailRelayAccount);
    c.tx_SupportMailbox->setText(a.SupportMailbox);
    c.tx_ContactAddress->setText(a.ContactAddress);
    c.tx_SupportPage->setText(a.SupportPageUrl);
    c.tx_Contest->setText(a.Contest_URL);
    c.tx_Contestpath->setText(a.Contest_Path.isEmpty() ? QString() : shownPath(a.Contest_Path));
    c.Ch_Visu_Browser->setChecked(a.VisuGPSNav);
    c.tx_MailPilote->setText(a.MailPilote);
    c.tx_identif->setText(a.Id_Pilote);
    c.tx_Pass->setText(a.Id_Pass);
    c.stFolderActuel->setText(a.Wpath.isEmpty() ? QString() : shownPath(a.Wpath));
    c.stFolderDb->setText(a.WpathDb.isEmpty() ? QString() : logbookLineAfterSwitch(a.db_Name, a.WpathDb));
    // The open logbook's count, as a switch shows it; none without a logbook.
    c.stNbVols->setText(a.db.isOpen() && folderPresent(a.WpathDb)
                        ? a.T(TextFlightsInLogbook) + QStringLiteral(" ") + QString::number(Compte_Vols(a.db))
                        : QString());
    clearErrors();
    c.Timer1->setSingleShot(true);
    c.Timer1->start(500);
}

// Sets the captions in the language given, not in App::Lang, so Pop_Langue_Change can show a
// language that OK has not confirmed yet. It also refreshes the folder lines and the league.
void W_Pref::Traduction(int langue)
{
    const App &a = app();
    auto row = [&a, langue](int r) { return a.LangRef(r, langue); };
    for (const auto &caption : CaptionRows)
        (c.*caption.label)->setText(row(caption.row));
    for (int i = 0; i < 5; ++i)
        c.TabPanel1->setTabText(i, row(TabRows[i]));
    c.TabPanel1->setTabText(5, a.T(OwnText::prefsMailTab, langue));
    for (const auto &caption : MailCaptions)
        (c.*caption.label)->setText(a.T(caption.text, langue));
    c.stFolderImp->setText(row(TextImportFolder));
    {
        // Clearing and refilling move the index; blocked, this is not taken for a choice by the
        // user.
        const QSignalBlocker block(c.Pop_Langue);
        c.Pop_Langue->clear();
        c.Pop_Langue->addItems({row(TextGerman), row(TextEnglish), row(TextFrench)});
        // The entries stand in the order of the App::Lang numbers: 0 German, 1 English, 2 French.
        c.Pop_Langue->setCurrentIndex(langue);
    }
    c.bt_Cancel->setText(row(TextCancel));
    c.bt_Valid->setText(row(TextOk));
    c.bv_Finder->setToolTip(row(TextChangePosition));
    if (folderPresent(a.Wpath)) {
        c.bv_Travail->setToolTip(row(TextActually) + QStringLiteral(": ") + shownPath(a.Wpath));
        c.stFolder->setText(row(TextChangeFolder));
    } else {
        c.stFolder->setText(row(TextCreateOrSelectFolder));
    }
    if (folderPresent(a.WpathDb)) {
        c.stFolderDb->setText(shownPath(a.WpathDb));
    } else {
        c.stFolderDb->setText(row(TextInvalidLogbookPath));
        c.stNbVols->clear();
    }
    c.bv_Import->setToolTip(folderPresent(a.Wimport) ? row(TextActually) + QStringLiteral(": ") + shownPath(a.Wimport)
                                                      : QString());
    // An index from an edited settings file that names no league selects nothing and stays.
    const QSignalBlocker block(c.PopLeague);
    if (a.NumLeague >= 0 && a.NumLeague < c.PopLeague->count()) {
        c.PopLeague->setCurrentIndex(a.NumLeague);
        // The blocker above silences the index change, so the description and flag are set by a
        // direct call.
        PopLeague_Change();
    } else {
        c.PopLeague->setCurrentIndex(-1);
        c.dLeague->clear();
        c.ImgLeague->setPixmap(QPixmap::fromImage(app().Fl_xc()));
    }
}

void W_Pref::Pop_Langue_Change()
{
    NewLangue = c.Pop_Langue->currentIndex();
    if (NewLangue < 0)
        return;
    // The window changes language at once. The restart notice appears in the picked language and
    // is left out when the pick returns to the current one.
    Traduction(NewLangue);
    if (NewLangue != app().Lang)
        Message_OK(app().LangRef(TextRestart, NewLangue));
}

void W_Pref::closeEvent(QCloseEvent *event)
{
    // Without a selected logbook the window stays open, except when the program is quitting. OK
    // and Cancel call close and so meet this check too.
    if (c.Pop_db->currentIndex() < 0 && !app().quitting) {
        Message_OK(app().T(TextSelectLogbook));
        event->ignore();
        return;
    }
    // Not QDialog's own: it would pass through reject(), which does nothing here.
    event->accept();
}

void W_Pref::reject()
{
    // Escape presses nothing here; the close box passes the close check.
}

void W_Pref::bt_Cancel_Action()
{
    // Cancel closes only once a work folder is set; until then Dossier_Obligatoire takes over.
    if (!app().Wpath.isEmpty())
        close();
    else
        Dossier_Obligatoire();
}

// Watches the error mark and the numeric fields. Returning true swallows the event, false lets the
// field have it.
bool W_Pref::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == c.ErrorProvider1 && event->type() == QEvent::MouseButtonPress) {
        Message_OK(errorText);
        return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == c.tx_Lat || watched == c.tx_Long || watched == c.tx_Aberrants)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shortcuts yield no accepted character and would be refused below, so they are let
        // through first. Pasted text is not filtered here; for the coordinates Verif_Saisie looks
        // at it on OK.
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut)
            || key->matches(QKeySequence::SelectAll))
            return false;
        if (!keyAccepted(key)) {
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// There is one error mark for the whole window, so a new error replaces the one before.
void W_Pref::showError(QWidget *source, const QString &message)
{
    errorSource = source;
    errorText = message;
    // Places the mark 2 pixels to the right of the field and centres it on the field's height: a
    // field 22 high and a mark 16 high give an offset of 3. mapTo converts from the field's
    // coordinates to the window's.
    const QPoint place = source->mapTo(this, QPoint(source->width() + 2, (source->height() - c.ErrorProvider1->height()) / 2));
    c.ErrorProvider1->move(place);
    c.ErrorProvider1->setToolTip(message);
    c.ErrorProvider1->raise();
    c.ErrorProvider1->show();
}

void W_Pref::clearErrors()
{
    errorSource = nullptr;
    errorText.clear();
    c.ErrorProvider1->hide();
}

// Gives the text only for the field that holds the mark; another field or null gets an empty
// string.
QString W_Pref::errorMessage(QWidget *source) const
{
    return source && source == errorSource ? errorText : QString();
}

// Stops at the first refused coordinate, latitude before longitude, and marks that field.
bool W_Pref::Verif_Saisie()
{
    if (!latitudeAccepted(c.tx_Lat->text())) {
        showError(c.tx_Lat, app().T(TextInvalidCoordinate));
        return false;
    }
    if (!longitudeAccepted(c.tx_Long->text())) {
        showError(c.tx_Long, app().T(TextInvalidCoordinate));
        return false;
    }
    return true;
}

void W_Pref::bt_Valid_Action()
{
    // Checked before anything is stored, so a refused coordinate leaves the settings in App as
    // they were.
    if (!Verif_Saisie())
        return;
    App &a = app();
    if (NewLangue != a.Lang) {
        // Config_Menu and W_Main::Traduction are given no language, so the new one must be in App
        // first.
        a.Lang = NewLangue;
        useQtTranslations(a.Lang);
        Config_Menu();
        if (W_Main *main = W_Main::ifOpen())
            main->Traduction();
    }
    a.Seuil_Aberrants = typedInteger(c.tx_Aberrants->text());
    a.FinderLat = firstCommaToPoint(c.tx_Lat->text());
    a.FinderLong = firstCommaToPoint(c.tx_Long->text());
    a.Def_Pilote = c.tx_Pilote->text();
    a.Def_Voile = c.tx_Voile->text();
    // An empty list has index -1; 0 is stored in its place.
    a.MonGPS = std::max(0, c.PopGPS->currentIndex());
    a.Integration = typedIntegration(c.tx_Integration->text());
    a.ServerURL = c.tx_VisuUpload->text();
    a.VisuURL = c.tx_VisuGPS->text();
    a.urlSite = c.tx_urlSite->text();
    a.urlIcones = c.tx_urlIcones->text();
    a.Contest_URL = c.tx_Contest->text();
    a.MailPass = c.tx_MailPass->text();
    a.MailRelayHost = c.tx_MailHost->text().trimmed();
    a.MailRelayPort = relayPortOrDefault(c.tx_MailPort->text());
    a.MailRelaySecure = c.Pop_MailSecurity->currentIndex() == 1;
    a.MailRelayAccount = c.tx_MailAccount->text().trimmed();
    a.SupportMailbox = c.tx_SupportMailbox->text().trimmed();
    a.ContactAddress = c.tx_ContactAddress->text().trimmed();
    a.SupportPageUrl = c.tx_SupportPage->text().trimmed();
    // The store may be absent; the password is then set in App without this write.
    if (a.credentials)
        a.credentials->write(CredentialEntry::RelayPassword, a.MailPass);
    a.MailPilote = c.tx_MailPilote->text();
    a.VisuGPSNav = c.Ch_Visu_Browser->isChecked();
    a.Default_Map = c.PopCarte->currentIndex() - 1;
    a.Id_Pilote = c.tx_identif->text();
    a.Id_Pass = c.tx_Pass->text();
    if (a.credentials)
        a.credentials->write(CredentialEntry::ContestPassword, a.Id_Pass);
    // When the save ends in a request to quit, close and its logbook check are not run from here.
    if (Ecrit_Prefs() == SettingsSave::QuitRequested)
        return;
    close();
}

// ---- Tools ---------------------------------------------------------------------------------

void W_Pref::bv_Import_Action()
{
    App &a = app();
    const QString start = a.Wimport.isEmpty() ? a.paths.documents : a.Wimport;
    // With no chooser the result is empty, which counts like a choice of nothing: the stored
    // folder stays.
    const QString chosen = a.folderChooser ? a.folderChooser->chooseFolder(a.T(TextSelectFolder), a.T(TextSelect), start)
                                           : QString();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    a.Wimport = QDir(chosen).absolutePath();
    c.stFolderImp->setText(shownPath(a.Wimport));
}

void W_Pref::bv_ContestExport_Action()
{
    App &a = app();
    // A stored folder that no longer exists is passed over in favour of the desktop.
    const QString start = folderPresent(a.Contest_Path) ? a.Contest_Path : a.paths.desktop;
    const QString chosen = a.folderChooser ? a.folderChooser->chooseFolder(QString(), QString(), start) : QString();
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    a.Contest_Path = QDir(chosen).absolutePath();
    c.tx_Contestpath->setText(shownPath(a.Contest_Path));
}

void W_Pref::testAddress(QLineEdit *f)
{
    // QUrl gives the scheme in lower case, so an address typed with HTTPS passes the test below.
    // One typed without a scheme does not and is never fetched.
    const QUrl url(f->text());
    // Only web addresses: a file address would put a local file on the clipboard.
    const bool web = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString answer = web ? QString::fromUtf8(httpGet(url, HttpWait{5000, 15000})) : QString();
    // The normal cursor has to be back before the message box waits for the user.
    QApplication::restoreOverrideCursor();
    Message_OK(looksLikePage(answer) ? QStringLiteral("OK") : QStringLiteral("Oups"));
    // Replaces the clipboard whatever the verdict was, with an empty text if the address was not
    // fetched.
    QGuiApplication::clipboard()->setText(answer);
}

void W_Pref::PopLeague_Change()
{
    App &a = app();
    const int i = c.PopLeague->currentIndex();
    QString description;
    // The general picture stays for entry 2, which changes only the description, and for no
    // selection.
    QImage flag = a.Fl_xc();
    if (i == 0) {
        description = a.T(TextFrenchLeague);
        flag = a.fr();
    } else if (i == 1) {
        description = a.T(TextSwissLeague);
        flag = a.fl_ch();
    } else if (i == 2) {
        description = QStringLiteral("World XContest");
    }
    c.dLeague->setText(description);
    c.ImgLeague->setPixmap(QPixmap::fromImage(flag));
    // Without a selection the stored league is kept.
    if (i >= 0)
        a.NumLeague = i;
}

void W_Pref::bv_Finder_Action()
{
    const double latitude = mapCoordinate(c.tx_Lat->text(), 90);
    const double longitude = mapCoordinate(c.tx_Long->text(), 180);
    // Calling an empty std::function would throw, so it is tested first. The window hides only
    // when the picker returns true; it is not closed, so the entries in its fields survive.
    if (positionPicker() && positionPicker()(latitude, longitude))
        hide();
}
