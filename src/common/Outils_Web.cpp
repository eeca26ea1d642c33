/*
 * Decides from fetched text whether a newer program version or vario firmware is on offer.
 * publishedVersion picks the version out of a version file's text, and isNewerVersion weighs such
 * a version against the running one. Verif_Firmware fetches its file itself and ranks revisions
 * with compareRevisions. Both comparisons read numbers through leadingDigits, so 10 ranks above 9.
 */
#include "common/Outils_Web.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace {
QStringList lines(const QString &text)
{
    // The pair CR LF comes first in the pattern so that a Windows line end counts as one break,
    // not two.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineEnd);
}

// The whole number a text begins with, 0 when it begins otherwise; `rest` gets what follows.
// Large numbers saturate instead of overflowing.
qint64 leadingDigits(QStringView text, QStringView *rest = nullptr)
{
    qint64 value = 0;
    qsizetype i = 0;
    // Digits of other scripts pass isDigit() too, but subtracting '0' gives the value only for
    // ASCII ones.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - '0'), Q_INT64_C(1) << 40);
    if (rest)
        *rest = text.mid(i);
    return value;
}
} // namespace

bool isNewerVersion(const QString &published, int major, int minor, int bug)
{
    const QStringList fields = published.split(QLatin1Char('.'));
    const qint64 web[3] = {leadingDigits(fields.value(0)), leadingDigits(fields.value(1)), leadingDigits(fields.value(2))};
    const qint64 running[3] = {major, minor, bug};
    // With 5.9.3 running, "5.10" becomes 5, 10, 0 and is newer since 9 < 10; "5.9.3beta" gives the
    // same three numbers and is not.
    return std::lexicographical_compare(std::begin(running), std::end(running), std::begin(web), std::end(web));
}

QString publishedVersion(const QString &answer)
{
    static const QRegularExpression number(QStringLiteral("\\A[0-9]{1,6}(\\.[0-9]{1,6}){1,3}[A-Za-z0-9.+~-]{0,20}\\z"));
    const QString first = answer.isEmpty() ? QString() : lines(answer).first().trimmed();
    return number.match(first).hasMatch() ? first : QString();
}

int compareRevisions(const QString &a, const QString &b)
{
    const auto split = [](const QString &r) {
        const qsizetype firstDigit = r.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
        return std::pair{r.left(firstDigit < 0 ? r.size() : firstDigit),
                         firstDigit < 0 ? QStringList() : r.mid(firstDigit).split(QLatin1Char('.'))};
    };
    const auto [prefixA, fieldsA] = split(a.trimmed());
    const auto [prefixB, fieldsB] = split(b.trimmed());
    if (const int c = prefixA.compare(prefixB, Qt::CaseInsensitive))
        return c;
    for (qsizetype i = 0; i < std::max(fieldsA.size(), fieldsB.size()); ++i) {
        // The rest views point into strings that the field lists share, so the lists must outlive
        // them. A missing field reads as 0 with nothing after it: "XC1" equals "XC1.0", while
        // "FN3.2" comes before "FN3.10".
        QStringView restA, restB;
        const qint64 numberA = leadingDigits(fieldsA.value(i), &restA);
        const qint64 numberB = leadingDigits(fieldsB.value(i), &restB);
        if (numberA != numberB)
            return numberA < numberB ? -1 : 1;
        if (const int c = restA.compare(restB, Qt::CaseInsensitive))
            return c;
    }
    return 0;
}

QString Verif_Firmware(const QString &firmwareFile, const QString &revision, HttpWait wait)
{
    const QString body = QString::fromUtf8(httpGet(QUrl(firmwareFile), wait));
    if (body.contains(QLatin1String("<html>"), Qt::CaseInsensitive))
        return {};
    QStringList rows = body.split(QLatin1Char('\n'));
    // A single row means no line feed was found, so lone carriage returns are tried; an empty body
    // still gives one row and ends below.
    if (rows.size() == 1)
        rows = body.split(QLatin1Char('\r'));
    if (rows.size() < 2)
        return {};

    // Line 1 and 2 are the XC varios' revision and archive, lines 4 and 5 the FN varios'.
    const auto newer = [&](const QString &family, qsizetype revisionLine, const QString &current) -> QString {
        // The address is on the row after the revision, so FN needs five rows. With "XC1.15" at
        // hand, "XC1.16" on the first row returns the second.
        if (!revision.contains(family, Qt::CaseInsensitive) || rows.size() <= revisionLine + 1)
            return {};
        const QString published = rows[revisionLine].trimmed();
        if (!published.startsWith(current, Qt::CaseInsensitive) || compareRevisions(published, revision) <= 0)
            return {};
        return rows[revisionLine + 1].trimmed();
    };
    const QString xc = newer(QStringLiteral("XC"), 0, QStringLiteral("XC1"));
    const QString fn = newer(QStringLiteral("FN"), 3, QStringLiteral("FN3"));
    return fn.isEmpty() ? xc : fn;
}

QString CRLF()
{
    return QStringLiteral("\r\n");
}
