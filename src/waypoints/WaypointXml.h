#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

// The little of XML the KML and GPX waypoint readers and writers need. The readers take their
// waypoints from the stream as it goes: no tree of the document is built, so memory follows the
// rows kept, not the size of the file.

// A reader of a whole text that accepts undeclared namespace prefixes (the readers look at local
// names only).
void startXml(QXmlStreamReader &xml, const QString &text);

// Whether the current element's local name (a namespace prefix dropped) is `local`, letter case
// ignored.
bool isElement(const QXmlStreamReader &xml, QStringView local);

// The value of an attribute by its local name, trimmed; empty when it is absent.
QString xmlAttribute(const QXmlStreamReader &xml, QStringView local);

// Reads on to the end of the current element and gives its own text and character-data
// sections, trimmed; the text of elements inside it is passed over.
QString readElementText(QXmlStreamReader &xml);

// A text for element content: "&", "<" and ">" as entity references, and the control characters
// XML 1.0 cannot hold as blanks, so that any cell gives a well-formed document.
QString xmlText(const QString &text);
