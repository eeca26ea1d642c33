/*
 * Encodes one image as a single-frame GIF in memory. Pixels pass through three stages:
 * semi-transparent ones are blended over a matte colour, the colours are reduced to a table of at
 * most 256 with one index per pixel, and the indices are LZW-compressed into length-prefixed
 * blocks. encodeGif runs the stages and writes the header, colour table and transparency record
 * around them; the table size it derives from the palette also sets the starting code width of the
 * compression.
 */
#include "GifWriter.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// GIF codes are at most 12 bits wide.
constexpr int maxCodes = 4096;

// The pixels as opaque colours over the matte, with -1 for transparent ones.
std::vector<qint64> flattenOverMatte(const QImage &source, QRgb matte)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    std::vector<qint64> pixels;
    pixels.reserve(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int a = qAlpha(c);
            // A GIF pixel is either opaque or transparent, so alpha is cut at the middle.
            if (a < 128) {
                pixels.push_back(-1);
                continue;
            }
            // Adding 127 rounds to the nearest value: front 100 at alpha 200 over back 255 gives
            // 34152 / 255 = 133. Masking off the alpha byte below leaves 0 to 0xffffff, so -1 can
            // only mean transparent.
            auto mix = [a](int front, int back) { return (front * a + back * (255 - a) + 127) / 255; };
            pixels.push_back(qRgb(mix(qRed(c), qRed(matte)), mix(qGreen(c), qGreen(matte)),
                                  mix(qBlue(c), qBlue(matte))) & 0xffffff);
        }
    }
    return pixels;
}

struct Palette
{
    std::vector<QRgb> colours;       // the table, transparent slot included
    std::vector<quint8> indices;     // one per pixel
    int transparentIndex = -1;
};

// Drops low bits of each channel until the buckets fit the table; each bucket's colour is the
// average of its pixels, so flat areas keep their exact colour.
Palette buildPalette(const std::vector<qint64> &pixels)
{
    Palette p;
    const bool anyTransparent = std::find(pixels.begin(), pixels.end(), -1) != pixels.end();
    // Transparency takes slot 0 of the table, which leaves 255 for colours.
    const int room = anyTransparent ? 255 : 256;
    for (int dropped = 0; dropped <= 8; ++dropped) {
        // With 3 bits dropped the mask is 0xf8, and reds 0xc1 and 0xc7 share bucket 0xc0. The
        // first pass drops nothing, so an image whose colours already fit keeps them all
        // unchanged.
        const int mask = (0xff << dropped) & 0xff;
        auto bucketOf = [mask](qint64 c) {
            return ((c >> 16 & mask) << 16) | ((c >> 8 & mask) << 8) | (c & mask);
        };
        QHash<qint64, int> bucketIndex;
        // Buckets are numbered from 0 in order of first appearance; the sums, the indices and the
        // table all follow this numbering.
        for (qint64 c : pixels)
            if (c >= 0 && !bucketIndex.contains(bucketOf(c)))
                bucketIndex.insert(bucketOf(c), int(bucketIndex.size()));
        if (bucketIndex.size() > room)
            continue;

        const int offset = anyTransparent ? 1 : 0;
        std::vector<std::array<qint64, 4>> sums(bucketIndex.size(), {0, 0, 0, 0});
        p.indices.reserve(pixels.size());
        for (qint64 c : pixels) {
            if (c < 0) {
                p.indices.push_back(0);
                continue;
            }
            const int i = bucketIndex.value(bucketOf(c));
            sums[i][0] += c >> 16 & 0xff;
            sums[i][1] += c >> 8 & 0xff;
            sums[i][2] += c & 0xff;
            sums[i][3] += 1;
            p.indices.push_back(quint8(i + offset));
        }
        if (anyTransparent) {
            p.transparentIndex = 0;
            p.colours.push_back(qRgb(0, 0, 0));
        }
        // Half the count is added to round the average: 10, 11 and 11 give (32 + 1) / 3 = 11. The
        // count is never zero, as each bucket was made by a pixel.
        for (const auto &s : sums)
            p.colours.push_back(qRgb(int((s[0] + s[3] / 2) / s[3]), int((s[1] + s[3] / 2) / s[3]),
                                     int((s[2] + s[3] / 2) / s[3])));
        return p;
    }
    return p; // not reached: with every bit dropped one bucket is left
}

// Packs codes of varying width into bytes, lowest bits first, and the bytes into blocks of up to
// 255, each preceded by its length. Codes 4, 1 and 5 of three bits give the byte 0x4c and leave
// one bit waiting. finish() must be the last call, or the remaining bits and the terminator are
// lost.
class BitPacker
{
public:
    explicit BitPacker(QByteArray &out) : out(out) {}

