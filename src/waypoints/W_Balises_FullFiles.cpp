// The waypoint manager's files, mail, globe viewer and instrument transfers.
#include "waypoints/W_Balises_Full.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/seams/HostResolver.h"
#include "app/seams/UrlOpener.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/RunTempFolder.h"
#include "instruments/W_ComGPS.h"
#include "mail/W_Mail.h"
#include "waypoints/InstrumentWaypoints.h"
#include "waypoints/OziExplorerFile.h"
#include "waypoints/W_Balises_Sites.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QUrl>

namespace {
// The formats of the save pop-up, by its index.
WaypointFormat formatOfItem(int index)
{
    // Index 0, and the -1 of a combo box with nothing selected, fall to None, which
    // PopupWrite_Change takes as nothing to save.
    switch (index) {
    case 1: return WaypointFormat::Ozi;
    case 2: return WaypointFormat::Kml;
    case 3: return WaypointFormat::Pcx;
    case 4: return WaypointFormat::CompeGps;
    case 5: return WaypointFormat::Cup;
    case 6: return WaypointFormat::Gpx;
    default: return WaypointFormat::None;
    }
}

QString systemDialog(bool save, QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                     const QString &suggested)
{
    // The save dialog opens with the suggested name already placed in the folder. Opening has no
    // use for a suggestion, so `suggested` is ignored there.
    if (save)
        return QFileDialog::getSaveFileName(parent, title, QDir(folder).filePath(suggested), filter);
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}
} // namespace

W_Balises_Full::FileDialog &W_Balises_Full::openFileDialog()
{
    // One hook shared by every caller, created empty on first use. An empty std::function tests
    // false, and that sends the callers to systemDialog.
    static FileDialog dialog;
    return dialog;
}

W_Balises_Full::FileDialog &W_Balises_Full::saveFileDialog()
{
    static FileDialog dialog;
    return dialog;
}

// ---- Reading ----------------------------------------------------------------------------------

void W_Balises_Full::pbRead_Action()
{
    const QString filter = QStringLiteral("waypoints/wpt (*.wpt *.WPT);;waypoints/pcx (*.PCX *.pcx);;"
                                          "waypoints/kml (*.kml *.KML);;waypoints/gpx (*.gpx *.GPX);;"
                                          "waypoints/cup (*.cup *.CUP)");
    const QString title = app().T(TextSelectWaypointFile);
    // The hook is tested on each call, so replacing or emptying it takes effect at the next click.
    // An empty path means the choice was cancelled.
    const QString path = openFileDialog() ? openFileDialog()(this, title, app().Wpath, filter, QString())
                                          : systemDialog(false, this, title, app().Wpath, filter, QString());
    if (!path.isEmpty())
        readFile(path);
}

void W_Balises_Full::readFile(const QString &path)
{
    QFile file(path);
    // A file that can't be opened leaves the list, the count label and FolderBalises as they were.
    if (!file.open(QIODevice::ReadOnly)) {
        Message_OK(app().T(TextAccessProblem) + QStringLiteral("\n") + QDir::toNativeSeparators(path));
        return;
    }
    // The size is tested first, so a file of more than 8 bytes isn't decoded here and then again
    // by readWaypointFile. The early return comes before FolderBalises changes.
    const QByteArray bytes = file.readAll();
    // Only a few bytes can make an empty text (a byte-order mark alone).
    if (bytes.size() <= 8 && decodeWaypointFile(bytes).isEmpty())
        return;
    Lb_Nb_Wayp()->hide();
    readFileBytes(path, bytes);
}

void W_Balises_Full::readFileBytes(const QString &path, const QByteArray &bytes)
{
    // W_Balises_R_USB calls this directly with bytes it has already read, so readFile's test for
    // an empty text doesn't apply on that path.
    FolderBalises = path;
    showReading(readWaypointFile(bytes));
}

void W_Balises_Full::Decodage()
{
    // The leading :: is needed: the member of the same name hides the free function that parses
    // the text. FolderBalises keeps its value, as no path comes with the text.
    showReading(::Decodage(FicBalises));
}

// ---- Saving -----------------------------------------------------------------------------------

void W_Balises_Full::PopupWrite_Change()
{
    // With an empty list, or the entry at index 0, no dialog opens.
    const WaypointFormat format = formatOfItem(PopupWrite()->currentIndex());
    if (format != WaypointFormat::None && rowCount() > 0)
        saveAs(format);
}

void W_Balises_Full::saveAs(WaypointFormat format)
{
    // An OziExplorer file holds Windows-1252 only: names in other scripts would become "?".
    if (format == WaypointFormat::Ozi) {
        // The condition holds only for a non-zero count, so a list whose names all survive goes
        // straight to the file dialog.
        if (const qsizetype unkept = Ozi_UnkeptNames(rows())) {
            // Answer 0 abandons the save and 2 switches to GPX. Any other answer keeps the
            // OziExplorer format and accepts the loss.
            const int answer = Question_Trois(app().T(OwnText::waypointOziUnkeptNames).arg(unkept));
            if (answer == 0)
                return;
            if (answer == 2)
                format = WaypointFormat::Gpx;
        }
    }
    // Looked up after the question, so that the filter and the extension follow a switch to GPX.
    const WaypointFileType type = waypointFileType(format);
    const QString filter = type.name + QStringLiteral(" (*.") + type.extension + QLatin1Char(')');
    const QString title = app().T(TextExport);
    const QString suggested = QStringLiteral("Waypoints");
    QString path = saveFileDialog() ? saveFileDialog()(this, title, app().Wpath, filter, suggested)
                                    : systemDialog(true, this, title, app().Wpath, filter, suggested);
    if (path.isEmpty())
        return;
    // "Waypoints" gets a dot and the type's extension, while "sites.v2" already has the suffix
    // "v2" and stays as typed. The content follows `format`, whatever the suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + type.extension;
    // The write comes first in the condition: after a failure FolderBalises still names the
    // previous file.
    if (writeList(path, format) && type.becomesCurrentFile)
        FolderBalises = path;
}

