#include "waypoints/InstrumentWaypoints.h"

#include "common/CoordinateTexts.h"
#include "common/LeadingNumber.h"
#include "waypoints/WaypointTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {
// At least four digits, "-" before a negative value: 50 gives 0050, -50 gives -0050.
QString fourDigits(int n)
{
    const QString digits = QString::number(std::abs(static_cast<long long>(n))).rightJustified(4, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// The 6015 altitude field of six characters: leading zeros as blanks (1250 gives "  1250", 0
// six blanks); a negative value right-aligned with its sign.
QString altitude615(int n)
{
    n = std::clamp(n, -99999, 999999);
    if (n < 0)
        return QString::number(n).rightJustified(6, QLatin1Char(' '));
    return Remp_Zero_Space(QString::number(n).rightJustified(6, QLatin1Char('0')), QStringLiteral(" "));
}

// The degrees-and-minutes text of a coordinate, its sign from the hemisphere text.
std::optional<QString> fromMinutes(const QString &text, int degreeDigits, const QString &sign)
{
    const std::optional<QString> degrees = degreesFromMinutesText(text.trimmed(), degreeDigits);
    if (!degrees)
        return std::nullopt;
    return sign + *degrees;
}

using LineReader = std::function<std::optional<WaypointRow>(const QStringList &fields)>;

// The frame of the three readers: lines at line feeds, fields at the separator, lines of fewer
// than three fields passed over, the others read or reported.
WaypointReading readAnswer(const QString &answer, WaypointFormat format, QChar separator, const LineReader &read)
{
    WaypointReading reading;
    reading.format = format;
    const QList<QStringView> lines = linesAtLineFeeds(answer);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QStringView line = lines[k];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1); // the line end the instrument sent is no part of the last field
        const QStringList fields = line.toString().split(separator);
        if (fields.size() < 3)
            continue;
        if (const std::optional<WaypointRow> row = read(fields))
            reading.rows.append(*row);
        else
            reading.badLines.append({static_cast<int>(k + 1), lines[k].toString()});
    }
    return reading;
}
} // namespace

UploadLines Ecrit_Wp(const WaypointRows &rows, UploadName mode)
{
    // The 17- and 16-character names of a row whose cells are already safe for their line.
    const auto names = [mode](const QString &code, const QString &desc) {
        if (mode == UploadName::Short) {
            const QString name16 = Complete_Space(Complete_Space(code, 6), 16);
            return std::pair{Complete_Space(name16, 17), name16};
        }
        const QString name17 = Complete_Space(mode == UploadName::Long ? desc : code + QLatin1Char(' ') + desc, 17);
        return std::pair{name17, name17.left(16)};
    };
    UploadLines lines;
    for (const WaypointRow &row : rows) {
        const double lat = leadingNumber(row.lat);
        const double lon = leadingNumber(row.lon);
        const QString latLetter = Hemisphere_Lat(lat);
        const QString lonLetter = Hemisphere_Long(lon);
        const QString code = nmeaSafe(row.code);
        const QString desc = nmeaSafe(row.desc);
        const auto [sentence17, sentence16] = names(code, desc);
        const QString name615 = names(fieldSafe(code, u";"), fieldSafe(desc, u";")).second;
        const int alt = leadingInt(row.alt);
        const QString position = Lat_DDMM(lat, QString()) + QLatin1Char(',') + latLetter + QLatin1Char(',')
            + Long_DDMM(lon, QString()) + QLatin1Char(',') + lonLetter + QStringLiteral(",,");
        const QString altitude = QLatin1Char(',') + fourDigits(alt) + QLatin1Char('*');
        lines.wp620.append(QStringLiteral("$PBRWPR,") + position + sentence17 + altitude);
        lines.wpFly.append(QStringLiteral("$PFMWPR,") + position + sentence16 + altitude);
        lines.wp615.append(name615 + QLatin1Char(';') + latLetter + QStringLiteral("  ") + Lat_DDMM(lat, QStringLiteral("'"))
                           + QLatin1Char(';') + lonLetter + QLatin1Char(' ') + Long_DDMM(lon, QStringLiteral("'"))
                           + QLatin1Char(';') + altitude615(alt) + QStringLiteral(";   400"));
    }
    return lines;
}

WaypointReading Lit_6020(const QString &answer)
{
    return readAnswer(answer, WaypointFormat::Answer6020, QLatin1Char(','), [](const QStringList &f) -> std::optional<WaypointRow> {
        if (f.size() < 8)
            return std::nullopt;
        const std::optional<QString> lat = fromMinutes(f[1], 2, Signe_S(f[2]));
        const std::optional<QString> lon = fromMinutes(f[3], 3, Signe_W(f[4]));
        if (!lat || !lon)
            return std::nullopt;
        return WaypointRow{f[5], f[7].left(f[7].indexOf(QLatin1Char('*'))), f[6], *lat, *lon};
    });
}

WaypointReading Lit_6015(const QString &answer)
{
    return readAnswer(answer, WaypointFormat::Answer6015, QLatin1Char(';'), [](const QStringList &f) -> std::optional<WaypointRow> {
        if (f.size() < 4)
            return std::nullopt;
        // "N  45'12.345" and "E 006'07.890": the letter, then the position from column 4 or 3.
        const QString latText = f[1].mid(3, 9).remove(QLatin1Char('\''));
        const QString lonText = f[2].mid(2, 10).remove(QLatin1Char('\''));
        const std::optional<QString> lat = fromMinutes(latText, 2, Signe_S(f[1].left(1)));
        const std::optional<QString> lon = fromMinutes(lonText, 3, Signe_W(f[2].left(1)));
        if (!lat || !lon)
            return std::nullopt;
        return WaypointRow{f[0].left(6), f[3].trimmed(), f[0], *lat, *lon};
    });
}

WaypointReading Lit_Fly(const QString &answer)
{
    return readAnswer(answer, WaypointFormat::AnswerFly, QLatin1Char(','), [](const QStringList &f) -> std::optional<WaypointRow> {
        if (f.size() < 7)
            return std::nullopt;
        const QString latText = f[1].trimmed();
        const QString lonText = f[3].trimmed();
        if (latText.isEmpty() || lonText.isEmpty())
            return std::nullopt;
        // An altitude beyond any place (1e30) is no waypoint's, and no whole number either.
        const double metres = leadingNumber(f[5]);
        if (!plausibleAltitude(metres))
            return std::nullopt;
        const int tens = static_cast<int>(std::trunc(metres / 10));
        // The sentence's checksum is no part of the name.
        const QString name = f[6].left(f[6].indexOf(QLatin1Char('*')));
        return WaypointRow{name.left(3) + threeDigits(tens), Nettoie_Zero(f[5]), name,
                           Signe_S(f[2]) + Nettoie_Zero(latText), Signe_W(f[4]) + Nettoie_Zero(lonText)};
    });
}

std::optional<WaypointReading> Retour_GPS(const QString &answer)
{
    if (answer.contains(QLatin1String("$PBRWPS"), Qt::CaseInsensitive))
        return Lit_6020(answer);
    if (answer.contains(QLatin1String("$PFMWPL"), Qt::CaseInsensitive))
        return Lit_Fly(answer);
    if (answer.contains(QLatin1Char(';')))
        return Lit_6015(answer);
    return std::nullopt;
}
