#include "waypoints/CupFile.h"

#include "common/CoordinateTexts.h"
#include "common/LeadingNumber.h"
#include "waypoints/WaypointTexts.h"

#include <cmath>

namespace {
// The fields of a line, cut at every comma that is not inside double quotes; the quotes stay
// in their fields.
QStringList cupFields(const QString &line)
{
    QStringList fields;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(',') && !quoted) {
            fields.append(line.mid(start, k - start));
            start = k + 1;
        }
    }
    fields.append(line.mid(start));
    return fields;
}

// A field without the double quotes around it; a doubled quote inside stands for one.
QString unquoted(const QString &field)
{
    const QString t = field.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return t;
}

// "4553.123N" gives 45.885383, "00612.345W" gives -006.205750, "0030.000N" gives .500000.
std::optional<QString> coordinate(const QString &field, int degreeDigits, QLatin1StringView negative)
{
    const QString t = field.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const QString letter = t.right(1);
    const std::optional<QString> degrees = degreesFromMinutesText(t.chopped(1).trimmed(), degreeDigits);
    if (!degrees)
        return std::nullopt;
    const QString sign = letter.compare(negative, Qt::CaseInsensitive) == 0 ? QStringLiteral("-") : QString();
    return Nettoie_Zero(sign + *degrees);
}

QString elevation(const QString &field)
{
    const qsizetype feet = field.indexOf(QLatin1String("ft"), 0, Qt::CaseInsensitive);
    if (feet >= 0) {
        const QString number = field.left(feet);
        const double ft = leadingNumber(number.left(number.indexOf(QLatin1Char('.'))));
        return QString::number(static_cast<int>(std::trunc(ft * 0.3048)));
    }
    const QString metres = field.left(field.indexOf(QLatin1Char('m'), 0, Qt::CaseInsensitive));
    return metres.left(metres.indexOf(QLatin1Char('.')));
}

bool startsTaskSection(const QString &line)
{
    return line.trimmed().startsWith(QLatin1String("-----Related Tasks"), Qt::CaseInsensitive);
}
} // namespace

QByteArray Ecrit_Cup(const WaypointRows &rows)
{
    QString out = QStringLiteral("Title,Code,Country,Latitude,Longitude,Elevation,Style,Direction,Length,Frequency,Description\r\n");
    const QString quote = QStringLiteral("\"");
    for (const WaypointRow &row : rows) {
        out += quote + fieldSafe(row.desc, quote) + QStringLiteral("\",\"") + fieldSafe(row.code, quote)
            + QStringLiteral("\",,") + Lat_Cup(leadingNumber(row.lat)) + QLatin1Char(',') + Long_Cup(leadingNumber(row.lon))
            + QLatin1Char(',') + fieldSafe(row.alt, QStringLiteral(",\"")) + QStringLiteral("m,1,,,,\r\n");
    }
    return out.toUtf8();
}

WaypointReading Lit_Cup(const QString &text)
{
    WaypointReading reading;
    reading.format = WaypointFormat::Cup;
    const QStringList lines = linesAtLineFeeds(text);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString &line = lines[k];
        if (line.isEmpty())
            continue;
        if (startsTaskSection(line))
            break;
        if (line[0] != QLatin1Char('"'))
            continue;
        const QStringList fields = cupFields(line);
        std::optional<QString> lat, lon;
        if (fields.size() >= 6) {
            lat = coordinate(fields[3], 2, QLatin1StringView("S"));
            lon = coordinate(fields[4], 3, QLatin1StringView("W"));
        }
        if (!lat || !lon) {
            reading.badLines.append({static_cast<int>(k + 1), line});
            continue;
        }
        WaypointRow row;
        row.code = unquoted(fields[1]);
        row.alt = elevation(fields[5]);
        row.desc = unquoted(fields[0]);
        row.lat = *lat;
        row.lon = *lon;
        reading.rows.append(row);
    }
    return reading;
}
