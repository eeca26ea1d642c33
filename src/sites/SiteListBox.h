#pragma once

#include "sites/SiteQueries.h"

#include <QTreeWidget>

class QFrame;
class QImage;
class QToolButton;

// The site list of the sites window and of the picker: five columns (name, locality, postcode,
// altitude, orientation), the type and S_ID kept with each row, several rows selectable. A
// contextual click on a row is reported and changes no selection.
class SiteListBox : public QTreeWidget
{
    Q_OBJECT

public:
    explicit SiteListBox(QWidget *parent);

    // Replaces the rows, sets the five headed columns with `widths`, and, when `colourTakeOffs`,
    // shows the altitude and orientation of take-off sites in #3333FF.
    void fill(const QList<SiteListRow> &rows, const QList<int> &widths, bool colourTakeOffs);
    // Selects `row` alone and scrolls to it; a row the list does not have selects nothing.
    void selectOnly(int row);
    // Selects the first row whose name begins with `text` (letter case ignored), or none.
    void selectFirstStartingWith(const QString &text);

    int rowCount() const { return topLevelItemCount(); }
    qint64 rowId(int row) const;
    QString rowName(int row) const;
    QString rowType(int row) const;
    // The first selected row from the top, -1 for none.
    int currentRow() const;
    // The selected rows, top down.
    QList<int> selectedRowIndexes() const;
    QList<qint64> selectedIds() const;
    void selectAllRows();

signals:
    void contextClicked(const QPoint &globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int sortedColumn = -1;
    Qt::SortOrder sortedOrder = Qt::AscendingOrder;
};

// The controls both site windows place around their list: a picture button with no focus, and
// the grey frame behind a filter or search group.
QToolButton *siteIconButton(QWidget *parent, const QImage &icon, const QRect &geometry);
QFrame *siteGreyFrame(QWidget *parent, const QRect &geometry);
