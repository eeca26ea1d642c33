#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>

class QObject;

// How long a GET may take. The idle time restarts whenever data arrives, so a slow but steady
// answer is read whole; the cap bounds the whole request, so a server that trickles a byte now
// and then cannot hold the caller for ever.
struct HttpWait
{
    int idleMs = 5000;
    int capMs = 15000;
};

// One GET on a fresh network client, without waiting: `done` gets the body whatever the HTTP
// status, or the empty text when nothing came, the connection failed or either time ran out.
// It runs once, on the calling thread's event loop, and never once `context` is gone.
void httpGet(const QUrl &url, QObject *context, std::function<void(const QByteArray &body)> done,
             HttpWait wait = {});

// The same GET waited for on the calling thread in a local event loop (user input is held back
// meanwhile; timers still fire). Any thread with a Qt event dispatcher may call it.
QByteArray httpGet(const QUrl &url, HttpWait wait = {});
