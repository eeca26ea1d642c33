/*
 * Lets the user pick a waypoint file from the Reversale's card. `Revers_R_Wp` shows the chooser
 * and has the WPTS folder listed; switching a radio button lists again through `listFolder`. Each
 * row carries its full path under `PathRole`, and a click reads and decodes that file and passes
 * it to the waypoint manager's `open`.
 */
#include "instruments/reversale/W_ReverRwayp.h"

#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "instruments/W_ComGPS.h"
#include "instruments/reversale/CardWaypoints.h"
#include "instruments/reversale/ReverAcces.h"
#include "waypoints/WaypointFiles.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

W_ReverRwayp::W_ReverRwayp()
{
    Placer placer;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_ReverRwayp"));
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    resize(216, 303);

    list = placer.make<QListWidget>(this, "Lsb_Wayp", {20, 22, 176, 173});
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSortingEnabled(false);
    cancel = placer.button(this, "pb_Cancel", {68, 263, 80, 20}, T(TextCancel));
    cancel->setAutoDefault(false);
    wpt = placer.make<QRadioButton>(this, "rd_Wpt", {29, 204, 100, 20});
    wpt->setText(T(TextWaypoints));
    google = placer.make<QRadioButton>(this, "rd_Google", {29, 230, 100, 20});
    google->setText(QStringLiteral("Google"));
    setTabOrder(list, cancel);
    setTabOrder(cancel, wpt);
    setTabOrder(wpt, google);

    // A switch makes both buttons emit `toggled`, one with false and one with true; reacting to
    // true alone gives one listing per switch.
    connect(wpt, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Lit_Wpt();
    });
    connect(google, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Lit_Google();
    });
    connect(list, &QListWidget::itemClicked, this, &W_ReverRwayp::Lsb_Wayp_CellClick);
    connect(cancel, &QPushButton::clicked, this, &W_ReverRwayp::pb_Cancel_Action);
}

void W_ReverRwayp::Lit_Wpt()
{
    listFolder(false);
}

void W_ReverRwayp::Lit_Google()
{
    listFolder(true);
}

void W_ReverRwayp::listFolder(bool googleFolder)
{
    Rever_Acces card;
    card.Detecte_SD();
    if (card.No_Volume < 0) {
        if (!googleFolder) {
            Message_OK(T(TextUnreadableCard));
            close();
        }
        return;
    }
    card.Lit_SD();
    const QString folder = googleFolder ? card.fRepGoogle : card.fRepWpts;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Cleared only after the card and folder tests, so a listing that fails them leaves the rows
    // as they were.
    list->clear();
    QRadioButton *button = googleFolder ? google : wpt;
    {
        // When a listing was called directly, checking its button would emit `toggled` and list a
        // second time.
        const QSignalBlocker quiet(button);
        button->setChecked(true);
    }
    for (const QFileInfo &entry : folderEntries(folder)) {
        auto *row = new QListWidgetItem(entry.fileName(), list);
        row->setData(PathRole, entry.absoluteFilePath());
    }
}

void W_ReverRwayp::Lsb_Wayp_CellClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(PathRole).toString();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        Message_OK(T(TextAccessProblem));
        return;
    }
    const QString text = decodeWaypointFile(file.readAll());
    if (W_ComGPS *download = W_ComGPS::ifOpen())
        download->close();
    // The window is deleted on close, but only later, from the event loop. `text` and `path` are
    // locals, and nothing of the window is used from here on.
    close();
    const WaypointManagerLink &manager = waypointManagerLink();
    if (manager.open)
        manager.open(text, path);
}

void W_ReverRwayp::pb_Cancel_Action()
{
    close();
}

void Revers_R_Wp()
{
    W_ReverRwayp *chooser = W_ReverRwayp::instance();
    chooser->show();
    // Checking a button that is already checked emits nothing, so that case needs the direct call;
    // otherwise the signal starts the listing. Without a card the listing closes the chooser, so
    // the pointer isn't used afterwards.
    if (chooser->rd_Wpt()->isChecked())
        chooser->Lit_Wpt();
    else
        chooser->rd_Wpt()->setChecked(true);
    if (W_ComGPS *download = W_ComGPS::ifOpen())
        download->close();
}
