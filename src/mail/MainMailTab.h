#pragma once

#include <QObject>

class ErrorProvider;
class SmtpSender;
class W_Main;

// The main window's mail page: mails the selected flight with its track as IGC and GPX and its
// photo, through the page's own SMTP client. The page's controls belong to the main window;
// this object lives beside them as the main window's child, made on the first use of the page,
// and holds the client, the error signs and the outcome of the sending under way.
class MainMailTab : public QObject
{
    Q_OBJECT

public:
    // The main window's page, made the first time it is asked for.
    static MainMailTab *of(W_Main *window);

    void bt_Mail_Send_Action();
    void bt_Mail_Cancel_Action();
    // Writes a short support request into the fields and marks the sender's field.
    void bt_Support_Action();
    bool Mail_Verif();
    void Mail_Expe();

    void IPCSocket1_MailSent();
    void IPCSocket1_ServerError(int code, const QString &text);
    void IPCSocket1_Error(const QString &detail);

    ErrorProvider *ErrorProvider1() const { return signs; }
    SmtpSender *IPCSocket1() const { return client; }
    bool Mail_Erreur = false;

private:
    explicit MainMailTab(W_Main *window);

    W_Main *main;
    ErrorProvider *signs;
    SmtpSender *client;
};

// The logbook in service, mailed through the mail window (shown modally); nothing happens when
// no logbook is named.
void Mail_Carnet();
// The support window, when the logbook in service exists.
void Mail_Db_Support();

// Registers the mail page's buttons and the logbook and support commands of the main window.
void registerMainMailTab();
