#include "main/FlightListWidget.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <tuple>

namespace {
constexpr int TagRole = Qt::UserRole;
constexpr int RowTagRole = Qt::UserRole + 1;
const QColor PhotoGrey(139, 139, 131);
constexpr int SiteColumn = 3;

// A row answers its cells from the row it was made with: no per-cell data is stored, so that
// filling the list with 10,000 flights does not cost 130,000 item writes. The first write to the
// item (a corrected date or time) copies the row's cells into the item's own store, which then
// answers as a plain item.
class FlightItem : public QTreeWidgetItem
{
public:
    explicit FlightItem(FlightListRow r) : QTreeWidgetItem(UserType), row(std::move(r)) {}

    QVariant data(int column, int role) const override
    {
        if (own || column < 0 || column >= row.texts.size())
            return QTreeWidgetItem::data(column, role);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return row.texts[column];
        case Qt::ToolTipRole: return row.tooltip.isEmpty() ? QVariant() : QVariant(row.tooltip);
        case Qt::ForegroundRole: return row.photoTag.isEmpty() ? QVariant() : QVariant(QBrush(PhotoGrey));
        case Qt::TextAlignmentRole:
            if (column == 4)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return column == 5 ? QVariant(int(Qt::AlignCenter)) : QVariant();
        case TagRole:
            if (column == 0)
                return row.dateTag;
            if (column == 2)
                return row.durationTag;
            return column == 5 ? QVariant(row.photoTag) : QVariant();
        case RowTagRole: return column == 0 ? QVariant(QString::number(row.id)) : QVariant();
        default: return QTreeWidgetItem::data(column, role);
        }
    }

    void setData(int column, int role, const QVariant &value) override
    {
        if (!own) {
            const QList<int> roles{Qt::DisplayRole, Qt::ToolTipRole,     Qt::ForegroundRole,
                                   Qt::TextAlignmentRole, TagRole, RowTagRole};
            QList<std::tuple<int, int, QVariant>> cells;
            for (int c = 0; c < row.texts.size(); ++c)
                for (const int r : roles)
                    if (const QVariant v = data(c, r); v.isValid())
                        cells.append({c, r, v});
            own = true;
            for (const auto &[c, r, v] : cells)
                QTreeWidgetItem::setData(c, r, v);
        }
        QTreeWidgetItem::setData(column, role, value);
    }

    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const auto *flight = dynamic_cast<const FlightItem *>(&other);
        if (flight && !own && !flight->own) {
            if (const std::optional<int> c = compareFlightRows(column, row, flight->row))
                return *c < 0;
        } else {
            FlightListRow a, b;
            a.dateTag = data(0, TagRole).toString();
            b.dateTag = other.data(0, TagRole).toString();
            a.durationTag = data(2, TagRole).toInt();
            b.durationTag = other.data(2, TagRole).toInt();
            if (const std::optional<int> c = compareFlightRows(column, a, b))
                return *c < 0;
        }
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }

private:
    FlightListRow row;
    bool own = false; // the item's own store answers, since the first write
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
    for (const FlightListRow &r : rows)
        items.append(new FlightItem(r));
    addTopLevelItems(items);
    // The widest text of each column is found with the font's metrics (far cheaper than asking
    // the item painter for every cell); its cell's own size hint then gives the width with the
    // style's margins, whatever they are. Resizing only shares the width out again. A text's
    // advance is measured once for the font: a logbook's dates and times come back at every
    // rebuild of the list, and shaping them was most of the time of filling it.
    const QFontMetrics metrics(font());
    textWidths = QList<int>(FlightListWidths.size(), 0);
    for (int c = 0; c < textWidths.size(); ++c) {
        int widest = -1;
        int widestAdvance = -1;
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList &texts = rows[i].texts;
            if (c >= texts.size())
                continue;
            auto advance = advances.constFind(texts[c]);
            if (advance == advances.constEnd())
                advance = advances.insert(texts[c], metrics.horizontalAdvance(texts[c]));
            if (*advance > widestAdvance) {
                widestAdvance = *advance;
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

void FlightListWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        advances.clear();
    QTreeWidget::changeEvent(event);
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
