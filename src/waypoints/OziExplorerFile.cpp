#include "waypoints/OziExplorerFile.h"

#include "common/Cp1252.h"
#include "common/LeadingNumber.h"
#include "maps/PageText.h"
#include "waypoints/ShortNameCheck.h"
#include "waypoints/WaypointTexts.h"

#include <cmath>

namespace {
const QLatin1String CrLf("\r\n");

// "+####.000000" right-aligned in 11 characters: " +45.863400", "   -.500000".
QString coordinateField(const QString &cell)
{
    return Space_Gauche(patternNumber(leadingNumber(cell), 6, true, true), 11);
}

// Metres written as whole feet; 0 and below go unconverted.
QString feetField(const QString &cell)
{
    int a = leadingInt(cell);
    if (a > 0)
        a = static_cast<int>(a * 3.280839895);
    return Space_Gauche(QString::number(a), 5);
}

// Field n (from 1), trimmed; empty beyond the last.
QString field(const QList<QStringView> &fields, int n)
{
    return n <= fields.size() ? fields[n - 1].trimmed().toString() : QString();
}
} // namespace

QByteArray Ecrit_Ozi(const WaypointRows &rows)
{
    QString out = QStringLiteral("OziExplorer Waypoint File Version 1.0\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n");
    const QString comma = QStringLiteral(",");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const WaypointRow &row = rows[i];
        out += Space_Gauche(QString::number(i + 1), 4) + comma + Complete_Space(fieldSafe(row.code, comma), 7) + comma
            + coordinateField(row.lat) + comma + coordinateField(row.lon) + QStringLiteral(",,0,1,3,0,65535,")
            + Complete_Space(fieldSafe(row.desc, comma), 17) + QStringLiteral(",0,0,0,") + feetField(row.alt)
            + QStringLiteral(",6,0,17") + CrLf;
    }
    return encodeCp1252(out);
}

WaypointReading Lit_Ozi(const QString &text)
{
    WaypointReading reading;
    reading.format = WaypointFormat::Ozi;
    QList<QStringView> pieces = linesAtLineFeeds(text);
    if (pieces.size() == 1)
        pieces = QStringView(text).split(QLatin1Char('\r'));
    for (qsizetype k = 4; k < pieces.size(); ++k) {
        const QStringView piece = pieces[k];
        const QList<QStringView> fields = piece.split(QLatin1Char(','));
        const QString name = field(fields, 2);
        if (name.isEmpty()) {
            if (!piece.trimmed().isEmpty())
                reading.badLines.append({static_cast<int>(k + 1), piece.toString()});
            continue;
        }
        WaypointRow row;
        row.code = name;
        // Feet to metres by the international foot: every altitude this program writes comes
        // back as it was.
        double metres = leadingInt(field(fields, 15)) * 0.3048;
        if (metres < 0) {
            // No altitude (OziExplorer writes -777): the one a six-character short name holds.
            metres = name.size() == 6 ? leadingNumber(QString(name.mid(3, 3) + QLatin1Char('0'))) : 0;
        }
        const double whole = std::round(metres);
        row.alt = whole == 0 ? QString() : QString::number(whole, 'f', 0);
        row.desc = field(fields, 11);
        row.lat = field(fields, 3);
        row.lon = field(fields, 4);
        reading.rows.append(row);
    }
    reading.shortNamesCarryAltitude = Verif_Noms_Courts(reading.rows);
    return reading;
}
