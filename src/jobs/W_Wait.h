#pragma once

#include "jobs/WaitDialog.h"

// The wait window with a busy bar: checks the end flag 500 ms after it opens, then every
// 500 ms.
class W_Wait : public WaitDialog, public WaitAccessor<W_Wait>
{
    Q_OBJECT

public:
    // The starter of every job under this window: starts `job` and shows the window with the
    // title of `titleRow` and `operation`. False, with no window touched, when another job runs.
    static bool start(std::unique_ptr<Job> job, const QString &operation, int titleRow);

    void Event_Open();
    void Timer1_Action() override;

    WaitKind waitKind() const override { return WaitKind::Wait; }

private:
    friend class WaitAccessor<W_Wait>;
    W_Wait();
};
