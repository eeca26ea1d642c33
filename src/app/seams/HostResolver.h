#pragma once

#include <QString>

// Tells whether a host name resolves; used to set the internet flag at start-up.
class HostResolver
{
public:
    virtual ~HostResolver() = default;
    virtual bool resolves(const QString &host, int timeoutMs) = 0;
};

// Looks the name up with QHostInfo and gives up after the time-out, so that a machine with a
// broken network never holds the start-up for long.
class NetworkHostResolver : public HostResolver
{
public:
    bool resolves(const QString &host, int timeoutMs) override;
};
