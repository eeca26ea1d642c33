/*
 * Checks the fake HTTP server through real requests made with Qt's network classes. Each test sets
 * a route, calls fetch() with a deadline and compares the outcome with what the server was told to
 * send or has recorded. fetch() runs its own event loop until the reply finishes or the deadline
 * passes, so an unanswered request ends as an unfinished result instead of a hang.
 */
#include "support/FakeHttpServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtTest>

namespace {
struct Fetched
{
    QByteArray body;
    // Stays 0 when no status line came before the deadline.
    int status = 0;
    bool finished = false;
};

// Fetches with a client-side deadline, as the program's own web helpers do.
Fetched fetch(const QUrl &url, int deadlineMs)
{
    QNetworkAccessManager nam;
    QNetworkReply *reply = nam.get(QNetworkRequest(url));
    QEventLoop loop;
    // The loop is the timer's context, so a timer still pending when fetch() returns cannot fire
    // on a destroyed loop.
    QTimer::singleShot(deadlineMs, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    Fetched f;
    // Read before abort(), which would itself finish the reply.
    f.finished = reply->isFinished();
    f.body = reply->isFinished() ? reply->readAll() : reply->peek(reply->bytesAvailable());
    f.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->abort();
    delete reply;
    return f;
}
} // namespace

// The test server itself must behave, or every web test built on it proves nothing.
class TestFakeHttpServer : public QObject
{
    Q_OBJECT

private slots:
    void answersRoutesAndRecordsRequests()
    {
        FakeHttpServer server;
        server.route("/version.txt", QByteArray("5.1.3\n"));
        const Fetched f = fetch(server.url(QStringLiteral("/version.txt?x=%C3%A9")), 5000);
        QVERIFY(f.finished);
        QCOMPARE(f.status, 200);
        QCOMPARE(f.body, QByteArray("5.1.3\n"));
        QCOMPARE(fetch(server.url(QStringLiteral("/missing")), 5000).status, 404);
        const auto requests = server.requests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].method, QByteArray("GET"));
        QCOMPARE(requests[0].target, QByteArray("/version.txt?x=%C3%A9"));
        QVERIFY(requests[0].headers.contains("host"));
    }

    void silentServerNeverAnswers()
    {
        FakeHttpServer server;
        server.route("/quiet", FakeHttpServer::Response{200, "never", "text/plain", FakeHttpServer::Mode::Silent, 0});
        const Fetched f = fetch(server.url(QStringLiteral("/quiet")), 300);
        QVERIFY(!f.finished);
        QCOMPARE(server.requests().size(), 1);
    }

    void trickleSendsTheBodySlowly()
    {
        FakeHttpServer server;
        server.route("/slow", FakeHttpServer::Response{200, "abcdefghij", "text/plain", FakeHttpServer::Mode::Trickle, 100});
        const Fetched partial = fetch(server.url(QStringLiteral("/slow")), 350);
        QVERIFY(!partial.finished);
        QVERIFY(partial.body.size() < 10);
        QElapsedTimer t;
        t.start();
        const Fetched whole = fetch(server.url(QStringLiteral("/slow")), 5000);
        QVERIFY(whole.finished);
        QCOMPARE(whole.body, QByteArray("abcdefghij"));
        // Ten bytes sent 100 ms apart have nine gaps, so a whole body takes at least 900 ms; the
        // 350 ms fetch above must therefore end early.
        QVERIFY(t.elapsed() >= 900);
    }
};

QTEST_GUILESS_MAIN(TestFakeHttpServer)
#include "test_fake_http_server.moc"
