/*
 * Paints two small pictures, a colour legend and a speed dial, and encodes them as PNG bytes. The
 * image functions do the drawing; the PNG functions pass their result to pngOf, which writes it
 * into memory and throws KmlRunError if that fails. Nothing is kept between calls, so a picture
 * depends only on its argument and on whether a GUI application exists for the texts.
 */
#include "kml/KmlLegendImage.h"

#include "kml/Kml.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr int Width = 70;
constexpr int Height = 200;
constexpr int BarLeft = LegendBarLeft;
constexpr int BarWidth = LegendBarWidth;
constexpr int Top = LegendTopY;
constexpr int Bottom = LegendBottomY;
// Both end rows count: 190 - 10 + 1 = 181. Moving either end without changing BarRows stops the
// build, as the bar is painted one row per entry.
static_assert(Bottom - Top + 1 == KmlLegend::BarRows);
} // namespace

// Blue comes first: "FF8000" gives blue 255, green 128, red 0. A text of another length gives
// black, and a pair that is not a number counts as 0.
QColor colourOfBgr(const QString &bgr)
{
    if (bgr.size() != 6)
        return QColor(Qt::black);
    bool ok = false;
    const int b = bgr.mid(0, 2).toInt(&ok, 16);
    const int g = bgr.mid(2, 2).toInt(&ok, 16);
    const int r = bgr.mid(4, 2).toInt(&ok, 16);
    return QColor(r, g, b);
}

QImage legendImage(const KmlLegend &legend)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const int count = static_cast<int>(legend.colours.size());
    // Multiplies before dividing to keep the integer result close: with six colours, i = 2 gives
    // 190 - 180 * 2 / 5 = 118. A single colour has no interval to divide by and sits in the
    // middle, at 100.
    const auto yOf = [&](int i) { return count > 1 ? Bottom - (Bottom - Top) * i / (count - 1) : (Top + Bottom) / 2; };
    // One row per colour of the scale, so that the bar shows the track's colour at every value.
    if (legend.bar.size() == KmlLegend::BarRows) {
        // Entry 0 is painted on the bottom row, so the bar's colours must run from the lowest
        // value up.
        for (int row = 0; row < KmlLegend::BarRows; ++row)
            p.fillRect(QRect(BarLeft, Bottom - row, BarWidth, 1), colourOfBgr(legend.bar[row]));
    } else {
        // Used when the bar does not have exactly BarRows entries. The gradient runs upwards, so
        // position 0 is the first colour, at the bottom.
        QLinearGradient gradient(0, Bottom, 0, Top);
        for (int i = 0; i < count; ++i)
            gradient.setColorAt(count > 1 ? static_cast<double>(i) / (count - 1) : 0, colourOfBgr(legend.colours[i]));
        p.fillRect(QRectF(BarLeft, Top, BarWidth, Bottom - Top), gradient);
    }
    p.setPen(QPen(Qt::black, 1));
    // Without antialiasing the one-pixel frame stays sharp. It runs through x 3 and 16 and y 9 and
    // 191, just outside the bar.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(QRect(BarLeft - 1, Top - 1, BarWidth + 1, Bottom - Top + 2));
    p.setRenderHint(QPainter::Antialiasing);

    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QFont font;
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        // Stops at the shorter of the two lists, as a label without a colour has no place on the
        // scale.
        for (int i = 0; i < legend.labels.size() && i < count; ++i) {
            const int y = yOf(i);
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(BarLeft + BarWidth, y, BarLeft + BarWidth + 4, y);
            QPainterPath text;
            text.addText(BarLeft + BarWidth + 7, y + 4, font, legend.labels[i]);
            // The dark edge goes first; stroked after the fill, it would cover part of the white
            // letters.
            p.strokePath(text, QPen(QColor(0, 0, 0, 200), 3));
            p.fillPath(text, Qt::white);
        }
    }
    p.end();
    return image;
}

namespace {
QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Light compression: a small picture, written at every run.
    if (!image.save(&buffer, "PNG", 80))
        throw KmlRunError("the legend picture could not be made");
    return bytes;
}

constexpr int GaugeWidth = 140;
constexpr int GaugeHeight = 90;
constexpr double GaugeTop = 98.333; // the dial's full scale
} // namespace

QByteArray legendPng(const KmlLegend &legend)
{
    return pngOf(legendImage(legend));
}

QImage gaugeImage(const KmlGauge &gauge)
{
    QImage image(GaugeWidth, GaugeHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The half dial: centre low in the picture, 0 on the left, full scale on the right.
    const QPointF centre(GaugeWidth / 2.0, 72);
    const double radius = 46;
    const QRectF dial(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath band;
    // The outline follows the outer arc clockwise from left to right, then the inner arc back,
    // which leaves a half ring 12 pixels thick, from radius 46 to 34.
    band.arcMoveTo(dial, 180);
    band.arcTo(dial, 180, -180);
    const QRectF inner = dial.adjusted(12, 12, -12, -12);
    band.arcTo(inner, 0, 180);
    band.closeSubpath();
    QLinearGradient flat(dial.left(), 0, dial.right(), 0);
    flat.setColorAt(0, QColor(0, 170, 0));
    flat.setColorAt(0.5, QColor(255, 220, 0));
    flat.setColorAt(1, QColor(220, 0, 0));
    p.fillPath(band, flat);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawPath(band);

    // 0 gives pi, the left end, and full scale gives 0, the right end; 40 lands at about 107
    // degrees. The clamp keeps the needle on the dial, so 120 points fully right. The sines below
    // are subtracted because y grows downwards.
    const auto angleOf = [](double value) {
        return M_PI * (1 - std::clamp(value, 0.0, GaugeTop) / GaugeTop); // radians, 0 at the right
    };
    const bool texts = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    QFont font;
    font.setPixelSize(9);
    if (texts)
        p.setFont(font);
    for (const int mark : {0, 40, 80}) {
        const double a = angleOf(mark);
        const QPointF outer(centre.x() + (radius + 1) * std::cos(a), centre.y() - (radius + 1) * std::sin(a));
        const QPointF tick(centre.x() + (radius + 5) * std::cos(a), centre.y() - (radius + 5) * std::sin(a));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(outer, tick);
        if (texts) {
            const QPointF at(centre.x() + (radius + 12) * std::cos(a), centre.y() - (radius + 12) * std::sin(a));
            p.drawText(QRectF(at.x() - 10, at.y() - 6, 20, 12), Qt::AlignCenter, QString::number(mark));
        }
    }

    // The speed arrives as text; one that is not a number reads as 0 and rests the needle on the
    // left.
    const double a = angleOf(gauge.speed.toDouble());
    p.setPen(QPen(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, QPointF(centre.x() + (radius - 4) * std::cos(a), centre.y() - (radius - 4) * std::sin(a)));
    p.setBrush(Qt::black);
    p.drawEllipse(centre, 3, 3);

    if (texts) {
        QFont bold = font;
        bold.setBold(true);
        bold.setPixelSize(10);
        p.setFont(bold);
        p.drawText(QRectF(0, 0, GaugeWidth, 12), Qt::AlignCenter,
                   QStringLiteral("Alt : ") + gauge.altitude + QStringLiteral(" m"));
        p.drawText(QRectF(0, centre.y() + 4, GaugeWidth, 13), Qt::AlignCenter, gauge.speed);
    }
    p.end();
    return image;
}

QByteArray gaugePng(const KmlGauge &gauge)
{
    return pngOf(gaugeImage(gauge));
}
