/*
 * Lists the waypoint files of a connected Skytraxx and hands the chosen one to the waypoint
 * manager. The caller sets model and then calls Lit_Wpt(), which finds the instrument, reads its
 * folders and fills the list. A click decodes the file, closes the download window and this one,
 * and only then passes path and text on. Entries that cannot be read leave the list open.
 */
#include "instruments/skytraxx/W_SkyRwayp.h"

#include "app/OwnTexts.h"
#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/Outils_Dialog.h"
#include "common/Placer.h"
#include "instruments/W_ComGPS.h"
#include "instruments/skytraxx/Sky_Acces.h"
#include "instruments/skytraxx/SkyReading.h"
#include "instruments/skytraxx/SkyWaypoints.h"
#include "waypoints/WaypointFiles.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

W_SkyRwayp::W_SkyRwayp()
{
    Placer placer;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_SkyRwayp"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(64, 64);
    resize(216, 277);
    list = placer.make<QListWidget>(this, "Lsb_Wayp", {20, 22, 176, 196});
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cancel = placer.button(this, "pb_Cancel", {58, 237, 100, 20});
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Lsb_Wayp_CellClick(list->row(item)); });
    connect(cancel, &QPushButton::clicked, this, &W_SkyRwayp::pb_Cancel_Action);
    // Centres the window on the one that opened it: 108 by 138 is half of 216 by 277.
    if (QWidget *opener = QApplication::activeWindow())
        move(opener->frameGeometry().center() - QPoint(108, 138));
    Event_Open();
}

void W_SkyRwayp::Event_Open()
{
    cancel->setText(T(TextCancel));
}

void W_SkyRwayp::Lit_Wpt()
{
    show();
    // The reading lives only for this call, so each row keeps its own path.
    Sky_Acces sky;
    if (model == Skytraxx3Code)
        sky.Detecte_SD3();
    else
        sky.Detecte_SD();
    if (sky.No_Volume < 0) {
        Message_OK(T(TextUnreadableSkytraxx));
        close();
        return;
    }
    if (model == Skytraxx3Code)
        sky.Lit_SD3();
    else
        sky.Lit_SD();
    // Without a waypoint folder the window stays open and the list is left as it was.
    if (sky.fRepWpts.isEmpty() || !QFileInfo(sky.fRepWpts).isDir())
        return;
    list->clear();
    for (const QString &path : skyWaypointEntries(sky.fRepWpts)) {
        auto *row = new QListWidgetItem(QFileInfo(path).fileName(), list);
        // The row shows the bare file name; the full path is needed to open the file on a click.
        row->setData(PathRole, path);
    }
}

void W_SkyRwayp::Lsb_Wayp_CellClick(int row)
{
    const QListWidgetItem *item = list->item(row);
    if (!item)
        return;
    const QString path = item->data(PathRole).toString();
    // A folder, or a file removed since the listing, is no waypoint file: the manager stays as
    // it was and the list stays open for another choice.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        Message_OK(T(OwnText::skytraxxEntryUnreadable) + u'\n' + QFileInfo(path).fileName());
        return;
    }
    // Decoded into a local string before the windows close, so the text does not depend on either
    // of them.
    const QString text = decodeWaypointFile(file.readAll());
    file.close();
    if (W_ComGPS *download = W_ComGPS::ifOpen())
        download->close();
    close();
    const SkyWaypointManager &manager = skyWaypointManager();
    if (manager.load)
        manager.load(path, text);
}

void W_SkyRwayp::pb_Cancel_Action()
{
    close();
}
