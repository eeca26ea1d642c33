// The track colour scale, the rounding of legend values and the legends' descriptions.

#include "kml/Kml.h"

#include "kml/KmlText.h"
#include "track/NumberText.h"

namespace {
// The last two hexadecimal digits of a channel value, fraction dropped: "00" to "FF". A value
// beyond the scale (a legend's top label) still gives two digits.
QString channel(double h)
{
    const unsigned v = static_cast<unsigned>(toInt32Trunc(h)) & 0xFFu;
    static const char digits[] = "0123456789ABCDEF";
    const QChar pair[2] = {QLatin1Char(digits[v >> 4]), QLatin1Char(digits[v & 0xF])};
    return QString(pair, 2);
}
} // namespace

QString Kml::mCouleur_Point(double value, double minimum, double maximum)
{
    if (minimum * maximum < 0) {
        // Two-sided: blue at the minimum, magenta at zero, red at the maximum.
        double v = value * 1.25;
        if (v > maximum)
            v = maximum;
        if (v < minimum)
            v = minimum;
        if (v >= 0)
            return channel((1 - v / maximum) * 255) + QLatin1String("00FF");
        return QLatin1String("FF00") + channel((1 - v / minimum) * 255);
    }
    // One-sided: blue, cyan, green, yellow, red.
    double span = maximum - minimum;
    if (span == 0)
        span = 1;
    const double d = value - minimum;
    if (d >= (span * 2) / 3)
        return QLatin1String("00") + channel((1 - d / span) * 765) + QLatin1String("FF");
    if (d >= span / 2)
        return QLatin1String("00FF") + channel(((6 * d) / span - 3) * 255);
    if (d >= span / 3)
        return channel((3 - (6 * d) / span) * 255) + QLatin1String("FF00");
    return QLatin1String("FF") + channel((765 * d) / span) + QLatin1String("00");
}

QString Kml::mx2kInt(double value, double minimum, double maximum)
{
    if (minimum * maximum < 0)
        return mCouleur_Point(value, minimum, maximum);
    int span = toInt32Trunc(maximum - minimum);
    if (span == 0)
        span = 1;
    const int d = toInt32Trunc(value - minimum);
    const auto whole = [](double h) { return channel(static_cast<double>(toInt32Trunc(h))); };
    if (d >= (span * 2.0) / 3)
        return QLatin1String("00") + whole((1 - static_cast<double>(d) / span) * 765) + QLatin1String("FF");
    if (d >= span / 2.0)
        return QLatin1String("00FF") + whole(((6.0 * d) / span - 3) * 255);
    if (d >= span / 3.0)
        return whole((3 - (6.0 * d) / span) * 255) + QLatin1String("FF00");
    return QLatin1String("FF") + whole((765.0 * d) / span) + QLatin1String("00");
}

int Kml::mArrondit(int value, int mode, int step)
{
    if (step == 0)
        return 0;
    const int r = value % step; // the sign of value
    switch (mode) {
    case 0:
        return value - r;
    case 1:
        return value - r + step;
    case 2:
        return r < 50 ? value - r : value - r + step;
    default:
        return 0;
    }
}

// The legends are drawn on the track's own scale: each label and each row of the bar takes the
// colour the track gives that value (values beyond the track's extremes take the extreme's).
QString Kml::mGen_Legende_Double(double minimum, double maximum)
{
    double values[6];
    values[0] = minimum;
    values[5] = maximum;
    const double increment = (maximum - minimum) / 5;
    for (int i = 1; i <= 4; ++i)
        values[i] = values[0] + increment * i;
    QStringList labels;
    const QChar mark = userDecimalMark();
    for (int i = 0; i < 6; ++i)
        labels << kmlMasked(values[i], 1, false, i != 1, mark);
    const QString href = legendHref(values, labels, minimum, maximum);
    ColorMini = Legendes.back().colours[0];
    ColorMaxi = Legendes.back().colours[5];
    return href;
}

QString Kml::mGen_Legende_Int(double minimum, double maximum, int step)
{
    double values[6];
    values[0] = mArrondit(toInt32Trunc(minimum), 0, step);
    values[5] = mArrondit(toInt32Trunc(maximum), 1, step);
    const int increment = toInt32Trunc(static_cast<double>(toInt32Trunc(maximum - minimum)) / 5);
    for (int i = 1; i <= 4; ++i)
        values[i] = mArrondit(static_cast<int>(values[0]) + increment * i, 2, step);
    QStringList labels;
    for (int i = 0; i < 6; ++i)
        labels << QString::number(static_cast<int>(values[i]));
    return legendHref(values, labels, minimum, maximum);
}

QString Kml::legendHref(const double (&values)[6], const QStringList &labels, double minimum, double maximum)
{
    const double low = qMin(minimum, maximum);
    const double high = qMax(minimum, maximum);
    const auto colourOf = [&](double v) { return mCouleur_Point(qBound(low, v, high), minimum, maximum); };
    KmlLegend legend;
    legend.href = sLegendFolder + QStringLiteral("/legend") + QString::number(Legendes.size() + 1) + QStringLiteral(".png");
    legend.labels = labels;
    for (const double v : values)
        legend.colours << colourOf(v);
    // The bar between two labels runs evenly between their values.
    for (int row = 0; row < KmlLegend::BarRows; ++row) {
        const double at = static_cast<double>(row) * 5 / (KmlLegend::BarRows - 1);
        const int i = qMin(4, static_cast<int>(at));
        legend.bar << colourOf(values[i] + (values[i + 1] - values[i]) * (at - i));
    }
    Legendes.push_back(legend);
    return legend.href;
}
