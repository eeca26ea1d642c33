#include "waypoints/CupFile.h"

#include "common/CoordinateTexts.h"
#include "common/LeadingNumber.h"
#include "waypoints/WaypointTexts.h"

#include <QVarLengthArray>

#include <cmath>

namespace {
// The fields of a line, cut at every comma that is not inside double quotes; the quotes stay
// in their fields.
QVarLengthArray<QStringView, 16> cupFields(QStringView line)
{
    QVarLengthArray<QStringView, 16> fields;
    qsizetype start = 0;
    bool quoted = false;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(',') && !quoted) {
            fields.append(line.sliced(start, k - start));
            start = k + 1;
        }
    }
    fields.append(line.sliced(start));
    return fields;
}

// A field without the double quotes around it; a doubled quote inside stands for one.
QString unquoted(QStringView field)
{
    const QStringView t = field.trimmed();
    if (t.size() < 2 || !t.startsWith(QLatin1Char('"')) || !t.endsWith(QLatin1Char('"')))
        return t.toString();
    const QStringView inside = t.sliced(1, t.size() - 2);
    if (!inside.contains(QLatin1Char('"')))
        return inside.toString();
    return inside.toString().replace(QLatin1String("\"\""), QLatin1String("\""));
}

// "4553.123N" gives 45.885383, "00612.345W" gives -006.205750, "0030.000N" gives .500000.
std::optional<QString> coordinate(QStringView field, int degreeDigits, QChar negative)
{
    const QStringView t = field.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    const std::optional<QString> degrees = degreesFromMinutesText(t.chopped(1).trimmed(), degreeDigits);
    if (!degrees)
        return std::nullopt;
    return t.back().toUpper() == negative ? QLatin1Char('-') + *degrees : Nettoie_Zero(*degrees);
}

// The elevation in whole metres: feet ("ft") converted, metres as the text before "m" cut before
// its decimals. Nothing when it is no number within 100 km.
std::optional<QString> elevation(QStringView field)
{
    qsizetype feet = -1;
    for (qsizetype k = 0; k + 1 < field.size() && feet < 0; ++k)
        if (field[k].toLower() == QLatin1Char('f') && field[k + 1].toLower() == QLatin1Char('t'))
            feet = k;
    const qsizetype unit = feet >= 0 ? feet : field.indexOf(QLatin1Char('m'), 0, Qt::CaseInsensitive);
    const QStringView number = (unit < 0 ? field : field.left(unit)).trimmed();
    if (number.isEmpty())
        return QString();
    std::optional<double> value = wholeNumber(number);
    if (value && feet >= 0)
        *value *= 0.3048;
    if (!value || !plausibleAltitude(*value))
        return std::nullopt;
    if (feet >= 0)
        return QString::number(static_cast<int>(std::trunc(*value)));
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    return (point < 0 ? number : number.left(point)).toString();
}

// A text between double quotes, as SeeYou writes it: a comma stays, a double quote is doubled,
// line breaks and tabs become blanks.
QString quoted(const QString &text)
{
    QString safe = fieldSafe(text);
    if (safe.contains(QLatin1Char('"')))
        safe.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + safe + QLatin1Char('"');
}

bool startsTaskSection(QStringView line)
{
    return line.trimmed().startsWith(QLatin1String("-----Related Tasks"), Qt::CaseInsensitive);
}
} // namespace

QByteArray Ecrit_Cup(const WaypointRows &rows)
{
    QString out = QStringLiteral("Title,Code,Country,Latitude,Longitude,Elevation,Style,Direction,Length,Frequency,Description\r\n");
    out.reserve(out.size() + rows.size() * 96);
    for (const WaypointRow &row : rows) {
        out += quoted(row.desc) + QLatin1Char(',') + quoted(row.code) + QStringLiteral(",,") + Lat_Cup(leadingNumber(row.lat))
            + QLatin1Char(',') + Long_Cup(leadingNumber(row.lon)) + QLatin1Char(',') + fieldSafe(row.alt, u",\"")
            + QStringLiteral("m,1,,,,\r\n");
    }
    return out.toUtf8();
}

WaypointReading Lit_Cup(const QString &text)
{
    WaypointReading reading;
    reading.format = WaypointFormat::Cup;
    const QList<QStringView> lines = linesAtLineFeeds(text);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QStringView line = lines[k];
        if (line.isEmpty())
            continue;
        if (startsTaskSection(line))
            break;
        if (line[0] != QLatin1Char('"'))
            continue;
        const auto fields = cupFields(line);
        std::optional<QString> lat, lon, alt;
        if (fields.size() >= 6) {
            lat = coordinate(fields[3], 2, QLatin1Char('S'));
            lon = coordinate(fields[4], 3, QLatin1Char('W'));
            alt = elevation(fields[5]);
        }
        if (!lat || !lon || !alt) {
            reading.badLines.append({static_cast<int>(k + 1), line.toString()});
            continue;
        }
        reading.rows.append({unquoted(fields[1]), *alt, unquoted(fields[0]), *lat, *lon});
    }
    return reading;
}
