/*
 * Builds a small window that writes the logbook to disk in one blocking pass. A click puts up the
 * progress captions and the wait pointer, then the export derives one name for its file and
 * folder, prepares the folders, has the rows built as text and saves that text last. Each way out
 * of Export() takes the progress down before its message.
 */
#include "export/W_Export.h"

#include "app/App.h"
#include "app/Openers.h"
#include "app/TextRows.h"
#include "app/seams/Clock.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "common/WindowPlacement.h"
#include "logbook/CsvExport.h"
#include "logbook/YearPopups.h"
#include "main/W_Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {
QLabel *progressLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    return busyNotice(parent, name, geometry, 16); // the longest caption fits the window at this size
}
} // namespace

W_Export::W_Export()
{
    Placer placer;
    // Closing destroys the window, so the next opening starts from the ticks set here.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_Export"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    resize(257, 246);
    // Centred over the main window it is opened from.
    centreOnParentWhenShown(this, W_Main::ifOpen());
    auto *panel = new QWidget(this);
    setCentralWidget(panel);

    logbook = placer.make<QCheckBox>(panel, "ch_Carnet", {36, 70, 167, 20});
    logbook->setText(QStringLiteral("Export carnet de vol"));
    logbook->setChecked(true);
    tracks = placer.make<QCheckBox>(panel, "ch_IGC", {36, 102, 192, 20});
    tracks->setText(QStringLiteral("Export traces IGC"));
    exportButton = placer.button(panel, "pb_Export", {92, 206, 86, 20}, QStringLiteral("Exporter"));
    exportButton->setAutoDefault(false);
    year = placer.popup(panel, "PopupYear", {79, 28, 80, 20});
    transfer1 = progressLabel(panel, "lb_Transfert1", {4, 152, 250, 42});
    transfer = progressLabel(panel, "lb_Transfert", {6, 126, 250, 42});

    connect(exportButton, &QPushButton::clicked, this, &W_Export::pb_Export_Action);
}

void W_Export::Traduction()
{
    App &a = app();
    logbook->setText(a.T(TextLogbookExport));
    logbook->setChecked(true);
    tracks->setText(a.T(TextIncludeTracks));
    exportButton->setText(a.T(TextExportAction));
    transfer1->setText(a.T(TextDoNotStop));
    transfer->setText(a.T(TextTransferRunning));
}

// Override cursors stack in Qt, so each call with true needs exactly one with false, or the wait
// pointer stays on the whole program.
void W_Export::showProgress(bool on)
{
    transfer->setVisible(on);
    transfer1->setVisible(on);
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    // Paints at once: the export then holds the event loop, and an ordinary update would appear
    // only after it.
    repaint();
}

void W_Export::pb_Export_Action()
{
    showProgress(true);
    Export();
}

void W_Export::Export()
{
    App &a = app();
    const QDateTime now = a.clock ? a.clock->now() : QDateTime::currentDateTime();
    // An empty combo box has index -1 and counts as no year, which is named like the "all" entry
    // below.
    QString yearText = year->currentIndex() < 0 ? QString() : year->currentText();
    const QString all = a.T(TextAll);
    const QString name = exportFileStamp(a.db_Name, yearText.isEmpty() ? all : yearText, now);
    // Cleared only after the name is made: the name keeps the "all" caption, while the export call
    // gets an empty year.
    if (yearText == all)
        yearText.clear();
    bool withTracks = tracks->isChecked();

    // Everything that fails says which file and why; nothing half-written takes a file's name.
    const auto failed = [&](const QString &file, const QString &reason) {
        showProgress(false);
        Message_OK(a.T(TextAccessProblem) + QStringLiteral("\n")
                   + unwrittenFileMessage(FileWriteError(file, reason)));
    };
    const QDir work(a.Wpath);
    const QString exportFolder = work.filePath(QStringLiteral("Export"));
    // The empty test comes first because QDir takes an empty path as the current directory, and
    // the folder would be created there. mkpath() also succeeds when the folder already exists.
    if (a.Wpath.isEmpty() || !QDir().mkpath(exportFolder)) {
        failed(exportFolder, QString());
        return;
    }
    QString trackFolder;
    if (withTracks) {
        trackFolder = QDir(exportFolder).filePath(QStringLiteral("IGC_") + name);
        if (!QDir().mkpath(trackFolder)) {
            withTracks = false; // the logbook file is still written, without its tracks
            trackFolder.clear();
        }
    }
    // An unticked box and a track folder that could not be made look the same here: withTracks
    // false and an empty trackFolder.
    const LogbookCsv csv = Export_Carnet_CSV(yearText, withTracks, trackFolder);
    if (!csv.ok) {
        failed(csv.failedFile, csv.failure);
        return;
    }
    const QString file = QDir(exportFolder).filePath(name + QStringLiteral(".csv"));
    QString reason;
    if (!saveLogbookCsv(file, csv.text, &reason)) {
        failed(file, reason);
        return;
    }
    showProgress(false);
    Message_OK(a.T(TextExportDone));
}

void registerExport()
{
    Openers::add(MainOpeners::Export, std::function<void()>([] {
        // A window already open is used again; its captions are set and its years refilled at each
        // opening.
        W_Export *w = W_Export::instance();
        w->show();
        w->raise();
        w->Traduction();
        Remplit_Annees_Export(w->PopupYear());
    }));
}
