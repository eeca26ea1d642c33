/*
 * Names the application and wraps event delivery, so that an exception leaving an event handler is
 * reported and the event loop goes on.
 */
#include "app/VantilApplication.h"

#include "app/ExceptionTrap.h"

#include <exception>

VantilApplication::VantilApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Vantil"));
    setOrganizationName(QStringLiteral("Vantil"));
    // The main window's close step ends the program, whatever other windows are open.
    setQuitOnLastWindowClosed(false);
}

bool VantilApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportUnhandledException(QString::fromUtf8(e.what()));
    } catch (...) {
        reportUnhandledException(QStringLiteral("unknown exception"));
    }
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}
