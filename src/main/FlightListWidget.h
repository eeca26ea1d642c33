#pragma once

#include "main/FlightList.h"

#include <QHash>
#include <QTreeWidget>

// The flight list box: seven columns, several rows selectable (or none), tags kept with the
// cells. Date and duration sort by their tags; the time, altitude and comment headings do not
// sort. A contextual click asks for the menu without touching the selection; the space bar
// asks for the keyboard menu and is not handled as a key of the list.
class FlightListWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit FlightListWidget(QWidget *parent = nullptr);

    // Replaces every row, with the headings and widths of the list.
    void setRows(const QList<FlightListRow> &rows);
    void removeAllRows();
    int rowCount() const { return topLevelItemCount(); }
    // The flight's V_ID as text.
    QString rowTag(int row) const;
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    // Column 0: the SQL date-time; column 2: seconds; column 5: "Photo" or empty.
    QVariant cellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant &tag);
    bool isRowSelected(int row) const;
    // The lowest selected row, -1 when none.
    int selectedRow() const;
    QList<int> selectedRows() const;
    // Selects this row alone (none for a row that does not exist).
    void selectOnly(int row);
    // Makes `row` the first visible row as far as the list scrolls.
    void scrollToRow(int row);
    int firstVisibleRow() const;

signals:
    void contextMenuWanted(const QPoint &globalPosition);
    void keyboardMenuWanted();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Widens the columns whose heading or texts need more than their given width in this font
    // and locale; the site column takes what is left of the list's width.
    void fitColumns();
    // The width a cell asks for as the item painter draws it: its text and the style's margins.
    int cellWidth(int row, int column) const;

    QList<int> textWidths; // per column, what its widest cell text needs
    QHash<QString, int> advances; // of the texts measured in the current font
    Qt::SortOrder lastOrder = Qt::DescendingOrder;
    int lastColumn = -1;
};
