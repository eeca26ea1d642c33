#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Names a new logbook in the logbook folder. The preferences window hides while it is open;
// a created logbook is handed to it (Retour_Creadb), cancelling shows it again.
class W_Newlog : public QDialog, public SingleWindow<W_Newlog>
{
    Q_OBJECT

public:
    // Hides the preferences window, sets the texts and shows the dialog modally (waiting).
    void Event_Open();
    // The same without waiting, for tests.
    void start();
    void Traduction(int langue);
    void bt_Valid_Action();
    void bt_Cancel_Action();

    QLineEdit *tx_Carnet() const { return name; }
    QLabel *Lb_folderdb() const { return folder; }
    QPushButton *bt_Valid() const { return valid; }
    QPushButton *bt_Cancel() const { return cancel; }

protected:
    void reject() override;

private:
    friend class SingleWindow<W_Newlog>;
    W_Newlog();

    QLabel *caption;
    QLineEdit *name;
    QLabel *folder;
    QPushButton *valid;
    QPushButton *cancel;
};
