#pragma once

#include "jobs/Job.h"

#include <QSemaphore>

#include <functional>
#include <utility>

// A job whose work is a function of the test.
class FunctionJob : public Job
{
public:
    explicit FunctionJob(std::function<void()> work) : work(std::move(work)) {}

protected:
    void Event_Run() override { work(); }

private:
    std::function<void()> work;
};

// Holds a job until the test opens it; a forgotten gate opens by itself after ten seconds.
class Gate
{
public:
    void open() { semaphore.release(); }
    void pass() { semaphore.tryAcquire(1, 10000); }

private:
    QSemaphore semaphore;
};
