#pragma once

#include "jobs/WaitDialog.h"

// The wait window with a stepping bar: checks the end flag every 1000 ms, or every 500 ms
// when its starter says so, and moves the bar by 5 on each check that finds the job running.
class W_Wait2 : public WaitDialog, public WaitAccessor<W_Wait2>
{
    Q_OBJECT

public:
    // The starters. Each starts `job` and shows this window with the title of `titleRow` and
    // `operation`; each returns false, with no window touched, when another job runs.
    // The window's own rhythm: a check every 1000 ms, a busy bar.
    static bool start(std::unique_ptr<Job> job, const QString &operation, int titleRow);
    // A bar stepping to 10 and a check every 500 ms.
    static bool startStepping(std::unique_ptr<Job> job, const QString &operation, int titleRow);
    // As start, with the notice that a first Skytraxx read can take very long. The caller puts
    // its tick count into App::Compteur first, for the Skytraxx window's chronometer.
    static bool startSkytraxx(std::unique_ptr<Job> job, const QString &operation, int titleRow);

    // The value last given to the bar.
    int Progress = 0;

    void Event_Open() {}
    void Timer1_Action() override;

    WaitKind waitKind() const override { return WaitKind::Wait2; }

private:
    friend class WaitAccessor<W_Wait2>;
    W_Wait2();

    static W_Wait2 *startWith(std::unique_ptr<Job> job, const QString &operation, int titleRow);
};
