#pragma once

#include <QApplication>

// The Qt application. Its notify() is the exception trap: no exception crosses Qt's event
// dispatch; each one goes to reportUnhandledException and the event loop goes on. It also
// places every window as it is shown (common/WindowPlacement).
class VantilApplication : public QApplication
{
    Q_OBJECT

public:
    VantilApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
