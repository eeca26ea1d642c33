#pragma once

#include "common/SingleWindow.h"
#include "flight/PointTable.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>

class MapView;
class PointTableModel;
class QFrame;
class QPushButton;
class QTableView;
class TraceIGC;

// The point table of the flight view: every fix, the fixes of one flag or the good points of
// the flight view's track, flagged rows coloured. A row click moves the flight page's cursor to
// the row's fix; the two cuts drop the good points before or after the chosen fix and redraw
// the flight view.
class W_Grille : public QMainWindow, public SingleWindow<W_Grille>
{
    Q_OBJECT

public:
    QString Appel;                   // the window the table was opened for
    std::shared_ptr<TraceIGC> gTrace; // the flight view's track itself, not a copy
    int Lg_Grid = 0;                 // last row of the table, -1 when empty

    void Fill_Grille(const QString &filter);
    void Fill_Grille_Good();
    void Lsb_Point_CellClick(int row);

    void BevelButton1_Action() { Fill_Grille(QStringLiteral("PEV")); }
    void BevelButton2_Action() { Fill_Grille(QStringLiteral("ZERO")); }
    void BevelButton3_Action() { Fill_Grille(QStringLiteral("DIST")); }
    void BevelButton4_Action() { Fill_Grille(QStringLiteral("ALL")); }
    void BevelButton5_Action() { Fill_Grille(QStringLiteral("BAD")); }
    void BevelButton6_Action();
    void BevelButton7_Action() { Fill_Grille_Good(); }
    void BevelButton8_Action();

    // The cuts without the question, on a row of the list as it stands. False, with a message
    // and the good points unchanged, when the cut would leave no good point.
    bool Del_Points_Sup(int row);
    bool Del_Points_Inf(int row);
    void Del_Maj_Carte();

    void Traduction();

    // The chosen row: the current row when selected, else the first selected row; -1 for none.
    int selectedRow() const;
    const PointTable &table() const;
    QTableView *Lsb_Point() const { return list; }
    // Buttons 1 to 8.
    QPushButton *bevelButton(int number) const { return buttons.at(static_cast<size_t>(number - 1)); }

private:
    friend class SingleWindow<W_Grille>;
    W_Grille();

    void showTable(PointTable table);
    bool applyCut(const PointCut &cut);
    void markRows(int first, int last);

    QTableView *list;
    PointTableModel *model;
    // The view reopened by a row click, until its page has loaded, and the point to show then.
    QPointer<MapView> loadingViewer;
    int pointAfterLoad = -1;
    std::array<QPushButton *, 8> buttons{};
};
