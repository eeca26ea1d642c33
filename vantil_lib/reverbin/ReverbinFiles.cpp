/*
 * Packs zones into two in-memory files, outlines in one and fixed-size entries in the other. A
 * single pass appends each outline to the data and its entry to a side buffer. That buffer joins
 * the index last, because the count ahead of it is known only after the loop.
 */
#include "ReverbinFiles.h"

#include "airspace/ZoneGeojson.h"

#include <QtEndian>

#include <cmath>

namespace {

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void putI32(QByteArray &out, qint32 v)
{
    putU32(out, quint32(v));
}

qint32 e7(double degrees)
{
    // 180 degrees becomes 1,800,000,000, which still fits a signed 32-bit value.
    return qint32(std::lround(degrees * 1e7));
}

// UTF-8 of a text cut to at most `size` bytes without splitting a character, padded with zeros.
void putText(QByteArray &out, const QString &text, int size)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > size) {
        int cut = size;
        // bytes[cut] is the first byte dropped; while it continues a character, the cut moves
        // back. With size 8 and a two-byte letter at bytes 7 and 8, 7 bytes stay and one zero
        // follows.
        while (cut > 0 && (quint8(bytes[cut]) & 0xC0) == 0x80)
            --cut;
        bytes.truncate(cut);
    }
    out.append(bytes);
    out.append(QByteArray(size - bytes.size(), '\0'));
}

} // namespace

ReverbinFiles reverbinFiles(const QList<ZA> &zones)
{
    ReverbinFiles f;
    f.data = QByteArrayLiteral("VTLFRDAT");
    putU32(f.data, 1);
    QByteArray entries;
    quint32 count = 0;
    for (const ZA &zone : zones) {
        const QList<Coord> ring = zoneRing(zone);
        if (ring.isEmpty())
            continue;
        ++count;
        // Must be read before the points are appended: 12 for the first outline, then 52 if that
        // one has 5 points of 8 bytes.
        putU32(entries, quint32(f.data.size()));
        putU32(entries, quint32(ring.size()));
        ZoneBounds box;
        for (const Coord &p : ring) {
            putI32(f.data, e7(p.Latitude));
            putI32(f.data, e7(p.Longitude));
            box.widen(p.Latitude, p.Longitude);
        }
        putI32(entries, e7(box.LatMini));
        putI32(entries, e7(box.LatMaxi));
        putI32(entries, e7(box.LongMini));
        putI32(entries, e7(box.LongMaxi));
        putI32(entries, zone.Floor);
        putI32(entries, zone.Ceiling);
        putText(entries, zone.Classe, 8);
        putText(entries, zone.Name.trimmed(), 56);
    }
    f.index = QByteArrayLiteral("VTLFRIDX");
    putU32(f.index, 1);
    putU32(f.index, count);
    f.count = int(count);
    f.index += entries;
    return f;
}
