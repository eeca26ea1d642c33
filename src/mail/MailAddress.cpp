#include "mail/MailAddress.h"

#include <QRegularExpression>

bool isMailAddress(const QString &text)
{
    // \z, not $: "$" also matches before a final line break, which would let "a@b.fr\n" pass.
    static const QRegularExpression rule(QStringLiteral(
        R"(\A([a-zA-Z0-9_\+-]+(\.[a-zA-Z0-9_\+]+)*)@([a-zA-Z0-9-]+(\.[a-zA-Z0-9-]+)*\.([a-zA-Z]{2,4}))\z)"));
    return rule.match(text).hasMatch();
}

QStringList copyAddresses(const QString &field)
{
    QString text = field;
    text.replace(u',', u'\r').replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    QStringList entries;
    for (const QString &entry : text.split(u'\r')) {
        const QString trimmed = entry.trimmed();
        if (!trimmed.isEmpty())
            entries << trimmed;
    }
    return entries;
}

std::optional<QString> firstBadCopy(const QString &field)
{
    for (const QString &copy : copyAddresses(field))
        if (!isMailAddress(copy))
            return copy;
    return std::nullopt;
}
