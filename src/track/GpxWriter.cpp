/*
 * Writes the track's good points to a GPX file. Export_GPX first checks that the flight date and
 * every point time exist, then assembles the whole document in memory and writes it in one call.
 * The helpers above it turn numbers, free text and times into forms that XML accepts. Point times
 * are shifted to UTC by the track's own offset, not by the machine's time zone.
 */
#include "track/TraceIGC.h"

#include "app/App.h"
#include "common/FileWriting.h"

#include <charconv>
#include <cmath>

// Track to GPX 1.1: one track of one segment holding the good points, times in UTC.

namespace {
// Shortest text that reads back as the same double, never with an exponent (xsd:decimal has
// none), a point as decimal mark.
QString plainNumber(double v)
{
    // Infinity and NaN have no decimal form, so they are written as 0.
    if (!std::isfinite(v))
        v = 0;
    if (v == 0)
        v = 0; // no "-0"
    // Fixed notation can be long: the largest double has 309 digits and the smallest ones need
    // over 320 decimals. 400 characters hold them all, so the conversion cannot run out of room
    // and its error code is not read.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Element text: "&", "<" and ">" as entity references, and characters XML cannot hold at all
// (control characters, lone surrogates) left out, so the document stays well-formed.
QString xmlText(const QString &s)
{
    QString out;
    out.reserve(s.size());
    // Working on code points joins each surrogate pair into one character, so an emoji is tested
    // and kept as a whole instead of being dropped as two halves.
    for (char32_t c : QStringView(s).toUcs4()) {
        if (c == '&')
            out += QLatin1String("&amp;");
        else if (c == '<')
            out += QLatin1String("&lt;");
        else if (c == '>')
            out += QLatin1String("&gt;");
        else if (allowedInXml(c))
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QString utcText(const CivilTime &utc)
{
    // Only adds the "Z" mark and shifts nothing: the caller must pass a time already in UTC.
    return TraceIGC::mDateTime(utc) + QLatin1Char('Z');
}
} // namespace

void TraceIGC::Export_GPX(const QString &path, bool baro) const
{
    // Both checks come before any output, so a track that fails them leaves an existing file at
    // this path untouched. The second one also lets the loop below use each point and its time
    // without testing again.
    if (!Date_Vol)
        throw MissingObject("Export_GPX without a flight date");
    for (const auto &p : Tb_Good_Points) {
        if (!p || !p->dHeure)
            throw MissingObject("Export_GPX with a point without time");
    }
    const TrackEnv &env = context();
    const QDateTime now = env.now().toUTC();
    // GMTOffset is in minutes, and the sign is turned to go from local time to UTC: with an offset
    // of 120 this is -7200 seconds, and a fix at 14:30:00 is written as 12:30:00Z.
    const qint64 toUtc = -static_cast<qint64>(GMTOffset) * 60;
    const QLatin1Char eol('\n');
    const QString in5(5, QLatin1Char(' '));
    const QString in10(10, QLatin1Char(' '));
    const QString in15(15, QLatin1Char(' '));
    const QString in20(20, QLatin1Char(' '));
    const QLatin1String ns("http://www.topografix.com/GPX/1/1");

    QString d;
    // A size estimate of 170 characters per point, to avoid repeated growth; a longer text still
    // fits because the string grows.
    d.reserve(static_cast<qsizetype>(Tb_Good_Points.size()) * 170 + 1000);
    d += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + eol;
    d += QLatin1String("<gpx xmlns=\"") + ns + QLatin1Char('"') + eol;
    d += in5 + QLatin1String("creator=\"Vantil") + env.version() + QLatin1Char('"') + eol;
    d += in5 + QLatin1String("version=\"1.1\"") + eol;
    d += in5 + QLatin1String("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"") + eol;
    // The attribute holds a pair: the namespace, a space, then the place of its schema.
    d += in5 + QLatin1String("xsi:schemaLocation=\"") + ns + QLatin1Char(' ') + ns + QLatin1String("/gpx.xsd\">") + eol;
    d += in5 + QLatin1String("<metadata>") + eol;
    d += in10 + QLatin1String("<name>") + xmlText(SuggNomTrace()) + QLatin1String(".gpx</name>") + eol;
    d += in10 + QLatin1String("<author><name>") + xmlText(sPilote.trimmed()) + QLatin1String("</name></author>") + eol;
    d += in10 + QLatin1String("<time>")
        + utcText(CivilTime::fromFields(now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                                        now.time().minute(), now.time().second()))
        + QLatin1String("</time>") + eol;
    d += in5 + QLatin1String("</metadata>") + eol;
    d += in5 + QLatin1String("<trk>") + eol;
    // The track name shows Date_Vol as it stands, without the shift to UTC that the point times
    // get, so the two can differ by the offset.
    d += in10 + QLatin1String("<name>")
        + xmlText(sPilote + QLatin1Char(' ') + env.shortDate(Date_Vol->date()) + QLatin1Char(' ')
                  + env.shortTime(QTime(Date_Vol->hour(), Date_Vol->minute(), Date_Vol->second())))
        + QLatin1String("</name>") + eol;
    d += in10 + QLatin1String("<trkseg>") + eol;
    // Without good points the segment stays empty, and the file is still written as well-formed
    // XML.
    for (const auto &p : Tb_Good_Points) {
        d += in15 + QLatin1String("<trkpt lat=\"") + plainNumber(p->Latitude) + QLatin1String("\" lon=\"")
            + plainNumber(p->Longitude) + QLatin1String("\">") + eol;
        // One altitude source serves the whole file. The value is written as it is, so an altitude
        // of 0 also gives an "ele" element.
        const int elevation = baro ? p->AltiBaro : p->AltiGPS;
        d += in20 + QLatin1String("<ele>") + QString::number(elevation) + QLatin1String("</ele>") + eol;
        d += in20 + QLatin1String("<time>") + utcText(p->dHeure->addSecs(toUtc)) + QLatin1String("</time>") + eol;
        d += in15 + QLatin1String("</trkpt>") + eol;
    }
    d += in10 + QLatin1String("</trkseg>") + eol;
    d += in5 + QLatin1String("</trk>") + eol;
    d += QLatin1String("</gpx>") + eol;
    // The bytes must be UTF-8, as the XML declaration on the first line of the document says.
    writeWholeFile(path, d.toUtf8());
}