    void put(int code, int width)
    {
        // At most 7 bits are left over from earlier calls, so a 12-bit code fits easily in the 32
        // bits.
        accumulator |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            pushByte(quint8(accumulator & 0xff));
            accumulator >>= 8;
            bits -= 8;
        }
    }

    void finish()
    {
        if (bits > 0)
            pushByte(quint8(accumulator & 0xff));
        flushBlock();
        out.append('\0'); // block terminator
    }

private:
    void pushByte(quint8 b)
    {
        block.append(char(b));
        if (block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        // A block of length zero would read as the terminator and end the image data early.
        if (block.isEmpty())
            return;
        out.append(char(block.size()));
        out.append(block);
        block.clear();
    }

    QByteArray &out;
    QByteArray block;
    quint32 accumulator = 0;
    int bits = 0;
};

// LZW: extends the current string while the table knows it, then emits its code and stores the
// string one byte longer. With minCodeSize 2, pixels 1, 1, 1 give clear (4), 1, 6 and end (5), 6
// being the new string 1, 1.
void compress(const std::vector<quint8> &indices, int minCodeSize, QByteArray &out)
{
    out.append(char(minCodeSize));
    BitPacker packer(out);
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;

    // next[code * 256 + byte]: the code of the string `code` followed by `byte`, 0 when none.
    std::vector<quint16> next(size_t(maxCodes) * 256, 0);
    int codeSize = minCodeSize + 1;
    // New strings are numbered from endCode + 1, so no stored code is 0 and 0 can mean none.
    int lastCode = endCode;

    packer.put(clearCode, codeSize);
    int current = indices.empty() ? -1 : indices.front();
    for (size_t i = 1; i < indices.size(); ++i) {
        const int k = indices[i];
        const quint16 found = next[size_t(current) * 256 + size_t(k)];
        if (found) {
            current = found;
            continue;
        }
        packer.put(current, codeSize);
        next[size_t(current) * 256 + size_t(k)] = quint16(++lastCode);
        // The width grows as soon as a code that needs it is stored: with minCodeSize 2, codes 6
        // and 7 fit in three bits and storing 8 moves to four. The reader widens by the same rule,
        // so the two must stay in step.
        if (lastCode >= (1 << codeSize))
            ++codeSize;
        // The table is full at 4095. The clear code, still sent at the old width, tells the reader
        // to start again with an empty table too.
        if (lastCode == maxCodes - 1) {
            packer.put(clearCode, codeSize);
            std::fill(next.begin(), next.end(), 0);
            codeSize = minCodeSize + 1;
            lastCode = endCode;
        }
        current = k;
    }
    if (current >= 0)
        packer.put(current, codeSize);
    packer.put(endCode, codeSize);
    packer.finish();
}

// Low byte first, as GIF requires: 640 becomes 0x80 0x02.
void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8 & 0xff));
}

} // namespace

QByteArray encodeGif(const QImage &image, QRgb matte)
{
    // GIF stores width and height in 16 bits. A null or larger image gives an empty result.
    if (image.isNull() || image.width() > 0xffff || image.height() > 0xffff)
        return {};
    const Palette palette = buildPalette(flattenOverMatte(image, matte));

    // The table size must be a power of two: 5 colours need 3 bits, hence 8 entries, and the loop
    // below fills the unused ones with black.
    int tableBits = 1;
    while ((1 << tableBits) < int(palette.colours.size()))
        ++tableBits;

    QByteArray out("GIF89a");
    putWord(out, image.width());
    putWord(out, image.height());
    out.append(char(0x80 | 0x70 | (tableBits - 1))); // global table, 8-bit colour resolution
    out.append('\0');                                  // background index
    out.append('\0');                                  // no aspect ratio
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < int(palette.colours.size()) ? palette.colours[size_t(i)] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // This record applies to the image that follows it, so it has to come before the image
    // descriptor.
    if (palette.transparentIndex >= 0) {
        out.append("\x21\xf9\x04\x01", 4); // graphic control: transparency on, no disposal
        putWord(out, 0);
        out.append(char(palette.transparentIndex));
        out.append('\0');
    }
    out.append(',');
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width());
    putWord(out, image.height());
    out.append('\0'); // no local table, not interlaced
    // GIF wants a minimum code size of at least 2, even for a two-colour table.
    compress(palette.indices, std::max(2, tableBits), out);
    out.append(';');
    return out;
}
