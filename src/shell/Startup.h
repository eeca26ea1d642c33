#pragma once

#include <functional>

class App;
class VantilApplication;

// Puts the real dialogs, credential store, browser, host look-up and folders into `app`.
void installSystemSeams(App &app);

// The application's own menu handlers, which serve whatever window is in front: the
// preferences and the about box.
void installApplicationMenuHandlers();

// The life of the program once the Qt application exists: creates the application object,
// installs its seams, runs its open event, opens the main window and runs the event loop.
// Returns the exit status. Tests hand their own seams in.
int StartApplication(VantilApplication &qapp,
                     const std::function<void(App &)> &installSeams = installSystemSeams);

// The process entry: no argument and no environment variable is read.
int ApplicationMain(int argc, char **argv);
