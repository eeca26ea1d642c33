#pragma once

#include <QString>

// The relay every message leaves through. The password comes from the credential store and is
// only ever handed to the SMTP transfer.
struct SmtpRelay
{
    QString host;
    int port = 26;
    // On: TLS from the first byte (smtps). Off: STARTTLS whenever the relay offers it, and
    // always when there is an account, so that a login never crosses the network in clear.
    bool secure = false;
    QString account;
    QString password;
    // Certificate authorities to trust in place of the system's (a relay with a private CA).
    QString caFile;
    // How long a transfer may take in all, and how long the relay may stay silent.
    int timeoutMs = 120000;
    int silenceMs = 30000;
};
