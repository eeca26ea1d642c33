#pragma once

#include "jobs/WaitWindow.h"

#include <QString>

#include <functional>
#include <utility>

// The completion steps of the long jobs, by operation name (letter case ignored). Each area
// registers the steps of its own jobs at start-up; a wait window that sees the end flag runs
// the step its operation names.
//
// A step runs in this order: the dispatcher disables the wait window's timer; the step reads
// the job's results from the application object and opens or refreshes the window that
// asked, or tells the user why there is nothing to show; then the wait window closes. A step
// that must close the window at another place (before it shows anything, or by a routine it
// hands over to) registers with Closing::ByStep and closes it itself; a step that starts the
// next job closes the window first, so that a fresh wait window opens. Main thread only.
class CompletionSteps
{
public:
    enum class Closing { AfterStep, ByStep };
    struct Options
    {
        bool wait2Only = false; // the step runs under W_Wait2 only
        Closing closing = Closing::AfterStep;
        // The step also runs after a job failure and reports it itself (JobRunner::lastError);
        // otherwise a failure closes the wait window and is reported without the step.
        bool handlesJobError = false;
    };
    using Step = std::function<void(WaitWindow &window)>;

    // Registers, or replaces, the step of `operation`.
    static void add(const QString &operation, Step step, Options options);
    static void add(const QString &operation, Step step) { add(operation, std::move(step), Options()); }
    // True when `kind` of window carries a step for `operation`.
    static bool has(WaitKind kind, const QString &operation);

    // Runs once the window has seen the end flag. A job that failed: the timer is disabled,
    // the window closed and the error shown. Otherwise the step of the window's operation
    // runs; an operation without a step does nothing at all (false), leaving the window open
    // and its timer as it was.
    static bool complete(WaitWindow &window);
};
