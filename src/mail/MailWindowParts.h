#pragma once

#include <QRect>

struct SmtpRelay;
class ErrorProvider;
class QLineEdit;
class QPlainTextEdit;
class QString;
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

// True when the relay can be tried; otherwise the pilot is told what is missing and where to
// enter it, and nothing is sent.
bool relayReadyOrSay(const SmtpRelay &relay);

// The sentence that tells a relay's refusal: its code and its own words.
QString relayRefusalMessage(int code, const QString &relayText);

// Sizes a one-line field (a line edit, or a text area that holds one address) from its font,
// keeping its top and width: a fixed height cuts the text of a larger font.
void fitOneLineField(QWidget *field);

// An invalid copy's sign goes as soon as the copy field changes.
void clearCopySignOnEdit(ErrorProvider &signs, QPlainTextEdit *cc);
