#include "airspace/OpenAirParser.h"

#include "airspace/OpenAirValues.h"
#include "common/Cp1252.h"
#include "common/LeadingNumber.h"

#include <QStringDecoder>

#include <cmath>

namespace {

QChar upper(QStringView line, int position)
{
    return position <= line.size() ? line[position - 1].toUpper() : QChar();
}

// The text of a line from position n (counted from 1).
QStringView from(QStringView line, int n)
{
    return n - 1 < line.size() ? line.mid(n - 1) : QStringView();
}

bool isTrimmedEmpty(QStringView line)
{
    return line.trimmed().isEmpty();
}

// "TO" and "TC" declare a terrain polygon, which is no part of an airspace zone.
bool isTerrainStart(QStringView line)
{
    return line.size() >= 2 && line[0].toUpper() == u'T' && (line[1].toUpper() == u'O' || line[1].toUpper() == u'C');
}

// Records that cannot change a zone's outline or its limits, left as they are: every "A" record
// but "AC", "AN", "AL" and "AH" (labels, types, identifiers, frequencies, stations, activation
// times, transponder codes: AT, AY, AI, AF, AR, AG, AA, AX and the like), the drawing styles
// ("SP", "SB") and airway segments ("DY"), which this program does not draw.
bool isOutlineNeutralRecord(QChar a, QChar b)
{
    if (a == u'A')
        return b != u'C' && b != u'N' && b != u'L' && b != u'H';
    if (a == u'S')
        return b == u'P' || b == u'B';
    if (a == u'D')
        return b == u'Y';
    return false;
}

// Arc angles beyond two turns would only draw the same circle again (and cost a point per
// degree), so such a "DA" line is refused.
constexpr int MaxArcAngle = 720;

struct ZoneReader
{
    const QStringList &lines;
    OpenAirReading &reading;
    ZA zone;
    ZoneBounds bounds;
    int direction = DirectionDefault;
    bool named = false;
    bool skipped = false;

    void problem(int index, bool skipZone)
    {
        reading.problems.append({index + 1, lines[index], skipZone});
        if (skipZone)
            skipped = true;
    }

    void addCentre(QStringView text, int index)
    {
        bool ok = false;
        zone.X_Center.append(Decodage_Coord(text, nullptr, &ok));
        if (!ok)
            problem(index, true);
    }

    void addArc(ZoneArc arc)
    {
        arc.Direction = direction;
        arc.LastPoint = int(zone.DP_Coord.size()) - 1;
        arc.Centre = int(zone.X_Center.size()) - 1;
        zone.Arcs.append(arc);
    }

    // Reads one record of the zone; true when the record ends it.
    bool record(int index)
    {
        const QString &line = lines[index];
        const QChar a = upper(line, 1);
        const QChar b = upper(line, 2);
        if (a == u'A' && b == u'N') {
            zone.Name = from(line, 4).toString().replace(u'\'', u' ');
            // A blank name names nothing: such a zone could be neither listed nor stored.
            named = !zone.Name.trimmed().isEmpty();
        } else if (a == u'A' && b == u'L') {
            const AltitudeLimit floor = Decodage_Limite(from(line, 3).trimmed());
            zone.Floor = floor.metres;
            zone.FloorRef = floor.reference;
            zone.Is_A_TMA = zone.Floor != 0;
            if (!floor.ok)
                problem(index, true);
        } else if (a == u'A' && b == u'H') {
            const AltitudeLimit ceiling = Decodage_Limite(from(line, 3).trimmed());
            zone.Ceiling = ceiling.metres;
            zone.CeilingRef = ceiling.reference;
            if (!ceiling.ok)
                problem(index, true);
        } else if (a == u'D' && b == u'P') {
            bool ok = false;
            zone.DP_Coord.append(Decodage_Coord(from(line, 4), &bounds, &ok));
            if (!ok)
                problem(index, true);
        } else if (a == u'D' && b == u'B') {
            const QList<QStringView> fields = from(line, 4).split(u',');
            bool ok1 = false;
            bool ok2 = false;
            if (fields.size() >= 2) {
                const Coord p1 = Decodage_Coord(fields[0], &bounds, &ok1);
                const Coord p2 = Decodage_Coord(fields[1], &bounds, &ok2);
                if (ok1 && ok2) {
                    ZoneArc arc;
                    arc.IsDB = true;
                    arc.Ends = {p1.Latitude, p2.Latitude, p1.Longitude, p2.Longitude};
                    addArc(arc);
                }
            }
            if (!(ok1 && ok2))
                problem(index, true);
            else if (zone.X_Center.isEmpty())
                problem(index, false); // an arc without a centre cannot be drawn
        } else if (a == u'D' && b == u'A') {
            const QList<QStringView> fields = from(line, 4).split(u',');
            bool ok = fields.size() >= 3;
            double nm = 0;
            double start = 0;
            double end = 0;
            if (ok) {
                bool okR = false;
                bool okS = false;
                bool okE = false;
                nm = fields[0].trimmed().toDouble(&okR);
                start = fields[1].trimmed().toDouble(&okS);
                end = fields[2].trimmed().split(u' ', Qt::SkipEmptyParts).value(0).toDouble(&okE);
                ok = okR && okS && okE && nm >= 0 && nm <= MaxRadiusNm && std::abs(start) <= MaxArcAngle
                    && std::abs(end) <= MaxArcAngle;
            }
            if (!ok) {
                problem(index, true);
            } else {
                zone.Radius = nm * 1852;
                ZoneArc arc;
                arc.Angles = {start, end, zone.Radius};
                addArc(arc);
                if (zone.X_Center.isEmpty())
                    problem(index, false);
            }
        } else if (a == u'D' && b == u'C') {
            if (zone.X_Center.isEmpty()) {
                problem(index, false); // a circle without a centre: the line is left out
                return false;
            }
            bool ok = false;
            zone.Radius = Decodage_Rayon(line, &ok);
            if (!ok)
                problem(index, true);
            else
                Limites_Cercle(zone.X_Center.last(), zone.Radius, bounds);
            return true;
        } else if (a == u'V' && upper(line, 3) == u'X') {
            addCentre(from(line, 5), index);
        } else if (a == u'V' && upper(line, 3) == u'D') {
            direction = upper(line, 5) == u'-' ? DirectionAnticlockwise : DirectionClockwise;
            const qsizetype x = line.indexOf(u"V X=", 0, Qt::CaseInsensitive);
            if (x >= 0) {
                addCentre(QStringView(line).mid(x + 4), index);
            }
        } else if (a == u'V') {
            // other variables (W=, Z=) change nothing here
        } else if (a == u' ' || a == u'\t') {
            problem(index, false); // an indented line is no record: it is left out
        } else if (!isOutlineNeutralRecord(a, b)) {
            // An unknown record: what it meant cannot be known, so the zone is not drawn from
            // half of its text.
            problem(index, true);
        }
        return false;
    }
};

} // namespace

