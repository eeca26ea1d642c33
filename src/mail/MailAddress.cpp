#include "mail/MailAddress.h"

#include <QRegularExpression>

QString withoutBlanks(const QString &text)
{
    // Blanks only: a line break stays and fails the rule, so that nothing typed or pasted can
    // add a line to the conversation or the header.
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool isMailAddress(const QString &text)
{
    // \z, not $: "$" also matches before a final line break, which would let "a@b.fr\n" pass.
    static const QRegularExpression rule(QStringLiteral(
        R"(\A[a-zA-Z0-9_+'-]+(\.[a-zA-Z0-9_+'-]+)*@[a-zA-Z0-9-]+(\.[a-zA-Z0-9-]+)*\.[a-zA-Z]{2,63}\z)"));
    return rule.match(withoutBlanks(text)).hasMatch();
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
