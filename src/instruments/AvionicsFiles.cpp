/*
 * Turns the companion program's text into flights, IGC files and waypoint sentences, and writes
 * waypoints back for it. The flight list and the waypoint reader take their lines in the form
 * readExchangeLines gives them, without carriage returns, while Avionics_Flight opens the exchange
 * file itself because it wants only the B records. The program's output, "model;serial;firmware",
 * is split in one helper for both the display text and the IGC header. Nothing is kept between
 * calls: each function works from its arguments and the file as it stands.
 */
#include "instruments/AvionicsFiles.h"

#include "common/FileWriting.h"
#include "common/LeadingNumber.h"
#include "instruments/SerialRequests.h"

#include <QFile>

namespace {

QStringList identificationFields(const QString &output)
{
    // Splitting an empty output still gives one empty field, so callers test for three fields and
    // not for an empty list. Trimming also takes the line end off the last field.
    QStringList fields = output.split(u';');
    for (QString &f : fields)
        f = f.trimmed();
    return fields;
}

} // namespace

QList<AvionicsFlight> parseAvionicsList(const QStringList &lines)
{
    QList<AvionicsFlight> out;
    for (const QString &line : lines) {
        if (!line.contains(u"$PFMLST"))
            continue;
        const QStringList f = line.split(u',');
        if (f.size() < 6)
            continue;
        AvionicsFlight flight;
        flight.number = f[2].trimmed();
        // The tag is rebuilt from the number: "0012" gives "12", while 0 leaves it empty.
        const int value = leadingInt(flight.number);
        if (value > 0)
            flight.tag = QString::number(value);
        const QString &date = f[3];
        const QString &time = f[4];
        // Day, month and year are taken by position, two digits each at 0, 3 and 6, whatever
        // separates them: "05.07.24" becomes 5 July 2024.
        const QDate day(leadingInt(QStringLiteral("20") + date.mid(6, 2)), leadingInt(date.mid(3, 2)),
                        leadingInt(date.mid(0, 2)));
        flight.start = QDateTime(day, QTime(leadingInt(time.mid(0, 2)), leadingInt(time.mid(3, 2)),
                                            leadingInt(time.mid(6, 2))));
        flight.startTime = time.left(8);
        flight.duration = f[5].left(8);
        // value() gives an empty string for a part that is not there, where [] would read past the
        // list.
        const QStringList parts = flight.duration.split(u':');
        const int hours = leadingInt(parts.value(0));
        const int minutes = leadingInt(parts.value(1));
        const int seconds = leadingInt(parts.value(2));
        // "hh:mm:ss" cut to eight characters: numbers beyond that ("9e99") are no duration.
        if (hours < 0 || hours > 99999 || minutes < 0 || minutes > 99999 || seconds < 0 || seconds > 99999)
            continue;
        // The limits above also keep this sum within an int: the largest is 366096339. "01:30:05"
        // gives 5405.
        flight.durationSeconds = 3600 * hours + 60 * minutes + seconds;
        flight.dateLine = QStringLiteral("HFDTE") + day.toString(QStringLiteral("ddMMyy"));
        out << flight;
    }
    return out;
}

QStringList readExchangeLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // Text that ends in a line feed splits into one extra empty piece: "a\nb\n" gives "a", "b" and
    // "". Only that last one goes, so blank lines further up stay. An empty file ends up as an
    // empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString avionicsIdentification(const QString &output)
{
    const QStringList f = identificationFields(output);
    if (f.size() < 3)
        return {};
    return QStringLiteral("FLYMASTER ") + f[0] + QStringLiteral(" S/N ") + f[1] + QStringLiteral(" Firmware ") + f[2];
}

QString Avionics_Flight(const QString &output, const QString &dateLine, const QString &exchangeFile,
                        const QString &pilot, const QString &glider, const ProgramVersion &version,
                        const QDateTime &now)
{
    QFile file(exchangeFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString fixes;
    for (QString piece : QString::fromLatin1(file.readAll()).split(u'\n')) {
        if (!piece.startsWith(u'B'))
            continue;
        // The carriage return is dropped before "\r\n" is added, so both kinds of line end come
        // out alike.
        if (piece.endsWith(u'\r'))
            piece.chop(1);
        fixes += piece + QStringLiteral("\r\n");
    }
    if (fixes.isEmpty())
        return {};
    const QStringList f = identificationFields(output);
    // An incomplete identification does not stop the flight: fixed texts replace the model, serial
    // and firmware, and f is indexed only when all three fields are there.
    const bool known = f.size() >= 3;
    QString text;
    text += (known ? QStringLiteral("AXQV ") + f[0] + QStringLiteral(" S/N ") + f[1] : QStringLiteral("AXQV FLYMASTER"))
            + QStringLiteral("\r\n");
    text += dateLine + QStringLiteral("\r\n");
    text += QStringLiteral("HFPLTPILOT:") + pilot + QStringLiteral("\r\n");
    text += QStringLiteral("HFGTYGLIDERTYPE:") + glider + QStringLiteral("\r\n");
    text += QStringLiteral("HPCIDCOMPETITIONID: \r\n");
    text += (known ? QStringLiteral("HFRFWFIRMWAREVERSION: ") + f[2] : QStringLiteral("HFRHWHARDWAREVERSION: unknown"))
            + QStringLiteral("\r\n");
    // The closing records are made from the finished text, so header and fixes must both be in
    // place before this call.
    return IgcClosing::append(text + fixes, version, now);
}

QString readWaypointSentences(const QString &exchangeFile)
{
    QString out;
    for (const QString &line : readExchangeLines(exchangeFile))
        if (line.contains(u"PFMWPL"))
            out += line + u'\n';
    return out;
}

bool writeWaypointSentences(const QString &exchangeFile, const QStringList &sentences)
{
    // All the bytes are built before the file is touched, and one write replaces its content.
    QByteArray bytes;
    for (const QString &s : sentences)
        bytes += Ajoute_Checksum(s).toLatin1() + '\n';
    try {
        writeWholeFile(exchangeFile, bytes);
    } catch (const FileWriteError &) {
        return false;
    }
    return true;
}
