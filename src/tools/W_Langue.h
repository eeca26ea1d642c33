#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// The first-run language choice, shown modally: picking "Deutsche", "English" or "Français"
// sets App::Lang to 0, 1 or 2 and closes the window. Escape closes it too and keeps the
// language taken from the system.
class W_Langue : public QDialog, public SingleWindow<W_Langue>
{
    Q_OBJECT

public:
    // True while the window is being opened: changes of the pop-up are not a choice then.
    bool First = true;

    // Fills the pop-up with no entry selected and hides the main window's flight panels.
    void Event_Open();
    void Pop_Langue_Change();

    QComboBox *Pop_Langue() const { return popup; }
    QPushButton *Bv_Import() const { return picture; }

protected:
    void reject() override;

private:
    friend class SingleWindow<W_Langue>;
    W_Langue();

    QComboBox *popup;
    QPushButton *picture;
};
