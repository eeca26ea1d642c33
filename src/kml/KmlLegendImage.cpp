#include "kml/KmlLegendImage.h"

#include "kml/Kml.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int Width = 70;
constexpr int Height = 200;
constexpr int BarLeft = 4;
constexpr int BarWidth = 12;
constexpr int Top = 10;    // y of the highest label
constexpr int Bottom = 190; // y of the lowest label
} // namespace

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
    const auto yOf = [&](int i) { return count > 1 ? Bottom - (Bottom - Top) * i / (count - 1) : (Top + Bottom) / 2; };
    QLinearGradient gradient(0, Bottom, 0, Top);
    for (int i = 0; i < count; ++i)
        gradient.setColorAt(count > 1 ? static_cast<double>(i) / (count - 1) : 0, colourOfBgr(legend.colours[i]));
    const QRectF bar(BarLeft, Top, BarWidth, Bottom - Top);
    p.fillRect(bar, gradient);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(bar);

    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QFont font;
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        for (int i = 0; i < legend.labels.size() && i < count; ++i) {
            const int y = yOf(i);
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(BarLeft + BarWidth, y, BarLeft + BarWidth + 4, y);
            QPainterPath text;
            text.addText(BarLeft + BarWidth + 7, y + 4, font, legend.labels[i]);
            p.strokePath(text, QPen(QColor(0, 0, 0, 200), 3));
            p.fillPath(text, Qt::white);
        }
    }
    p.end();
    return image;
}

QByteArray legendPng(const KmlLegend &legend)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Light compression: a small picture, written at every run.
    if (!legendImage(legend).save(&buffer, "PNG", 80))
        throw KmlRunError("the legend picture could not be made");
    return bytes;
}
