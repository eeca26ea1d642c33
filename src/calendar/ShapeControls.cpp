/*
 * Paints both controls from their public fields, read afresh at each paint.
 */
#include "calendar/ShapeControls.h"

#include <QPainter>

#include <algorithm>

void RectangleControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect all = rect();
    p.fillRect(all, fill);
    // Capped at half the size, so that opposite edges can't overlap.
    const int b = std::min({borderWidth, width() / 2, height() / 2});
    if (b <= 0)
        return;
    p.fillRect(0, 0, width(), b, topLeftBorder);
    p.fillRect(0, 0, b, height(), topLeftBorder);
    // Drawn last, these two edges own the top right and bottom left corners.
    p.fillRect(0, height() - b, width(), b, bottomRightBorder);
    p.fillRect(width() - b, 0, b, height(), bottomRightBorder);
}

void RoundRectangleControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    if (borderWidth > 0)
        p.setPen(QPen(border, borderWidth));
    else
        p.setPen(Qt::NoPen);
    // The pen straddles the outline; half its width inward keeps it inside the widget.
    const qreal inset = borderWidth / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), oval.width() / 2.0, oval.height() / 2.0);
}
