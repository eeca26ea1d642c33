/*
 * Converts chart-kit colour values and font file names into Qt values, and picks round limits and
 * steps for value axes. The functions keep no state and don't depend on the database or on a
 * window.
 */
#include "stats/ChartPlan.h"

#include <algorithm>
#include <cmath>

QColor kitColour(quint32 value)
{
    switch (value) {
    case KitColour::Background:
        return Qt::white;
    case KitColour::Text:
        return Qt::black;
    default:
        break;
    }
    QColor c(QRgb(value & 0xFFFFFF));
    // The top byte is transparency, the reverse of Qt's alpha: 0xAA000000 gives 255 - 170 = 85, a
    // black one third opaque.
    c.setAlpha(255 - int(value >> 24));
    return c;
}

ChartFont kitFont(QStringView file, double size, quint32 colour)
{
    ChartFont f;
    const QStringView stem = file.left(file.lastIndexOf(u'.'));
    f.serif = stem.startsWith(u"times", Qt::CaseInsensitive);
    // Both family names have five letters, so "arialbi" leaves "bi", which sets bold and italic.
    const QStringView style = stem.mid(5); // after "arial" or "times"
    f.bold = style.contains(u'b', Qt::CaseInsensitive);
    f.italic = style.contains(u'i', Qt::CaseInsensitive);
    f.size = size;
    f.colour = kitColour(colour);
    return f;
}

ValueScale niceScale(double minimum, double maximum, int intervals)
{
    const double low = std::min(0.0, minimum);
    const double high = std::max(0.0, maximum);
    intervals = std::max(1, intervals);
    const double span = high - low;
    // Nothing but zeros: a scale from 0 to 1.
    if (!(span > 0) || !std::isfinite(span))
        return niceScale(0, 1, intervals);
    // For 0 to 37 in 5 intervals, rough is 7.4 and power 1, so 10 is the first step large enough
    // and the scale ends at 40.
    const double rough = span / intervals;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough * (1 - 1e-9)) {
            step = m * power;
            break;
        }
    ValueScale s;
    s.step = step;
    s.low = std::floor(low / step + 1e-9) * step;
    s.high = std::ceil(high / step - 1e-9) * step;
    if (s.high <= s.low)
        s.high = s.low + step;
    return s;
}
