#include "tools/W_Update.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "app/seams/UrlOpener.h"
#include "common/Outils_Dialog.h"
#include "common/Outils_Web.h"
#include "common/Placer.h"
#include "common/RunTempFolder.h"
#include "main/W_Main.h"
#include "tools/InstallerDownload.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr int BarMaximum = 260;
} // namespace

namespace {
// The run's temporary folder goes when the program ends, while the desktop's installer may
// still be reading the package: the checked file is renamed (the same file, no copy) into a
// private folder of its own that outlives the run.
QString handOverPlace(const QString &checked)
{
    QTemporaryDir keep(QDir::tempPath() + QStringLiteral("/vantil-installer-XXXXXX"));
    if (!keep.isValid())
        return checked;
    const QString moved = QDir(keep.path()).filePath(QFileInfo(checked).fileName());
    // The system's rename, which never falls back to an unchecked copy across file systems.
    if (::rename(QFile::encodeName(checked).constData(), QFile::encodeName(moved).constData()) != 0)
        return checked;
    keep.setAutoRemove(false);
    return moved;
}
} // namespace

QUrl installerAddress()
{
    return QUrl(app().urlSite + QStringLiteral("/download/vantil/") + Outils_Web::Nom_Installeur);
}

void startInstallerDownload()
{
    W_Update *w = W_Update::instance();
    w->show();
    w->startDownload(installerAddress());
}

W_Update::W_Update()
{
    Placer placer;
    setObjectName(QStringLiteral("W_Update"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(300, 100);
    const App &a = app();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(int(s.width() / 2.0 - 150), int(s.height() / 2.0 - 50));
    }
    setWindowTitle(a.T(TextUpdateTitle));
    wait = placer.label(this, "Lb_Wait", {8, 12, 284, 20}, a.T(TextWaitDownloading));
    bar = placer.make<QProgressBar>(this, "ProgressBar1", {20, 41, 260, 20});
    bar->setRange(0, BarMaximum);
    bar->setValue(0);
    transfer = new InstallerDownload(this);
    connect(transfer, &InstallerDownload::progress, this, [this](qint64 received, qint64 total) {
        const int v = downloadProgressValue(received, total, BarMaximum);
        if (v < 0) {
            bar->setRange(0, 0);
        } else {
            bar->setRange(0, BarMaximum);
            bar->setValue(v);
        }
    });
    connect(transfer, &InstallerDownload::finished, this, &W_Update::downloadEnded);
}

void W_Update::startDownload(const QUrl &address)
{
    bar->setRange(0, BarMaximum);
    bar->setValue(0);
    transfer->start(address, runTempFolder(), Outils_Web::Nom_Installeur);
}

void W_Update::downloadEnded(bool ok, const QString &why)
{
    App &a = app();
    if (!ok) {
        Message_OK(a.T(TextProgramUpdate) + QStringLiteral(" : ") + why);
        return;
    }
    const QString package = handOverPlace(transfer->filePath());
    if (!a.urlOpener || !a.urlOpener->openUrl(QUrl::fromLocalFile(package))) {
        Message_OK(a.T(TextProgramUpdate) + QStringLiteral(" : ") + package);
        return;
    }
    // The normal shutdown when the main window is there (settings written, logbook closed).
    if (W_Main *main = W_Main::ifOpen()) {
        if (main->close())
            return;
    }
    a.quitNow();
}

void W_Update::closeEvent(QCloseEvent *event)
{
    if (transfer->running())
        transfer->abort();
    QDialog::closeEvent(event);
}
