#pragma once

#include <QByteArray>
#include <QImage>

struct KmlLegend;

// The picture of a colour legend: a vertical bar graded through the legend's six colours, the
// lowest value at the bottom, with the six labels beside it in white on a dark edge, on a
// transparent background, as the globe viewer lays it over its view. The labels are drawn only
// where a GUI application (fonts) exists.
QImage legendImage(const KmlLegend &legend);
// The same picture as PNG bytes.
QByteArray legendPng(const KmlLegend &legend);
// The colour of a colour text of the track scale (blue, green, red pairs).
QColor colourOfBgr(const QString &bgr);
