#pragma once

#include "jobs/JobRunner.h"
#include "jobs/W_Wait2.h"
#include "main/W_Main.h"
#include "support/TestApp.h"
#include "tools/W_Langue.h"
#include "tools/W_Pref.h"

#include <QComboBox>
#include <QTimer>

#include <memory>

// Answers the modal language window, when it comes, by picking the entry at `index`.
class LanguageAnswer
{
public:
    explicit LanguageAnswer(int index)
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this, index] {
            W_Langue *w = W_Langue::ifOpen();
            if (w && w->isVisible()) {
                shown = true;
                w->Pop_Langue()->setCurrentIndex(index);
            }
        });
        timer.start();
    }
    bool shown = false;

private:
    QTimer timer;
};

// An application object with test seams and the start-up's windows, which go before it.
struct StartupWindows
{
    StartupWindows() { t.app.Event_Open(); }
    ~StartupWindows()
    {
        JobRunner::waitForJobs(5000);
        delete W_Wait2::ifOpen();
        delete W_Pref::ifOpen();
        delete W_Langue::ifOpen();
        delete W_Main::ifOpen();
    }

    // Runs the main window's open step, answering the language window, should it come, with
    // the entry at `language`.
    W_Main *open(int language = 1)
    {
        LanguageAnswer answer(language);
        W_Main *w = W_Main::instance();
        w->Event_Open();
        languageAsked = answer.shown;
        return w;
    }

    TestApp t;
    bool languageAsked = false;
};
