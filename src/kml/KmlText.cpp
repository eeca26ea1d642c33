#include "kml/KmlText.h"

#include "maps/PageText.h"

#include <QLocale>

#include <charconv>
#include <cmath>

void KmlOut::indent(int blanks)
{
    static const QString spaces(64, QLatin1Char(' '));
    while (blanks > 0) {
        const int n = qMin(blanks, 64);
        s.append(QStringView(spaces).left(n));
        blanks -= n;
    }
}

void KmlOut::number(double v)
{
    char buffer[64];
    if (!std::isfinite(v) || v == 0) {
        s.append(QLatin1Char('0'));
        return;
    }
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (r.ec != std::errc()) { // far beyond any coordinate: more digits than the buffer holds
        s.append(QString::number(v, 'f', QLocale::FloatingPointShortest));
        return;
    }
    s.append(QLatin1StringView(buffer, r.ptr - buffer));
}

void KmlOut::number(int v)
{
    char buffer[16];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    s.append(QLatin1StringView(buffer, r.ptr - buffer));
}

QString kmlNumber(double v)
{
    KmlOut o;
    o.number(v);
    return o.s;
}

QString kmlMasked(double v, int decimals, bool fixedDecimals, bool alwaysSign, QChar decimalMark)
{
    const QString text = patternNumber(v, decimals, fixedDecimals, alwaysSign, decimalMark);
    if (text.contains(QLatin1String("NAN"), Qt::CaseInsensitive) || text.contains(QLatin1String("INF"), Qt::CaseInsensitive)
        || text.contains(QLatin1Char('#')))
        return QStringLiteral("0.00");
    return text;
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
