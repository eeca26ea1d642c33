#include "app/seams/HostResolver.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QTimer>

#include <memory>

bool NetworkHostResolver::resolves(const QString &host, int timeoutMs)
{
    QEventLoop loop;
    bool found = false;
    bool answered = false;
    lookUp(host, timeoutMs, &loop, [&](bool answer) {
        found = answer;
        answered = true;
        loop.quit();
    });
    // An answer given at once has quit nothing yet.
    if (!answered)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return found;
}

void NetworkHostResolver::lookUp(const QString &host, int timeoutMs, QObject *context, Answer answer)
{
    if (host.trimmed().isEmpty()) {
        QTimer::singleShot(0, context, [answer] { answer(false); });
        return;
    }
    // Whichever comes first, the look-up or the time-out, answers; the other finds it done.
    struct Pending
    {
        Answer answer;
        bool done = false;
    };
    auto pending = std::make_shared<Pending>();
    pending->answer = std::move(answer);
    auto timer = new QTimer(context);
    timer->setSingleShot(true);
    const auto finish = [pending, timer](bool found) {
        if (pending->done)
            return;
        pending->done = true;
        timer->deleteLater();
        pending->answer(found);
    };
    // A look-up past its time-out is left to end on its own and finds the answer given: Qt 6.4
    // leaks the receiver of a look-up aborted with abortHostLookup.
    QHostInfo::lookupHost(host, context, [finish](const QHostInfo &info) {
        finish(info.error() == QHostInfo::NoError && !info.addresses().isEmpty());
    });
    QObject::connect(timer, &QTimer::timeout, context, [finish] { finish(false); });
    timer->start(timeoutMs);
}
