#include "waypoints/WaypointXml.h"

#include "waypoints/WaypointRow.h"

#include <optional>

namespace {
QStringView localName(QStringView qualified)
{
    return qualified.sliced(qualified.lastIndexOf(QLatin1Char(':')) + 1);
}

// Whether a qualified name's local part is `local`, letter case ignored; most names differ in
// length, which is looked at first.
bool sameLocalName(QStringView qualified, QStringView local)
{
    if (qualified.size() < local.size())
        return false;
    const QStringView name = qualified.size() == local.size() ? qualified : localName(qualified);
    return name.size() == local.size() && name.compare(local, Qt::CaseInsensitive) == 0;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
}

// The text with its entity references replaced; nothing when one is not predefined or numeric.
std::optional<QString> withEntities(QStringView raw)
{
    if (!raw.contains(QLatin1Char('&')))
        return raw.toString();
    QString out;
    out.reserve(raw.size());
    qsizetype k = 0;
    while (k < raw.size()) {
        const qsizetype amp = raw.indexOf(QLatin1Char('&'), k);
        if (amp < 0) {
            out += raw.sliced(k);
            break;
        }
        out += raw.sliced(k, amp - k);
        const qsizetype semi = raw.indexOf(QLatin1Char(';'), amp);
        if (semi < 0)
            return std::nullopt;
        const QStringView name = raw.sliced(amp + 1, semi - amp - 1);
        if (name == QLatin1String("lt"))
            out += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            out += QLatin1Char('>');
        else if (name == QLatin1String("amp"))
            out += QLatin1Char('&');
        else if (name == QLatin1String("quot"))
            out += QLatin1Char('"');
        else if (name == QLatin1String("apos"))
            out += QLatin1Char('\'');
        else if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x")) ? name.sliced(2).toUInt(&ok, 16) : name.sliced(1).toUInt(&ok, 10);
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
                return std::nullopt;
            out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else {
            return std::nullopt;
        }
        k = semi + 1;
    }
    return out;
}

// A scanner of plain documents over the decoded text, for speed: QXmlStreamReader takes most of
// a reading's time on its own.
class QuickTokens final : public XmlTokens
{
public:
    explicit QuickTokens(QStringView text) : m_text(text) {}

    Token next() override
    {
        if (!m_error.isEmpty())
            return Invalid;
        if (m_pendingEnd) {
            m_pendingEnd = false;
            m_open.pop_back();
            return EndElement;
        }
        for (;;) {
            if (m_at >= m_text.size()) {
                if (!m_open.empty() || !m_rootSeen)
                    return fail();
                return EndDocument;
            }
            if (m_text[m_at] != QLatin1Char('<')) {
                const qsizetype lt = m_text.indexOf(QLatin1Char('<'), m_at);
                const qsizetype end = lt < 0 ? m_text.size() : lt;
                m_raw = m_text.sliced(m_at, end - m_at);
                m_cdata = false;
                m_at = end;
                if (m_open.empty()) {
                    for (const QChar c : m_raw)
                        if (!isBlank(c))
                            return fail(); // text outside the document element
                    continue;
                }
                m_decoded.reset();
                if (m_raw.contains(QLatin1Char('&'))) {
                    m_decoded = withEntities(m_raw);
                    if (!m_decoded)
                        return fail();
                }
                return Characters;
            }
            const QStringView rest = m_text.sliced(m_at);
            if (rest.startsWith(QLatin1String("<!--"))) {
                if (!skipPast(4, QLatin1String("-->")))
                    return fail();
                continue;
            }
            if (rest.startsWith(QLatin1String("<?"))) {
                if (!skipPast(2, QLatin1String("?>")))
                    return fail();
                continue;
            }
            if (rest.startsWith(QLatin1String("<![CDATA["))) {
                const qsizetype end = m_text.indexOf(QLatin1String("]]>"), m_at + 9);
                if (end < 0 || m_open.empty())
                    return fail();
                m_raw = m_text.sliced(m_at + 9, end - m_at - 9);
                m_cdata = true;
                m_at = end + 3;
                return Characters;
            }
            if (rest.startsWith(QLatin1String("</")))
                return endTag();
            if (rest.startsWith(QLatin1String("<!")))
                return fail(); // a document type declaration: the strict reader's
            return startTag();
        }
    }

    bool is(QStringView local) const override { return sameLocalName(m_name, local); }

    QString attribute(QStringView local) const override
    {
        for (const auto &[name, value] : m_attributes)
            if (sameLocalName(name, local))
                return withEntities(value).value_or(QString()).trimmed();
        return {};
    }

    QString text() const override { return m_decoded && !m_cdata ? *m_decoded : m_raw.toString(); }

    int lineNumber() const override
    {
        // Counted on from the last place asked: the readers ask in document order.
        const qsizetype to = std::min(m_tokenStart, m_text.size());
        if (to < m_linePos) {
            m_linePos = 0;
            m_line = 1;
        }
        m_line += static_cast<int>(m_text.sliced(m_linePos, to - m_linePos).count(QLatin1Char('\n')));
        m_linePos = to;
        return m_line;
    }

    QString error() const override { return m_error; }

private:
    // Passes a comment or a processing instruction: its opening of `opening` characters, then
    // everything to its `close`. False when it never closes.
    bool skipPast(qsizetype opening, QLatin1StringView close)
    {
        const qsizetype end = m_text.indexOf(close, m_at + opening);
        if (end < 0)
            return false;
        m_at = end + close.size();
        return true;
    }

