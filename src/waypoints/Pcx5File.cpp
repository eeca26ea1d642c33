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
    const QString digits = QString::number(std::fabs(v), 'f', 7).rightJustified(wholeDigits + 8, QLatin1Char('0'));
    return (v > 0 ? positive : negative) + digits;
}

// "00000", and for a value below 0 "-" and four digits, so that every altitude takes the five
// columns of its field.
QString altitude(const QString &cell)
{
    const int a = std::clamp(leadingInt(cell), -9999, 99999);
    if (a < 0)
        return QLatin1Char('-') + QString::number(-a).rightJustified(4, QLatin1Char('0'));
    return QString::number(a).rightJustified(5, QLatin1Char('0'));
}
} // namespace

QByteArray Ecrit_PCX(const WaypointRows &rows, const QDateTime &now)
{
    const QString stamp = Date_Wpt(now.date()) + QLatin1Char(' ') + now.time().toString(QStringLiteral("HH:mm:ss"));
    QString out = header().join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    for (const WaypointRow &row : rows) {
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
    for (const QStringView line : linesAtLineFeeds(text)) {
        if (line.isEmpty() || line[0].toUpper() != QLatin1Char('W'))
            continue;
        const QString piece = line.toString();
        WaypointRow row;
        row.code = piece.mid(3, 6);
        row.alt = Nettoie_Zero(PCX_Alti(piece.mid(54, 5)));
        row.desc = PCX_Description(piece);
        row.lat = Nettoie_Zero(PCX_Lat(piece.mid(10, 11)));
        row.lon = Nettoie_Zero(PCX_Long(piece.mid(22, 12)));
        reading.rows.append(row);
    }
    reading.shortNamesCarryAltitude = Verif_Noms_Courts(reading.rows);
    return reading;
}
