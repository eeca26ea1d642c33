#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamAttributes>

#include <vector>

// The little of XML the KML and GPX waypoint readers and writers need.

// An element of a parsed document: its local name (a namespace prefix dropped), its attributes,
// its child elements in document order, and the value of its first child node: the text of that
// node when it is text or a character-data section (adjacent text and entity references make one
// node), empty when it is an element or when there is none. Text nodes of white space alone are
// not kept, and comments and processing instructions are not nodes here.
struct XmlElement
{
    QString name;
    QXmlStreamAttributes attributes;
    std::vector<XmlElement> children;
    QString value;

    // Whether the local name is `local`, letter case ignored.
    bool is(QStringView local) const { return name.compare(local, Qt::CaseInsensitive) == 0; }
    // The value of an attribute by its name; empty when it is absent.
    QString attribute(QStringView attributeName) const;
};

// The outcome of parsing a text: the document element, or why the text is not a well-formed
// document and the line where that shows.
struct XmlDocument
{
    XmlElement root;
    QString error;
    int errorLine = 0;
    bool ok() const { return error.isEmpty(); }
};

// Parses a whole text. Undeclared namespace prefixes are accepted (the readers look at local
// names only); elements nested deeper than a waypoint file ever goes are refused as an error.
XmlDocument parseXml(const QString &text);

// A text for element content: "&", "<" and ">" as entity references, and the control characters
// XML 1.0 cannot hold as blanks, so that any cell gives a well-formed document.
QString xmlText(const QString &text);
