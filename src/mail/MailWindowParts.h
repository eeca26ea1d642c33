#pragma once

#include <QRect>

class ErrorProvider;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// What the mail windows (the mail window, the main window's mail page, the track preview's
// mail form) and the support window share.

// A push button at its place that never takes Return for itself.
QPushButton *mailWindowButton(QWidget *parent, const char *name, QRect at);

// Shows the window modally and returns once it has closed (the window deletes itself on close).
void showUntilClosed(QWidget *window);

// Checks the sender, the recipient and the copies of a mail form against the address rule, in
// that order; the first that fails gets its sign and message (rows 276, 274, or the copy's own
// text naming the bad copy) and false is returned.
bool checkMailAddresses(ErrorProvider &signs, QLineEdit *from, QPlainTextEdit *to, QPlainTextEdit *cc);
