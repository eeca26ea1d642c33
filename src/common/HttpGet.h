#pragma once

#include <QByteArray>
#include <QUrl>

// How long a synchronous GET may wait. The idle time restarts whenever data arrives, so a slow
// but steady answer is read whole; the cap bounds the whole request, so a server that trickles
// a byte now and then cannot hold the caller for ever.
struct HttpWait
{
    int idleMs = 5000;
    int capMs = 15000;
};

// One GET on a fresh network client, waited for on the calling thread in a local event loop
// (user input is held back meanwhile; timers still fire). Any thread with a Qt event dispatcher
// may call it. Returns the body whatever the HTTP status; empty when nothing came, the
// connection failed or either time ran out.
QByteArray httpGet(const QUrl &url, HttpWait wait = {});
