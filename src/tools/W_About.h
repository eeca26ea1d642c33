#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the running version, a check of the published one and, when newer, the
// offer to download the installer (with a signing key configured) or the project's page. Shown modally from the "About" menu item.
class W_About : public QDialog, public SingleWindow<W_About>
{
    Q_OBJECT

public:
    // Fills the version and asks for the public host and then the published version; the
    // button shows the answer when it comes.
    void Event_Open();
    void bv_Maj_Action();

    QLabel *lb_Version() const { return version; }
    QPushButton *bv_Maj() const { return update; }

private:
    friend class SingleWindow<W_About>;
    W_About();
    void showVersion(bool newer);

    QLabel *version;
    QLabel *credits;
    QPushButton *update;
    QObject *check = nullptr; // context of the answers awaited
    // What the button does: the installer's download only when its signature can be checked.
    enum class Offer { None, Download, ProjectPage } offer = Offer::None;
};
