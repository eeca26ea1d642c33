/*
 * Reads and writes waypoint files of six formats through one entry each way. Reading goes from
 * bytes to a format found by content, then to that format's reader; plain UTF-8 is searched as
 * bytes, and anything else is decoded to a QString first. The search code is therefore written
 * once as templates over QStringView and std::string_view, with small overloads hiding the
 * difference. Writing builds the bytes for the chosen format from the rows and a
 * WaypointWriteContext, then hands them to writeWholeFile.
 */
#include "waypoints/WaypointFiles.h"

#include "app/App.h"
#include "app/OwnTexts.h"
#include "app/seams/Clock.h"
#include "common/Cp1252.h"
#include "common/FileWriting.h"
#include "common/Outils_Dialog.h"
#include "waypoints/CompeGpsFile.h"
#include "waypoints/CupFile.h"
#include "waypoints/GpxWaypointFile.h"
#include "waypoints/KmlWaypointFile.h"
#include "waypoints/OziExplorerFile.h"
#include "waypoints/Pcx5File.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace {
// The most lines one message lists; the rest are counted.
constexpr int ListedBadLines = 12;

// Only A to Z change, so accented letters and the bytes of multi-byte characters pass through
// untouched.
char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// The place in a marker of its letter that is rarest in ordinary text: the search looks for
// that one, so that it stops far less often than on a frequent first character ("<", "o").
qsizetype rarestLetter(QLatin1StringView marker)
{
    // The letters run from rare to frequent, and the first one found in the marker wins:
    // "OziExplorer" gives 1 for its "z", "PCX5" gives 2 for its "X".
    for (const char letter : std::string_view("zqxjkvbpygfwmucldrhsnioate")) {
        const qsizetype at = marker.indexOf(QLatin1Char(letter), 0, Qt::CaseInsensitive);
        if (at >= 0)
            return at;
    }
    return 0;
}

// A decoded text or the UTF-8 bytes of a file: the markers are ASCII, which both hold as they
// are.
qsizetype findUnit(QStringView text, char16_t c, qsizetype from)
{
    return text.indexOf(QChar(c), from);
}

// Narrowing c to a char is right only for ASCII, which all callers pass. A start beyond the end
// gives -1, as in the QStringView overload.
qsizetype findUnit(std::string_view text, char16_t c, qsizetype from)
{
    const size_t at = text.find(char(c), static_cast<size_t>(from));
    return at == std::string_view::npos ? -1 : static_cast<qsizetype>(at);
}

char16_t unitAt(QStringView text, qsizetype k)
{
    return text[k].unicode();
}

char16_t unitAt(std::string_view text, qsizetype k)
{
    // Without the unsigned cast, a byte such as 0xC3 could be sign-extended to 0xFFC3 where char
    // is signed.
    return static_cast<unsigned char>(text[static_cast<size_t>(k)]);
}

// Whether text holds an ASCII marker, letter case ignored. Faster on a whole file than a
// case-insensitive search: it looks for the marker's rarest letter in either case first.
template<class Text>
bool holds(Text text, QLatin1StringView marker)
{
    const qsizetype pivot = rarestLetter(marker);
    const char16_t lower = asciiLower(char16_t(marker[pivot].unicode()));
    const char16_t upper = lower >= u'a' && lower <= u'z' ? char16_t(lower - (u'a' - u'A')) : lower;
    // The last position where the marker still fits. It is negative when the text is shorter than
    // the marker, and then the loop never runs.
    const qsizetype last = static_cast<qsizetype>(text.size()) - marker.size();
    for (const char16_t letter : {lower, upper}) {
        // The search starts at the pivot so that the marker's start cannot fall before the text.
        // For "PCX5", an "x" found at 10 means comparing from 8.
        for (qsizetype at = findUnit(text, letter, pivot); at >= 0 && at - pivot <= last; at = findUnit(text, letter, at + 1)) {
            const qsizetype start = at - pivot;
            qsizetype k = 0;
            while (k < marker.size() && asciiLower(unitAt(text, start + k)) == asciiLower(char16_t(marker[k].unicode())))
                ++k;
            if (k == marker.size())
                return true;
        }
        // A pivot without letter case needs no second pass.
        if (upper == lower)
            break;
    }
    return false;
}

// sliced does not clamp, so the range must lie inside the text; compeGpsLines takes its ranges
// from line feeds it has found.
QStringView piece(QStringView text, qsizetype from, qsizetype size)
{
    return text.sliced(from, size);
}

std::string_view piece(std::string_view text, qsizetype from, qsizetype size)
{
    return text.substr(static_cast<size_t>(from), static_cast<size_t>(size));
}

template<class Text>
bool lineHolds(Text line, char16_t c)
{
    return findUnit(line, c, 0) >= 0;
}

