/*
 * Turns the text fields of OpenAir records into numbers: limits into whole metres with a
 * reference, coordinates into signed degrees, radii into metres. Text that cannot be read is
 * reported through an ok flag rather than an exception, and the value returned beside it is not to
 * be relied on. Coordinates and circles can also widen a caller's bounds, which is how a zone's
 * box grows as its records are read.
 */
#include "airspace/OpenAirValues.h"

#include "common/LeadingNumber.h"
#include "common/Outils_Geo.h"

#include <cmath>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// A value of a coordinate piece: the whole piece must be a number.
double pieceValue(QStringView piece, bool &ok)
{
    bool good = false;
    const double v = piece.trimmed().toDouble(&good);
    if (!good || !std::isfinite(v))
        ok = false;
    return good ? v : 0;
}

double degreesOf(QStringView text, bool &ok)
{
    const QList<QStringView> pieces = text.split(u':');
    if (pieces.size() != 2 && pieces.size() != 3) {
        ok = false;
        return 0;
    }
    // The hemisphere letter may be glued to the last piece (45:37:56N).
    QStringView last = pieces.last();
    while (!last.isEmpty() && last.back().isLetter())
        last.chop(1);
    // With two pieces the last holds decimal minutes, with three it holds seconds: 45:30 gives
    // 45.5 and 45:30:36 gives 45.51.
    double v = pieceValue(pieces[0], ok) + pieceValue(pieces.size() == 2 ? last : pieces[1], ok) / 60;
    if (pieces.size() == 3)
        v += pieceValue(last, ok) / 3600;
    return v;
}

} // namespace

// The fields are views into the given text, so that text must outlive them. Blanks at either end
// give no empty field.
QList<QStringView> blankFields(QStringView text)
{
    QList<QStringView> fields;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !isBlank(text[i]))
            ++i;
        if (i > start)
            fields.append(text.mid(start, i - start));
    }
    return fields;
}

QString Nettoie_Ligne(QStringView line)
{
    if (!line.isEmpty() && (line.back() == u'\n' || line.back() == u'\r'))
        line.chop(1);
    QString out;
    out.reserve(line.size() + 2);
    out.append(line);
    out.append(u"\r\n");
    return out;
}

AltitudeLimit Decodage_Limite(QStringView text)
{
    AltitudeLimit limit;
    text = text.trimmed();
    // A level or a height that no airspace can have (FL9e99, 1e15 ft) is no limit: it would not
    // even fit the field.
    if (text.startsWith(u"SFC", Qt::CaseInsensitive)) {
        limit.reference = RefGround;
        return limit;
    }
    if (text.startsWith(u"FL", Qt::CaseInsensitive)) {
        const double level = leadingNumber(text.mid(2));
        const QStringView digits = text.mid(2).trimmed();
        // The digit test refuses a sign or a letter after FL; the negated range also refuses a
        // value that is not a number.
        if (digits.isEmpty() || !digits.front().isDigit() || !(level >= 0 && level <= MaxFlightLevel)) {
            limit.ok = false;
            return limit;
        }
        limit.metres = int(std::trunc(std::trunc(level) * 30.48));
        limit.reference = RefFlightLevel;
        return limit;
    }
    const bool ground = text.contains(u"AGL", Qt::CaseInsensitive) || text.contains(u"GND", Qt::CaseInsensitive)
        || text.contains(u"SFC", Qt::CaseInsensitive);
    limit.reference = ground ? RefGround : RefSeaLevel;
    qsizetype i = 0;
    while (i < text.size() && !text[i].isDigit())
        ++i;
    if (i == text.size()) {
        if (text.contains(u"UNL", Qt::CaseInsensitive))
            limit.metres = UnlimitedMetres;
        else if (!ground && !text.contains(u"MSL", Qt::CaseInsensitive))
            limit.ok = false; // no number and no reference: nothing a pilot could read
        return limit;
    }
    const qsizetype start = i;
    while (i < text.size() && text[i].isDigit())
        ++i;
    // A point counts as a fraction only when a digit follows it.
    if (i + 1 < text.size() && text[i] == u'.' && text[i + 1].isDigit()) {
        ++i;
        while (i < text.size() && text[i].isDigit())
            ++i;
    }
    bool ok = false;
    double metres = text.mid(start, i - start).toDouble(&ok);
    // Two characters are taken so that m must stand alone: in 2000 MSL they are MS, so the number
    // is feet and gives 609 m.
    const QStringView unit = text.mid(i).trimmed().left(2).trimmed();
    if (unit.compare(u"m", Qt::CaseInsensitive) != 0)
        metres *= 0.3048;
    // UnlimitedMetres itself is refused, so that value can come only from UNL.
    if (!ok || !(metres >= 0 && metres < UnlimitedMetres)) {
        limit.ok = false;
        return limit;
    }
    limit.metres = int(std::trunc(metres));
    return limit;
}

