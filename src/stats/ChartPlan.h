#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

// What a chart of the statistics shows, as plain values: its size, plot rectangle, colours,
// texts and series. The statistics build one from the logbook, the tests read it, and the
// windows turn it into a picture (ChartPicture). Positions are in pixels of the picture.

// Colours come as chart kits write them, 32-bit values 0xAARRGGBB where
// AA is the transparency (00 opaque, FF invisible), with three named values.
namespace KitColour {
inline constexpr quint32 Transparent = 0xFF000000;
inline constexpr quint32 Background = 0xFFFF0000; // the chart's own background: white
inline constexpr quint32 Text = 0xFFFF0002;       // the ordinary text colour: black
inline constexpr quint32 None = 0xFFFFFFFF;       // "-1": nothing drawn
} // namespace KitColour

// The QColor of such a value; the named values become white, black and transparent.
QColor kitColour(quint32 value);

struct ChartFont
{
    bool serif = false;
    bool bold = false;
    bool italic = false;
    double size = 8; // points at 72 per inch
    QColor colour = Qt::black;
};
// A font named by its file, "arialbi.ttf" (Arial bold italic), "timesbi.ttf" (Times bold italic).
ChartFont kitFont(QStringView file, double size, quint32 colour = KitColour::Text);

// A linear colour gradient between two points of the picture.
struct ChartGradient
{
    QPointF start, end;
    QColor from, to;
    bool isValid() const { return from.isValid() && to.isValid(); }
};

struct ChartSeries
{
    QString name;  // legend text
    QColor colour; // invalid: a colour of the renderer's palette, by the series' place
    QList<double> values;
};

struct ChartPlan
{
    enum class Kind {
        Bars,           // upright bars, the series of one category side by side
        Lines,          // one line per series through the categories, with a symbol on each point
        HorizontalBars, // lying bars, one series, categories from bottom to top
    };
    enum class BarLook { Flat, Cylinder, SoftLit };
    enum class Symbol { None, Circle, Diamond };

    Kind kind = Kind::Bars;
    QSize size;
    QRect plotArea;
    QColor background = Qt::white;
    ChartGradient plotBackground; // invalid: the plot area shows the background
    QColor gridColour;            // horizontal grid lines, dotted; invalid: none

    bool legend = false;
    QPointF legendAt;
    double legendFontSize = 10;

    QString title; // centred above the plot area
    ChartFont titleFont;

    QString valueTitle; // beside the value axis
    ChartFont valueTitleFont;
    ChartFont valueLabelFont;
    bool valueScale = true;   // the value axis's labels
    bool wholeValues = false; // counts: no step of the scale below 1
    int valueTickSpacing = 0; // pixels between two value labels at least; 0: the renderer's choice

    QStringList categories; // one label per category; they need not differ
    ChartFont categoryFont;

    QList<ChartSeries> series;

    double barGap = 0.2; // between two categories' bars, as a share of a category's width
    BarLook barLook = BarLook::Flat;
    ChartGradient barGradient; // when valid, the bars take it in place of their series' colour
    int barLabelDecimals = -1; // the value written beside each bar with this many decimals; -1: none
    QString barLabelSuffix;    // after the value: " h"
    ChartFont barLabelFont;

    int lineWidth = 1;
    Symbol symbol = Symbol::None;
    int symbolSize = 0;
};

// Round limits and a round step for a value axis: the range [low, high] holds every value and
// zero, in at most `intervals` steps of 1, 2 or 5 times a power of ten.
struct ValueScale
{
    double low = 0;
    double high = 1;
    double step = 1;
};
ValueScale niceScale(double minimum, double maximum, int intervals);
