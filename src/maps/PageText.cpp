/*
 * Builds the text pieces of map pages with functions that keep no state between calls. Numbers are
 * formatted without regard to the locale, and strings are escaped for the place they go to: a
 * script string, HTML, or HTML inside a script string, where the HTML step must come first.
 * Templates are filled in a single pass over the original text, so inserted text is not taken for
 * a placeholder.
 */
#include "maps/PageText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

QString plainNumber(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    // Negative zero also compares equal to 0, so it is written without a sign.
    if (v == 0)
        return QStringLiteral("0");
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3". Very small values come out as
    // "1e-05", which JavaScript reads as a number.
    return QString::number(v, 'g', 15);
}

QString patternNumber(double v, int decimals, bool fixedDecimals, bool alwaysSign, QChar decimalMark)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return QStringLiteral("INF");
    // The sign is left out here and decided at the end, when it is known whether the rounded
    // digits still show a value.
    QString digits = QString::number(std::fabs(v), 'f', decimals);
    const bool zero = std::all_of(digits.cbegin(), digits.cend(),
                                  [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); });
    // Only digits behind a point may be trimmed: "2.40" becomes "2.4" and "10.00" becomes "10",
    // but a "10" written without decimals must keep its zero.
    if (!fixedDecimals && digits.contains(QLatin1Char('.'))) {
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
        if (digits.isEmpty())
            digits = QStringLiteral("0");
    }
    // Drops the lone zero before the point: "0.50" becomes ".50" and a fixed zero becomes ".00". A
    // zero trimmed to "0" has no point left and stays.
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    // Done after trimming, because the steps above look for ".".
    digits.replace(QLatin1Char('.'), decimalMark);
    // A negative value that rounds to zero gets no minus: -0.001 with two fixed decimals gives
    // ".00".
    if (v < 0 && !zero)
        return QLatin1Char('-') + digits;
    return alwaysSign ? QLatin1Char('+') + digits : digits;
}

QString pageDataNumber(double v, bool alwaysSign)
{
    // The text differs from that of a real zero, which the pattern writes as ".00".
    if (!std::isfinite(v))
        return QStringLiteral("0.00");
    return patternNumber(v, 2, true, alwaysSign);
}

QString jsSingleQuotedText(const QString &s)
{
    QString out;
    out.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case '\'': out += QLatin1Char(' '); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case 0x2028: out += QLatin1String("\\u2028"); break;
        case 0x2029: out += QLatin1String("\\u2029"); break;
        case '<':
            out += c;
            // JavaScript reads "\/" as "/", so the string keeps its value while the HTML parser no
            // longer sees a closing tag.
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('/'))
                out += QLatin1Char('\\');
            break;
        default: out += c;
        }
    }
    return out;
}

QString jsStringLiteral(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '<':
            out += c;
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('/'))
                out += QLatin1Char('\\');
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString htmlEscaped(const QString &s)
{
    QString out = s.toHtmlEscaped();
    // Comes after the general escaping; the other way round, the "&" of "&#39;" would itself be
    // escaped.
    out.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return out;
}

QString popupHtml(const QString &text)
{
    // "\r\n" stands before the single characters so that a Windows line end counts as one break,
    // not two.
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>|\\r\\n|\\n|\\r"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = text.split(lineBreak);
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += QStringLiteral("<br>");
        // Each piece is escaped after the split, so the breaks written here are the only markup:
        // "a<BR/><b" gives "a<br>&lt;b".
        out += lines[i].toHtmlEscaped();
    }
    return out;
}

QString jsHtmlText(const QString &text)
{
    // Takes off just the two outer quotes of the literal. Quotes in the text have already become
    // "&quot;" by then.
    return jsStringLiteral(htmlEscaped(text)).chopped(1).mid(1);
}

QString fillTemplate(const QString &tpl, const QList<Fill> &fills)
{
    struct Hit
    {
        qsizetype pos;
        qsizetype len;
        // Points into the caller's list, which outlives this call, so long texts are not copied.
        const QString *text;
    };
    QList<Hit> hits;
    for (const Fill &f : fills) {
        // An empty placeholder is found everywhere without moving the search on, so with "every"
        // set the loop would not end.
        if (f.placeholder.isEmpty())
            continue;
        qsizetype from = 0;
        while (true) {
            const qsizetype at = tpl.indexOf(f.placeholder, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            hits.append({at, f.placeholder.size(), &f.text});
            if (!f.every)
                break;
            from = at + f.placeholder.size();
        }
    }
    // Hits were collected fill by fill, but the copy below runs once from left to right. With A
    // filled by "B" and B by "x", the template "A B" gives "B x".
    std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.pos < b.pos; });
    QString out;
    qsizetype extra = 0;
    for (const Hit &h : hits)
        extra += h.text->size();
    out.reserve(tpl.size() + extra);
    qsizetype at = 0;
    for (const Hit &h : hits) {
        if (h.pos < at)
            continue; // overlapping placeholders: the first one wins
        out += QStringView(tpl).mid(at, h.pos - at);
        out += *h.text;
        at = h.pos + h.len;
    }
    out += QStringView(tpl).mid(at);
    return out;
}

QString replaceFirst(const QString &page, const QString &marker, const QString &text)
{
    const qsizetype at = page.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return page;
    QString out;
    out.reserve(page.size() + text.size());
    out += QStringView(page).left(at);
    out += text;
    out += QStringView(page).mid(at + marker.size());
    return out;
}
