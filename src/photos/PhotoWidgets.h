#pragma once

#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QWidget>

#include <functional>

class QToolButton;

// The photo list of the two photo windows: three columns of 80, 80 and 180 pixels, rows 175
// high, no heading, single selection that may be cleared. Column 2 holds no text: the window's
// painter draws each row's thumbnail (and may colour other cells) under the row's text.
class PhotoListBox : public QTableWidget
{
    Q_OBJECT

public:
    // Draws a cell's background; true when it drew it (the selection colour is then not drawn).
    using CellPainter = std::function<bool(QPainter *g, const QRect &cell, int row, int column)>;

    explicit PhotoListBox(QWidget *parent);
    void setCellPainter(CellPainter painter) { cellPainter = std::move(painter); }
    // Empties the list, then one row per date (short date, short time), both centred.
    void fill(const QStringList &dates, const QStringList &times);
    int selectedRow() const;

private:
    friend class PhotoCellDelegate;
    CellPainter cellPainter;
};

// A picture button with no focus, its picture 6 pixels smaller than the button.
QToolButton *photoIconButton(QWidget *parent, const char *name, QRect at, const QImage &icon);

// Asks for the folder of photos to show (starting in the documents folder) and keeps the answer
// as the thumbnails' folder, `App::Images_Vig_Folder`; empty when the user cancelled.
QString chooseImagesFolder();

// Draws a thumbnail in a 180 x 175 cell: at (0, 28) when wider than high, else at (28, 0).
void drawThumbnail(QPainter *g, const QRect &cell, const QImage &thumbnail);

// Two small arrow buttons on top of each other, as beside a clock field.
class UpDownArrows : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownArrows(QWidget *parent);
    QToolButton *upButton() const { return up; }
    QToolButton *downButton() const { return down; }

signals:
    void upPressed();
    void downPressed();

private:
    QToolButton *up;
    QToolButton *down;
};
