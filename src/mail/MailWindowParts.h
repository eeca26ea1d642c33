#pragma once

#include <QRect>

class QPushButton;
class QWidget;

// What the mail and support windows share of their making and showing.

// A push button at its place that never takes Return for itself.
QPushButton *mailWindowButton(QWidget *parent, const char *name, QRect at);

// Shows the window modally and returns once it has closed (the window deletes itself on close).
void showUntilClosed(QWidget *window);
