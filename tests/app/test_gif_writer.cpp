/*
 * Checks the GIF encoder by a round trip: a picture is encoded to bytes, read back by Qt's own GIF
 * reader and compared pixel by pixel. Opaque pictures of up to 256 colours must come back
 * unchanged, larger colour counts may drift within a limit, and alpha becomes either clear or
 * solid.
 */
#include "GifWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr QRgb matte = 0xffefefef;

// Both sides of a comparison must have the same pixel format, hence the conversion. Bytes that
// can't be read give a null picture, which fails the comparison.
QImage decode(const QByteArray &gif)
{
    QBuffer buffer;
    buffer.setData(gif);
    QImageReader reader(&buffer, "gif");
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// The fixed seed gives the same picture on each run. Red equals the index, so up to 256 colours
// stay distinct; index 10, for example, gives (10, 245, 114), as 370 & 0xff is 114.
QImage noise(int width, int height, int colours, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int i = int(random.bounded(colours));
            image.setPixel(x, y, qRgb(i, 255 - i, (i * 37) & 0xff));
        }
    return image;
}

} // namespace

class TestGifWriter : public QObject
{
    Q_OBJECT

private slots:
    // Few colours and flat areas, then noise that fills the code table many times over and
    // crosses every code width, at sizes that end the data on odd bit counts.
    void opaquePicturesComeBackExactly_data()
    {
        QTest::addColumn<QImage>("image");
        QImage one(1, 1, QImage::Format_ARGB32);
        one.fill(qRgb(12, 34, 56));
        QTest::newRow("one pixel") << one;
        QImage two(17, 5, QImage::Format_ARGB32);
        two.fill(qRgb(0, 0, 0));
        for (int x = 0; x < 17; x += 3)
            two.setPixel(x, x % 5, qRgb(255, 255, 255));
        QTest::newRow("two colours") << two;
        QImage flat(200, 150, QImage::Format_ARGB32);
        flat.fill(qRgb(0, 90, 200));
        QTest::newRow("one flat colour, long runs") << flat;
        // A GIF colour table ends at 256 entries, so an opaque picture must not spend one on
        // transparency.
        QTest::newRow("256 colours of noise") << noise(97, 83, 256, 1);
        QTest::newRow("5 colours of noise") << noise(301, 113, 5, 2);
        // 129 is one colour more than seven bits can number.
        QTest::newRow("129 colours of noise") << noise(64, 64, 129, 3);
    }
    void opaquePicturesComeBackExactly()
    {
        QFETCH(QImage, image);
        QCOMPARE(decode(encodeGif(image, matte)), image.convertToFormat(QImage::Format_ARGB32));
    }

    // The cut lies between alpha 127 and 128. From 128 up the pixel is mixed with the matte and
    // made solid: red gives 255*128/255 + 239*127/255, about 247, and the other channels about
    // 119.
    void transparencyIsAllOrNothingOverTheMatte()
    {
        QImage image(4, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(255, 0, 0, 0));
        image.setPixel(1, 0, qRgba(255, 0, 0, 127));
        image.setPixel(2, 0, qRgba(255, 0, 0, 128));
        image.setPixel(3, 0, qRgba(255, 0, 0, 255));
        const QImage back = decode(encodeGif(image, matte));
        QCOMPARE(qAlpha(back.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(back.pixel(1, 0)), 0);
        QCOMPARE(back.pixel(2, 0), qRgb(247, 119, 119)); // half red, half matte
        QCOMPARE(back.pixel(3, 0), qRgb(255, 0, 0));
    }

    // All 16384 pixels differ in colour, so the table can't hold them. The second picture also
    // needs an entry for its clear pixel, which leaves fewer for colours.
    void manyColoursAreReducedCloseToTheOriginal()
    {
        QImage image(256, 64, QImage::Format_ARGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 256; ++x)
                image.setPixel(x, y, qRgb(x, y * 4, 255 - x));
        QImage withHole = image;
        withHole.setPixel(10, 10, qRgba(0, 0, 0, 0));

        for (const QImage &source : {image, withHole}) {
            const QImage back = decode(encodeGif(source, matte));
            QCOMPARE(back.size(), source.size());
            int worst = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 256; ++x) {
                    // A clear pixel has no colour to keep, so its alpha alone is checked below.
                    if (qAlpha(source.pixel(x, y)) == 0)
                        continue;
                    const QRgb a = source.pixel(x, y), b = back.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            QVERIFY2(worst <= 32, qPrintable(QString::number(worst)));
            QCOMPARE(qAlpha(back.pixel(10, 10)), qAlpha(source.pixel(10, 10)) ? 255 : 0);
        }
    }

    void nullPictureGivesNoFile()
    {
        QVERIFY(encodeGif(QImage(), matte).isEmpty());
    }
};

QTEST_MAIN(TestGifWriter)
#include "test_gif_writer.moc"
