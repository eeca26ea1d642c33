#pragma once

#include "common/SingleWindow.h"

#include <QString>
#include <QWidget>

class ErrorProvider;
class QLabel;
class QLineEdit;
class QPushButton;

// Writes the waypoint manager's whole list under a typed name into a volume instrument's
// waypoint folder, in the instrument's format. The download window sets the folder and the
// instrument code after opening it.
class W_Balises_W_USB : public QWidget, public SingleWindow<W_Balises_W_USB>
{
    Q_OBJECT

public:
    QString fWaypUSB;
    int idGPS = 0;

    void pb_Wpt_Action();
    void pb_Cancel_Action();

    QLabel *Label1() const { return label; }
    QLineEdit *txNomFic() const { return name; }
    QPushButton *pb_Wpt() const { return write; }
    QPushButton *pb_Cancel() const { return cancel; }
    ErrorProvider *ErrorProvider1() const { return signs; }

private:
    friend class SingleWindow<W_Balises_W_USB>;
    W_Balises_W_USB();

    QLabel *label;
    QLineEdit *name;
    QPushButton *write, *cancel;
    ErrorProvider *signs;
};
