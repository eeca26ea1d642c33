#include "main/FlightListWidget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int TagRole = Qt::UserRole;
constexpr int RowTagRole = Qt::UserRole + 1;
const QColor PhotoGrey(139, 139, 131);
constexpr int SiteColumn = 3;

class FlightItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        FlightListRow a, b;
        a.dateTag = data(0, TagRole).toString();
        b.dateTag = other.data(0, TagRole).toString();
        a.durationTag = data(2, TagRole).toInt();
        b.durationTag = other.data(2, TagRole).toInt();
        if (const std::optional<int> c = compareFlightRows(column, a, b))
            return *c < 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};
} // namespace

FlightListWidget::FlightListWidget(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Only when the texts need more than the list's width: a cut text is never shown.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setColumnCount(1);
    setHeaderHidden(true);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!headingSorts(column))
            return;
        lastOrder = (column == lastColumn && lastOrder == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder;
        lastColumn = column;
        sortItems(column, lastOrder);
    });
}

void FlightListWidget::removeAllRows()
{
    clear();
    textWidths.clear();
}

void FlightListWidget::setRows(const QList<FlightListRow> &rows)
{
    clear();
    lastColumn = -1;
    setColumnCount(7);
    setHeaderHidden(false);
    setHeaderLabels(flightListHeadings());
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const FlightListRow &r : rows) {
        auto *item = new FlightItem(r.texts);
        item->setData(0, RowTagRole, QString::number(r.id));
        item->setData(0, TagRole, r.dateTag);
        item->setData(2, TagRole, r.durationTag);
        item->setData(5, TagRole, r.photoTag);
        item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(5, Qt::AlignCenter);
        for (int c = 0; c < 7; ++c) {
            if (!r.tooltip.isEmpty())
                item->setToolTip(c, r.tooltip);
            if (!r.photoTag.isEmpty())
                item->setForeground(c, PhotoGrey);
        }
        items.append(item);
    }
    addTopLevelItems(items);
    // The widest text of each column is found with the font's metrics (far cheaper than asking
    // the item painter for every cell); its cell's own size hint then gives the width with the
    // style's margins, whatever they are. Resizing only shares the width out again.
    const QFontMetrics metrics(font());
    textWidths = QList<int>(FlightListWidths.size(), 0);
    for (int c = 0; c < textWidths.size(); ++c) {
        QSet<QString> measured; // many rows share a time, a site or a glider
        measured.reserve(rows.size());
        int widest = -1;
        int widestAdvance = -1;
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList &texts = rows[i].texts;
            if (c >= texts.size() || measured.contains(texts[c]))
                continue;
            measured.insert(texts[c]);
            const int advance = metrics.horizontalAdvance(texts[c]);
            if (advance > widestAdvance) {
                widestAdvance = advance;
                widest = i;
            }
        }
        if (widest >= 0)
            textWidths[c] = cellWidth(widest, c);
    }
    fitColumns();
}

void FlightListWidget::fitColumns()
{
    if (columnCount() != FlightListWidths.size() || textWidths.size() != FlightListWidths.size())
        return;
    QList<int> need(FlightListWidths.size());
    for (int c = 0; c < need.size(); ++c)
        need[c] = std::max(textWidths[c], header()->sectionSizeHint(c));
    // The given widths leave room for the vertical scroll bar; so do these.
    const int room = maximumViewportSize().width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The given widths as far as the texts allow them; when long texts leave no room for that,
    // each column gets what its texts need, and scrolling sideways is the last resort.
    QList<int> widths(need.size());
    int others = 0;
    for (int c = 0; c < widths.size(); ++c) {
        widths[c] = c == SiteColumn ? need[c] : std::max(FlightListWidths[c], need[c]);
        others += c == SiteColumn ? 0 : widths[c];
    }
    if (others + need[SiteColumn] > room) {
        others = 0;
        for (int c = 0; c < widths.size(); ++c) {
            widths[c] = need[c];
            others += c == SiteColumn ? 0 : widths[c];
        }
    }
    widths[SiteColumn] = std::max(need[SiteColumn], room - others);
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths[c]);
}

QString FlightListWidget::rowTag(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(0, RowTagRole).toString() : QString();
}

QString FlightListWidget::cellText(int row, int column) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void FlightListWidget::setCellText(int row, int column, const QString &text)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return;
    item->setText(column, text);
    if (column >= 0 && column < textWidths.size()) {
        textWidths[column] = std::max(textWidths[column], cellWidth(row, column));
        fitColumns();
    }
}

int FlightListWidget::cellWidth(int row, int column) const
{
    return sizeHintForIndex(indexFromItem(topLevelItem(row), column)).width();
}

QVariant FlightListWidget::cellTag(int row, int column) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->data(column, TagRole) : QVariant();
}

void FlightListWidget::setCellTag(int row, int column, const QVariant &tag)
{
    if (QTreeWidgetItem *item = topLevelItem(row))
        item->setData(column, TagRole, tag);
}

bool FlightListWidget::isRowSelected(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item && item->isSelected();
}

int FlightListWidget::selectedRow() const
{
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

QList<int> FlightListWidget::selectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->isSelected())
            rows.append(i);
    }
    return rows;
}

void FlightListWidget::selectOnly(int row)
{
    clearSelection();
    if (QTreeWidgetItem *item = topLevelItem(row)) {
        setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

void FlightListWidget::scrollToRow(int row)
{
    if (QTreeWidgetItem *item = topLevelItem(row))
        scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int FlightListWidget::firstVisibleRow() const
{
    const QTreeWidgetItem *item = itemAt(QPoint(1, 1));
    return item ? indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
}

void FlightListWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        // As desktop lists do: a row outside the selection becomes the selection, so that the
        // menu acts on the flight clicked; inside it, the selection stays for the menu's
        // actions on several flights.
        if (QTreeWidgetItem *item = itemAt(event->position().toPoint()); item && !item->isSelected())
            selectOnly(indexOfTopLevelItem(item));
        emit contextMenuWanted(event->globalPosition().toPoint());
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void FlightListWidget::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    fitColumns();
}

void FlightListWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        event->accept();
        emit keyboardMenuWanted();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
