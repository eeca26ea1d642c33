#include "waypoints/WaypointTexts.h"

#include "common/LeadingNumber.h"

#include <cstdlib>

QString Complete_Space(const QString &text, int width)
{
    if (width < text.size())
        return text.left(width);
    return text + QString(width - text.size(), QLatin1Char(' '));
}

QString Space_Gauche(const QString &text, int width)
{
    if (width < text.size())
        return text.left(width);
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString Nettoie_Zero(const QString &text)
{
    qsizetype k = 0;
    while (k < text.size() && text[k] == QLatin1Char('0'))
        ++k;
    return text.mid(k);
}

QString Remp_Zero_Space(const QString &text, const QString &filler)
{
    qsizetype k = 0;
    while (k < text.size() && text[k] == QLatin1Char('0'))
        ++k;
    return filler.repeated(k) + text.mid(k);
}

QString threeDigits(int n)
{
    const QString digits = QString::number(std::abs(static_cast<long long>(n))).rightJustified(3, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

std::optional<QString> degreesFromMinutesText(const QString &text, int degreeDigits)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype whole = point < 0 ? text.size() : point;
    if (whole != degreeDigits + 2 || (point >= 0 && point + 1 == text.size()))
        return std::nullopt;
    for (qsizetype k = 0; k < text.size(); ++k)
        if (k != point && !text[k].isDigit())
            return std::nullopt;
    const double minutes = leadingNumber(QStringView(text).mid(degreeDigits));
    if (minutes >= 60)
        return std::nullopt;
    // Six decimals of the degree, rounded; the minutes stay below 60, so the whole part is 0.
    const QString fraction = QString::number(minutes / 60, 'f', 6);
    if (!fraction.startsWith(QLatin1String("0.")))
        return std::nullopt; // 59.9999999 minutes round to a whole degree: no such minutes are written
    return text.left(degreeDigits) + fraction.mid(1);
}

QStringList linesAtLineFeeds(const QString &text)
{
    return text.split(QLatin1Char('\n'));
}

QString fieldSafe(const QString &text, QStringView separators, QChar replacement)
{
    QString out = text;
    for (QChar &c : out)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || separators.contains(c))
            c = replacement;
    return out;
}

QString nmeaSafe(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    static const QString reserved = QStringLiteral(",*$!\\^~");
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue; // the accent of a decomposed letter
        const bool printable = c.unicode() >= 0x20 && c.unicode() <= 0x7E;
        out += printable && !reserved.contains(c) ? c : QLatin1Char(' ');
    }
    return out;
}
