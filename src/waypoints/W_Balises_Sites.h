#pragma once

#include "common/SingleWindow.h"
#include "waypoints/WaypointSites.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// Turns the manager's listed waypoints into sites of the logbook: the form gives, once for the
// whole batch, the locality, zip code, country, comment and whether they are take-off or
// landing places. OK imports and closes; Cancel closes.
class W_Balises_Sites : public QWidget, public SingleWindow<W_Balises_Sites>
{
    Q_OBJECT

public:
    void Traduction();
    void Bt_OK_Action();
    void Bt_Cancel_Action();
    // The import; tells the user how many rows were processed.
    void Import_Sites();
    WaypointSiteForm form() const;

    QLineEdit *tx_Localite() const { return locality; }
    QLineEdit *tx_CP() const { return postcode; }
    QLineEdit *tx_Pays() const { return country; }
    QPlainTextEdit *tx_Comment() const { return comment; }
    QRadioButton *rd_Deco() const { return takeOff; }
    QRadioButton *rd_Attero() const { return landing; }
    QPushButton *Bt_OK() const { return ok; }
    QPushButton *Bt_Cancel() const { return cancel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend class SingleWindow<W_Balises_Sites>;
    W_Balises_Sites();

    QLabel *title, *localityLabel, *postcodeLabel, *countryLabel, *commentLabel;
    QLineEdit *locality, *postcode, *country;
    QPlainTextEdit *comment;
    QRadioButton *takeOff, *landing;
    QPushButton *cancel, *ok;
};
