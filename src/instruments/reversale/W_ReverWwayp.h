#pragma once

#include "common/SingleWindow.h"

#include <QWidget>

class ErrorProvider;
class QLabel;
class QLineEdit;
class QPushButton;

// Writes the waypoint manager's list onto the Reversale's card under a name of at most 8
// characters: "Waypoints" as NAME.WPT in WPTS, "Google" as NAME.KML in GOOGLE. Each press finds
// the card anew; the download window is closed first. The window closes after a write.
class W_ReverWwayp : public QWidget, public SingleWindow<W_ReverWwayp>
{
    Q_OBJECT

public:
    QLabel *Label1() const { return label; }
    QLineEdit *txNomFic() const { return name; }
    QPushButton *pb_Kml() const { return kml; }
    QPushButton *pb_Wpt() const { return wpt; }
    QPushButton *pb_Cancel() const { return cancel; }
    ErrorProvider *ErrorProvider1() const { return errors; }

    void pb_Wpt_Action();
    void pb_Kml_Action();
    void pb_Cancel_Action();

private:
    friend class SingleWindow<W_ReverWwayp>;
    W_ReverWwayp();
    void txNomFic_TextChange();
    void writeCard(bool asKml);

    QLabel *label;
    QLineEdit *name;
    QPushButton *kml;
    QPushButton *wpt;
    QPushButton *cancel;
    ErrorProvider *errors;
};
