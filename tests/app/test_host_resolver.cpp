// The shipped host look-up, on this machine's own resolver: the seam's fakes stand in for it
// everywhere else, so this is where its answers and its time-out are checked.
#include "app/seams/HostResolver.h"

#include <QtTest>

#include <QElapsedTimer>

#include <memory>

class TestHostResolver : public QObject
{
    Q_OBJECT

private slots:
    void waitsForTheAnswer_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("found");
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("an address") << "127.0.0.1" << true;
        // The .invalid top-level name never resolves anywhere.
        QTest::newRow("unknown name") << "no-such-host.invalid" << false;
        QTest::newRow("empty") << "  " << false;
    }
    void waitsForTheAnswer()
    {
        QFETCH(QString, host);
        NetworkHostResolver resolver;
        QElapsedTimer clock;
        clock.start();
        QTEST(resolver.resolves(host, 5000), "found");
        QVERIFY(clock.elapsed() < 5500);
    }

    void answersLaterExactlyOnce()
    {
        NetworkHostResolver resolver;
        QObject context;
        QList<bool> answers;
        resolver.lookUp(QStringLiteral("localhost"), 5000, &context, [&answers](bool found) { answers << found; });
        QVERIFY(answers.isEmpty()); // never from inside the call
        QTRY_COMPARE(answers.size(), 1);
        QTest::qWait(200);
        QCOMPARE(answers, QList<bool>{true});
    }

    void aTimeOutAnswersNoAndTheLateLookUpIsDropped()
    {
        NetworkHostResolver resolver;
        QObject context;
        QList<bool> answers;
        QElapsedTimer clock;
        clock.start();
        // No look-up through the resolver's threads comes back before a time-out of zero.
        resolver.lookUp(QStringLiteral("no-such-host.invalid"), 0, &context, [&answers](bool found) { answers << found; });
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 1000);
        QCOMPARE(answers, QList<bool>{false});
        QVERIFY(clock.elapsed() < 1000);
        QTest::qWait(500); // time for the look-up itself to finish
        QCOMPARE(answers.size(), 1);
    }

    void noAnswerOnceTheContextIsGone()
    {
        NetworkHostResolver resolver;
        auto context = std::make_unique<QObject>();
        int answers = 0;
        resolver.lookUp(QStringLiteral("localhost"), 300, context.get(), [&answers](bool) { ++answers; });
        context.reset();
        QTest::qWait(600); // past both the look-up and the time-out
        QCOMPARE(answers, 0);
    }
};

QTEST_GUILESS_MAIN(TestHostResolver)
#include "test_host_resolver.moc"
