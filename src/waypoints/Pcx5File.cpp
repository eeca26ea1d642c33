/*
 * Writes waypoint rows as fixed-column PCX5 text and reads such text back. The writer puts a
 * constant header before records whose widths must add up to the columns named in the header's
 * last line. The reader goes through the lines once, carrying the units and columns that "U" and
 * heading lines set to the records after them. Each "W" line becomes either a row or a reported
 * line, and Verif_Noms_Courts then looks at the rows.
 */
#include "waypoints/Pcx5File.h"

#include "common/CoordinateTexts.h"
#include "common/LeadingNumber.h"
#include "waypoints/ShortNameCheck.h"
#include "waypoints/WaypointTexts.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {
// Words set at their columns (from 1) with blanks between.
QString atColumns(std::initializer_list<std::pair<int, const char *>> words)
{
    // Each word is preceded by blanks up to the column before its own: "R" at column 4 follows a
    // line filled to 3 characters. The words must therefore be listed by rising column.
    QString line;
    for (const auto &[column, word] : words)
        line = Complete_Space(line, column - 1) + QLatin1String(word);
    return line;
}

const QStringList &header()
{
    static const QStringList lines = {
        QString(),
        QStringLiteral("H  SOFTWARE NAME & VERSION"),
        QStringLiteral("I  PCX5 2.09"),
        QString(),
        atColumns({{1, "H"}, {4, "R"}, {6, "DATUM"}, {27, "IDX"}, {31, "DA"}, {46, "DF"}, {61, "DX"}, {76, "DY"}, {91, "DZ"}}),
        atColumns({{1, "M"}, {4, "G"}, {6, "WGS 84"}, {27, "121"}, {31, "+0.000000e+000"}, {46, "+0.000000e+000"},
                   {61, "+0.000000e+000"}, {76, "+0.000000e+000"}, {91, "+0.000000e+000"}}),
        QString(),
        QStringLiteral("H  COORDINATE SYSTEM"),
        QStringLiteral("U  LAT LON DEG"),
        QString(),
        atColumns({{1, "H"}, {4, "IDNT"}, {11, "LATITUDE"}, {23, "LONGITUDE"}, {36, "DATE"}, {46, "TIME"}, {55, "ALT"},
                   {61, "DESCRIPTION"}, {102, "PROXIMITY"}, {116, "SYMBOL"}, {123, ";waypts"}}),
    };
    return lines;
}

// The hemisphere letter (only a value above 0 is north or east) and the magnitude with
// `wholeDigits` integer digits and seven decimals.
QString position(const QString &cell, int wholeDigits, QChar positive, QChar negative)
{
    const double v = leadingNumber(cell);
    // The width counts the integer digits, the point and seven decimals: 6.5 with three integer
    // digits becomes "006.5000000", 11 characters. A shorter number would shift the fields behind
    // it.
    const QString digits = QString::number(std::fabs(v), 'f', 7).rightJustified(wholeDigits + 8, QLatin1Char('0'));
    return (v > 0 ? positive : negative) + digits;
}

// The columns (from 0) of a record's fields, as the file's own heading line sets them; the
// written heading's columns when a file has none.
struct Columns
{
    // Each value is one less than the column in the written heading: LATITUDE stands at column 11,
    // so its index is 10.
    qsizetype latitude = 10, longitude = 22, date = 35, altitude = 54, description = 60, proximity = 101;
};

Columns columnsOf(QStringView heading)
{
    Columns c;
    // The fallback works word by word, so a heading that lacks one word loses only that column to
    // the default.
    const auto at = [heading](QLatin1StringView word, qsizetype fallback) {
        const qsizetype k = heading.indexOf(word);
        return k < 0 ? fallback : k;
    };
    c.latitude = at(QLatin1StringView("LATITUDE"), c.latitude);
    c.longitude = at(QLatin1StringView("LONGITUDE"), c.longitude);
    c.date = at(QLatin1StringView("DATE"), c.date);
    c.altitude = at(QLatin1StringView("ALT"), c.altitude);
    c.description = at(QLatin1StringView("DESCRIPTION"), c.description);
    c.proximity = at(QLatin1StringView("PROXIMITY"), c.proximity);
    return c;
}

