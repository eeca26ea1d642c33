/*
 * Reads XML as a stream of tokens through one interface with two implementations, and prepares
 * texts and errors for the waypoint readers and writers. QuickTokens scans UTF-8 bytes in place
 * and gives up on what it does not handle; StrictTokens hands the work to QXmlStreamReader. The
 * element helpers drive either one through next() and expect to be called right after a start
 * element, whose end tag they consume. Failure shows as Invalid, and error() tells it from a
 * normal end; keepXmlError carries it into the reading.
 */
#include "waypoints/WaypointXml.h"

#include "waypoints/WaypointRow.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {
QStringView localName(QStringView qualified)
{
    // Without a colon lastIndexOf gives -1, so the cut starts at 0 and the whole name stays;
    // "gpx:wpt" gives "wpt".
    return qualified.sliced(qualified.lastIndexOf(QLatin1Char(':')) + 1);
}

// The document's bytes and the pieces of it the scanner hands out.
using Bytes = std::string_view;

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

bool asciiOnly(Bytes s)
{
    // In UTF-8 each byte of a multi-byte character has its top bit set, so one test per byte is
    // enough.
    return std::all_of(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

QString toQString(Bytes s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Whether a qualified name's local part is `local` (ASCII), letter case ignored; most names
// differ in length, which is looked at first.
bool sameAsciiName(Bytes qualified, QStringView local)
{
    const size_t size = static_cast<size_t>(local.size());
    if (qualified.size() < size)
        return false;
    // At equal length the name is compared whole, since a prefix in it would leave a local part
    // too short to match. Otherwise, when there is no colon, npos + 1 wraps to 0 and keeps the
    // whole name.
    const Bytes name = qualified.size() == size ? qualified : qualified.substr(qualified.rfind(':') + 1);
    if (name.size() != size)
        return false;
    for (size_t k = 0; k < size; ++k)
        if (asciiLower(name[k]) != char(asciiLower(char(local[k].unicode()))))
            return false;
    return true;
}

// The same for a name with other characters, through Qt's comparison, which folds some of them
// to ASCII letters, as the strict tokens do.
bool sameFoldedName(Bytes qualified, QStringView local)
{
    return localName(toQString(qualified)).compare(local, Qt::CaseInsensitive) == 0;
}

bool sameLocalName(Bytes qualified, QStringView local)
{
    // The conversion to QString is made only when the bytes differ and the name has a non-ASCII
    // character.
    return sameAsciiName(qualified, local) || (!asciiOnly(qualified) && sameFoldedName(qualified, local));
}

// Replaces the entity references of `raw`, appending the UTF-8 result to `out` when it is given;
// false when one is not predefined or numeric.
bool replaceEntities(Bytes raw, std::string *out)
{
    // A single pass that does not look at its own output: "&amp;lt;" gives the text "&lt;", not
    // "<". With a null `out` it only checks, as startTag and skipCurrentElement use it.
    size_t k = 0;
    while (k < raw.size()) {
        const size_t amp = raw.find('&', k);
        if (amp == Bytes::npos) {
            if (out)
                out->append(raw.substr(k));
            break;
        }
        if (out)
            out->append(raw.substr(k, amp - k));
        const size_t semi = raw.find(';', amp);
        // A bare "&" finds no ";" here, or encloses a name that is refused below.
        if (semi == Bytes::npos)
            return false;
        const Bytes name = raw.substr(amp + 1, semi - amp - 1);
        char replacement = 0;
        if (name == "lt")
            replacement = '<';
        else if (name == "gt")
            replacement = '>';
        else if (name == "amp")
            replacement = '&';
        else if (name == "quot")
            replacement = '"';
        else if (name == "apos")
            replacement = '\'';
        if (replacement) {
            if (out)
                out->push_back(replacement);
        } else if (name.size() > 1 && name[0] == '#') {
            // "&#233;" and "&#xE9;" both give code 233; only a lower-case x marks hexadecimal.
            const bool hex = name[1] == 'x';
            const Bytes digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // Refuses an empty or partly read number, one too large for 32 bits, zero, values past
            // the last Unicode code point, and surrogates, which are no characters on their own.
            if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || code == 0
                || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
                return false;
            if (out) {
                const char32_t c = code;
                out->append(QString::fromUcs4(&c, 1).toStdString());
            }
        } else {
            return false;
        }
        k = semi + 1;
    }
    return true;
}

// The text with its entity references replaced; nothing when one is not predefined or numeric.
std::optional<QString> withEntities(Bytes raw)
{
    if (raw.find('&') == Bytes::npos)
        return toQString(raw);
    std::string out;
    out.reserve(raw.size());
    // A failure can leave the start of the text in out, which is then dropped.
    if (!replaceEntities(raw, &out))
        return std::nullopt;
    return toQString(out);
}

// A scanner of plain documents over their UTF-8 bytes, for speed: QXmlStreamReader takes most
// of a reading's time on its own, and a UTF-16 copy of a large file its memory.
class QuickTokens final : public XmlTokens
{
public:
    // Views the caller's bytes without a copy, so they have to outlive the scanner.
    explicit QuickTokens(QByteArrayView utf8) : m_text(utf8.data(), static_cast<size_t>(utf8.size())) {}
    // m_text points into m_own, which works because m_own is declared first and so initialised
    // first; swapping the two fields would break this.
    explicit QuickTokens(QByteArray utf8) : m_own(std::move(utf8)), m_text(m_own.constData(), static_cast<size_t>(m_own.size())) {}

    Token next() override
    {
        // An error is final: once m_error is set, each later call gives Invalid.
        if (!m_error.isEmpty())
            return Invalid;
        // The call before gave the StartElement of an empty-element tag such as "<a/>"; its end
        // comes from here, with m_name unchanged.
        if (m_pendingEnd) {
            m_pendingEnd = false;
            m_open.pop_back();
            return EndElement;
        }
        for (;;) {
            if (m_at >= m_text.size()) {
                // The input may run out only after a document element was seen and closed, so an
                // empty input fails.
                if (!m_open.empty() || !m_rootSeen)
                    return fail();
                return EndDocument;
            }
            if (m_text[m_at] != '<') {
                // Most texts are the blanks between two tags: one pass finds their end and any
                // entity reference.
                size_t end = m_at;
                bool entities = false;
                while (end < m_text.size() && end - m_at < 64 && m_text[end] != '<') {
                    entities = entities || m_text[end] == '&';
                    ++end;
                }
                if (end < m_text.size() && m_text[end] != '<') {
                    const size_t lt = m_text.find('<', end);
                    // Inside an element, a text with no "<" after it runs to the end of the input;
                    // the next call then finds the element still open and fails.
                    end = lt == Bytes::npos ? m_text.size() : lt;
                    entities = entities || m_text.substr(m_at, end - m_at).find('&') != Bytes::npos;
                }
                m_raw = m_text.substr(m_at, end - m_at);
                m_cdata = false;
                m_at = end;
                if (m_open.empty()) {
                    if (!std::all_of(m_raw.begin(), m_raw.end(), isBlank))
                        return fail(); // text outside the document element
                    continue;
                }
                // Cleared for each text, so that text() does not return the decoded form of an
                // earlier one.
                m_decoded.reset();
                if (entities) {
                    m_decoded = withEntities(m_raw);
                    if (!m_decoded)
                        return fail();
                }
                return Characters;
            }
            // A "<" as the very last byte gives '\0' here and goes to startTag, which fails for
            // want of a name.
            const char second = m_at + 1 < m_text.size() ? m_text[m_at + 1] : '\0';
            if (second == '/')
                return endTag();
            if (second == '?') {
                if (!skipPast(2, "?>"))
                    return fail();
                continue;
            }
            if (second != '!')
                return startTag();
            const Bytes rest = m_text.substr(m_at);
            if (rest.starts_with("<!--")) {
                if (!skipPast(4, "-->"))
                    return fail();
                continue;
            }
            if (rest.starts_with("<![CDATA[")) {
                const size_t end = m_text.find("]]>", m_at + 9);
                if (end == Bytes::npos || m_open.empty())
                    return fail();
                // References in character data are plain text, so none are decoded; m_cdata makes
                // text() ignore an m_decoded left from an earlier token.
                m_raw = m_text.substr(m_at + 9, end - m_at - 9);
                m_cdata = true;
                m_at = end + 3;
                return Characters;
            }
            return fail(); // a document type declaration: the strict reader's
        }
    }

    bool is(QStringView local) const override
    {
        if (sameAsciiName(m_name, local))
            return true;
        // Kept because one tag is usually asked for several names. Whatever sets m_name has to put
        // m_nameAscii back to -1, or the answer for the previous name would be used.
        if (m_nameAscii < 0)
            m_nameAscii = asciiOnly(m_name) ? 1 : 0;
        return m_nameAscii == 0 && sameFoldedName(m_name, local);
    }

    QString attribute(QStringView local) const override
    {
        // The first match in document order wins, whatever its prefix. startTag has already
        // checked the references in each value.
        for (const auto &[name, value] : m_attributes)
            if (sameLocalName(name, local))
                return withEntities(value).value_or(QString()).trimmed();
        return {};
    }

    QString text() const override { return m_decoded && !m_cdata ? *m_decoded : toQString(m_raw); }

    // Only tags set m_tokenStart, so during a text this is the line of the tag before it.
    int lineNumber() const override { return lineAt(static_cast<qint64>(m_tokenStart)); }
    qint64 place() const override { return static_cast<qint64>(m_tokenStart); }

    int lineAt(qint64 place) const override
    {
        // Counted on from the last place asked: the readers ask in document order.
        const size_t to = std::min(static_cast<size_t>(place), m_text.size());
        if (to < m_linePos) {
            m_linePos = 0;
            m_line = 1;
        }
        for (const char *p = m_text.data() + m_linePos, *end = m_text.data() + to;
             (p = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr; ++p)
            ++m_line;
        m_linePos = to;
        return m_line;
    }

    // An element that holds a text alone, the most common kind, read at once instead of token
    // by token.
    QString readElementText() override
    {
        const std::optional<Bytes> raw = plainContent();
        // plainContent has left the scanner where it was, so the token-by-token version misses
        // nothing.
        if (!raw)
            return XmlTokens::readElementText();
        // Blanks are cut from the bytes before the conversion; the trimmed() at the end takes off
        // those written as references, such as "&#32;".
        Bytes trimmed = *raw;
        while (!trimmed.empty() && isBlank(trimmed.front()))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && isBlank(trimmed.back()))
            trimmed.remove_suffix(1);
        std::optional<QString> content = withEntities(trimmed);
        if (!content) {
            fail();
            return {};
        }
        return std::move(*content).trimmed();
    }

    void skipCurrentElement() override
    {
        const std::optional<Bytes> raw = plainContent();
        // The content is thrown away, yet a bad reference in it still fails the document, as it
        // would when read by tokens.
        if (!raw)
            XmlTokens::skipCurrentElement();
        else if (!replaceEntities(*raw, nullptr))
            fail();
    }

    QString error() const override { return m_error; }

private:
    // The content of the current start element when it is a text alone (no element, character
    // data, comment or instruction) followed by the element's end tag; the scanner is then past
    // that end tag. Nothing, with the scanner where it was, otherwise.
    std::optional<Bytes> plainContent()
    {
        // With an end pending, m_at already lies past the element, and what follows is not its
        // content.
        if (m_pendingEnd || !m_error.isEmpty() || m_open.empty())
            return std::nullopt;
        const size_t lt = m_text.find('<', m_at);
        const Bytes name = m_open.back();
        // The size test leaves room for "</", the name and ">", which keeps the reads after it
        // within the input.
        if (lt == Bytes::npos || m_text.size() - lt < name.size() + 3 || m_text[lt + 1] != '/'
            || m_text.substr(lt + 2, name.size()) != name)
            return std::nullopt;
        size_t close = lt + 2 + name.size();
        skipBlanks(close);
        // A longer name that begins alike, "</names>" for "name", is turned away here.
        if (close >= m_text.size() || m_text[close] != '>')
            return std::nullopt;
        const Bytes raw = m_text.substr(m_at, lt - m_at);
        // From here the state becomes what endTag would leave, so a caller can go on with next().
        m_tokenStart = lt;
        m_name = name;
        m_nameAscii = -1;
        m_open.pop_back();
        m_at = close + 1;
        return raw;
    }

    // Passes a comment or a processing instruction: its opening of `opening` characters, then
    // everything to its `close`. False when it never closes.
    bool skipPast(size_t opening, Bytes close)
    {
        // Searched from behind the opening, so that the dashes of "<!-->" are not taken for the
        // comment's end.
        const size_t end = m_text.find(close, m_at + opening);
        if (end == Bytes::npos)
            return false;
        m_at = end + close.size();
        return true;
    }

    Token fail()
    {
        // One text for every cause; the message of StrictTokens comes from Qt and says what is
        // wrong.
        m_error = QStringLiteral("not a plain document");
        return Invalid;
    }

    size_t nameEnd(size_t from) const
    {
        size_t k = from;
        while (k < m_text.size()) {
            const char c = m_text[k];
            if (isBlank(c) || c == '>' || c == '/' || c == '=' || c == '<')
                break;
            ++k;
        }
        // Equals `from` when no name starts there, which startTag takes as a failure.
        return k;
    }

    void skipBlanks(size_t &k) const
    {
        while (k < m_text.size() && isBlank(m_text[k]))
            ++k;
    }

    Token startTag()
    {
        if (m_open.empty() && m_rootSeen)
            return fail(); // a second document element
        m_tokenStart = m_at;
        size_t k = m_at + 1;
        const size_t end = nameEnd(k);
        if (end == k)
            return fail();
        m_name = m_text.substr(k, end - k);
        m_nameAscii = -1;
        m_attributes.clear();
        k = end;
        for (;;) {
            // Shows whether a blank was passed in this round: in a="1"b="2" none stands before b,
            // and the tag is refused.
            const size_t before = k;
            skipBlanks(k);
            if (k >= m_text.size())
                return fail();
            if (m_text[k] == '>') {
                m_at = k + 1;
                break;
            }
            if (m_text[k] == '/') {
                if (k + 1 >= m_text.size() || m_text[k + 1] != '>')
                    return fail();
                m_at = k + 2;
                // The element is still pushed onto m_open below; the next call to next() pops it
                // and reports its end.
                m_pendingEnd = true;
                break;
            }
            if (k == before)
                return fail(); // an attribute glued to the name or the value before it
            const size_t nameStop = nameEnd(k);
            if (nameStop == k)
                return fail();
            const Bytes attributeName = m_text.substr(k, nameStop - k);
            k = nameStop;
            skipBlanks(k);
            if (k >= m_text.size() || m_text[k] != '=')
                return fail();
            ++k;
            skipBlanks(k);
            if (k >= m_text.size() || (m_text[k] != '"' && m_text[k] != '\''))
                return fail();
            // The value ends at the kind of quote that opened it, so the other kind may stand
            // inside.
            const size_t close = m_text.find(m_text[k], k + 1);
            if (close == Bytes::npos)
                return fail();
            const Bytes value = m_text.substr(k + 1, close - k - 1);
            // References are only checked here; decoding waits until attribute() asks for the
            // value.
            if (value.find('<') != Bytes::npos || !replaceEntities(value, nullptr))
                return fail();
            for (const auto &a : m_attributes)
                if (a.first == attributeName)
                    return fail();
            m_attributes.push_back({attributeName, value});
            k = close + 1;
        }
        m_open.push_back(m_name);
        m_rootSeen = true;
        return StartElement;
    }

    Token endTag()
    {
        m_tokenStart = m_at;
        const size_t k = m_at + 2;
        const size_t end = nameEnd(k);
        size_t close = end;
        skipBlanks(close);
        // The end tag has to repeat the qualified name byte for byte, although is() ignores case
        // and prefix: "<Name></name>" fails.
        if (m_open.empty() || close >= m_text.size() || m_text[close] != '>' || m_text.substr(k, end - k) != m_open.back())
            return fail();
        m_name = m_open.back();
        m_nameAscii = -1;
        m_open.pop_back();
        m_at = close + 1;
        return EndElement;
    }

    QByteArray m_own; // the UTF-8 copy of a decoded text
    Bytes m_text;
    size_t m_at = 0;
    size_t m_tokenStart = 0;
    // A view into m_text, like m_raw and the entries of m_attributes and m_open; none may be used
    // once the bytes are gone.
    Bytes m_name;
    mutable int m_nameAscii = -1; // whether m_name is ASCII; -1 until asked
    std::vector<std::pair<Bytes, Bytes>> m_attributes;
    Bytes m_raw;
    std::optional<QString> m_decoded; // the text of m_raw when it holds entities
    bool m_cdata = false;
    bool m_pendingEnd = false;
    bool m_rootSeen = false;
    // The names of the elements still open, outermost first; the last one is what the next end tag
    // must match.
    std::vector<Bytes> m_open;
    QString m_error;
    // Where lineAt stopped counting, and in m_line the line reached there; both change together.
    mutable size_t m_linePos = 0;
    mutable int m_line = 1;
};

// The same tokens from QXmlStreamReader, which also takes documents with a type declaration. Its
// places are line numbers where those of QuickTokens are byte offsets, so a place means something
// only to the reader that gave it.
class StrictTokens final : public XmlTokens
{
public:
    // With namespace processing off, an undeclared prefix is no error; names stay qualified and
    // localName cuts the prefix.
    explicit StrictTokens(const QString &text) : m_xml(text) { m_xml.setNamespaceProcessing(false); }

    Token next() override
    {
        for (;;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement: return StartElement;
            case QXmlStreamReader::EndElement: return EndElement;
            case QXmlStreamReader::Characters: return Characters;
            case QXmlStreamReader::EndDocument: return EndDocument;
            case QXmlStreamReader::Invalid: return Invalid;
            // Passes over the start of the document, comments, instructions and a type
            // declaration, which QuickTokens does not report either.
            default: break;
            }
        }
    }

    bool is(QStringView local) const override
    {
        return localName(m_xml.qualifiedName()).compare(local, Qt::CaseInsensitive) == 0;
    }

    QString attribute(QStringView local) const override
    {
        for (const QXmlStreamAttribute &a : m_xml.attributes())
            if (localName(a.qualifiedName()).compare(local, Qt::CaseInsensitive) == 0)
                return a.value().trimmed().toString();
        return {};
    }

    QString text() const override { return m_xml.text().toString(); }
    int lineNumber() const override { return static_cast<int>(m_xml.lineNumber()); }
    qint64 place() const override { return m_xml.lineNumber(); }
    int lineAt(qint64 place) const override { return static_cast<int>(place); }
    QString error() const override { return m_xml.hasError() ? m_xml.errorString() : QString(); }

private:
    QXmlStreamReader m_xml;
};
} // namespace

std::unique_ptr<XmlTokens> quickXmlTokens(QByteArrayView utf8)
{
    return std::make_unique<QuickTokens>(utf8);
}

std::unique_ptr<XmlTokens> quickXmlTokens(QStringView text)
{
    // toUtf8 gives a QByteArray, so the constructor that keeps the bytes is chosen and `text` need
    // not outlive the scanner.
    return std::make_unique<QuickTokens>(text.toUtf8());
}

std::unique_ptr<XmlTokens> strictXmlTokens(const QString &text)
{
    return std::make_unique<StrictTokens>(text);
}

bool nextStartElement(XmlTokens &xml)
{
    // Walks the children of the current element: an end tag met here is taken as that element's
    // own, so each child has to be read or skipped to its end before the next call. False can also
    // mean a failure, which xml.error() shows.
    for (;;) {
        switch (xml.next()) {
        case XmlTokens::StartElement: return true;
        case XmlTokens::EndElement:
        case XmlTokens::EndDocument:
        case XmlTokens::Invalid: return false;
        default: break;
        }
    }
}

void XmlTokens::skipCurrentElement()
{
    // Counts the elements opened inside the current one. In "<a><b/></a>", called after <a>, b
    // takes depth to 1 and back to 0, and the end of a, met at 0, returns.
    int depth = 0;
    for (;;) {
        switch (next()) {
        case StartElement: ++depth; break;
        case EndElement:
            if (depth-- == 0)
                return;
            break;
        case EndDocument:
        case Invalid: return;
        default: break;
        }
    }
}

QString XmlTokens::readElementText()
{
    QString content;
    int depth = 0;
    for (;;) {
        switch (next()) {
        case StartElement: ++depth; break;
        case EndElement:
            if (depth-- == 0)
                return content.trimmed();
            break;
        case Characters:
            // Text inside child elements is left out, while pieces around them are joined:
            // "12<b>x</b>3" gives "123".
            if (depth == 0)
                content += text();
            break;
        case EndDocument:
        // Returns what was read before the failure; only error() tells it from a whole text.
        case Invalid: return content.trimmed();
        }
    }
}

void skipElement(XmlTokens &xml)
{
    xml.skipCurrentElement();
}

QString elementText(XmlTokens &xml)
{
    return xml.readElementText();
}

QString xmlText(const QString &text)
{
    // Quotes pass unchanged, so the result suits an element's content rather than a quoted
    // attribute value.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '\t':
        case '\n':
        case '\r': out += c; break;
        // XML 1.0 allows these characters in no form, not even as references, so a blank takes
        // their place.
        default: out += c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF ? QChar(QLatin1Char(' ')) : c;
        }
    }
    return out;
}

void keepXmlError(const XmlTokens &xml, WaypointReading &reading)
{
    // Meant for the end of a reading: without an error the rows stay as they are.
    if (xml.error().isEmpty())
        return;
    reading.xmlError = xml.error();
    reading.xmlErrorLine = xml.lineNumber();
    // Rows read before the failure go too, so a broken document does not pass for a shorter list.
    reading.rows.clear();
    reading.badLines.clear();
}
