#pragma once

#include <QString>

#include <memory>

class Job;

// Runs the long jobs, one at a time, and keeps what the wait windows need to know about the
// job that ended last. Main thread only, except where a job ends.
class JobRunner
{
public:
    // Clears App::Thread_Fin and starts `job`. Refused, with false, while another job runs:
    // the refused job is dropped without running. A job that has set the end flag itself
    // (its work is over, its thread only winding down) no longer counts as running.
    static bool start(std::unique_ptr<Job> job);

    // True from a start until the job has set the end flag.
    static bool running();

    // The error left by the job that ended last, empty when it ended normally. Read it after
    // seeing the end flag.
    static QString lastError();

    // Waits at most `msecs` for every job thread to finish and frees those that have.
    // True when none is left, so that the application object may go.
    static bool waitForJobs(int msecs);

private:
    friend class Job;
    // The last step of every job: publishes its error, then sets the end flag.
    static void jobEnded(const Job *job, const QString &error);
};
