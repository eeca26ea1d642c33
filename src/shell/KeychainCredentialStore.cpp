/*
 * Turns QtKeychain's asynchronous jobs into plain calls that return a status. Each operation
 * builds its job on the stack, lets runJob wait for it and translates the job's error through
 * statusOf. A time-out skips that translation, since an unfinished job has no result to read.
 */
#include "shell/KeychainCredentialStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace {
constexpr int TimeoutMs = 2000;

// Runs a job to its end or the time-out; false when it timed out.
bool runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // QtKeychain deletes a finished job by default, which must not happen to an object on the
    // stack.
    job.setAutoDelete(false);
    job.start();
    timer.start(TimeoutMs);
    // Clicks and keys are held back during the wait, but timers and other events still run.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A single-shot timer stops being active when it fires, so one still active means the job
    // ended first.
    return timer.isActive();
}

CredentialStore::Status statusOf(const QKeychain::Job &job)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return CredentialStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return CredentialStore::Status::NotFound;
    // Every other error, such as a refused access, is reported like a store that is not there.
    default:
        return CredentialStore::Status::Unavailable;
    }
}
} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : service(std::move(service)) {}

CredentialStore::Result KeychainCredentialStore::read(const QString &entry)
{
    QKeychain::ReadPasswordJob job(service);
    job.setKey(entry);
    if (!runJob(job))
        return {Status::Unavailable, {}};
    const Status s = statusOf(job);
    return {s, s == Status::Ok ? job.textData() : QString()};
}

CredentialStore::Status KeychainCredentialStore::write(const QString &entry, const QString &value)
{
    QKeychain::WritePasswordJob job(service);
    job.setKey(entry);
    job.setTextData(value);
    return runJob(job) ? statusOf(job) : Status::Unavailable;
}

CredentialStore::Status KeychainCredentialStore::remove(const QString &entry)
{
    QKeychain::DeletePasswordJob job(service);
    job.setKey(entry);
    return runJob(job) ? statusOf(job) : Status::Unavailable;
}
