#pragma once

#include "airspace/DrawnZoneFile.h"
#include "common/SingleWindow.h"

#include <QList>
#include <QWidget>

class QPushButton;
class QTableWidget;

// The drawn zones' dialog: one row per zone drawn on the airspace window's drawing page (the
// library's zone list), where the user gives each a name, a class, a floor and a ceiling before
// they are saved as an OpenAir file. Not modal.
class W_OpenDraw : public QWidget, public SingleWindow<W_OpenDraw>
{
    Q_OBJECT

public:
    enum Column { NameColumn = 0, ClassColumn, FloorColumn, CeilingColumn };
    static constexpr int ClassRole = Qt::UserRole;

    QTableWidget *Lsz() const { return list; }
    QPushButton *Bt_OK() const { return ok; }
    QPushButton *Bt_Cancel() const { return cancel; }

    // Fills the rows from the library's zone list: the zone's name, class "CTR", floor and
    // ceiling "...". A new hand-over fills them anew.
    void fill();
    void Traduction();
    // The class of a row, as the class menu sets it.
    void setRowClass(int row, const QString &classe);
    QString rowClass(int row) const;
    // The rows as typed.
    QList<DrawnZoneRow> rows() const;
    // Copies the rows into the zone list; true when every row is complete.
    bool Verif_Lsz();
    // Checks, asks for the file, writes it, then closes the dialog whatever the outcome.
    void Save_Disk();
    void Bt_OK_Action() { Save_Disk(); }
    void Bt_Cancel_Action() { close(); }

private:
    friend class SingleWindow<W_OpenDraw>;
    W_OpenDraw();
    // The class menu over a row's class cell.
    void classMenu(int row, int column);

    QTableWidget *list;
    QPushButton *ok;
    QPushButton *cancel;
};
