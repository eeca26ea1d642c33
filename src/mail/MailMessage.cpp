/*
 * Builds a message from the form's texts and checks its addresses, the sender first and then the
 * recipients in order.
 */
#include "mail/MailMessage.h"

#include "mail/MailAddress.h"

QString mailBody(const QString &notice, const QString &senderAsTyped, const QString &text)
{
    return notice + u' ' + senderAsTyped + QStringLiteral("\n\n") + text;
}

std::optional<QString> firstBadAddress(const MailMessage &message)
{
    if (!isMailAddress(message.from))
        return message.from;
    // An empty text inside the optional is still a failure, unlike nullopt below.
    if (message.recipients.isEmpty())
        return QString();
    for (const QString &to : message.recipients)
        if (!isMailAddress(to))
            return to;
    return std::nullopt;
}

MailMessage mailFromFields(const QString &notice, const QString &from, const QString &to, const QString &copies,
                           const QString &subject, const QString &text)
{
    MailMessage message;
    message.from = from.trimmed();
    // The first recipient is added even when blank, so an empty field fails the address check.
    message.recipients << to.trimmed() << copyAddresses(copies);
    message.subject = subject.trimmed();
    message.body = mailBody(notice, from, text);
    return message;
}