    Token fail()
    {
        m_error = QStringLiteral("not a plain document");
        return Invalid;
    }

    qsizetype nameEnd(qsizetype from) const
    {
        qsizetype k = from;
        while (k < m_text.size() && !isBlank(m_text[k]) && m_text[k] != QLatin1Char('>') && m_text[k] != QLatin1Char('/')
               && m_text[k] != QLatin1Char('=') && m_text[k] != QLatin1Char('<'))
            ++k;
        return k;
    }

    void skipBlanks(qsizetype &k) const
    {
        while (k < m_text.size() && isBlank(m_text[k]))
            ++k;
    }

    Token startTag()
    {
        if (m_open.empty() && m_rootSeen)
            return fail(); // a second document element
        m_tokenStart = m_at;
        qsizetype k = m_at + 1;
        const qsizetype end = nameEnd(k);
        if (end == k)
            return fail();
        m_name = m_text.sliced(k, end - k);
        m_attributes.clear();
        k = end;
        for (;;) {
            const qsizetype before = k;
            skipBlanks(k);
            if (k >= m_text.size())
                return fail();
            if (m_text[k] == QLatin1Char('>')) {
                m_at = k + 1;
                break;
            }
            if (m_text[k] == QLatin1Char('/')) {
                if (k + 1 >= m_text.size() || m_text[k + 1] != QLatin1Char('>'))
                    return fail();
                m_at = k + 2;
                m_pendingEnd = true;
                break;
            }
            if (k == before)
                return fail(); // an attribute glued to the name or the value before it
            const qsizetype nameStop = nameEnd(k);
            if (nameStop == k)
                return fail();
            const QStringView attributeName = m_text.sliced(k, nameStop - k);
            k = nameStop;
            skipBlanks(k);
            if (k >= m_text.size() || m_text[k] != QLatin1Char('='))
                return fail();
            ++k;
            skipBlanks(k);
            if (k >= m_text.size() || (m_text[k] != QLatin1Char('"') && m_text[k] != QLatin1Char('\'')))
                return fail();
            const qsizetype close = m_text.indexOf(m_text[k], k + 1);
            if (close < 0)
                return fail();
            const QStringView value = m_text.sliced(k + 1, close - k - 1);
            if (value.contains(QLatin1Char('<')) || !withEntities(value))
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
        const qsizetype k = m_at + 2;
        const qsizetype end = nameEnd(k);
        qsizetype close = end;
        skipBlanks(close);
        if (m_open.empty() || close >= m_text.size() || m_text[close] != QLatin1Char('>')
            || m_text.sliced(k, end - k) != m_open.back())
            return fail();
        m_name = m_open.back();
        m_open.pop_back();
        m_at = close + 1;
        return EndElement;
    }

    QStringView m_text;
    qsizetype m_at = 0;
    qsizetype m_tokenStart = 0;
    QStringView m_name;
    std::vector<std::pair<QStringView, QStringView>> m_attributes;
    QStringView m_raw;
    std::optional<QString> m_decoded; // the text of m_raw when it holds entities
    bool m_cdata = false;
    bool m_pendingEnd = false;
    bool m_rootSeen = false;
    std::vector<QStringView> m_open;
    QString m_error;
    mutable qsizetype m_linePos = 0;
    mutable int m_line = 1;
};

class StrictTokens final : public XmlTokens
{
public:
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
    QString error() const override { return m_xml.hasError() ? m_xml.errorString() : QString(); }

private:
    QXmlStreamReader m_xml;
};
} // namespace

std::unique_ptr<XmlTokens> quickXmlTokens(QStringView text)
{
    return std::make_unique<QuickTokens>(text);
}

std::unique_ptr<XmlTokens> strictXmlTokens(const QString &text)
{
    return std::make_unique<StrictTokens>(text);
}

bool nextStartElement(XmlTokens &xml)
{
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

void skipElement(XmlTokens &xml)
{
    int depth = 0;
    for (;;) {
        switch (xml.next()) {
        case XmlTokens::StartElement: ++depth; break;
        case XmlTokens::EndElement:
            if (depth-- == 0)
                return;
            break;
        case XmlTokens::EndDocument:
        case XmlTokens::Invalid: return;
        default: break;
        }
    }
}

QString elementText(XmlTokens &xml)
{
    QString text;
    int depth = 0;
    for (;;) {
        switch (xml.next()) {
        case XmlTokens::StartElement: ++depth; break;
        case XmlTokens::EndElement:
            if (depth-- == 0)
                return text.trimmed();
            break;
        case XmlTokens::Characters:
            if (depth == 0)
                text += xml.text();
            break;
        case XmlTokens::EndDocument:
        case XmlTokens::Invalid: return text.trimmed();
        }
    }
}

QString xmlText(const QString &text)
{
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
        default: out += c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF ? QChar(QLatin1Char(' ')) : c;
        }
    }
    return out;
}

void keepXmlError(const XmlTokens &xml, WaypointReading &reading)
{
    if (xml.error().isEmpty())
        return;
    reading.xmlError = xml.error();
    reading.xmlErrorLine = xml.lineNumber();
    reading.rows.clear();
    reading.badLines.clear();
}