// Two line feeds are required, so a second line that ends the file without one is not recognised.
// For "G  WGS 84\nU  1\n" they stand at 9 and 14, and the second line is the 4 units from 10. A
// carriage return left at a line's end does no harm, as only the presence of characters is tested.
template<class Text>
bool compeGpsLines(Text text)
{
    const qsizetype first = findUnit(text, u'\n', 0);
    const qsizetype second = first < 0 ? -1 : findUnit(text, u'\n', first + 1);
    if (second < 0)
        return false;
    const Text line1 = piece(text, 0, first);
    const Text line2 = piece(text, first + 1, second - first - 1);
    // "U  1" is a file in degrees, "U  0" one in UTM, which the reader then says it does not read.
    return (lineHolds(line1, u'G') || lineHolds(line1, u'g')) && (lineHolds(line2, u'U') || lineHolds(line2, u'u'))
        && (lineHolds(line2, u'1') || lineHolds(line2, u'0'));
}

template<class Text>
WaypointFormat formatOf(Text text)
{
    // The order is the precedence when a text holds several markers. The CompeGPS test comes after
    // all of them because a few single characters in two lines can occur in other files too.
    static const std::pair<QLatin1StringView, WaypointFormat> markers[] = {
        {QLatin1StringView("OziExplorer"), WaypointFormat::Ozi},
        {QLatin1StringView("PCX5"), WaypointFormat::Pcx},
        {QLatin1StringView("<kml xmlns"), WaypointFormat::Kml},
        {QLatin1StringView("xmlns=\"http://www.topografix.com"), WaypointFormat::Gpx},
        {QLatin1StringView("Code,Country"), WaypointFormat::Cup},
    };
    for (const auto &[marker, format] : markers)
        if (holds(text, marker))
            return format;
    return compeGpsLines(text) ? WaypointFormat::CompeGps : WaypointFormat::None;
}

// Whether bytes are UTF-8 that Qt's decoder takes as they are: well formed, no surrogate, no
// code point beyond U+10FFFF. Noncharacters count as not plain, so that their file takes the
// decoder's own path. ASCII, most of a waypoint file, is passed eight bytes at a time.
bool plainUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const unsigned char *const end = p + bytes.size();
    while (p < end) {
        if (end - p >= 8) {
            uint64_t word;
            // memcpy reads the word without needing p to be aligned. The mask keeps the top bit of
            // each byte, so zero means eight ASCII bytes, whatever the byte order.
            std::memcpy(&word, p, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        char32_t code = 0;
        // The lead byte gives the number of continuation bytes. C0 and C1 could only begin
        // overlong forms, F5 and above would pass U+10FFFF, and 80 to BF cannot begin a character;
        // all of these fall to the final else.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        // The character needs more + 1 bytes, so this stops a cut-off one before p[k] would read
        // past the end.
        if (end - p <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts as 3, then 3 * 64 + 41 = 233,
            // which is "é".
            code = (code << 6) | (p[k] & 0x3F);
        }
        // Refuses overlong forms (E0 80 80 would give 0), surrogates (ED A0 80 gives D800) and
        // noncharacters. The last test catches the two final codes of every plane, such as
        // U+1FFFE.
        if ((more == 2 && code < 0x800) || (more == 3 && (code < 0x10000 || code > 0x10FFFF))
            || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE)
            return false;
        p += more + 1;
    }
    return true;
}

// The reading of a text by the reader of a format.
WaypointReading readAs(WaypointFormat format, const QString &text)
{
    switch (format) {
    case WaypointFormat::Ozi: return Lit_Ozi(text);
    case WaypointFormat::Pcx: return Lit_PCX(text);
    case WaypointFormat::Kml: return Lit_Kml(text);
    case WaypointFormat::Gpx: return Lit_GPX(text);
    case WaypointFormat::Cup: return Lit_Cup(text);
    case WaypointFormat::CompeGps: return Lit_CompeGps(text);
    default: return {};
    }
}
} // namespace

QString decodeWaypointFile(const QByteArray &bytes)
{
    // UTF-16 is settled first, by its mark alone, and the mark is cut off before decoding.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16(QByteArrayView(bytes).sliced(2));
    }
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    // Stateless makes a character cut off at the end of the file an error, where a stateful
    // decoder would wait for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    // One bad sequence sends the whole body to Windows-1252, so a file is never decoded half one
    // way and half the other. A lone E9 followed by a plain letter is such a case: invalid in
    // UTF-8, "é" in Windows-1252.
    return decodeCp1252(body);
}

bool Test_CompeGPS(const QString &text)
{
    return compeGpsLines(QStringView(text));
}

WaypointFormat waypointFileFormat(const QString &text)
{
    return formatOf(QStringView(text));
}

WaypointReading Decodage(const QString &text)
{
    return readAs(waypointFileFormat(text), text);
}