int Decodage_Alti(QStringView text)
{
    return Decodage_Limite(text).metres;
}

QString limitText(int metres, int reference)
{
    switch (reference) {
    // Rounding restores the level that truncation lowered: FL 95 is stored as 2895 m, and 2895 /
    // 30.48 is 94.98, shown as 95.
    case RefFlightLevel: return QStringLiteral("FL ") + QString::number(std::lround(metres / 30.48));
    case RefGround:
        return metres == 0 ? QStringLiteral("SFC") : QString::number(metres) + QStringLiteral(" m AGL");
    default: return metres >= UnlimitedMetres ? QStringLiteral("UNL") : QString::number(metres) + QStringLiteral(" m");
    }
}

Coord Decodage_Coord(QStringView text, ZoneBounds *bounds, bool *ok)
{
    Coord c;
    const qsizetype star = text.indexOf(u'*');
    if (star >= 0)
        text = text.left(star);
    QStringView latText;
    QStringView longText;
    bool south = false;
    bool west = false;
    for (QStringView part : blankFields(text)) {
        // The first field with a colon is the latitude and the next the longitude, whatever
        // letters stand beside them; the letters set only the signs.
        if (part.indexOf(u':') >= 1) {
            if (latText.isNull())
                latText = part;
            else
                longText = part;
        }
        if (part.contains(u'N', Qt::CaseInsensitive))
            south = false;
        if (part.contains(u'S', Qt::CaseInsensitive))
            south = true;
        if (part.contains(u'W', Qt::CaseInsensitive))
            west = true;
        if (part.contains(u'E', Qt::CaseInsensitive))
            west = false;
    }
    bool good = !latText.isNull() && !longText.isNull();
    if (!latText.isNull())
        c.Latitude = degreesOf(latText, good);
    if (!longText.isNull())
        c.Longitude = degreesOf(longText, good);
    if (south)
        c.Latitude = -c.Latitude;
    if (west)
        c.Longitude = -c.Longitude;
    if (good && (std::abs(c.Latitude) > 90 || std::abs(c.Longitude) > 180))
        good = false;
    // Widened even by an unreadable point; Decodage_Zone leaves out the zone of such a point, so
    // its box is not used.
    if (bounds)
        bounds->widen(c.Latitude, c.Longitude);
    if (ok)
        *ok = good;
    return c;
}

double Decodage_Rayon(QStringView line, bool *ok)
{
    const QList<QStringView> fields = blankFields(line);
    bool good = false;
    double nm = 0;
    if (fields.size() >= 2) {
        // Field 0 is the record's letters, so a radius glued to them is not read. DC 5 gives 9260
        // m.
        nm = fields[1].toDouble(&good);
        if (!good || !(nm >= 0 && nm <= MaxRadiusNm)) {
            good = false;
            nm = 0;
        }
    }
    if (ok)
        *ok = good;
    return nm * 1852;
}

void Limites_Cercle(const Coord &centre, double radius, ZoneBounds &bounds)
{
    for (const double bearing : {0.0, 90.0, 180.0, 270.0}) {
        const Coord d = Geo_Direct(centre, bearing, radius);
        bounds.widen(d.Latitude, d.Longitude);
    }
}
