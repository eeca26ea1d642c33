/*
 * Serves canned HTTP answers from a thread of its own. The constructor starts that thread, creates
 * the listening server on it and blocks until the port is known; the destructor takes the same
 * steps backwards. Each client becomes a connection object that gathers bytes until one request is
 * complete, records it, looks up its route and answers. The routes and the recorded requests are
 * shared between the test's thread and the server's, so `mutex` guards both.
 */
#include "support/FakeHttpServer.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// One client connection: reads a request, then answers as its route says.
class FakeHttpConnection : public QObject
{
public:
    FakeHttpConnection(FakeHttpServer *owner, QTcpSocket *socket) : owner(owner), socket(socket)
    {
        // Socket, connection and server form one parent chain, so deleting the server also deletes
        // the connections still open.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this] { readMore(); });
        
    }

private:
    void readMore()
    {
        // A request may arrive in several pieces, so the bytes pile up and parsing starts again
        // from the top on each call until the body is complete.
        buffer += socket->readAll();
        if (answered)
            return;
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        FakeHttpServer::Request request;
        // Splitting at LF leaves a CR at each line's end; the trimmed() calls take it off.
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            // A header sent twice keeps its last value.
            request.headers.insert(name, value);
            if (name == "content-length")
                length = value.toLongLong();
        }
        // The 4 is the length of the blank line that ends the head. With headEnd at 60 and a
        // content length of 5, nothing happens before 69 bytes are in.
        if (buffer.size() < headEnd + 4 + length)
            return;
        request.body = buffer.mid(headEnd + 4, length);
        answered = true;
        // Recorded before the answer goes out, so a client that has its answer finds its request
        // in requests().
        owner->record(request);
        answer(owner->responseFor(request.target));
    }

    void answer(const FakeHttpServer::Response &r)
    {
        // The length is that of the whole body in Trickle mode too, so the client knows that more
        // is to come.
        const QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " Canned\r\nContent-Type: "
                                + r.contentType + "\r\nContent-Length: " + QByteArray::number(r.body.size())
                                + "\r\nConnection: close\r\n\r\n";
        switch (r.mode) {
        case FakeHttpServer::Mode::Normal:
            socket->write(head + r.body);
            socket->disconnectFromHost();
            break;
        case FakeHttpServer::Mode::Delayed:
            // The lambda copies head and r, because r refers to a temporary that is gone when the
            // timer fires. With `this` as context, a deleted connection cancels the timer.
            QTimer::singleShot(r.delayMs, this, [this, head, r] {
                socket->write(head + r.body);
                socket->disconnectFromHost();
            });
            break;
        case FakeHttpServer::Mode::Trickle:
            socket->write(head);
            trickle(r.body, 0, r.delayMs);
            break;
        case FakeHttpServer::Mode::Silent:
            break;
        }
    }

    // Sends the byte at `at`, then schedules the next one. The body "abc" with a delay of 10 ms
    // sends its bytes at about 10, 20 and 30 ms and closes right after the last; an empty body
    // closes at once.
    void trickle(const QByteArray &body, qsizetype at, int delayMs)
    {
        if (at >= body.size()) {
            socket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(delayMs, this, [this, body, at, delayMs] {
            socket->write(body.mid(at, 1));
            trickle(body, at + 1, delayMs);
        });
    }

    FakeHttpServer *owner;
    QTcpSocket *socket;
    QByteArray buffer;
    bool answered = false;
};

FakeHttpServer::FakeHttpServer() : threadContext(new QObject)
{
    thread.setObjectName(QStringLiteral("FakeHttpServer"));
    threadContext->moveToThread(&thread);
    thread.start();
    // The server is created on its thread so that its sockets live there.
    QMetaObject::invokeMethod(
        threadContext,
        [this] {
            server = new QTcpServer();
            // Port 0 lets the system pick a free port, so servers in parallel tests do not
            // collide.
            server->listen(QHostAddress::LocalHost, 0);
            listeningPort = server->serverPort();
            QObject::connect(server, &QTcpServer::newConnection, server, [this] {
                while (QTcpSocket *s = server->nextPendingConnection())
                    (new FakeHttpConnection(this, s))->setParent(server);
            });
        },
        Qt::BlockingQueuedConnection);
}

FakeHttpServer::~FakeHttpServer()
{
    // The sockets belong to the server's thread and have to be deleted there. This comes before
    // quit(), since a blocking call needs that thread's event loop still running.
    QMetaObject::invokeMethod(
        threadContext,
        [this] {
            delete server; // and every open connection with it
            server = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    delete threadContext;
}

QUrl FakeHttpServer::url(const QString &pathAndQuery) const
{
    // The path goes in last, so an escape such as "%2C" in it is not taken for a place marker.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(listeningPort).arg(pathAndQuery));
}

void FakeHttpServer::route(const QByteArray &path, const Response &response)
{
    QMutexLocker lock(&mutex);
    routes.insert(path, response);
}

FakeHttpServer::Response FakeHttpServer::responseFor(const QByteArray &target) const
{
    QMutexLocker lock(&mutex);
    // "/maps/api?latlng=45%2C6" is looked up as "/maps/api"; the match is exact, with no prefixes.
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    const auto it = routes.constFind(path);
    if (it == routes.cend())
        return Response{404, "not found"};
    return *it;
}

void FakeHttpServer::record(const Request &request)
{
    QMutexLocker lock(&mutex);
    received.append(request);
}

QList<FakeHttpServer::Request> FakeHttpServer::requests() const
{
    QMutexLocker lock(&mutex);
    // The caller gets a snapshot, which later requests do not change.
    return received;
}
