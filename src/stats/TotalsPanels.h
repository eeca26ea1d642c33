#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

class QListWidget;

// The two totals lists of the main window, drawn as small tables in its list boxes: by month
// (Maj_Carnet_Annuel) and by glider (Maj_Carnet_Voiles). Registered as the main window's
// entries of those names.
void registerMainTotals();

// One row of a totals list: three cells, the first left-aligned and the figures right-aligned.
struct TotalsRow
{
    enum Kind { Plain, Title, Sum };
    QStringList cells;
    Kind kind = Plain;
};

// Puts the rows into `list` as a table of three columns: the figures as wide as their widest
// text, the names taking the rest of the row (a name longer than that is cut, and whole in its
// tooltip); the title row white on dark blue with its first cell bold, the sum row bold, grid
// lines when asked.
void fillTotalsList(QListWidget *list, const QList<TotalsRow> &rows, bool gridLines);
// The cells of a row of such a list.
QStringList totalsCells(const QListWidget *list, int row);
// The room each cell of a row gives its text, in the list's present width.
QList<int> totalsCellRooms(const QListWidget *list, int row);
// The font a cell is drawn in.
QFont totalsCellFont(const QListWidget *list, int row, int column);

// The main window's two lists, filled from the open logbook for the year its pop-up shows.
void Maj_Carnet_Annuel();
void Maj_Carnet_Voiles();
// A click on a month: the earliest of its flights in the chosen year is selected in the flight
// list and scrolled to the top; nothing is selected when the month has none.
void Lst_Carnet_CellClick(int row);
// A click on a glider: its flying time over all years, in a message.
void Lst_Voiles_CellClick(int row);
