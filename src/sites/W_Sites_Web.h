#pragma once

#include "common/SingleWindow.h"

#include <QDialog>

class QListWidget;

// The site-list download window, as far as the start-up needs it: its caption and the list of
// site files, empty until the site downloads are built. Opened without waiting.
class W_Sites_Web : public QDialog, public SingleWindow<W_Sites_Web>
{
    Q_OBJECT

public:
    void Traduction();

    QListWidget *Lst_Sites() const { return list; }

private:
    friend class SingleWindow<W_Sites_Web>;
    W_Sites_Web();

    QListWidget *list;
};
