#pragma once

#include <QString>

// The one handler of exceptions that escape an event or menu handler, or the start-up: tells
// the user what failed and lets the program go on.
void reportUnhandledException(const QString &what);
