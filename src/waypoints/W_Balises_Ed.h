#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The texts of one waypoint of the manager: altitude, description and short name. The row it
// edits (or -1 for a new waypoint, whose marker the user then places on the map) comes from the
// manager's Ed_Ligne; Apply writes straight into the manager's list and map page.
class W_Balises_Ed : public QDialog, public SingleWindow<W_Balises_Ed>
{
    Q_OBJECT

public:
    static constexpr int FieldLength = 17;
    int Ligne = 0;

    // Captions, the row to edit and the fields as the manager hands them.
    void Event_Open();
    void bt_Valid_Action();
    void bt_Cancel_Action();
    // Leaving the description derives the short name while the manager manages them.
    void txDesc_LostFocus();
    void Ajoute_Wayp();

    QLineEdit *txAlt() const { return alt; }
    QLineEdit *txDesc() const { return desc; }
    QLineEdit *txCourt() const { return code; }
    QLabel *lb_Alt() const { return altLabel; }
    QLabel *lb_Desc() const { return descLabel; }
    QLabel *lb_Court() const { return codeLabel; }
    QLabel *lb_Help() const { return help; }
    QPushButton *bt_Valid() const { return valid; }
    QPushButton *bt_Cancel() const { return cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    friend class SingleWindow<W_Balises_Ed>;
    W_Balises_Ed();

    QLabel *altLabel, *descLabel, *codeLabel, *help;
    QLineEdit *alt, *desc, *code;
    QPushButton *cancel, *valid;
};
