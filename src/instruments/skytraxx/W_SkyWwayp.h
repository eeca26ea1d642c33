#pragma once

#include "common/SingleWindow.h"

#include <QWidget>

class ErrorProvider;
class QLabel;
class QLineEdit;
class QPushButton;

// Writes the waypoint manager's list onto a Skytraxx as one CompeGPS file, NAME.wpt in the
// instrument's WAYPOINTS folder, under the name the user types (at most 12 characters, upper
// case). The instrument is looked for at the moment of writing. The download window shows it
// on the manager's request "Wwayp".
class W_SkyWwayp : public QWidget, public SingleWindow<W_SkyWwayp>
{
    Q_OBJECT

public:
    QLabel *Label1() const { return caption; }
    QLineEdit *txNomFic() const { return name; }
    QPushButton *pb_Wpt() const { return write; }
    QPushButton *pb_Cancel() const { return cancel; }
    ErrorProvider *ErrorProvider1() const { return signs; }

    // The instrument model chosen in the download window (6 or 13): a Skytraxx 3 is found by its
    // own layout.
    int model = 6;

    void Event_Open();
    void txNomFic_TextChange();
    void pb_Wpt_Action();
    void pb_Cancel_Action();

private:
    friend class SingleWindow<W_SkyWwayp>;
    W_SkyWwayp();

    QLabel *caption;
    QLineEdit *name;
    QPushButton *write;
    QPushButton *cancel;
    ErrorProvider *signs;
};
