#pragma once

#include <QColor>
#include <QSize>
#include <QWidget>

// The two drawn controls of the calendar's month grid.

// A filled rectangle inside a border whose top and left edges take one colour and whose bottom
// and right edges another.
class RectangleControl : public QWidget
{
public:
    using QWidget::QWidget;

    QColor fill = Qt::white;
    int borderWidth = 1;
    QColor topLeftBorder = Qt::black;
    QColor bottomRightBorder = Qt::black;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A filled rectangle with rounded corners (the corner oval's width and height) and a border of
// one colour; a border width of 0 draws none.
class RoundRectangleControl : public QWidget
{
public:
    using QWidget::QWidget;

    QColor fill = Qt::white;
    int borderWidth = 1;
    QColor border = Qt::black;
    QSize oval{16, 16};

protected:
    void paintEvent(QPaintEvent *event) override;
};
