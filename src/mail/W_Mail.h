#pragma once

#include "common/SingleWindow.h"

#include <QString>
#include <QWidget>

class ErrorProvider;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class SmtpSender;

// The general mail window: one file to send (the logbook, a KML document, waypoints, the
// instrument's settings), the sender, recipient, copies, subject and text, and a support
// button that turns the message into a support request. Callers set Fichier (and maybe the
// text and Type_Envoi), call Traduction, then show it.
class W_Mail : public QWidget, public SingleWindow<W_Mail>
{
    Q_OBJECT

public:
    // The file to attach (a path; empty for none) and the caller's name for the kind of mail.
    QString Fichier;
    QString Type_Envoi;
    bool Mail_Erreur = false;

    void Event_Open();
    void Traduction();
    // Shows the window and waits until it closes.
    void showModal();

    void pbSend_Action();
    void pbCancel_Action();
    void bt_Support_Action();
    bool Valid_Mail();
    static bool ValidEmailAdress(const QString &text);
    void Send_Mail();
    // The support request: support mailbox, subject and the installation report then `extra`.
    void Envoi_Vantil(const QString &extra);

    void IPCSocket1_MailSent();
    void IPCSocket1_ServerError(int code, const QString &text);
    void IPCSocket1_Error(const QString &detail);

    QLineEdit *tx_From() const { return from; }
    QPlainTextEdit *Tx_To() const { return to; }
    QPlainTextEdit *tx_Cc() const { return cc; }
    QLineEdit *tx_Subject() const { return subject; }
    QPlainTextEdit *tx_Body() const { return body; }
    QLabel *Lb_PJ() const { return attachment; }
    QPushButton *pbSend() const { return send; }
    QPushButton *pbCancel() const { return cancel; }
    QPushButton *bt_Support() const { return support; }
    QProgressBar *ProgressBar1() const { return progress; }
    ErrorProvider *ErrorProvider1() const { return signs; }
    SmtpSender *IPCSocket1() const { return client; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SingleWindow<W_Mail>;
    W_Mail();
    void AddMenuHandlers();
    // Leaving an address field with an address that fails the rule: a beep, and the focus
    // goes back into the field.
    void addressFieldLeft(QWidget *field, const QString &text);

    QLabel *fromLabel, *toLabel, *ccLabel, *subjectLabel, *bodyLabel;
    QLineEdit *from;
    QPlainTextEdit *to;
    QPlainTextEdit *cc;
    QLabel *attachment;
    QLineEdit *subject;
    QPlainTextEdit *body;
    QPushButton *send, *cancel, *support;
    QProgressBar *progress;
    ErrorProvider *signs;
    SmtpSender *client;
};
