#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

// The little of XML the KML and GPX waypoint readers and writers need. The readers take their
// waypoints from a stream of tokens as it goes: no tree of the document is built, so memory
// follows the rows kept, not the size of the file.

// A stream of the tokens of a document. Element and attribute names are compared by their
// local part (a namespace prefix dropped, undeclared prefixes accepted), letter case ignored.
class XmlTokens
{
public:
    enum Token { StartElement, EndElement, Characters, EndDocument, Invalid };
    virtual ~XmlTokens() = default;
    virtual Token next() = 0;
    // The current start or end element.
    virtual bool is(QStringView local) const = 0;
    // An attribute of the current start element by its local name, trimmed; empty when absent.
    virtual QString attribute(QStringView local) const = 0;
    // The text of the current Characters token, entities replaced.
    virtual QString text() const = 0;
    virtual int lineNumber() const = 0;
    // The place of the current token, cheap to take, and the line of such a place: a reader
    // keeps the place of each waypoint and asks for the line only of those it reports.
    virtual qint64 place() const = 0;
    virtual int lineAt(qint64 place) const = 0;
    // Why the document is not well-formed; empty while it is.
    virtual QString error() const = 0;
    // What elementText and skipElement below do, token by token unless a scanner has a shorter
    // way.
    virtual QString readElementText();
    virtual void skipCurrentElement();
};

// The quick tokens of a document: a scanner of plain documents (elements, attributes, text,
// character data, comments, processing instructions, the predefined and numeric entities) that
// works on the UTF-8 bytes as they come from the file, so that no UTF-16 copy of the whole
// document is made. It stops as Invalid, with an error, at anything else (a document type
// declaration, an entity it does not know) and at any fault of form: the strict tokens below
// then read the document (readXmlDocument). QXmlStreamReader alone takes about as long as a
// whole reading by GPSBabel.
// `utf8` must be valid UTF-8 and outlive the tokens.
std::unique_ptr<XmlTokens> quickXmlTokens(QByteArrayView utf8);
// The same over a decoded text, of which the tokens keep a UTF-8 copy.
std::unique_ptr<XmlTokens> quickXmlTokens(QStringView text);
// The strict tokens of QXmlStreamReader, with its reasons for a document that is not
// well-formed.
std::unique_ptr<XmlTokens> strictXmlTokens(const QString &text);

// Reads on to the next start element inside the current element: false at the current
// element's end (or the document's end or a fault).
bool nextStartElement(XmlTokens &xml);
// Reads on to the end of the current element.
void skipElement(XmlTokens &xml);
// Reads on to the end of the current element and gives its own text and character-data
// sections, trimmed; the text of elements inside it is passed over.
QString elementText(XmlTokens &xml);

// A reading of a whole document given as valid UTF-8: with the quick tokens, and again with the
// strict ones when the quick scanner met something it does not read or a fault (the strict
// reading then gives the rows, or the reason and line of the fault). The strict tokens read
// `text` when the caller has the decoded text, else a decoding of the bytes. `read` returns true
// when its reading is whole, false when the tokens ended early.
template<class Result, class Read>
Result readXmlDocument(QByteArrayView utf8, const QString *text, Read read)
{
    {
        const std::unique_ptr<XmlTokens> quick = quickXmlTokens(utf8);
        Result r = read(*quick);
        if (quick->error().isEmpty())
            return r;
    }
    const QString decoded = text ? QString() : QString::fromUtf8(utf8);
    const std::unique_ptr<XmlTokens> strict = strictXmlTokens(text ? *text : decoded);
    return read(*strict);
}

// The same for a decoded text.
template<class Result, class Read>
Result readXmlDocument(const QString &text, Read read)
{
    const QByteArray utf8 = text.toUtf8();
    return readXmlDocument<Result>(QByteArrayView(utf8), &text, read);
}

struct WaypointReading;
// Ends a reading at a fault of form of its document: the reason and its line, and no row.
// Nothing when the tokens met no fault.
void keepXmlError(const XmlTokens &xml, WaypointReading &reading);

// A text for element content: "&", "<" and ">" as entity references, and the control characters
// XML 1.0 cannot hold as blanks, so that any cell gives a well-formed document.
QString xmlText(const QString &text);
