#pragma once

#include "common/SingleWindow.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// Lists every entry of a Skytraxx's WAYPOINTS folder; a click loads the entry into the
// waypoint manager and closes this window and the download window. The download window opens
// it on the manager's request "Rwayp" (Lit_Wpt).
class W_SkyRwayp : public QWidget, public SingleWindow<W_SkyRwayp>
{
    Q_OBJECT

public:
    // Each row shows an entry's name and keeps its absolute path.
    static constexpr int PathRole = Qt::UserRole;

    QListWidget *Lsb_Wayp() const { return list; }
    QPushButton *pb_Cancel() const { return cancel; }

    // The instrument model chosen in the download window (6 or 13): a Skytraxx 3 is found by its
    // own layout.
    int model = 6;

    void Event_Open();
    // Finds the instrument and lists its waypoint folder; with no instrument, tells so and closes.
    void Lit_Wpt();
    void Lsb_Wayp_CellClick(int row);
    void pb_Cancel_Action();

private:
    friend class SingleWindow<W_SkyRwayp>;
    W_SkyRwayp();

    QListWidget *list;
    QPushButton *cancel;
};
