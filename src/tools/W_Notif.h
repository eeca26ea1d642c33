#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTextEdit;

// The news of the program site, shown at start-up when a newer notification is published.
// News: "OK" records it. A new-version notice: "Suivant" records it and downloads the
// installer; "Annuler" records it only when the box is ticked. The close box records nothing.
// The text is shown as plain text in the styles of its markers, never as markup.
class W_Notif : public QDialog, public SingleWindow<W_Notif>
{
    Q_OBJECT

public:
    // Fills the window from the last news text read and shows it modally.
    void Event_Open();
    // The same without waiting, for tests.
    void start(const QString &newsText);

    void bt_OK_Action();
    void bt_Cancel_Action();
    void bt_Next_Action();

    QString CurNotif;

    QTextEdit *tx_Notif() const { return text; }
    QPushButton *bt_Next() const { return next; }
    QPushButton *bt_Cancel() const { return cancel; }
    QPushButton *bt_OK() const { return ok; }
    QCheckBox *ch_Display() const { return display; }

private:
    friend class SingleWindow<W_Notif>;
    W_Notif();

    QTextEdit *text;
    QPushButton *next;
    QPushButton *cancel;
    QPushButton *ok;
    bool projectPage = false; // the next button opens the project's page
    QCheckBox *display;
};
