/*
 * Turns waypoint rows into OziExplorer text and such text back into rows. Writing builds the text
 * record by record through the field helpers and encodes it at the very end, while the count of
 * unkept names runs the same encoding on the shortened cells. Reading takes text that is already
 * decoded, sorts its lines into rows and reported lines, then lets Verif_Noms_Courts look at the
 * result. Altitudes are feet in the file and whole metres in the rows.
 */
#include "waypoints/OziExplorerFile.h"

#include "common/Cp1252.h"
#include "common/LeadingNumber.h"
#include "maps/PageText.h"
#include "waypoints/ShortNameCheck.h"
#include "waypoints/WaypointTexts.h"

#include <algorithm>
#include <cmath>

namespace {
const QLatin1String CrLf("\r\n");

// "+####.000000" right-aligned in 11 characters: " +45.863400", "   -.500000".
QString coordinateField(const QString &cell)
{
    return Space_Gauche(patternNumber(leadingNumber(cell), 6, true, true), 11);
}

// OziExplorer's altitude for "none".
constexpr int NoAltitude = -777;

// Metres written as whole feet, rounded, below sea level too; an altitude that would read as
// OziExplorer's "none" is written one foot lower.
QString feetField(const QString &cell)
{
    const double metres = leadingNumber(cell);
    // An implausible altitude is written as 0 feet. 1000 m gives 3280.84, written 3281; Lit_Ozi
    // turns that into 1000.05 m and rounds it to 1000.
    long long feet = plausibleAltitude(metres) ? std::llround(metres / 0.3048) : 0;
    // -236.8 m would give -777; it is written -778, which reads back as -237 m.
    if (feet == NoAltitude)
        --feet;
    return Space_Gauche(QString::number(feet), 5);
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
        // The fixed commas put the description in field 11 and the altitude in field 15, where
        // Lit_Ozi looks for them.
        out += Space_Gauche(QString::number(i + 1), 4) + comma + Complete_Space(fieldSafe(row.code, comma), 7) + comma
            + coordinateField(row.lat) + comma + coordinateField(row.lon) + QStringLiteral(",,0,1,3,0,65535,")
            + Complete_Space(fieldSafe(row.desc, comma), 17) + QStringLiteral(",0,0,0,") + feetField(row.alt)
            + QStringLiteral(",6,0,17") + CrLf;
    }
    return encodeCp1252(out);
}

qsizetype Ozi_UnkeptNames(const WaypointRows &rows)
{
    // A text is kept when encoding and decoding give it back unchanged; a row counts once even if
    // both its texts fail.
    const auto kept = [](const QString &text) { return decodeCp1252(encodeCp1252(text)) == text; };
    return std::count_if(rows.cbegin(), rows.cend(), [&](const WaypointRow &row) {
        return !kept(row.code.left(7)) || !kept(row.desc.left(17)); // what the record holds
    });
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
        // Feet to metres by the international foot both ways: every altitude this program
        // writes comes back as it was, to the metre.
        const QString feet = field(fields, 15);
        // Nothing here means the field is empty or no number; the test below reports only the
        // second, and an empty field counts as 0 m.
        const std::optional<double> feetValue = wholeNumber(feet);
        double metres = feetValue.value_or(0) * 0.3048;
        if (!feet.isEmpty() && (!feetValue || !plausibleAltitude(metres))) {
            reading.badLines.append({static_cast<int>(k + 1), piece.toString()});
            continue;
        }
        // -777 feet is -236.8 m and so passes the altitude check above; it is replaced only here.
        if (feetValue && std::lround(*feetValue) == NoAltitude) {
            // No altitude: the one a six-character short name holds.
            metres = name.size() == 6 ? leadingNumber(QString(name.mid(3, 3) + QLatin1Char('0'))) : 0;
        }
        const QString lat = field(fields, 3);
        const QString lon = field(fields, 4);
        if (!coordinateValue(lat, 90) || !coordinateValue(lon, 180)) {
            reading.badLines.append({static_cast<int>(k + 1), piece.toString()});
            continue;
        }
        WaypointRow row;
        row.code = name;
        const double whole = std::round(metres);
        // Sea level and a missing altitude both become an empty cell.
        row.alt = whole == 0 ? QString() : QString::number(whole, 'f', 0);
        row.desc = field(fields, 11);
        row.lat = lat;
        row.lon = lon;
        reading.rows.append(row);
    }
    reading.shortNamesCarryAltitude = Verif_Noms_Courts(reading.rows);
    return reading;
}
