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

// Cell 3 or 4 from a position piece: the number before the mark, "-" in front when the text
// after it (up to a further mark) is the negative hemisphere's letter.
std::optional<QString> coordinate(QStringView piece, QLatin1StringView negative)
{
    const qsizetype mark = piece.indexOf(DegreeMark);
    if (mark < 0)
        return std::nullopt;
    const qsizetype next = piece.indexOf(DegreeMark, mark + 1);
    const QStringView hemisphere = piece.mid(mark + 1, next < 0 ? -1 : next - mark - 1);
    const QString number = piece.left(mark).toString();
    return hemisphere.compare(negative, Qt::CaseInsensitive) == 0 ? QLatin1Char('-') + number : number;
}
} // namespace

QByteArray Ecrit_CompeGPS(const WaypointRows &rows, const QDateTime &now)
{
    const QString stamp = Date_Wpt(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss"));
    QString out = QStringLiteral("G  WGS 84\r\nU  1\r\n");
    for (const WaypointRow &row : rows) {
        out += QStringLiteral("W  ") + fieldSafe(row.code, u" ", QLatin1Char('_')) + QStringLiteral(" A ")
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
        const QStringView line = lines[k];
        if (line.isEmpty() || line[0] != QLatin1Char('W'))
            continue;
        const QList<QStringView> pieces = line.split(QLatin1Char(' '));
        std::optional<QString> lat, lon;
        if (pieces.size() >= 10 && pieces[2].size() == 6) {
            lat = coordinate(pieces[4], QLatin1StringView("S"));
            lon = coordinate(pieces[5], QLatin1StringView("W"));
        }
        if (!lat || !lon) {
            reading.badLines.append({static_cast<int>(k + 1), line.toString()});
            continue;
        }
        WaypointRow row;
        row.code = pieces[2].toString();
        row.alt = pieces[8].left(pieces[8].indexOf(QLatin1Char('.'))).toString();
        for (qsizetype p = 9; p < pieces.size(); ++p) {
            row.desc += pieces[p];
            row.desc += QLatin1Char(' ');
        }
        row.desc.remove(QLatin1Char('\r'));
        row.lat = *lat;
        row.lon = *lon;
        reading.rows.append(row);
    }
    reading.shortNamesCarryAltitude = Verif_Noms_Courts(reading.rows);
    return reading;
}
