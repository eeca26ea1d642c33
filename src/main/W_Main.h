#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>

class Anchors;

// The main window: the logbook of the pilot. Its open step runs the program's start-up and its
// close step the shutdown.
class W_Main : public QMainWindow, public SingleWindow<W_Main>
{
    Q_OBJECT

public:
    // The open event: fills the shared tables, reads the settings and opens the logbook.
    void Event_Open();
    // Sets every caption from the text table in the current language.
    void Traduction();
    // Registers the main window's menu handlers.
    void AddMenuHandlers();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleWindow<W_Main>;
    W_Main();

    Anchors *anchors;
};
