/*
 * Converts between the settings record and the instrument's text files. Make_Setup and Make_Header
 * build whole files from a record; the three Decodage functions cut given bytes into items or
 * lines and take values with secondPart. Keys are not checked, so the order alone decides which
 * field is set, and the lines of Make_Setup must stay in step with the table in Decodage_Param.
 * The readers store as they go: after false, the target may hold a mix of new and old values.
 */
#include "instruments/skytraxx/SkyParam.h"

#include "common/LeadingNumber.h"
#include "waypoints/WaypointTexts.h"

#include <QList>

#include <cmath>

namespace {

// The text between the first and second ":" of an item, or to its end; nothing without ":".
bool secondPart(QByteArrayView item, QByteArrayView &value)
{
    // "Unit:1:x" gives "1"; "Unit:" gives an empty value and still true. `value` is a view into
    // the caller's bytes and must not outlive them.
    const qsizetype first = item.indexOf(':');
    if (first < 0)
        return false;
    QByteArrayView rest = item.sliced(first + 1);
    const qsizetype second = rest.indexOf(':');
    value = second < 0 ? rest : rest.first(second);
    return true;
}

// Drops the fraction toward zero (-3.9 gives -3) and saturates at both ends, since casting a
// double that int32_t cannot hold is undefined in C++. NaN and infinities become 0.
int32_t integerPart(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double cut = std::trunc(value);
    if (cut >= 2147483647.0)
        return INT32_MAX;
    if (cut <= -2147483648.0)
        return INT32_MIN;
    return int32_t(cut);
}

QByteArray twoDecimals(double value)
{
    // QByteArray::number never follows the locale: the point stays a point.
    QByteArray text = QByteArray::number(value, 'f', 2);
    // A small negative such as -0.004 is formatted as "-0.00"; the sign is removed so that zero
    // has one spelling in the file.
    if (text == "-0.00")
        text = "0.00";
    return text;
}

} // namespace

// Bytes from the first zero on are dropped before storing, so two texts that read alike also
// compare equal in the record's operator==.
QByteArray Sky_Param::stored(const QString &text, int width)
{
    QByteArray bytes = text.toLatin1();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes.left(width);
}