bool isZoneStart(QStringView line)
{
    return line.size() >= 2 && line[0].toUpper() == u'A' && line[1].toUpper() == u'C' && !isTrimmedEmpty(line);
}

QStringList openAirLines(const QString &text)
{
    QStringList lines;
    lines.reserve(text.size() / 24 + 1);
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

int Decodage_Zone(const QStringList &lines, int first, OpenAirReading &reading)
{
    ZoneReader r{lines, reading, {}, {}, DirectionDefault, false, false};
    const QString &acLine = lines[first];
    // The class is the field after "AC"; a comment after it ("* ...") is not part of it.
    QStringView classText = from(acLine, 3);
    const qsizetype star = classText.indexOf(u'*');
    if (star >= 0)
        classText = classText.left(star);
    r.zone.Classe = blankFields(classText).value(0).toString();
    r.zone.Code_Ascii.reserve(1024);
    r.zone.Code_Ascii = Nettoie_Ligne(acLine);
    ++reading.zoneStarts;

    const int last = int(lines.size()) - 1;
    int result = last;
    for (int i = first + 1; i <= last; ++i) {
        const QString &line = lines[i];
        const QStringView trimmed = QStringView(line).trimmed();
        if (trimmed.isEmpty())
            continue;
        const bool comment = trimmed.startsWith(u'*');
        if (comment)
            continue;
        // The next zone, or a terrain element, ends this one before its line.
        if (isZoneStart(line) || isTerrainStart(line)) {
            result = i - 1;
            break;
        }
        if (!trimmed.startsWith(u"AC", Qt::CaseInsensitive))
            r.zone.Code_Ascii += Nettoie_Ligne(line);
        if (r.record(i)) {
            result = i - 1;
            break;
        }
    }

    ZA &z = r.zone;
    if (!r.named) {
        // Left out without a word, such a zone would be missing from the map: it is listed under
        // its class and the line where it starts.
        ++reading.unnamedZones;
        z.Name = reading.unnamedForm.arg(z.Classe, QString::number(first + 1));
        // Written out again (export, merge, instrument copies), the zone keeps that name.
        const qsizetype afterClass = z.Code_Ascii.indexOf(u"\r\n") + 2;
        z.Code_Ascii.insert(afterClass, QStringLiteral("AN ") + z.Name + QStringLiteral("\r\n"));
    }
    if (!r.skipped) {
        z.LatMini = r.bounds.LatMini;
        z.LatMaxi = r.bounds.LatMaxi;
        z.LongMini = r.bounds.LongMini;
        z.LongMaxi = r.bounds.LongMaxi;
        z.gmCenter.Latitude = (z.LatMaxi - z.LatMini) / 2 + z.LatMini;
        z.gmCenter.Longitude = (z.LongMaxi - z.LongMini) / 2 + z.LongMini;
        if (!z.hasBox())
            z.gmCenter = {};
        reading.zones.append(std::move(z));
    }
    return result;
}

OpenAirReading readOpenAir(const QString &text, const QString &unnamedForm)
{
    OpenAirReading reading;
    reading.unnamedForm = unnamedForm;
    const QStringList lines = openAirLines(text);
    const int last = int(lines.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        if (isZoneStart(lines[i]))
            i = Decodage_Zone(lines, i, reading);
    }
    return reading;
}

int Compte_Zones(const QString &text)
{
    int count = 0;
    for (const QString &line : openAirLines(text))
        if (isZoneStart(line))
            ++count;
    return count;
}

QString openAirText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return decodeCp1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
