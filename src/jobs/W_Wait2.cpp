/*
 * Runs a job behind a bar that its own timer ticks move. The starters share startWith, which
 * starts the job before it touches the window, then adjust the bar, the timer or the notice. Each
 * tick polls App::Thread_Fin and, once it is set, passes the window to the completion step.
 */
#include "jobs/W_Wait2.h"

#include "app/App.h"
#include "jobs/CompletionSteps.h"
#include "jobs/Job.h"
#include "jobs/JobRunner.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {
// Row 497: the first access to a Skytraxx can take very long.
constexpr int SkytraxxNoticeRow = 497;
} // namespace

W_Wait2::W_Wait2() : WaitDialog(QRect(27, 59, 248, 20))
{
    // With minimum and maximum both 0, Qt draws a busy bar.
    ProgressBar1()->setMaximum(0);
    ProgressBar1()->setValue(0);
}

W_Wait2 *W_Wait2::startWith(std::unique_ptr<Job> job, const QString &operation, int titleRow)
{
    if (!JobRunner::start(std::move(job)))
        return nullptr;
    W_Wait2 *window = instance();
    window->fill(titleRow, operation);
    window->show();
    return window;
}

bool W_Wait2::start(std::unique_ptr<Job> job, const QString &operation, int titleRow)
{
    return startWith(std::move(job), operation, titleRow) != nullptr;
}

bool W_Wait2::startStepping(std::unique_ptr<Job> job, const QString &operation, int titleRow)
{
    W_Wait2 *window = startWith(std::move(job), operation, titleRow);
    if (!window)
        return false;
    // A range above 0 turns the busy bar into one that shows Progress.
    window->ProgressBar1()->setMaximum(10);
    window->ProgressBar1()->setVisible(true);
    window->Timer1()->setSingleShot(false);
    // Starting the running timer again replaces its 1000 ms interval.
    window->Timer1()->start(500);
    return true;
}

bool W_Wait2::startSkytraxx(std::unique_ptr<Job> job, const QString &operation, int titleRow)
{
    W_Wait2 *window = startWith(std::move(job), operation, titleRow);
    if (!window)
        return false;
    window->lbSkytraxx()->setText(app().T(SkytraxxNoticeRow));
    // The base constructor hides this label, so the other starters show no notice.
    window->lbSkytraxx()->setVisible(true);
    return true;
}

void W_Wait2::Timer1_Action()
{
    if (!app().Thread_Fin.load(std::memory_order_acquire)) {
        Progress += 5;
        // With a maximum of 10 the bar goes 5, 10, then 15 wraps to 0. With a maximum of 0, 5
        // wraps at once, so the value stays 0 and the bar stays busy.
        if (ProgressBar1()->maximum() < Progress)
            Progress = 0;
        ProgressBar1()->setValue(Progress);
        ProgressBar1()->update();
        return;
    }
    CompletionSteps::complete(*this);
}
