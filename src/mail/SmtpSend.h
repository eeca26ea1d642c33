#pragma once

#include "mail/MailMessage.h"
#include "mail/SmtpRelay.h"

#include <QString>

// How a transfer ended: the relay took the message, the relay refused it (its code and its own
// text), the connection could not be made or broke (the transfer's reason), or nothing was sent
// because an address or an attachment was not fit to send (the address or the file's path).
struct SmtpOutcome
{
    enum class Kind { Sent, Refused, ConnectionFailed, NotSent };
    Kind kind = Kind::ConnectionFailed;
    int code = 0;
    QString text;
};

// Sends one message through the relay and waits for the end; any thread, never the window's.
// The body and the attachments are built by libcurl's MIME API; TLS is verified.
SmtpOutcome sendMail(const SmtpRelay &relay, const MailMessage &message);
