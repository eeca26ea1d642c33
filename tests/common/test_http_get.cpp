/*
 * Checks httpGet in its blocking and its callback form against a FakeHttpServer, whose route mode
 * decides how the answer is delivered. The wait argument holds the idle time first and the cap on
 * the whole request second, both in milliseconds. A refused or timed-out blocking call returns an
 * empty body, so the time-out tests look at body and elapsed time together to tell which limit
 * ended the call.
 */
#include "common/HttpGet.h"
#include "support/FakeHttpServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

using Mode = FakeHttpServer::Mode;

class TestHttpGet : public QObject
{
    Q_OBJECT

private slots:
    void bodyComesWhateverTheStatus()
    {
        FakeHttpServer server;
        server.route("/ok", "first line\r\nsecond");
        QCOMPARE(httpGet(server.url("/ok")), QByteArray("first line\r\nsecond"));
        QCOMPARE(httpGet(server.url("/missing")), QByteArray("not found")); // the server's 404 page
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests().at(0).method, QByteArray("GET"));
    }

    void refusedConnectionGivesNothing()
    {
        // Listening on port 0 gets a free port from the system; closing the probe then leaves a
        // port number where nobody listens, so the connection is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        QElapsedTimer clock;
        clock.start();
        QVERIFY(httpGet(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), {200, 1000}).isEmpty());
        QVERIFY(clock.elapsed() < 1000);
    }

    void waits_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("capMs");
        QTest::addColumn<bool>("bodyRead");
        QTest::addColumn<int>("atLeastMs");
        QTest::addColumn<int>("atMostMs");
        // The idle time is 200 ms throughout; the body is 12 bytes.
        QTest::newRow("silent server: idle time-out") << int(Mode::Silent) << 0 << 5000 << false << 180 << 1500;
        // The upper bound lies below the 800 ms delay, so passing shows that the call gave up
        // before the answer came.
        QTest::newRow("late answer: idle time-out") << int(Mode::Delayed) << 800 << 5000 << false << 180 << 700;
        QTest::newRow("answer within the idle time") << int(Mode::Delayed) << 80 << 5000 << true << 60 << 1500;
        // 12 bytes 60 ms apart take 720 ms, longer than the idle time but each gap is shorter.
        QTest::newRow("steady trickle is read whole") << int(Mode::Trickle) << 60 << 5000 << true << 600 << 3000;
        // Stops at 300 of the 720 ms needed; the bytes already received are dropped, not returned.
        QTest::newRow("endless trickle hits the cap") << int(Mode::Trickle) << 60 << 300 << false << 280 << 700;
    }

    void waits()
    {
        QFETCH(int, mode);
        QFETCH(int, delayMs);
        QFETCH(int, capMs);
        QFETCH(bool, bodyRead);
        QFETCH(int, atLeastMs);
        QFETCH(int, atMostMs);
        FakeHttpServer server;
        server.route("/file", {200, "0123456789AB", "text/plain", Mode(mode), delayMs});
        QElapsedTimer clock;
        clock.start();
        const QByteArray body = httpGet(server.url("/file"), {200, capMs});
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(body, bodyRead ? QByteArray("0123456789AB") : QByteArray());
        QVERIFY2(elapsed >= atLeastMs && elapsed <= atMostMs, qPrintable(QString::number(elapsed)));
    }

    void worksOnAWorkerThread()
    {
        FakeHttpServer server;
        server.route("/file", {200, "from a worker", "text/plain", Mode::Trickle, 20});
        QByteArray body;
        std::unique_ptr<QThread> worker(QThread::create([&] { body = httpGet(server.url("/file"), {1000, 5000}); }));
        worker->start();
        // This wait runs no event loop on the test's thread, so the server has to answer without
        // it. `body` may be read only once the worker has ended.
        QVERIFY(worker->wait(10000));
        QCOMPARE(body, QByteArray("from a worker"));
    }

    void answerComesLaterWithoutWaiting()
    {
        FakeHttpServer server;
        server.route("/file", {200, "0123456789AB", "text/plain", Mode::Trickle, 30});
        QObject context;
        QList<QByteArray> answers;
        QElapsedTimer clock;
        clock.start();
        // 12 bytes 30 ms apart take about 360 ms, so a call that waited for the body would miss
        // the 100 ms limit below.
        httpGet(server.url("/file"), &context, [&](const QByteArray &body) { answers << body; }, {1000, 5000});
        QVERIFY(clock.elapsed() < 100);
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE(answers, QList<QByteArray>{"0123456789AB"});
        // Once only, also when the time-outs come by later.
        QTest::qWait(1100);
        QCOMPARE(answers.size(), 1);
    }

    void goneContextGetsNoAnswer()
    {
        FakeHttpServer server;
        server.route("/file", {200, "late", "text/plain", Mode::Delayed, 100});
        int answers = 0;
        {
            QObject context;
            // The context dies at the closing brace with the answer still 100 ms away; the 400 ms
            // wait then gives a stray callback time to show up.
            httpGet(server.url("/file"), &context, [&](const QByteArray &) { ++answers; }, {1000, 5000});
        }
        QTest::qWait(400);
        QCOMPARE(answers, 0);
    }
};

QTEST_GUILESS_MAIN(TestHttpGet)
#include "test_http_get.moc"
