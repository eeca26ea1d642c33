#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>

// Encodes a picture as a GIF89a file. GIF holds at most 256 colours and all-or-nothing
// transparency: a pixel less than half opaque becomes transparent, the others are blended over
// `matte` (the colour the picture will mostly stand on), and a picture with more colours than
// fit is reduced to the averages of colour buckets.
QByteArray encodeGif(const QImage &image, QRgb matte);
