/*
 * Shows sites as flat tree rows and answers questions about them by row number. fill() builds the
 * rows; the id and type travel in each item's data, so they stay with their site when a heading
 * click reorders the list. A row number is just the present position: after a sort or a fill it
 * may mean another site, while an id from rowId() or selectedIds() still names the same one.
 * Selection is read back from the items themselves, top down.
 */
#include "sites/SiteListBox.h"

#include "app/Texts.h"

#include <QFrame>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>
#include <QMouseEvent>

namespace {
// Both roles are stored on column 0, and the readers below must ask that same column.
constexpr int IdRole = Qt::UserRole;
constexpr int TypeRole = Qt::UserRole + 1;
} // namespace

// The list starts with one column and no heading; the five headed columns come with the first
// fill(). Qt's own sorting stays off, as it would reorder the rows while they are being added, and
// the heading clicks are handled here instead.
SiteListBox::SiteListBox(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColumnCount(1);
    setHeaderHidden(true);
    setSortingEnabled(false);
    header()->setSectionsMovable(false);
    // A click on a heading sorts the rows by that column's text; a fill keeps the query's order.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A second click on the same heading turns ascending into descending, a third turns it
        // back; another column starts ascending.
        const Qt::SortOrder order = sortedColumn == column && sortedOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                                               : Qt::AscendingOrder;
        sortedColumn = column;
        sortedOrder = order;
        sortItems(column, order);
    });
}

void SiteListBox::fill(const QList<SiteListRow> &rows, const QList<int> &widths, bool colourTakeOffs)
{
    clear();
    // The new rows come in the query's order, so no column counts as sorted and the next heading
    // click sorts ascending.
    sortedColumn = -1;
    setColumnCount(5);
    setHeaderHidden(false);
    setHeaderLabels({T(65), T(66), T(69), T(67), T(68)});
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // The header sends sectionClicked only while its sections are clickable; without this the sort
    // handler would not run.
    header()->setSectionsClickable(true);
    // The postcode, altitude and orientation columns as wide as their heading and texts need;
    // the name and locality columns share what is left of the laid-out width.
    QList<int> w = widths.mid(0, 5);
    // Missing widths count as 60 pixels, so the sums and indexes below can rely on five entries.
    while (w.size() < 5)
        w << 60;
    const int cellMargins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 4;
    const int headingMargins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header()) + 4;
    const QFontMetrics cells(font()), headings(header()->font());
    // Taken before any column grows: this is the total that the name and locality columns must fit
    // into.
    const int laidOut = w[0] + w[1] + w[2] + w[3] + w[4];
    for (int i = 0; i < 5; ++i)
        w[i] = std::max(w[i], headings.horizontalAdvance(headerItem()->text(i)) + headingMargins);
    for (const SiteListRow &r : rows) {
        const QString texts[] = {r.postcode, r.altitude, r.orientation};
        for (int i = 2; i < 5; ++i)
            w[i] = std::max(w[i], cells.horizontalAdvance(texts[i - 2]) + cellMargins);
    }
    // With widths 200, 180, 60, 60, 60 the total is 560. If the postcode needs 90, the names get
    // 560 - 90 - 60 - 60 = 350. The second argument is a floor of about half their own widths, 190
    // here, so that wide narrow columns cannot squeeze them away.
    const int names = std::max(laidOut - w[2] - w[3] - w[4], w[0] / 2 + w[1] / 2);
    // Shares the space in the ratio of the requested widths: 350 * 200 / 380 gives 184 for the
    // name. The locality takes the remainder, 166, so integer division loses no pixel. The max()
    // prevents a division by zero when both widths are 0.
    w[0] = names * widths.value(0, 200) / std::max(1, widths.value(0, 200) + widths.value(1, 180));
    w[1] = names - w[0];
    for (int i = 0; i < 5; ++i)
        setColumnWidth(i, w[i]);
    QList<QTreeWidgetItem *> items;
    for (const SiteListRow &r : rows) {
        auto *item = new QTreeWidgetItem({r.name, r.locality, r.postcode, r.altitude, r.orientation});
        item->setData(0, IdRole, r.id);
        item->setData(0, TypeRole, r.type);
        if (colourTakeOffs && r.type.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0) {
            item->setForeground(3, QColor(51, 51, 255));
            item->setForeground(4, QColor(51, 51, 255));
        }
        items.append(item);
    }
    // The items are added in one call, after which the tree owns them.
    addTopLevelItems(items);
}

// The old selection is cleared before the row is looked up, so an unknown row leaves nothing
// selected.
void SiteListBox::selectOnly(int row)
{
    clearSelection();
    QTreeWidgetItem *item = row >= 0 ? topLevelItem(row) : nullptr;
    if (!item)
        return;
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// Searches the rows in their present order, so after a sort the match may be another site. An
// empty text matches the first row that has a name.
void SiteListBox::selectFirstStartingWith(const QString &text)
{
    QList<QString> names;
    for (int i = 0; i < rowCount(); ++i)
        names.append(rowName(i));
    const int row = firstRowStartingWith(names, text);
    clearSelection();
    if (row >= 0)
        setCurrentItem(topLevelItem(row), 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// A row outside the list gives -1 here, and an empty text in rowName() and rowType().
qint64 SiteListBox::rowId(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(0, IdRole).toLongLong() : -1;
}

QString SiteListBox::rowName(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(0) : QString();
}

QString SiteListBox::rowType(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(0, TypeRole).toString() : QString();
}

QList<int> SiteListBox::selectedRowIndexes() const
{
    QList<int> rows;
    for (int i = 0; i < rowCount(); ++i)
        if (topLevelItem(i)->isSelected())
            rows.append(i);
    return rows;
}

// Goes by the selection and not by Qt's current item, which clearSelection() leaves in place.
int SiteListBox::currentRow() const
{
    const QList<int> rows = selectedRowIndexes();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<qint64> SiteListBox::selectedIds() const
{
    QList<qint64> ids;
    for (int row : selectedRowIndexes())
        ids.append(rowId(row));
    return ids;
}

void SiteListBox::selectAllRows()
{
    for (int i = 0; i < rowCount(); ++i)
        topLevelItem(i)->setSelected(true);
}

void SiteListBox::mousePressEvent(QMouseEvent *event)
{
    // The right button never reaches the base class, whose own handling could change the
    // selection. A click below the last row is accepted but sends no signal.
    if (event->button() == Qt::RightButton) {
        // A row outside the selection becomes the selection first, so that the actions work on
        // the site clicked; a click inside the selection keeps it whole.
        if (QTreeWidgetItem *item = itemAt(event->position().toPoint())) {
            if (!item->isSelected())
                setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            emit contextClicked(event->globalPosition().toPoint());
        }
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

// The parent owns the button. The icon is 6 pixels smaller each way, so a 30 by 30 button shows a
// 24 by 24 picture.
QToolButton *siteIconButton(QWidget *parent, const QImage &icon, const QRect &geometry)
{
    auto *b = new QToolButton(parent);
    b->setIcon(QIcon(QPixmap::fromImage(icon)));
    b->setIconSize(geometry.size() - QSize(6, 6));
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(geometry);
    return b;
}

// Sibling widgets stack in order of creation, so the frame must be made before the controls it
// lies behind. The style's QFrame selector also matches subclasses such as QLabel: a label placed
// inside this frame would get the fill and border too.
QFrame *siteGreyFrame(QWidget *parent, const QRect &geometry)
{
    auto *f = new QFrame(parent);
    f->setGeometry(geometry);
    f->setStyleSheet(QStringLiteral("QFrame { background: rgb(230,230,230); border: 1px solid black; }"));
    return f;
}
