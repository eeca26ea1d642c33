/*
 * Runs a modal list in which one click picks a sub-folder. GetFolder fills the list, blocks in
 * exec, then reads SelFolder, which the click or cancel handler has set before closing the dialog.
 */
#include "photos/W_DirPhotos.h"

#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/Placer.h"
#include "photos/PhotoFiles.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>

W_DirPhotos::W_DirPhotos()
{
    Placer placer;
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    resize(459, 428);
    label = placer.label(this, "Label1", {20, 14, 380, 20});
    list = placer.make<QListWidget>(this, "LsbPhotos", {20, 42, 419, 366});
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    cancel = placer.make<QToolButton>(this, "BevelButton1", {411, 12, 28, 24});
    cancel->setText(QStringLiteral("X"));
    cancel->setFocusPolicy(Qt::NoFocus);
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { LsbPhotos_CellClick(list->row(item)); });
    connect(cancel, &QToolButton::clicked, this, &W_DirPhotos::BevelButton1_Action);
}

void W_DirPhotos::fill(const QString &folder)
{
    label->setText(T(TextSelectFolder));
    list->clear();
    // Emptied before the wait, so closing the window without a click returns an empty text and not
    // an earlier choice.
    SelFolder.clear();
    for (const QString &path : subFolders(folder)) {
        auto *item = new QListWidgetItem(QFileInfo(path).fileName(), list);
        // The row shows only the last part of the path; the full path travels with the item for
        // the click handler to return.
        item->setData(Qt::UserRole, path);
    }
}

QString W_DirPhotos::GetFolder(const QString &folder)
{
    fill(folder);
    setAttribute(Qt::WA_DeleteOnClose, false); // the answer is read after the close
    exec();
    const QString chosen = SelFolder;
    // Replaces the delete-on-close switched off above; the answer has already been copied out of
    // the object.
    deleteLater();
    return chosen;
}

void W_DirPhotos::LsbPhotos_CellClick(int row)
{
    if (QListWidgetItem *item = list->item(row))
        SelFolder = item->data(Qt::UserRole).toString();
    close();
}

void W_DirPhotos::BevelButton1_Action()
{
    SelFolder.clear();
    close();
}
