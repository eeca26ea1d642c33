/*
 * Pads, trims, checks and converts the short texts that waypoint lines are made of. Parsers take
 * views and return an optional, empty when the text does not fit, so a caller has to test the
 * result; coordinateValue adds a range to what wholeNumber accepts. degreesFromMinutesText
 * computes in whole numbers and keeps the degree digits as text. The functions share no changing
 * state, and the views from linesAtLineFeeds last only as long as the text they were cut from.
 */
#include "waypoints/WaypointTexts.h"

#include <charconv>
#include <cmath>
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
    // The length stays the same only with a filler of one character; an empty filler gives what
    // Nettoie_Zero gives.
    return filler.repeated(k) + text.mid(k);
}

QString threeDigits(int n)
{
    // Widened before abs because the lowest int has no positive counterpart in int.
    const QString digits = QString::number(std::abs(static_cast<long long>(n))).rightJustified(3, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

std::optional<QString> degreesFromMinutesText(QStringView text, int degreeDigits)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const qsizetype whole = point < 0 ? text.size() : point;
    // A latitude needs 4 characters before the point, a longitude 5; a point with nothing after it
    // is refused.
    if (whole != degreeDigits + 2 || (point >= 0 && point + 1 == text.size()))
        return std::nullopt;
    const auto digit = [&](qsizetype k) { return text[k].unicode() >= u'0' && text[k].unicode() <= u'9'; };
    for (qsizetype k = 0; k < degreeDigits; ++k)
        if (!digit(k))
            return std::nullopt;
    // The minutes as a whole number of their last decimal: "12.345" is 12345 thousandths.
    // Decimals beyond the ten-billionth of a minute change nothing of six decimals of a degree.
    long long minutes = 0;
    // The scale of minutes: "12.345" ends with minutes 12345 and unit 1000. Stopping at 10^10
    // keeps the product in the rounding below about 1.2 x 10^18, within a long long.
    long long unit = 1;
    for (qsizetype k = degreeDigits; k < text.size(); ++k) {
        if (k == point)
            continue;
        // A second point fails here, since only the first is passed over.
        if (!digit(k))
            return std::nullopt;
        const bool decimal = point >= 0 && k > point;
        if (decimal && unit >= 10000000000LL)
            continue;
        minutes = minutes * 10 + (text[k].unicode() - u'0');
        if (decimal)
            unit *= 10;
    }
    if (minutes >= 60 * unit)
        return std::nullopt;
    // Millionths of a degree, rounded half up: minutes / 60 exactly, in whole numbers.
    const long long millionths = (minutes * 1000000 * 2 + 60 * unit) / (120 * unit);
    // For 12345 and 1000 the division above is 24690060000 / 120000, cut to 205750.
    if (millionths >= 1000000)
        return std::nullopt; // minutes so close to 60 that they round to a whole degree
    // Built in place: a reader makes two of these for every waypoint.
    QString out(degreeDigits + 7, Qt::Uninitialized);
    QChar *c = out.data();
    for (qsizetype k = 0; k < degreeDigits; ++k)
        c[k] = text[k];
    c[degreeDigits] = QLatin1Char('.');
    long long rest = millionths;
    // Filled from the last decimal backwards, which also writes the leading zeros: 50 gives
    // "000050".
    for (qsizetype k = degreeDigits + 6; k > degreeDigits; --k, rest /= 10)
        c[k] = QChar(char16_t(u'0' + rest % 10));
    return out;
}

std::optional<double> wholeNumber(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        // Taken off by hand because std::from_chars does not accept a leading "+".
        negative = text[0] == u'-';
        text = text.sliced(1);
    }
    char bytes[64];
    if (text.isEmpty() || text.size() > qsizetype(sizeof bytes))
        return std::nullopt;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        // Keeps out "nan" and "inf", which std::from_chars would read, and leaves only characters
        // that fit in one byte.
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-'))
            return std::nullopt;
        bytes[k] = static_cast<char>(c);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(bytes, bytes + text.size(), value);
    // The number has to use up the text: "12.5.3" stops at the second point and is refused.
    if (error != std::errc() || end != bytes + text.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> coordinateValue(QStringView text, double limit)
{
    const std::optional<double> v = wholeNumber(text);
    if (!v || std::fabs(*v) > limit)
        return std::nullopt;
    return v;
}

bool plausibleAltitude(double metres)
{
    return std::isfinite(metres) && std::fabs(metres) <= 100000;
}

QList<QStringView> linesAtLineFeeds(QStringView text)
{
    return text.split(QLatin1Char('\n'));
}

QString fieldSafe(const QString &text, QStringView separators, QChar replacement)
{
    const auto unsafe = [separators](QChar c) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            return true;
        for (const QChar s : separators)
            if (c == s)
                return true;
        return false;
    };
    // Most cells are safe as they are: they are then shared, not copied.
    qsizetype first = 0;
    while (first < text.size() && !unsafe(text[first]))
        ++first;
    if (first == text.size())
        return text;
    QString out = text;
    // The non-const data() detaches out, so the caller's string stays as it was.
    QChar *c = out.data();
    for (qsizetype k = first; k < out.size(); ++k)
        if (unsafe(c[k]))
            c[k] = replacement;
    return out;
}

QString nmeaSafe(const QString &text)
{
    // Splits "é" into "e" and a combining accent, which the loop drops; "ø" has no decomposition
    // and becomes a blank.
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
