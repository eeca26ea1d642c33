/*
 * Lets the user pick a waypoint file from a folder and hands its bytes to the waypoint manager.
 * Lit_Wpt fills the list and stores each path in its item, where Lsb_Wayp_CellClick finds it
 * again. The file is read before the windows close, and the manager comes up last to receive the
 * bytes.
 */
#include "waypoints/W_Balises_R_USB.h"

#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "instruments/W_ComGPS.h"
#include "waypoints/UsbWaypoints.h"
#include "waypoints/W_Balises_Full.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

W_Balises_R_USB::W_Balises_R_USB() : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    Placer placer;
    setObjectName(QStringLiteral("W_Balises_R_USB"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(216, 277);
    setMinimumSize(64, 64);
    list = placer.make<QListWidget>(this, "Lsb_Wayp", {20, 22, 176, 196});
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    cancel = placer.button(this, "pb_Cancel", {68, 237, 80, 20});
    cancel->setAutoDefault(false);
    cancel->setText(T(TextCancel));
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Lsb_Wayp_CellClick(list->row(item)); });
    connect(cancel, &QPushButton::clicked, this, &W_Balises_R_USB::pb_Cancel_Action);
}

void W_Balises_R_USB::Lit_Wpt(const QString &folder)
{
    // An unusable folder leaves the entries already listed; a usable one replaces them.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    list->clear();
    for (const FolderEntry &entry : waypointFolderEntries(folder)) {
        // Passing the list as parent appends the item and gives the list ownership.
        auto *item = new QListWidgetItem(entry.name, list);
        item->setData(Qt::UserRole, entry.path);
    }
}

void W_Balises_R_USB::Lsb_Wayp_CellClick(int row)
{
    // item() returns null for a row out of range.
    const QListWidgetItem *item = list->item(row);
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        // A folder, or a file gone with its volume: both windows stay for another choice.
        Message_OK(T(TextAccessProblem) + QStringLiteral("\n") + QDir::toNativeSeparators(path));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (W_ComGPS *download = W_ComGPS::ifOpen())
        download->close();
    // WA_DeleteOnClose defers the deletion to the event loop, so this method can still finish;
    // what follows uses only locals.
    close();
    W_Balises_Full *manager = W_Balises_Full::shown();
    manager->readFileBytes(path, bytes);
}

void W_Balises_R_USB::pb_Cancel_Action()
{
    close();
}
