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

#include <string_view>

namespace {
// The most lines one message lists; the rest are counted.
constexpr int ListedBadLines = 12;

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// The place in a marker of its letter that is rarest in ordinary text: the search looks for
// that one, so that it stops far less often than on a frequent first character ("<", "o").
qsizetype rarestLetter(QLatin1StringView marker)
{
    for (const char letter : std::string_view("zqxjkvbpygfwmucldrhsnioate")) {
        const qsizetype at = marker.indexOf(QLatin1Char(letter), 0, Qt::CaseInsensitive);
        if (at >= 0)
            return at;
    }
    return 0;
}

// Whether text holds an ASCII marker, letter case ignored. Faster on a whole file than a
// case-insensitive search: it looks for the marker's rarest letter in either case first.
bool holds(QStringView text, QLatin1StringView marker)
{
    const qsizetype pivot = rarestLetter(marker);
    const char16_t lower = asciiLower(char16_t(marker[pivot].unicode()));
    const char16_t upper = lower >= u'a' && lower <= u'z' ? char16_t(lower - (u'a' - u'A')) : lower;
    const qsizetype last = text.size() - marker.size();
    for (const char16_t letter : {lower, upper}) {
        for (qsizetype at = text.indexOf(QChar(letter), pivot); at >= 0 && at - pivot <= last;
             at = text.indexOf(QChar(letter), at + 1)) {
            const qsizetype start = at - pivot;
            qsizetype k = 0;
            while (k < marker.size() && asciiLower(text[start + k].unicode()) == asciiLower(char16_t(marker[k].unicode())))
                ++k;
            if (k == marker.size())
                return true;
        }
        if (upper == lower)
            break;
    }
    return false;
}
} // namespace

QString decodeWaypointFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return utf16(QByteArrayView(bytes).sliced(2));
    }
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return decodeCp1252(body);
}

bool Test_CompeGPS(const QString &text)
{
    const qsizetype first = text.indexOf(QLatin1Char('\n'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('\n'), first + 1);
    if (second < 0)
        return false;
    const QStringView line1 = QStringView(text).left(first);
    const QStringView line2 = QStringView(text).mid(first + 1, second - first - 1);
    // "U  1" is a file in degrees, "U  0" one in UTM, which the reader then says it does not read.
    return line1.contains(QLatin1Char('G'), Qt::CaseInsensitive) && line2.contains(QLatin1Char('U'), Qt::CaseInsensitive)
        && (line2.contains(QLatin1Char('1')) || line2.contains(QLatin1Char('0')));
}

WaypointFormat waypointFileFormat(const QString &text)
{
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
    return Test_CompeGPS(text) ? WaypointFormat::CompeGps : WaypointFormat::None;
}

WaypointReading Decodage(const QString &text)
{
    switch (waypointFileFormat(text)) {
    case WaypointFormat::Ozi: return Lit_Ozi(text);
    case WaypointFormat::Pcx: return Lit_PCX(text);
    case WaypointFormat::Kml: return Lit_Kml(text);
    case WaypointFormat::Gpx: return Lit_GPX(text);
    case WaypointFormat::Cup: return Lit_Cup(text);
    case WaypointFormat::CompeGps: return Lit_CompeGps(text);
    default: return {};
    }
}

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
            lines.append(app().T(OwnText::waypointBadLine).arg(QString::number(bad.number), text));
        }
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
    c.now = a.clock->now();
    c.documentName = currentFile.isEmpty() ? QString() : QFileInfo(currentFile).completeBaseName();
    c.generatedWith = a.T(328);
    c.folderName = a.T(327);
    c.iconHost = a.mapAssets.kmlIcons;
    c.creator = QStringLiteral("Vantil %1.%2.%3").arg(a.MajorVersion).arg(a.MinorVersion).arg(a.BugVersion);
    return c;
}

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
    writeWholeFile(path, waypointFileBytes(format, rows, context));
}