WaypointReading readWaypointFile(const QByteArray &bytes)
{
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    // UTF-16, Windows-1252 and the rare texts the decoder alters (a second byte-order mark) take
    // the way of the decoded text.
    if (body.startsWith("\xEF\xBB\xBF") || !plainUtf8(body))
        return Decodage(decodeWaypointFile(bytes));
    // This is a view into the caller's bytes, not a copy. The markers are ASCII, so the format
    // found here is the one the decoded text would give.
    const std::string_view utf8(body.data(), static_cast<size_t>(body.size()));
    const WaypointFormat format = formatOf(utf8);
    switch (format) {
    case WaypointFormat::Kml: return readKmlUtf8(body);
    case WaypointFormat::Gpx: return readGpxUtf8(body);
    // The other readers take a QString, so the text is decoded here. An unknown format also comes
    // this way and gets the empty reading.
    default: return readAs(format, QString::fromUtf8(body));
    }
}

// An unknown format gives its single message and nothing else. Otherwise the messages add up, and
// a reading without problems gives an empty list, so no box appears.
QStringList readingMessages(const WaypointReading &reading)
{
    if (reading.format == WaypointFormat::None)
        return {app().T(321)};
    QStringList messages;
    if (reading.compeGpsUtm)
        messages.append(app().T(OwnText::waypointCompeGpsUtm));
    if (!reading.xmlError.isEmpty())
        messages.append(app().T(OwnText::waypointXmlUnreadable).arg(QString::number(reading.xmlErrorLine), reading.xmlError));
    if (!reading.badLines.isEmpty()) {
        QStringList lines{app().T(694)};
        for (qsizetype k = 0; k < reading.badLines.size() && k < ListedBadLines; ++k) {
            const BadLine &bad = reading.badLines[k];
            QString text = bad.text;
            text.remove(QLatin1Char('\r'));
            // Both values go into one arg call, so a "%1" or "%2" inside the file's own line is
            // not taken for a placeholder.
            lines.append(app().T(OwnText::waypointBadLine).arg(QString::number(bad.number), text));
        }
        // With 15 bad lines, 12 are listed and this last line reports the other 3.
        if (reading.badLines.size() > ListedBadLines)
            lines.append(app().T(OwnText::waypointMoreBadLines).arg(reading.badLines.size() - ListedBadLines));
        messages.append(lines.join(QLatin1Char('\n')));
    }
    return messages;
}

void tellReadingProblems(const WaypointReading &reading)
{
    for (const QString &message : readingMessages(reading))
        Message_OK(message);
}

WaypointWriteContext WaypointWriteContext::current(const QString &currentFile)
{
    const App &a = app();
    WaypointWriteContext c;
    // The clock is read once, so all the stamps taken from this context agree.
    c.now = a.clock->now();
    // completeBaseName drops only the last extension: "alps.north.wpt" gives "alps.north".
    c.documentName = currentFile.isEmpty() ? QString() : QFileInfo(currentFile).completeBaseName();
    c.generatedWith = a.T(328);
    c.folderName = a.T(327);
    c.iconHost = a.mapAssets.kmlIcons;
    c.creator = QStringLiteral("Vantil %1.%2.%3").arg(a.MajorVersion).arg(a.MinorVersion).arg(a.BugVersion);
    return c;
}

// OziExplorer and CompeGPS share the extension "wpt", so it does not identify a format; reading
// goes by content instead.
WaypointFileType waypointFileType(WaypointFormat format)
{
    switch (format) {
    case WaypointFormat::Ozi: return {QStringLiteral("OZI Explorer (wpt)"), QStringLiteral("wpt"), true};
    case WaypointFormat::Pcx: return {QStringLiteral("Carto Explorer (pcx)"), QStringLiteral("pcx"), false};
    case WaypointFormat::Kml: return {QStringLiteral("Google Earth (kml)"), QStringLiteral("kml"), true};
    case WaypointFormat::Gpx: return {QStringLiteral("GPX (gpx)"), QStringLiteral("gpx"), true};
    case WaypointFormat::Cup: return {QStringLiteral("See You (cup)"), QStringLiteral("cup"), false};
    case WaypointFormat::CompeGps: return {QStringLiteral("CompeGPS (wpt)"), QStringLiteral("wpt"), false};
    default: return {};
    }
}

QByteArray waypointFileBytes(WaypointFormat format, const WaypointRows &rows, const WaypointWriteContext &context)
{
    switch (format) {
    case WaypointFormat::Ozi: return Ecrit_Ozi(rows);
    case WaypointFormat::Pcx: return Ecrit_PCX(rows, context.now);
    case WaypointFormat::Kml:
        // The braces fill the fields by position, and all four values are strings, so a changed
        // order would compile and put texts in the wrong places.
        return Ecrit_Kml(rows, {context.documentName, context.generatedWith, context.folderName, context.iconHost});
    case WaypointFormat::Gpx: return Ecrit_GPX(rows, context.creator, context.now);
    case WaypointFormat::Cup: return Ecrit_Cup(rows);
    case WaypointFormat::CompeGps: return Ecrit_CompeGPS(rows, context.now);
    default: return {};
    }
}

void writeWaypointFile(const QString &path, WaypointFormat format, const WaypointRows &rows,
                       const WaypointWriteContext &context)
{
    // The bytes are complete in memory before the file is touched.
    writeWholeFile(path, waypointFileBytes(format, rows, context));
}
