#pragma once

#include <QByteArray>
#include <QImage>

struct KmlGauge;
struct KmlLegend;

// The legend picture's bar: the lowest label's row and the highest's; label i of six lies at
// LegendBottomY - (LegendBottomY - LegendTopY) * i / 5, x from LegendBarLeft for LegendBarWidth.
inline constexpr int LegendTopY = 10;
inline constexpr int LegendBottomY = 190;
inline constexpr int LegendBarLeft = 4;
inline constexpr int LegendBarWidth = 12;

// The picture of a colour legend: a vertical bar graded through the legend's six colours, the
// lowest value at the bottom, with the six labels beside it in white on a dark edge, on a
// transparent background, as the globe viewer lays it over its view. The labels are drawn only
// where a GUI application (fonts) exists.
QImage legendImage(const KmlLegend &legend);
// The same picture as PNG bytes.
QByteArray legendPng(const KmlLegend &legend);
// The colour of a colour text of the track scale (blue, green, red pairs).
QColor colourOfBgr(const QString &bgr);

// The picture of a replay counter, 140 x 90: a half dial from 0 to 98.333 with its marks at 0,
// 40 and 80 graded from green to red, the needle at the gauge's speed with the speed written
// below it, and "Alt : <altitude> m" above. Texts only where a GUI application exists.
QImage gaugeImage(const KmlGauge &gauge);
// The same picture as PNG bytes.
QByteArray gaugePng(const KmlGauge &gauge);
