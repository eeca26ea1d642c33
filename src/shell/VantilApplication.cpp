#include "shell/VantilApplication.h"

#include "shell/ExceptionTrap.h"
#include "common/WindowPlacement.h"

#include <QWidget>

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
        // Every window opens inside the screen's available area (and centred on its parent
        // where its layout asks for it), placed before the window system maps it.
        if (event->type() == QEvent::Show && !event->spontaneous() && receiver->isWidgetType()
            && static_cast<QWidget *>(receiver)->isWindow())
            placeOnShow(static_cast<QWidget *>(receiver));
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportUnhandledException(QString::fromUtf8(e.what()));
    } catch (...) {
        reportUnhandledException(QStringLiteral("unknown exception"));
    }
    return false;
}