bool W_Balises_Full::writeList(const QString &path, WaypointFormat format)
{
    try {
        // Failure arrives as a FileWriteError and becomes a message plus false. Any other
        // exception passes through to the caller.
        writeWaypointFile(path, format, rows(), WaypointWriteContext::current(FolderBalises));
        return true;
    } catch (const FileWriteError &error) {
        Message_OK(unwrittenFileMessage(error));
        return false;
    }
}

// ---- Mail and globe viewer --------------------------------------------------------------------

QString W_Balises_Full::temporaryKml(const QString &name)
{
    QString folder;
    try {
        // Without a folder the result is an empty string and no message, whereas writeList reports
        // its own failures. Both callers stop on an empty path.
        folder = runTempFolder();
    } catch (...) {
        return {};
    }
    const QString path = QDir(folder).filePath(name);
    // The temporary copy is named after the list's own file; it does not become that file.
    return writeList(path, WaypointFormat::Kml) ? path : QString();
}

void W_Balises_Full::bt_Envoi_Action()
{
    App &a = app();
    // The context object handed to lookUp is renewed on each click, and as a child of the window
    // it dies with it. Deleting the initial null pointer is harmless.
    delete mailLookUp;
    mailLookUp = new QObject(this);
    if (!a.hostResolver) {
        Message_OK(a.T(TextNoInternet));
        return;
    }
    // The answer comes through the callback, so the mail window is prepared there and not after
    // this call.
    a.hostResolver->lookUp(a.internetCheckHost, a.internetCheckTimeoutMs, mailLookUp, [this](bool online) {
        if (online)
            Prepa_Envoi();
        else
            Message_OK(app().T(TextNoInternet));
    });
}

void W_Balises_Full::Prepa_Envoi()
{
    // The row count is tested here because bt_Envoi_Action doesn't look at it before the lookup.
    if (rowCount() == 0)
        return;
    const QString kml = temporaryKml(QStringLiteral("waypoints.kml"));
    if (kml.isEmpty())
        return;
    W_Mail *window = W_Mail::instance();
    // The attachment, the emptied body and the type are set before show(), so the window appears
    // with this message's content.
    window->Fichier = kml;
    window->tx_Body()->clear();
    window->Type_Envoi = QStringLiteral("WAYP");
    window->Traduction();
    window->show();
    window->raise();
}

void W_Balises_Full::bt_GE_Action()
{
    if (rowCount() == 0)
        return;
    // A different name from the mail's "waypoints.kml", so viewing the list doesn't overwrite a
    // file waiting to be attached.
    const QString kml = temporaryKml(QStringLiteral("temp.kml"));
    // fromLocalFile builds a proper file URL from a path with spaces or a drive letter, which
    // parsing the plain string would not.
    if (!kml.isEmpty() && app().urlOpener)
        app().urlOpener->openUrl(QUrl::fromLocalFile(kml));
}

// ---- Instruments ------------------------------------------------------------------------------

void W_Balises_Full::PushButton1_Action()
{
    if (rowCount() == 0)
        return;
    // currentIndex() is -1 when nothing is selected; max turns that into 0, so the cast never
    // receives a negative value.
    const UploadLines lines = Ecrit_Wp(rows(), static_cast<UploadName>(std::max(0, PopupNom()->currentIndex())));
    Tb_Wp620 = lines.wp620;
    Tb_Wp615 = lines.wp615;
    Tb_WpFly = lines.wpFly;
    // Tb_Wp620 alone decides whether there is anything to send. By this point all three members
    // already hold the new lines.
    if (Tb_Wp620.isEmpty())
        return;
    W_ComGPS *window = W_ComGPS::instance();
    // The window gets its three lists before openWithRequest is called with the write request.
    window->Tb_Wp620 = Tb_Wp620;
    window->Tb_Wp615 = Tb_Wp615;
    window->Tb_WpFly = Tb_WpFly;
    W_ComGPS::openWithRequest(QStringLiteral("Wwayp"));
}

void W_Balises_Full::PushButton2_Action()
{
    W_ComGPS::openWithRequest(QStringLiteral("Rwayp"));
}

void W_Balises_Full::Retour_GPS()
{
    // An empty optional leaves the list untouched and shows nothing. The :: picks the free
    // function over this member.
    if (const std::optional<WaypointReading> reading = ::Retour_GPS(FicBalises))
        showReading(*reading);
}

void W_Balises_Full::bt_Sites_Action()
{
    if (!Question_OK_Annuler(app().T(TextWaypointsToSites) + QStringLiteral(" ?")))
        return;
    W_Balises_Sites *dialog = W_Balises_Sites::instance();
    dialog->show();
    dialog->raise();
}