enum class Units { Degrees, DegreesMinutes, DegreesMinutesSeconds, Other };

Units unitsOf(QStringView line)
{
    // Dropping the first character needs a line that is not empty; Lit_PCX passes only lines that
    // begin with "U".
    const QList<QStringView> words = line.sliced(1).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() == 3 && words[0] == QLatin1String("LAT") && words[1] == QLatin1String("LON")) {
        if (words[2] == QLatin1String("DEG"))
            return Units::Degrees;
        if (words[2] == QLatin1String("DM"))
            return Units::DegreesMinutes;
        if (words[2] == QLatin1String("DMS"))
            return Units::DegreesMinutesSeconds;
    }
    return Units::Other;
}

// A latitude or longitude field: the hemisphere letter, then the magnitude in the file's units
// (DD.ddddddd, DDMM.mmmmm or DDMMSS.ss, the degrees with any number of leading zeros). Degrees
// are kept as the file writes them (leading zeros dropped); minutes and seconds become decimal
// degrees. Nothing when the field is no position within `limit`.
std::optional<QString> readPosition(QStringView field, Units units, QChar positive, QChar negative, double limit)
{
    // The caller cuts from this heading word to the next, so the blanks between the fields come
    // along.
    field = field.trimmed();
    if (field.size() < 2)
        return std::nullopt;
    const QChar letter = field[0].toUpper();
    if (letter != positive && letter != negative)
        return std::nullopt;
    const QStringView magnitude = field.sliced(1).trimmed();
    const std::optional<double> v = wholeNumber(magnitude);
    // The hemisphere letter alone carries the sign; "N-45" and "N+45" are both refused.
    if (!v || *v < 0 || magnitude.startsWith(QLatin1Char('+')))
        return std::nullopt;
    const QString sign = letter == negative ? QStringLiteral("-") : QString();
    // Plain degrees keep their text, so no digit is lost in a conversion to a number and back.
    if (units == Units::Degrees)
        return *v <= limit ? std::optional<QString>(sign + Nettoie_Zero(magnitude.toString())) : std::nullopt;
    // With DM, 4551.804 splits into 45 degrees and 51.804 minutes, giving 45.8634. With DMS,
    // 455148.24 leaves 5148.24, which is 51 minutes and 48.24 seconds, and so the same 45.8634.
    double degrees = std::floor(*v / (units == Units::DegreesMinutes ? 100 : 10000));
    double rest = *v - degrees * (units == Units::DegreesMinutes ? 100 : 10000);
    double minutes = rest;
    if (units == Units::DegreesMinutesSeconds) {
        minutes = std::floor(rest / 100);
        const double seconds = rest - minutes * 100;
        if (seconds >= 60)
            return std::nullopt;
        minutes += seconds / 60;
    }
    if (minutes >= 60)
        return std::nullopt;
    degrees += minutes / 60;
    // Tested once the minutes are added, so that 90 degrees and one minute is refused as a
    // latitude.
    if (degrees > limit)
        return std::nullopt;
    return sign + QString::number(degrees, 'f', 7);
}

// "00000", and for a value below 0 "-" and four digits, so that every altitude takes the five
// columns of its field.
QString altitude(const QString &cell)
{
    // The bounds hold the text to five characters: 850 gives "00850" and -25 gives "-0025". A
    // longer one would push the description out of its columns.
    const int a = std::clamp(leadingInt(cell), -9999, 99999);
    if (a < 0)
        return QLatin1Char('-') + QString::number(-a).rightJustified(4, QLatin1Char('0'));
    return QString::number(a).rightJustified(5, QLatin1Char('0'));
}
} // namespace

