/*
 * Rebuilds an IGC flight from a Flymaster's binary packets. flymDecode walks the packets in order
 * with two running values, the header texts and the current fix. A key position overwrites the fix
 * and a change group adds to it, and each of them appends one B record, so packet order decides
 * the result. The header records are written at the first key position, because their date comes
 * from it. The closing records are added only when such a position arrived.
 */
#include "instruments/FlymasterPackets.h"

#include "common/CoordinateTexts.h"

#include <QtEndian>

#include <cmath>

namespace {

constexpr int HeaderPayload = 61;
constexpr int KeyPayload = 17;

// Offsets count from the start of the packet, so the payload begins at 3. Nothing here checks the
// bounds: callers test the packet's length first.
template<typename T>
T at(const QByteArray &packet, int offset)
{
    return qFromLittleEndian<T>(packet.constData() + offset);
}

// A header text field: empty when its first byte is 0, else its bytes up to the first NUL.
QString field(const QByteArray &packet, int offset, int width)
{
    const QByteArray bytes = packet.mid(offset, width);
    if (bytes.isEmpty() || bytes[0] == '\0')
        return {};
    // A text that fills its whole width has no NUL and is taken complete.
    const qsizetype end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

QString padded(int value, int width)
{
    // The minus sign uses one place of the width: -12 in width 5 gives "-0012", and 12 gives
    // "00012". A longer number is not cut.
    if (value < 0)
        return u'-' + QString::number(-value).rightJustified(width - 1, u'0');
    return QString::number(value).rightJustified(width, u'0');
}

// Stays empty until an A0A0 packet has been decoded.
struct Header
{
    QString firmware, hardware, serial, competition, pilot, brand, model;
};

struct Fix
{
    double latitude = 0;
    double longitude = 0; // west positive, as the packets give it
    qint16 gpsAltitude = 0;
    qint16 pressure = 0;
    QDateTime time;
};

QString bRecord(const Fix &fix, bool valid)
{
    // The packets count west as positive, so the longitude changes sign here. Pressure altitude
    // comes before GPS altitude, five characters each.
    return u'B' + fix.time.toString(QStringLiteral("HHmmss")) + Lat_IGC(fix.latitude) + Long_IGC(-fix.longitude)
           + (valid ? u'A' : u'V') + padded(flymPressureAltitude(fix.pressure), 5) + padded(fix.gpsAltitude, 5)
           + QStringLiteral("\r\n");
}

QString headerRecords(const Header &h, const QDateTime &time)
{
    QString out;
    out += QStringLiteral("AXQV FLYMASTER S/N ") + h.serial + QStringLiteral("\r\n");
    out += QStringLiteral("HFDTE") + time.toString(QStringLiteral("ddMMyy")) + QStringLiteral("\r\n");
    out += QStringLiteral("HFPLTPILOT:") + h.pilot + QStringLiteral("\r\n");
    out += QStringLiteral("HFGTYGLIDERTYPE:") + h.brand + u' ' + h.model + QStringLiteral("\r\n");
    out += QStringLiteral("HPCIDCOMPETITIONID: ") + h.competition + QStringLiteral("\r\n");
    out += QStringLiteral("HFRFWFIRMWAREVERSION: ") + h.firmware + QStringLiteral("\r\n");
    out += QStringLiteral("HFRHWHARDWAREVERSION: ") + h.hardware + QStringLiteral("\r\n");
    return out;
}

} // namespace

QString flymPacketId(const QByteArray &packet)
{
    if (packet.size() < 2)
        return {};
    // Without the cast, a byte such as 0xA0 would be negative where char is signed and would come
    // out as a longer text. A packet too short for an id gets an empty one, which matches no
    // branch in flymDecode.
    return QString::number(static_cast<unsigned char>(packet[0]), 16).toUpper()
           + QString::number(static_cast<unsigned char>(packet[1]), 16).toUpper();
}

int flymPressureAltitude(int pressure)
{
    // 9000, that is 900 hPa, gives 988 m, and a pressure above 1013.25 hPa gives a negative
    // altitude. fabs keeps the base of pow from being negative, which with this exponent would
    // yield NaN.
    const double hpa = std::fabs(pressure / 10.0 / 1013.25);
    return static_cast<int>(std::trunc(44307.69 * (1.0 - std::pow(hpa, 0.190284))));
}

FlymasterDecoding flymDecode(const QList<QByteArray> &packets, const FlymasterDefaults &defaults,
                             const ProgramVersion &version, const QDateTime &now)
{
    // Plain calendar arithmetic from the packets' time base, never shifted by a zone.
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    QString text;
    bool keySeen = false;
    Header header;
    Fix fix;
    // The date and clock reading of now are relabelled as UTC, not converted. They serve only
    // changes that come before a key position.
    fix.time = QDateTime(now.date(), now.time(), Qt::UTC);

    if (packets.size() >= 2) {
        for (const QByteArray &packet : packets) {
            const QString id = flymPacketId(packet);
            const int length = packet.size() >= 3 ? static_cast<unsigned char>(packet[2]) : 0;
            // Three leading bytes, the payload and the check byte make length + 4: a header with L
            // = 61 needs 65 bytes.
            if (packet.size() < length + 4)
                continue; // never read beyond what arrived
            if (id == u"A0A0") {
                // The last text starts at byte 49 and is 15 wide, so it ends where a payload of 61
                // bytes does.
                if (length < HeaderPayload)
                    continue;
                header.firmware = QString::number(at<qint16>(packet, 3));
                header.hardware = QString::number(at<qint16>(packet, 5));
                header.serial = QString::number(at<qint32>(packet, 7));
                header.competition = field(packet, 11, 8);
                header.pilot = field(packet, 19, 15);
                header.brand = field(packet, 34, 15);
                header.model = field(packet, 49, 15);
                if (header.pilot.isEmpty())
                    header.pilot = defaults.pilot;
                if (header.brand.isEmpty())
                    header.brand = defaults.glider;
            } else if (id == u"A1A1") {
                // The time, the last value read, fills bytes 16 to 19, the end of a 17-byte
                // payload.
                if (length < KeyPayload)
                    continue;
                // Positions come in 60000ths of a degree: 2712345 gives 45.20575.
                fix.latitude = at<qint32>(packet, 4) / 60000.0;
                fix.longitude = at<qint32>(packet, 8) / 60000.0;
                fix.gpsAltitude = at<qint16>(packet, 12);
                fix.pressure = at<qint16>(packet, 14);
                // Seconds since the start of 2000: 86400 is 2 January. The value is widened to 64
                // bits first, because the absolute value of the lowest 32-bit number does not fit
                // in 32 bits.
                fix.time = base.addSecs(std::llabs(static_cast<qint64>(at<qint32>(packet, 16))));
                if (!keySeen) {
                    // This assignment replaces the text, so records from change groups that came
                    // before the first key position are dropped.
                    text = headerRecords(header, fix.time);
                    keySeen = true;
                }
                text += bRecord(fix, true);
            } else if (id == u"A2A2") {
                // Six bytes make a group, and a remainder is left unread: a length of 20 gives 3
                // groups.
                const int groups = length / 6;
                for (int j = 0; j < groups; ++j) {
                    const char *g = packet.constData() + 3 + 6 * j;
                    // The changes are signed bytes, -128 to 127, so 0xFF means one unit back. Each
                    // adds to the result of the group before it, so a group left out would shift
                    // every later fix up to the next key position.
                    fix.latitude += static_cast<qint8>(g[1]) / 60000.0;
                    fix.longitude += static_cast<qint8>(g[2]) / 60000.0;
                    fix.gpsAltitude = static_cast<qint16>(fix.gpsAltitude + static_cast<qint8>(g[3]));
                    fix.pressure = static_cast<qint16>(fix.pressure + static_cast<qint8>(g[4]));
                    fix.time = fix.time.addSecs(static_cast<qint8>(g[5]));
                    // The top bit of the group's first byte chooses between 'A' and 'V' in the
                    // record.
                    text += bRecord(fix, (static_cast<unsigned char>(g[0]) & 0x80) != 0);
                }
            }
        }
    }
    // Without a key position, the text holds at most records from change groups, counted from zero
    // values, and is returned as partial.
    if (!keySeen)
        return {std::nullopt, text};
    return {IgcClosing::append(text, version, now), {}};
}
