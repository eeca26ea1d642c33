#pragma once

#include <QChar>
#include <QList>
#include <QString>

// Text pieces of map pages: numbers in page data, strings put into script or HTML, and the
// filling of page templates.

// A number as JavaScript reads it: "." as decimal mark whatever the locale, no grouping, up
// to 15 significant digits. A value that is not finite gives "0".
QString plainNumber(double v);

// A number by a format pattern ("###.00", "-###.00", "+###.00", "+##.##"): no digit before the
// decimal mark when the whole part is 0 (0.5 gives ".50"); fixed decimals always written,
// optional ones only where significant (2.4 with "+##.##" gives "+2.4"). The minus sign is
// always written for a negative value; alwaysSign writes "+" for the others. NaN and infinity
// give "NAN" and "INF", which page data turns into "0.00".
QString patternNumber(double v, int decimals, bool fixedDecimals, bool alwaysSign, QChar decimalMark = QLatin1Char('.'));

// "-###.00" / "###.00" for page data: "." as decimal mark, "0.00" for a value that is no number.
QString pageDataNumber(double v, bool alwaysSign = false);

// A text for a single-quoted JavaScript string of a page: "'" becomes a space, "\" is doubled,
// CR and LF become \r and \n, and "</" becomes "<\/" so the text cannot end the script.
QString jsSingleQuotedText(const QString &s);

// A complete JavaScript string literal in double quotes (JSON rules, plus "</" as "<\/" and the
// line separators U+2028/U+2029 escaped), for arguments of page functions.
QString jsStringLiteral(const QString &s);

// A text for HTML content or a quoted attribute value.
QString htmlEscaped(const QString &s);

// A popup text as HTML: every character shows as it is typed, only its line breaks ("<BR>" as
// the windows write them, in any letter case and with or without "/", or a line feed) stay
// breaks. A name can never become markup or script.
QString popupHtml(const QString &text);

// A text for HTML inside a double-quoted JavaScript string: HTML-escaped, then escaped for the
// string (no quotes around it).
QString jsHtmlText(const QString &text);

// One replacement of a page template: the placeholder (found whatever its letter case) and its
// text, at the first occurrence or at every one.
struct Fill
{
    QString placeholder;
    QString text;
    bool every = false;
};

// Fills a template: every placeholder is looked for in the template only, so an inserted text
// is never searched again, even when it holds a placeholder's name.
QString fillTemplate(const QString &tpl, const QList<Fill> &fills);

// Replaces the first occurrence of a marker (letter case ignored) in a page; unchanged when the
// page does not hold it.
QString replaceFirst(const QString &page, const QString &marker, const QString &text);
