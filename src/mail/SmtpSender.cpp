#include "mail/SmtpSender.h"

#include <QtConcurrent/QtConcurrentRun>

SmtpSender::SmtpSender(QObject *parent) : QObject(parent)
{
    connect(&watcher, &QFutureWatcher<SmtpOutcome>::finished, this, &SmtpSender::finished);
}

SmtpSender::~SmtpSender()
{
    // The transfer has its own time-outs; the window waits for it rather than leave it running
    // on data that goes away.
    queue.clear();
    watcher.waitForFinished();
}

void SmtpSender::send(const SmtpRelay &relay, const MailMessage &message)
{
    queue.enqueue({relay, message});
    if (!isSending())
        startNext();
}

bool SmtpSender::isSending() const
{
    return busy;
}

void SmtpSender::startNext()
{
    busy = true;
    const Pending next = queue.dequeue();
    watcher.setFuture(QtConcurrent::run([next] { return sendMail(next.relay, next.message); }));
}

void SmtpSender::finished()
{
    const SmtpOutcome outcome = watcher.result();
    switch (outcome.kind) {
    case SmtpOutcome::Kind::ConnectionFailed:
    case SmtpOutcome::Kind::NotSent:
        queue.clear();
        busy = false;
        emit connectionError(outcome.text);
        return;
    case SmtpOutcome::Kind::Refused:
        emit serverError(outcome.code, outcome.text);
        break;
    case SmtpOutcome::Kind::Sent:
        break;
    }
    // A slot above may have queued another message: it goes out before the end is told.
    if (!queue.isEmpty()) {
        startNext();
        return;
    }
    busy = false;
    emit mailSent();
}
