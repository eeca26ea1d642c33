#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Asks the pilot and the glider before flights are entered or changed. Valider stores both as
// the defaults and sets App::Def_Pilote_Valid; Annuler, Escape and the close box clear it.
// Callers run it modally (exec) and read the three values afterwards.
class W_Pilote : public QDialog, public SingleWindow<W_Pilote>
{
    Q_OBJECT

public:
    void Event_Open();
    void Traduction(int langue);
    void bt_Valid_Action();
    void bt_Cancel_Action();

    QLineEdit *tx_Pilote() const { return pilot; }
    QComboBox *cb_Voiles() const { return gliders; }
    QPushButton *bt_Valid() const { return valid; }
    QPushButton *bt_Cancel() const { return cancel; }

protected:
    void reject() override;

private:
    friend class SingleWindow<W_Pilote>;
    W_Pilote();

    QLineEdit *pilot;
    QComboBox *gliders;
    QPushButton *valid;
    QPushButton *cancel;
    class QLabel *pilotLabel;
    class QLabel *gliderLabel;
};
