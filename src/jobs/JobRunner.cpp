#include "jobs/JobRunner.h"

#include "app/App.h"
#include "jobs/Job.h"

#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QPointer>

namespace {
struct RunnerState
{
    QMutex mutex;
    const Job *current = nullptr; // the job whose end the flag will tell; only compared
    QString error;
    QList<QPointer<Job>> threads; // main thread only
};

RunnerState &state()
{
    static RunnerState s;
    return s;
}
} // namespace

bool JobRunner::start(std::unique_ptr<Job> job)
{
    App &a = app();
    RunnerState &s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (s.current && !a.Thread_Fin.load(std::memory_order_acquire))
            return false;
        // A job that set the flag itself may still be winding down; from now on its end
        // must not touch the flag of this one (see jobEnded).
        s.current = job.get();
        s.error.clear();
        a.Thread_Fin.store(false, std::memory_order_release);
    }
    Job *started = job.release();
    QObject::connect(started, &QThread::finished, started, &QObject::deleteLater);
    s.threads.removeAll(nullptr);
    s.threads.append(started);
    started->start();
    return true;
}

bool JobRunner::running()
{
    RunnerState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.current && !app().Thread_Fin.load(std::memory_order_acquire);
}

QString JobRunner::lastError()
{
    RunnerState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.error;
}

bool JobRunner::waitForJobs(int msecs)
{
    RunnerState &s = state();
    const QDeadlineTimer deadline(msecs);
    bool allEnded = true;
    const QList<QPointer<Job>> threads = s.threads;
    for (const QPointer<Job> &thread : threads) {
        if (!thread)
            continue;
        if (thread->wait(deadline))
            delete thread.data();
        else
            allEnded = false;
    }
    s.threads.removeAll(nullptr);
    return allEnded;
}

void JobRunner::jobEnded(const Job *job, const QString &error)
{
    RunnerState &s = state();
    QMutexLocker lock(&s.mutex);
    if (s.current != job)
        return; // a later job has started since this one set the flag itself
    s.current = nullptr;
    s.error = error;
    // Release order: the results and the error are visible to whoever sees the flag.
    app().Thread_Fin.store(true, std::memory_order_release);
}
