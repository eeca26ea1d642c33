#pragma once

#include "stats/ChartPlan.h"

#include <QPixmap>

class QWidget;

// The one chart drawer of the statistics: a ChartPlan becomes a picture of its size (Qt Charts
// does the drawing), which becomes the backdrop of a chart canvas of the main window or of the
// statistics window.

QPixmap chartPicture(const ChartPlan &plan);
// The plan as drawn: beside lying bars the plot area starts far enough right for the widest
// name, up to half the picture; only a longer name is cut.
ChartPlan withRoomForNames(ChartPlan plan);

// Shows `picture` at the canvas's top left corner, at the size it was drawn, until the next
// one: a canvas that grows keeps its picture as it is until a chart is drawn again.
void setBackdrop(QWidget *canvas, const QPixmap &picture);
// The picture the canvas shows; null before the first.
QPixmap backdrop(const QWidget *canvas);
