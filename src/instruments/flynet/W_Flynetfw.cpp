/*
 * Carries a firmware update from download to unmounted volume as a chain of steps driven by
 * signals. Traduction resets the state and starts the download, whose end calls downloaded; that
 * unpacks the archive and hands the folder to examine, which has UpdateFlynet copy the firmware
 * and then shows the notice. The address and the target volume must be set before Traduction runs.
 * The steps end in finish, which sets the done flag that the cancel button waits for, while MajOK
 * records whether the copy succeeded.
 */
#include "instruments/flynet/W_Flynetfw.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "common/FileDownload.h"
#include "common/FileWriting.h"
#include "common/Outils_Zip.h"
#include "common/Placer.h"
#include "common/RunTempFolder.h"
#include "instruments/W_ComGPS.h"
#include "instruments/flynet/FlynetFirmware.h"
#include "instruments/flynet/W_Flynet.h"
#include "instruments/flynet/W_FlynetFN.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

namespace {
QString eol()
{
    return QStringLiteral("\n");
}

// A name that matches none of the three leaves the pointer null, and nothing is closed.
void closeOrigin(const QString &name)
{
    QWidget *origin = nullptr;
    if (name == u"W_ComGPS")
        origin = W_ComGPS::ifOpen();
    else if (name == u"W_Flynet")
        origin = W_Flynet::ifOpen();
    else if (name == u"W_FlynetFN")
        origin = W_FlynetFN::ifOpen();
    if (origin)
        origin->close();
}
} // namespace

W_Flynetfw::W_Flynetfw() : download(new FileDownload(this))
{
    Placer placer;
    // Qt deletes the window once its close is accepted, so a pointer to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_Flynetfw"));
    setMinimumSize(64, 64);
    resize(493, 300);
    auto *panel = new QWidget(this);
    setCentralWidget(panel);

    text = placer.make<QTextEdit>(panel, "TextArea1", {20, 14, 453, 214});
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    progress = placer.make<QProgressBar>(panel, "DownloadProgress", {20, 236, 453, 16});
    progress->setRange(0, 100);
    progress->setValue(0);
    progress->hide();

    cancel = placer.button(panel, "bt_Cancel", {20, 264, 100, 22});
    update = placer.button(panel, "bt_Update", {373, 264, 100, 22});
    update->setEnabled(false); // the procedure runs by itself

    connect(cancel, &QPushButton::clicked, this, &W_Flynetfw::bt_Cancel_Action);
    connect(download, &FileDownload::progress, this, [this](qint64 received, qint64 total) {
        // A total that is zero or unknown (-1) would break the division, so the bar then stays
        // put. Otherwise 512 of 2048 bytes gives 25, and the cap keeps the value within the bar's
        // range.
        if (total > 0)
            progress->setValue(int(std::min<qint64>(received * 100 / total, 100)));
    });
    connect(download, &FileDownload::finished, this, &W_Flynetfw::downloaded);
}

W_Flynetfw::~W_Flynetfw() = default;

void W_Flynetfw::setText(const QString &message)
{
    text->setPlainText(message);
    text->repaint(); // seen before the copy or the unmount holds the window
}

void W_Flynetfw::Traduction()
{
    App &a = app();
    done = false;
    fwFile.clear();
    infoFile.clear();
    update->setText(a.T(TextUpdate));
    update->setEnabled(false);
    cancel->setText(a.T(TextCancel));
    setText(a.T(TextWaitDownloading));
    progress->setValue(0);
    progress->show();

    // The archive goes to the run's private folder under the address's file name; a name that
    // is no plain file name is refused before anything is fetched.
    const QString name = firmwareArchiveName(QUrl(urlFw));
    QString folder;
    // A failure to get the folder is not reported here: the name stays empty and the test below
    // ends the procedure.
    try {
        folder = runTempFolder();
    } catch (...) {
    }
    if (name.isEmpty() || folder.isEmpty() || fFlynetCible.isEmpty()) {
        progress->hide();
        // This finish runs inside Traduction, so finishedSteps is emitted before Traduction
        // returns; a listener has to be connected earlier.
        finish(a.T(OwnText::installerDownloadFailed) + QLatin1Char(' ') + urlFw);
        return;
    }
    archivePath = QDir(folder).filePath(name);
    download->start(QUrl(urlFw), archivePath);
}

void W_Flynetfw::downloaded(bool ok, const QString &why)
{
    progress->setValue(progress->maximum());
    progress->hide();
    if (!ok) {
        finish(app().T(OwnText::installerDownloadFailed) + QLatin1Char(' ') + why);
        return;
    }
    const QString folder = Unzip_Archive(archivePath, QStringLiteral("Extract"));
    // The unpacking is judged by the folder it leaves on disk; an empty path fails this test too.
    if (!QFileInfo(folder).isDir()) {
        finish(app().T(TextCannotUnzip));
        return;
    }
    examine(folder);
}

void W_Flynetfw::examine(const QString &folder)
{
    const FirmwareFiles found = Check_Extract(folder);
    fwFile = found.firmware;
    infoFile = found.notice;
    // Without a firmware file the copy is skipped, but the notice is still looked for and the
    // procedure still ends through finish.
    if (!fwFile.isEmpty() && QFileInfo(fwFile).isFile())
        UpdateFlynet();
    QFile notice(infoFile);
    if (!infoFile.isEmpty() && notice.open(QIODevice::ReadOnly)) {
        // The notice is added below a line of 31 dashes, so that the messages of the copy and the
        // unmount remain readable.
        setText(text->toPlainText() + eol() + QString(31, u'-') + eol() + QString::fromUtf8(notice.readAll()));
        finish();
    } else {
        // What the copy and the unmount said stays above: an unmount that failed must still
        // ask for the vario to be ejected by hand.
        finish(text->toPlainText() + eol() + app().T(TextNoNotice));
    }
}

void W_Flynetfw::UpdateFlynet()
{
    App &a = app();
    setText(a.T(TextTransferRunning) + eol() + a.T(TextDoNotStop));
    // Cleared before the copy and set only after copyFirmware returns, so a thrown write error
    // leaves it false. An unmount that fails later does not change it, because the firmware is
    // already copied.
    MajOK = false;
    try {
        copyFirmware(fwFile, fFlynetCible);
        MajOK = true;
    } catch (const FileWriteError &e) {
        setText(unwrittenFileMessage(e));
        // Leaving here skips the unmount; examine then adds the notice under the error message.
        return;
    }
    setText(a.T(TextEjecting));
    if (unmountVolume(fFlynetCible) == 0)
        setText(a.T(TextEjected) + QLatin1Char(' ') + a.T(TextUnplug));
    else
        setText(a.T(TextEjectByHand) + eol() + a.T(TextUnplug));
}

void W_Flynetfw::finish(const QString &message)
{
    // The default argument is a null string and means "keep the text"; an empty but non-null
    // message would clear it.
    if (!message.isNull())
        setText(message);
    update->setEnabled(false);
    cancel->setText(app().T(TextClose));
    done = true;
    emit finishedSteps();
}

void W_Flynetfw::bt_Cancel_Action()
{
    if (!done)
        return; // the download goes on
    // The opening window is closed only after a successful copy; after a failure it stays open.
    if (MajOK)
        closeOrigin(FenOrigine);
    close();
}

void W_Flynetfw::closeEvent(QCloseEvent *event)
{
    // The window can also be closed from its title bar while the download runs, a path that does
    // not pass through the button's test.
    download->abort();
    QMainWindow::closeEvent(event);
}
