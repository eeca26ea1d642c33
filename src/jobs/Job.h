#pragma once

#include <QString>
#include <QThread>

#include <stdexcept>

// A failure a job expects and explains: its text is shown to the user as it stands.
class JobFailure : public std::runtime_error
{
public:
    explicit JobFailure(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// A long job. Its work is Event_Run, on a thread of its own: it takes its inputs from members
// that its constructor filled on the main thread and leaves its results in the application
// object. It never touches a window. Started only through JobRunner::start, which also sets
// the end flag App::Thread_Fin once Event_Run is over, however it ends.
class Job : public QThread
{
    Q_OBJECT

public:
    using QThread::QThread;

protected:
    virtual void Event_Run() = 0;

private:
    friend class JobRunner;
    using QThread::start; // only the runner starts a job, so that one job runs at a time

    void run() final;
};
