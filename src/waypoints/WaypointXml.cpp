#include "waypoints/WaypointXml.h"

namespace {
QStringView localName(QStringView qualified)
{
    return qualified.sliced(qualified.lastIndexOf(QLatin1Char(':')) + 1);
}
} // namespace

void startXml(QXmlStreamReader &xml, const QString &text)
{
    xml.clear();
    xml.addData(text);
    xml.setNamespaceProcessing(false);
}

bool isElement(const QXmlStreamReader &xml, QStringView local)
{
    return localName(xml.qualifiedName()).compare(local, Qt::CaseInsensitive) == 0;
}

QString xmlAttribute(const QXmlStreamReader &xml, QStringView local)
{
    for (const QXmlStreamAttribute &a : xml.attributes())
        if (localName(a.qualifiedName()).compare(local, Qt::CaseInsensitive) == 0)
            return a.value().trimmed().toString();
    return {};
}

QString readElementText(QXmlStreamReader &xml)
{
    QString text;
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: ++depth; break;
        case QXmlStreamReader::EndElement:
            if (depth-- == 0)
                return text.trimmed();
            break;
        case QXmlStreamReader::Characters:
            if (depth == 0)
                text += xml.text();
            break;
        default: break;
        }
    }
    return text.trimmed();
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
