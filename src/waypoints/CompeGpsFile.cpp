#include "waypoints/CompeGpsFile.h"

#include "common/CoordinateTexts.h"
#include "common/LeadingNumber.h"
#include "maps/PageText.h"
#include "waypoints/ShortNameCheck.h"
#include "waypoints/WaypointTexts.h"

#include <cmath>

namespace {
const QChar DegreeMark(0x00BA);

// "##.0000000" or "###.0000000" of the magnitude, the mark and the hemisphere letter; only a
// value above 0 is north or east.
QString positionPiece(const QString &cell, QChar positive, QChar negative)
{
    const double v = leadingNumber(cell);
    return patternNumber(std::fabs(v), 7, true, false) + DegreeMark + (v > 0 ? positive : negative);
}

// Cell 3 or 4 from a position piece: the number, a degree mark (whichever character the file
// has there: "º", "°", or what its code page made of it) and the hemisphere letter; "-" in front
// for the negative hemisphere. Nothing when the piece is no position in range.
std::optional<QString> coordinate(QStringView piece, QChar positive, QChar negative, double limit)
{
    if (piece.size() < 2)
        return std::nullopt;
    const QChar letter = piece.back().toUpper();
    if (letter != positive && letter != negative)
        return std::nullopt;
    QStringView number = piece.chopped(1);
    while (!number.isEmpty() && !number.back().isDigit() && number.back() != QLatin1Char('.'))
        number.chop(1);
    if (!coordinateValue(number, limit) || number.startsWith(QLatin1Char('-')))
        return std::nullopt;
    return letter == negative ? QLatin1Char('-') + number.toString() : number.toString();
}

// The pieces of a line at runs of blanks, each with where it starts.
QList<std::pair<qsizetype, QStringView>> blankSeparated(QStringView line)
{
    QList<std::pair<qsizetype, QStringView>> pieces;
    qsizetype k = 0;
    while (k < line.size()) {
        while (k < line.size() && (line[k] == QLatin1Char(' ') || line[k] == QLatin1Char('\t')))
            ++k;
        const qsizetype start = k;
        while (k < line.size() && line[k] != QLatin1Char(' ') && line[k] != QLatin1Char('\t'))
            ++k;
        if (k > start)
            pieces.append({start, line.sliced(start, k - start)});
    }
    return pieces;
}
} // namespace

QByteArray Ecrit_CompeGPS(const WaypointRows &rows, const QDateTime &now)
{
    const QString stamp = Date_Wpt(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss"));
    QString out = QStringLiteral("G  WGS 84\r\nU  1\r\n");
    for (const WaypointRow &row : rows) {
        out += QStringLiteral("W  ") + (row.code.isEmpty() ? QStringLiteral("_") : fieldSafe(row.code, u" ", QLatin1Char('_'))) + QStringLiteral(" A ")
            + positionPiece(row.lat, QLatin1Char('N'), QLatin1Char('S')) + QLatin1Char(' ')
            + positionPiece(row.lon, QLatin1Char('E'), QLatin1Char('W')) + QLatin1Char(' ') + stamp + QLatin1Char(' ')
            + patternNumber(leadingInt(row.alt), 6, true, false) + QLatin1Char(' ') + fieldSafe(row.desc)
            + QStringLiteral("\r\nw Waypoint,,,,,,,,,\r\n");
    }
    return out.toUtf8();
}

WaypointReading Lit_CompeGps(const QString &text)
{
    WaypointReading reading;
    reading.format = WaypointFormat::CompeGps;
    const QList<QStringView> lines = linesAtLineFeeds(text);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QStringView line = lines[k];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('U')) && line.sliced(1).trimmed() == QLatin1String("0")) {
            // Positions in UTM, which this program does not convert.
            reading.compeGpsUtm = true;
            reading.rows.clear();
            reading.badLines.clear();
            return reading;
        }
        if (line.isEmpty() || line[0] != QLatin1Char('W'))
            continue;
        // W, name, A, latitude, longitude, date, time, altitude, then the description.
        const auto pieces = blankSeparated(line);
        std::optional<QString> lat, lon;
        std::optional<double> alt;
        QStringView altitude;
        if (pieces.size() >= 8 && pieces[0].second == QLatin1String("W")) {
            lat = coordinate(pieces[3].second, QLatin1Char('N'), QLatin1Char('S'), 90);
            lon = coordinate(pieces[4].second, QLatin1Char('E'), QLatin1Char('W'), 180);
            altitude = pieces[7].second;
            alt = wholeNumber(altitude);
        }
        if (!lat || !lon || !alt || !plausibleAltitude(*alt)) {
            reading.badLines.append({static_cast<int>(k + 1), lines[k].toString()});
            continue;
        }
        WaypointRow row;
        row.code = pieces[1].second.toString();
        row.alt = altitude.left(altitude.indexOf(QLatin1Char('.'))).toString();
        if (pieces.size() > 8)
            row.desc = line.sliced(pieces[8].first).trimmed().toString();
        row.lat = *lat;
        row.lon = *lon;
        reading.rows.append(row);
    }
    reading.shortNamesCarryAltitude = Verif_Noms_Courts(reading.rows);
    return reading;
}