QString Sky_Param::field(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

QByteArray Make_Setup(const Sky_Param &p)
{
    QByteArray out;
    const auto line = [&out](const char *key, const QByteArray &value) {
        out += key;
        out += ':';
        out += value;
        out += ";\r\n";
    };
    const auto integer = [](int32_t v) { return QByteArray::number(v); };
    line("Sinkton", twoDecimals(p.Sinkton));
    line("Steigton", twoDecimals(p.Steigton));
    line("Timeoffset", integer(p.Timeoffset));
    line("Trackinterval", integer(p.Trackinterval));
    line("Lautstaerke", integer(p.Lautstaerke));
    line("Feld1", integer(p.Feld1));
    line("Feld2", integer(p.Feld2));
    line("Feld3", integer(p.Feld3));
    line("Sprache", integer(p.Sprache));
    line("Contrast", integer(p.Contrast));
    line("AirspaceWarnDistanceV", integer(p.AirspaceWarnDistanceV));
    line("TOffset", integer(p.TOffset));
    line("AirspaceWarnDistanceH", integer(p.AirspaceWarnDistanceH));
    line("Unit", integer(p.Unit));
    line("CoordinateFormat", integer(p.CoordinateFormat));
    line("Integralzeit", integer(p.Integralzeit));
    line("SensorAging", integer(p.SensorAging));
    line("VarioMaxToneFreq", integer(p.VarioMaxToneFreq));
    line("VarioDamping", integer(p.VarioDamping));
    line("TonePitch", integer(p.TonePitch));
    line("AutoSilent", integer(p.AutoSilent));
    line("ToneDistance", integer(p.ToneDistance));
    line("MapProjection", integer(p.MapProjection));
    out += "EndConfig\r\n";
    return out;
}

bool Decodage_Param(QByteArrayView text, Sky_Param &p)
{
    // Indexed by item position. Entries 0 and 1 are null because those two items are doubles,
    // stored by name in the loop, which must not dereference them.
    int32_t *integers[23] = {nullptr,
                             nullptr,
                             &p.Timeoffset,
                             &p.Trackinterval,
                             &p.Lautstaerke,
                             &p.Feld1,
                             &p.Feld2,
                             &p.Feld3,
                             &p.Sprache,
                             &p.Contrast,
                             &p.AirspaceWarnDistanceV,
                             &p.TOffset,
                             &p.AirspaceWarnDistanceH,
                             &p.Unit,
                             &p.CoordinateFormat,
                             &p.Integralzeit,
                             &p.SensorAging,
                             &p.VarioMaxToneFreq,
                             &p.VarioDamping,
                             &p.TonePitch,
                             &p.AutoSilent,
                             &p.ToneDistance,
                             &p.MapProjection};
    qsizetype start = 0;
    for (int index = 0; index <= 22; ++index) {
        if (start > text.size())
            return false; // fewer than 23 items
        const qsizetype end = text.indexOf(';', start);
        const QByteArrayView item = text.sliced(start, (end < 0 ? text.size() : end) - start);
        // Without a closing ";" start goes one past the size, so the next pass reports too few
        // items. After a final ";" it equals the size: the next item is empty and fails in
        // secondPart. The CR LF after a ";" falls into the next item's key part, where it is
        // ignored.
        start = end < 0 ? text.size() + 1 : end + 1;
        QByteArrayView value;
        if (!secondPart(item, value))
            return false;
        const double number = leadingNumber(QString::fromLatin1(value));
        if (index == 0)
            p.Sinkton = number;
        else if (index == 1)
            p.Steigton = number;
        else
            *integers[index] = integerPart(number);
    }
    return true;
}

QByteArray Make_Header(const Sky_Param &p)
{
    const auto padded = [](const QString &text) { return Complete_Space(text, Sky_Param::TextWidth).toLatin1(); };
    QByteArray out;
    out += "ID" + p.ID().toLatin1() + '\n';
    out += "HOPLTPILOT: " + padded(p.Pilote()) + '\n';
    out += "HOGTYGLIDERTYPE: " + padded(p.Voile()) + '\n';
    out += "HOCCLCOMPETITION CLASS: " + padded(p.Classe_Compet()) + '\n';
    out += "CIVILID: 0000000\n";
    out += "COMPID: 0000\n";
    return out;
}

bool Decodage_IGCHeader(QByteArrayView text, Sky_Param &p)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf('\n', start);
        QByteArrayView line = text.sliced(start, (end < 0 ? text.size() : end) - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines << line;
        if (end < 0)
            break;
        start = end + 1;
    }
    if (!lines.isEmpty()) {
        // "ID" then up to four bytes; an identifier of one to three bytes is read too, so that
        // writing the header back never erases it.
        const QByteArrayView first = lines.first();
        // "IDAB" gives "AB", and a bare "ID" empties the identifier. Without that prefix six bytes
        // are needed: "XX1234" gives "1234", while a shorter line leaves the identifier as it was.
        // Either way sliced(2) stays within the line.
        if (first.startsWith("ID") || first.size() > 5)
            p.setID(QString::fromLatin1(first.sliced(2)));
    }
    for (int i = 1; i <= 3; ++i) {
        if (i >= lines.size())
            return false;
        QByteArrayView value;
        if (!secondPart(lines[i], value))
            return false;
        const QString text = QString::fromLatin1(value);
        if (i == 1)
            p.setPilote(text);
        else if (i == 2)
            p.setVoile(text);
        else
            p.setClasse_Compet(text);
    }
    return true;
}

bool Decodage_Serial(QByteArrayView text, QString &firmware, QString &serialNo)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (true) {
        // Unlike in Decodage_IGCHeader, a lone LF stays inside its line and does not advance the
        // count on which lines[2] depends.
        const qsizetype end = text.indexOf("\r\n", start);
        lines << text.sliced(start, (end < 0 ? text.size() : end) - start);
        if (end < 0)
            break;
        start = end + 2;
    }
    QByteArrayView value;
    if (lines.isEmpty() || !secondPart(lines[0], value))
        return false;
    firmware = QString::fromLatin1(value);
    if (lines.size() < 3 || !secondPart(lines[2], value))
        return false;
    serialNo = QString::fromLatin1(value);
    return true;
}
