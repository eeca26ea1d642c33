#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A file sent with a message, under its own file name.
struct MailAttachment
{
    QString path;
};

// One message as the mail windows build it: plain text, no copy or blind-copy header; the
// copies are recipients like the first address.
struct MailMessage
{
    QString from;
    QStringList recipients;
    QString subject;
    QString body;
    QList<MailAttachment> attachments;
};

// The body every message carries: the program's notice, a blank, the sender as typed, an
// empty line and the user's text.
QString mailBody(const QString &notice, const QString &senderAsTyped, const QString &text);

// The message of a mail form's fields as typed: the sender trimmed, the recipient then every
// copy entry, the subject trimmed, and the body made by mailBody. No attachment yet.
MailMessage mailFromFields(const QString &notice, const QString &from, const QString &to, const QString &copies,
                           const QString &subject, const QString &text);

// The first of the sender and recipients that fails the address rule, or nothing when all
// pass. A message with no recipient fails on the empty address.
std::optional<QString> firstBadAddress(const MailMessage &message);
