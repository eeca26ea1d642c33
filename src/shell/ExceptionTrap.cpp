#include "shell/ExceptionTrap.h"

#include "app/App.h"
#include "app/seams/Dialogs.h"

#include <cstdio>

void reportUnhandledException(const QString &what)
{
    // Showing the box runs events of its own; an exception raised meanwhile is not reported
    // again in a second box on top of the first.
    static bool reporting = false;
    const QString message = QStringLiteral("Unexpected error: ") + what;
    App *a = App::instance();
    if (reporting || !a || !a->dialogs) {
        std::fprintf(stderr, "vantil: %s\n", qPrintable(message));
        return;
    }
    reporting = true;
    try {
        a->dialogs->messageOk(message);
    } catch (...) {
        std::fprintf(stderr, "vantil: %s\n", qPrintable(message));
    }
    reporting = false;
}
