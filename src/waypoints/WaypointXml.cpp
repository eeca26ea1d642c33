#include "waypoints/WaypointXml.h"

#include <QXmlStreamReader>

namespace {
// Far deeper than any waypoint document; a deeper one is no waypoint file and could only make
// the parser's own structures as deep.
constexpr int MaxDepth = 200;

QString localName(QStringView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(QLatin1Char(':'));
    return qualified.mid(colon + 1).toString();
}

// An element being read, with the state of its first child node.
struct Open
{
    XmlElement element;
    bool firstChildSeen = false;
    bool valueOpen = false; // the first child is text and may go on in the next piece
    bool valueIsCData = false;
};
} // namespace

QString XmlElement::attribute(QStringView attributeName) const
{
    for (const QXmlStreamAttribute &a : attributes)
        if (localName(a.qualifiedName()) == attributeName)
            return a.value().toString();
    return {};
}

XmlDocument parseXml(const QString &text)
{
    XmlDocument doc;
    QXmlStreamReader xml(text);
    xml.setNamespaceProcessing(false);
    std::vector<Open> stack;
    bool rootDone = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (static_cast<int>(stack.size()) >= MaxDepth) {
                doc.error = QStringLiteral("elements nested too deeply");
                doc.errorLine = static_cast<int>(xml.lineNumber());
                return doc;
            }
            if (!stack.empty()) {
                Open &parent = stack.back();
                parent.firstChildSeen = true;
                parent.valueOpen = false;
            }
            Open open;
            open.element.name = localName(xml.qualifiedName());
            open.element.attributes = xml.attributes();
            stack.push_back(std::move(open));
        } else if (token == QXmlStreamReader::EndElement) {
            XmlElement done = std::move(stack.back().element);
            stack.pop_back();
            if (stack.empty()) {
                doc.root = std::move(done);
                rootDone = true;
            } else {
                stack.back().element.children.push_back(std::move(done));
            }
        } else if (token == QXmlStreamReader::Characters && !stack.empty()) {
            Open &current = stack.back();
            const bool cdata = xml.isCDATA();
            if (xml.isWhitespace() && !cdata) {
                // Blanks inside a text already begun belong to it; alone they are no node.
                if (current.valueOpen && !current.valueIsCData)
                    current.element.value += xml.text();
                continue;
            }
            if (!current.firstChildSeen) {
                current.firstChildSeen = true;
                current.valueOpen = true;
                current.valueIsCData = cdata;
                current.element.value = xml.text().toString();
            } else if (current.valueOpen && !cdata && !current.valueIsCData) {
                current.element.value += xml.text();
            } else {
                current.valueOpen = false;
            }
        }
    }
    if (xml.hasError()) {
        doc.error = xml.errorString();
        doc.errorLine = static_cast<int>(xml.lineNumber());
        doc.root = {};
    } else if (!rootDone) {
        doc.error = QStringLiteral("no document element");
        doc.errorLine = static_cast<int>(xml.lineNumber());
    }
    return doc;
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
