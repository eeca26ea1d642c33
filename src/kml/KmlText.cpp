#include "kml/KmlText.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

void KmlOut::indent(int blanks)
{
    static const char spaces[] = "                                                                ";
    while (blanks > 0) {
        const int n = qMin(blanks, 64);
        b.append(spaces, static_cast<size_t>(n));
        blanks -= n;
    }
}

void KmlOut::add(QStringView t)
{
    // Most texts are ASCII (numbers, colours, names): their UTF-8 is their own characters.
    const size_t at = b.size();
    for (const QChar c : t) {
        if (c.unicode() >= 0x80) {
            b.resize(at);
            const QByteArray utf8 = t.toUtf8();
            b.append(utf8.constData(), static_cast<size_t>(utf8.size()));
            return;
        }
        b.push_back(static_cast<char>(c.unicode()));
    }
}

void KmlOut::number(double v)
{
    char buffer[64];
    if (!std::isfinite(v) || v == 0) {
        b.push_back('0');
        return;
    }
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (r.ec != std::errc()) { // far beyond any coordinate: more digits than the buffer holds
        b.append(QByteArray::number(v, 'f', QLocale::FloatingPointShortest).toStdString());
        return;
    }
    b.append(buffer, static_cast<size_t>(r.ptr - buffer));
}

void KmlOut::number(int v)
{
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    b.append(buffer, static_cast<size_t>(r.ptr - buffer));
}

QString kmlNumber(double v)
{
    KmlOut o;
    o.number(v);
    return o.text();
}

QString kmlMasked(double v, int decimals, bool fixedDecimals, bool alwaysSign, QChar decimalMark)
{
    if (!std::isfinite(v))
        return QStringLiteral("0.00");
    // The value rounded to its decimals, an exact half away from zero as every masked number of
    // the program. Away from a half the correctly rounded digits are those; near one, the digits
    // far beyond the kept ones decide, and the kept ones are carried by hand.
    const double a = std::fabs(v);
    const double scaled = a * (decimals == 1 ? 10.0 : decimals == 2 ? 100.0 : std::pow(10.0, decimals));
    const bool nearHalf = std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-6 || scaled > 1e15;
    char buffer[400];
    buffer[0] = '0'; // room for a carry out of the first digit
    const auto r = std::to_chars(buffer + 1, buffer + sizeof buffer, a, std::chars_format::fixed,
                                 nearHalf ? decimals + 17 : decimals);
    if (r.ec != std::errc())
        return QStringLiteral("0.00");
    const char *dot = std::find(buffer + 1, r.ptr, '.');
    char *digits = buffer + 1;
    int size = static_cast<int>(r.ptr - digits);
    if (nearHalf) {
        digits = buffer;
        size = static_cast<int>(dot - buffer) + (decimals > 0 ? 1 + decimals : 0);
        if (dot[1 + decimals] >= '5') {
            for (int i = size - 1; i >= 0; --i) {
                if (digits[i] == '.')
                    continue;
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    break;
                }
            }
        }
        if (digits[0] == '0') { // no carry out: drop the room made for it
            ++digits;
            --size;
        }
    }
    bool zero = true;
    for (int i = 0; i < size; ++i)
        zero = zero && (digits[i] == '0' || digits[i] == '.');
    if (!fixedDecimals && decimals > 0) {
        while (digits[size - 1] == '0')
            --size;
        if (digits[size - 1] == '.')
            --size;
    }
    int start = 0;
    if (size > 1 && digits[0] == '0' && digits[1] == '.')
        start = 1; // no digit before the mark when the whole part is 0
    QString out;
    out.reserve(size + 1);
    if (v < 0 && !zero)
        out += QLatin1Char('-');
    else if (alwaysSign)
        out += QLatin1Char('+');
    for (int i = start; i < size; ++i)
        out += digits[i] == '.' ? decimalMark : QChar(QLatin1Char(digits[i]));
    return out;
}

QChar userDecimalMark()
{
    const QString mark = QLocale().decimalPoint();
    return mark.isEmpty() ? QLatin1Char('.') : mark.at(0);
}

namespace {
bool xmlCharacter(char16_t c)
{
    return c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r';
}

bool plain(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&' || u == u'<' || u == u'>' || u == u'"' || !xmlCharacter(u) || u == 0xFFFE || u == 0xFFFF)
            return false;
    }
    return true;
}
} // namespace

QString kmlText(const QString &text)
{
    if (plain(text))
        return text;
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        default:
            if (xmlCharacter(c.unicode()) && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                out += c;
        }
    }
    return out;
}

QString kmlHtml(const QString &text)
{
    // Inside CDATA the text is HTML for the viewer's balloon: the same escapes keep a name from
    // becoming markup, and with every ">" escaped no "]]>" can end the section.
    return kmlText(text);
}
