#pragma once

#include <QByteArray>
#include <QChar>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <string>

// The pieces the KML writer builds its text from: lines with their indentation, numbers in the
// document's forms and texts made safe for the document.

// A growing document text, kept as its UTF-8 bytes (the encoding of the file) so that a long
// track is built once, without copies. line() appends the indentation, the parts and one line
// end; literals are ASCII.
class KmlOut
{
public:
    explicit KmlOut(qsizetype reserve = 0) { b.reserve(static_cast<size_t>(reserve)); }

    template <typename... Parts>
    void line(int blanks, const Parts &...parts)
    {
        indent(blanks);
        (add(parts), ...);
        b.push_back('\n');
    }
    // A line begun or continued without its line end.
    template <typename... Parts>
    void begin(int blanks, const Parts &...parts)
    {
        indent(blanks);
        (add(parts), ...);
    }
    template <typename... Parts>
    void more(const Parts &...parts)
    {
        (add(parts), ...);
    }
    void end() { b.push_back('\n'); }
    // Appends a text returned by another section unchanged.
    void raw(const QString &text) { add(text); }
    // Numbers written straight into the text: a Double in kmlNumber's form, a whole number.
    void number(double v);
    void number(int v);
    void reserveMore(qsizetype n) { b.reserve(b.size() + static_cast<size_t>(n)); }

    QString text() const { return QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())); }
    // The bytes, valid while this text lives and does not grow.
    QByteArray bytes() const { return QByteArray::fromRawData(b.data(), static_cast<qsizetype>(b.size())); }

private:
    void indent(int blanks);
    void add(const QString &t) { add(QStringView(t)); }
    void add(QStringView t);
    void add(QLatin1StringView t) { b.append(t.data(), static_cast<size_t>(t.size())); }
    void add(const char *t) { b.append(t); }
    void add(QChar c) { add(QStringView(&c, 1)); }
    void add(char c) { b.push_back(c); }

    std::string b;
};

// The plain text of a longitude, latitude or other Double without a mask: "." as decimal mark,
// no exponent, the shortest text that reads back as the same number.
QString kmlNumber(double v);

// A number by a mask of "#" and "0" digits: `decimals` digits after the mark, all written when
// fixedDecimals ("###.00"), only the significant ones otherwise ("###.##"); no digit before the
// mark when the whole part is 0; "+" before values that are not negative when alwaysSign.
// NaN and infinity give "0.00".
QString kmlMasked(double v, int decimals, bool fixedDecimals, bool alwaysSign, QChar decimalMark);

// The decimal mark of the user's number settings.
QChar userDecimalMark();

// A text from outside (a track header, the text table) for element text or a quoted attribute
// value: "&", "<", ">" and '"' escaped, characters that XML cannot hold dropped. An ordinary
// name comes out unchanged, apostrophes included.
QString kmlText(const QString &text);

// The same for HTML inside a CDATA section: escaped for HTML, so that a name can never become
// markup nor end the section.
QString kmlHtml(const QString &text);
