#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real SMTP relay on 127.0.0.1 (tests/support/smtp_relay.py on Debian's aiosmtpd), with
// STARTTLS on a certificate made for the run and a login when asked. What it received is read
// back with Python's own e-mail parser.
class SmtpRelayProcess
{
public:
    struct Options
    {
        QString mode = QStringLiteral("accept"); // accept, refuse, drop, silent
        bool tls = true;
        QString user;
        QString password;
    };

    // False when the system's Python or aiosmtpd is missing (the test then skips).
    static bool available();

    explicit SmtpRelayProcess(const Options &options);
    ~SmtpRelayProcess();

    bool started() const { return port_ > 0; }
    int port() const { return port_; }
    // The certificate authority that signed the relay's certificate (itself).
    QString caFile() const;

    // Messages received so far, oldest first.
    int messageCount() const;
    // Envelope of message n (1-based): sender, then recipients.
    QStringList envelope(int n) const;
    // Subject, from, to, cc, body, attachments [{name, type, bytes (Base64)}].
    QJsonObject parsed(int n) const;
    // One line per AUTH the relay saw: "tls=True" or "tls=False".
    QStringList authLog() const;

private:
    QTemporaryDir dir;
    QProcess process;
    int port_ = 0;
};
