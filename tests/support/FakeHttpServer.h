#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QUrl>

class QTcpServer;

// An HTTP server on 127.0.0.1 for tests. It answers each path with a canned response, records
// every request, and can answer slowly, trickle its body or stay silent. It runs on a thread of
// its own, so clients that wait in a nested event loop or on another thread are served alike.
class FakeHttpServer
{
public:
    enum class Mode {
        Normal,  // the whole answer at once
        Delayed, // the whole answer after `delayMs`
        Trickle, // the head, then one body byte every `delayMs`
        Silent,  // read the request, never answer
    };

    struct Response
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/plain; charset=utf-8";
        Mode mode = Mode::Normal;
        int delayMs = 0;
    };

    struct Request
    {
        QByteArray method;
        QByteArray target; // path and query as sent, e.g. "/maps/api?latlng=45%2C6"
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    FakeHttpServer();
    ~FakeHttpServer();

    // Answers requests whose path (without the query) is `path`; other paths get 404.
    void route(const QByteArray &path, const Response &response);
    void route(const QByteArray &path, const QByteArray &body) { route(path, Response{200, body}); }

    quint16 port() const { return listeningPort; }
    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;

    QList<Request> requests() const;

private:
    friend class FakeHttpConnection;
    Response responseFor(const QByteArray &target) const;
    void record(const Request &request);

    QThread thread;
    QObject *threadContext;
    QTcpServer *server = nullptr;
    quint16 listeningPort = 0;
    mutable QMutex mutex;
    QHash<QByteArray, Response> routes;
    QList<Request> received;
};
