/*
 * Supplies the list, buttons and drawing helpers used by the photo windows. The list is a table
 * whose texts come from fill, while its delegate first offers each cell to a painter set by the
 * owning window and falls back to normal item drawing when that painter declines. The folder
 * chooser leaves its answer in the application object as well as returning it, so later steps can
 * read it there.
 */
#include "photos/PhotoWidgets.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "app/seams/FolderChooser.h"
#include "common/Placer.h"

#include <QHeaderView>
#include <QPainter>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

class PhotoCellDelegate : public QStyledItemDelegate
{
public:
    PhotoCellDelegate(PhotoListBox *list) : QStyledItemDelegate(list), list(list) {}

    void paint(QPainter *g, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (list->cellPainter) {
            // The painter runs between save and restore, so a pen, clip or transform it changes
            // cannot spill into the default drawing that follows when it returns false.
            g->save();
            const bool drawn = list->cellPainter(g, option.rect, index.row(), index.column());
            g->restore();
            if (drawn)
                return;
        }
        QStyledItemDelegate::paint(g, option, index);
    }

private:
    PhotoListBox *list;
};

PhotoListBox::PhotoListBox(QWidget *parent) : QTableWidget(0, 3, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(175);
    // The columns add up to 80 + 80 + 180 = 340 pixels. In the 362-pixel list of W_ImgExif this
    // leaves 22 for the frame and the vertical scroll bar, which matters because horizontal
    // scrolling is switched off.
    setColumnWidth(0, 80);
    setColumnWidth(1, 80);
    setColumnWidth(2, 180);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setShowGrid(false);
    setWordWrap(false);
    setItemDelegate(new PhotoCellDelegate(this));
    // A date such as "14 Aug 2019" fits its 80-pixel column in a type a little smaller.
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    setFont(f);
}

void PhotoListBox::fill(const QStringList &dates, const QStringList &times)
{
    clearContents();
    // Going through zero rows also drops the old selection, so a refill starts with no row
    // selected.
    setRowCount(0);
    setShowGrid(true);
    setGridStyle(Qt::DotLine);
    setRowCount(int(dates.size()));
    for (int i = 0; i < dates.size(); ++i) {
        for (int c = 0; c < 2; ++c) {
            // The dates alone decide the number of rows; value() gives an empty text when the
            // times list is shorter.
            auto *item = new QTableWidgetItem(c == 0 ? dates[i] : times.value(i));
            item->setTextAlignment(Qt::AlignCenter);
            setItem(i, c, item);
        }
        setItem(i, 2, new QTableWidgetItem());
    }
}

int PhotoListBox::selectedRow() const
{
    // With single selection there is at most one row here, so the first is the answer. The -1 for
    // no selection is refused by the row checks of photoAt and loadFullImage.
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QToolButton *photoIconButton(QWidget *parent, const char *name, QRect at, const QImage &icon)
{
    auto *b = Placer().make<QToolButton>(parent, name, at);
    b->setIcon(QPixmap::fromImage(icon));
    b->setIconSize(QSize(at.width() - 6, at.height() - 6));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QString chooseImagesFolder()
{
    App &a = app();
    const QString documents = a.paths.documents.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        : a.paths.documents;
    // A cancel overwrites the folder chosen earlier with an empty text, and so does having no
    // chooser at all.
    a.Images_Vig_Folder = a.folderChooser ? a.folderChooser->chooseFolder(a.T(TextSelectImages), QString(), documents)
                                          : QString();
    return a.Images_Vig_Folder;
}

void drawThumbnail(QPainter *g, const QRect &cell, const QImage &thumbnail)
{
    // The test is strict, so a square picture takes the (28, 0) offset. The picture is drawn at
    // its own size, without scaling.
    const QPoint at = thumbnail.height() < thumbnail.width() ? QPoint(0, 28) : QPoint(28, 0);
    g->drawImage(cell.topLeft() + at, thumbnail);
}

UpDownArrows::UpDownArrows(QWidget *parent) : QWidget(parent)
{
    up = new QToolButton(this);
    down = new QToolButton(this);
    for (QToolButton *b : {up, down}) {
        b->setFocusPolicy(Qt::NoFocus);
        // Holding an arrow down makes the button emit clicked repeatedly, and each one is passed
        // on as upPressed or downPressed.
        b->setAutoRepeat(true);
    }
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    up->setObjectName(QStringLiteral("up"));
    down->setObjectName(QStringLiteral("down"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, &UpDownArrows::upPressed);
    connect(down, &QToolButton::clicked, this, &UpDownArrows::downPressed);
}
