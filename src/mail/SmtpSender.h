#pragma once

#include "mail/MailMessage.h"
#include "mail/SmtpRelay.h"

#include <QFutureWatcher>
#include <QObject>
#include <QQueue>

#include "mail/SmtpSend.h"

// The SMTP client of a mail window: send() returns at once, the messages go out one after the
// other on a worker thread, and the outcome comes back as signals on the window's thread.
class SmtpSender : public QObject
{
    Q_OBJECT
public:
    explicit SmtpSender(QObject *parent = nullptr);
    ~SmtpSender() override;

    // Appends the message to the queue and starts the transfers when none runs.
    void send(const SmtpRelay &relay, const MailMessage &message);
    bool isSending() const;

signals:
    // The queue has been worked through (refused messages included).
    void mailSent();
    // The relay refused a message: its code and its own text.
    void serverError(int code, const QString &text);
    // The relay could not be reached, the connection broke or timed out, or the message was
    // not fit to send (the windows check first); the rest of the queue is dropped.
    void connectionError(const QString &detail);

private:
    void startNext();
    void finished();

    struct Pending
    {
        SmtpRelay relay;
        MailMessage message;
    };
    QQueue<Pending> queue;
    QFutureWatcher<SmtpOutcome> watcher;
    bool busy = false;
};
