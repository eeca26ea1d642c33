#pragma once

#include "common/SingleWindow.h"

#include <QWidget>

class QListWidget;
class QPushButton;

// The entries of a volume instrument's waypoint folder; a click on a file reads it into the
// waypoint manager and closes the download window and this one.
class W_Balises_R_USB : public QWidget, public SingleWindow<W_Balises_R_USB>
{
    Q_OBJECT

public:
    // Replaces the list by the folder's entries, each row keeping the entry's absolute path; a
    // missing folder changes nothing.
    void Lit_Wpt(const QString &folder);
    void Lsb_Wayp_CellClick(int row);
    void pb_Cancel_Action();

    QListWidget *Lsb_Wayp() const { return list; }
    QPushButton *pb_Cancel() const { return cancel; }

private:
    friend class SingleWindow<W_Balises_R_USB>;
    W_Balises_R_USB();

    QListWidget *list;
    QPushButton *cancel;
};
