#pragma once

#include "common/SingleWindow.h"

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// Lists the Reversale card's WPTS or GOOGLE folder, every entry as the folder gives it; a click
// on one hands its text and path to the waypoint manager and closes this window and the
// download window. Each listing finds the card anew.
class W_ReverRwayp : public QWidget, public SingleWindow<W_ReverRwayp>
{
    Q_OBJECT

public:
    static constexpr int PathRole = Qt::UserRole;

    QListWidget *Lsb_Wayp() const { return list; }
    QPushButton *pb_Cancel() const { return cancel; }
    QRadioButton *rd_Wpt() const { return wpt; }
    QRadioButton *rd_Google() const { return google; }

    void Lit_Wpt();
    void Lit_Google();
    void Lsb_Wayp_CellClick(QListWidgetItem *item);
    void pb_Cancel_Action();

private:
    friend class SingleWindow<W_ReverRwayp>;
    W_ReverRwayp();
    void listFolder(bool googleFolder);

    QListWidget *list;
    QPushButton *cancel;
    QRadioButton *wpt;
    QRadioButton *google;
};

// The download window's step for a request to read waypoints from the Reversale: the chooser,
// listing WPTS, then the download window closed.
void Revers_R_Wp();
