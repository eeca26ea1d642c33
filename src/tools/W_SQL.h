#pragma once

#include "common/SingleWindow.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The maintenance console: runs one statement the user typed on the open logbook, after a
// confirmation. Shows no result rows; closes after every run.
class W_SQL : public QWidget, public SingleWindow<W_SQL>
{
    Q_OBJECT

public:
    void Bt_OK_Action();
    void Bt_Cancel_Action();

    QPlainTextEdit *tx_Req() const { return request; }
    QPushButton *Bt_OK() const { return ok; }
    QPushButton *Bt_Cancel() const { return cancel; }

private:
    friend class SingleWindow<W_SQL>;
    W_SQL();

    QPlainTextEdit *request;
    QPushButton *cancel;
    QPushButton *ok;
};
