#pragma once

#include <QString>

// The two kinds of wait window: W_Wait (busy bar) and W_Wait2 (stepping bar).
enum class WaitKind { Wait, Wait2 };

// What a completion step may do with the wait window that runs it. The windows implement
// this; the steps and their dispatch need no widget.
class WaitWindow
{
public:
    virtual ~WaitWindow() = default;

    virtual WaitKind waitKind() const = 0;
    // The name of the running job's completion step.
    virtual QString operation() const = 0;
    virtual void disableTimer() = 0;
    // Closes the window even while a job runs; the accessor then makes a fresh one.
    virtual void closeWindow() = 0;
};