QByteArray Ecrit_PCX(const WaypointRows &rows, const QDateTime &now)
{
    const QString stamp = Date_Wpt(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss"));
    // The join puts line ends between the header lines only; the last one needs its own before the
    // first record.
    QString out = header().join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    for (const WaypointRow &row : rows) {
        // The widths add up to the default Columns: 3 + 6 + 1 puts the latitude at index 10, its
        // 11 characters and a blank put the longitude at 22, and its 12 characters and a blank put
        // the date at 35.
        out += QStringLiteral("W  ") + Complete_Space(fieldSafe(row.code), 6) + QLatin1Char(' ')
            + position(row.lat, 2, QLatin1Char('N'), QLatin1Char('S')) + QLatin1Char(' ')
            + position(row.lon, 3, QLatin1Char('E'), QLatin1Char('W')) + QLatin1Char(' ') + stamp + QLatin1Char(' ')
            + altitude(row.alt) + QLatin1Char(' ') + Complete_Space(fieldSafe(row.desc), 40)
            + QStringLiteral(" 0.00000e+000  00018\r\n");
    }
    return out.toUtf8();
}

WaypointReading Lit_PCX(const QString &text)
{
    WaypointReading reading;
    reading.format = WaypointFormat::Pcx;
    Columns columns;
    // Units and columns hold from the line that sets them until another replaces them, so records
    // before it are read with the earlier values.
    Units units = Units::Degrees;
    const QList<QStringView> lines = linesAtLineFeeds(text);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QStringView line = lines[k];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('U'))) {
            units = unitsOf(line);
            continue;
        }
        if (line.startsWith(QLatin1String("H  IDNT"))) {
            columns = columnsOf(line);
            continue;
        }
        if (line.isEmpty() || line[0].toUpper() != QLatin1Char('W'))
            continue;
        // A line that ends early gives a shortened or empty field instead of a cut beyond its end.
        const auto column = [line](qsizetype from, qsizetype to) {
            return from < line.size() ? line.sliced(from, std::min(to, line.size()) - from) : QStringView();
        };
        const std::optional<QString> lat = readPosition(column(columns.latitude, columns.longitude), units, QLatin1Char('N'),
                                                    QLatin1Char('S'), 90);
        const std::optional<QString> lon = readPosition(column(columns.longitude, columns.date), units, QLatin1Char('E'),
                                                    QLatin1Char('W'), 180);
        // -9999 is the format's "no altitude".
        const QStringView altitude = column(columns.altitude, columns.description).trimmed();
        // An empty field and -9999 both count as 0, which becomes an empty cell below.
        const std::optional<double> alt = altitude.isEmpty() || altitude == QLatin1String("-9999")
            ? std::optional<double>(0)
            : wholeNumber(altitude);
        // The units need their own test: readPosition treats unknown units as degrees, minutes and
        // seconds and may well return a value.
        if (!lat || !lon || !alt || !plausibleAltitude(*alt) || units == Units::Other) {
            reading.badLines.append({static_cast<int>(k + 1), lines[k].toString()});
            continue;
        }
        WaypointRow row;
        // The identifier comes from columns 4 to 9 whatever the heading says, and keeps its
        // padding blanks.
        row.code = column(3, 9).toString();
        // Decimals are cut toward zero: 850.9 gives 850, and -0.5 gives 0 and so an empty cell.
        const long long metres = static_cast<long long>(std::trunc(*alt));
        row.alt = metres == 0 ? QString() : QString::number(metres);
        row.desc = column(columns.description, columns.proximity).trimmed().toString();
        // A record without a description shows its identifier instead; six characters and 11
        // blanks make 17.
        if (row.desc.isEmpty())
            row.desc = row.code + QString(11, QLatin1Char(' '));
        row.lat = *lat;
        row.lon = *lon;
        reading.rows.append(row);
    }
    reading.shortNamesCarryAltitude = Verif_Noms_Courts(reading.rows);
    return reading;
}
