#pragma once

#include "common/SingleWindow.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// A small window that shows a long message (the score report) for reading and copying.
class W_Message : public QWidget, public SingleWindow<W_Message>
{
    Q_OBJECT

public:
    // Shows `text` under the caption `label`, with a close button captioned `closeCaption`.
    void showReport(const QString &label, const QString &text, const QString &closeCaption);

    QLabel *Label1() const { return caption; }
    QPlainTextEdit *tx_Msg() const { return message; }
    QPushButton *Bt_Close() const { return closeButton; }

private:
    friend class SingleWindow<W_Message>;
    W_Message();

    QLabel *caption;
    QPlainTextEdit *message;
    QPushButton *closeButton;
};
