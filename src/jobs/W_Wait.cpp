/*
 * Runs a job behind a busy bar: the job starts first, then the window opens and Timer1 polls
 * App::Thread_Fin until it can hand over to the completion step.
 */
#include "jobs/W_Wait.h"

#include "app/App.h"
#include "jobs/CompletionSteps.h"
#include "jobs/Job.h"
#include "jobs/JobRunner.h"

#include <QProgressBar>
#include <QTimer>

W_Wait::W_Wait() : WaitDialog(QRect(13, 56, 269, 21))
{
    ProgressBar1()->setMaximum(100);
    ProgressBar1()->setValue(0);
}

bool W_Wait::start(std::unique_ptr<Job> job, const QString &operation, int titleRow)
{
    if (!JobRunner::start(std::move(job)))
        return false;
    W_Wait *window = instance();
    window->fill(titleRow, operation);
    window->show();
    return true;
}

void W_Wait::Event_Open()
{
    ProgressBar1()->setMaximum(0); // a busy bar
    ProgressBar1()->setVisible(true);
    // This replaces the 1000 ms repeating timer that the base constructor started.
    Timer1()->setSingleShot(true);
    Timer1()->start(500);
}

void W_Wait::Timer1_Action()
{
    // Acquire order makes what the job wrote before a release store of the flag visible to the
    // completion step.
    if (!app().Thread_Fin.load(std::memory_order_acquire)) {
        Timer1()->setSingleShot(false);
        Timer1()->start(500);
        return;
    }
    CompletionSteps::complete(*this);
}
