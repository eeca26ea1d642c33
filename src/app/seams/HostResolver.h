#pragma once

#include <QString>

#include <functional>

class QObject;

// Tells whether a host name resolves; used to set the internet flag.
class HostResolver
{
public:
    using Answer = std::function<void(bool found)>;

    virtual ~HostResolver() = default;
    // Waits for the answer, at most `timeoutMs`.
    virtual bool resolves(const QString &host, int timeoutMs) = 0;
    // Asks without waiting: `answer` runs once on the calling thread, at the latest after
    // `timeoutMs` (then with false), and never once `context` is gone.
    virtual void lookUp(const QString &host, int timeoutMs, QObject *context, Answer answer) = 0;
};

// Looks the name up with QHostInfo and gives up after the time-out, so that a machine with a
// broken network never holds anyone for long.
class NetworkHostResolver : public HostResolver
{
public:
    bool resolves(const QString &host, int timeoutMs) override;
    void lookUp(const QString &host, int timeoutMs, QObject *context, Answer answer) override;
};
