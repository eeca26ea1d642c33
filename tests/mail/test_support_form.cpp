/*
 * Checks the steps of a support posting one by one: pairs are encoded into a body, the body is
 * posted, and the page's answer is judged. The encoder and the judge run on tables of made-up
 * values, so each rule is tested without a network. FormPoster runs against a local HTTP server
 * and reports through its answered signal, which must come once for a posting that ends and not at
 * all for one that a newer posting replaced.
 */
#include "mail/SupportForm.h"
#include "support/FakeHttpServer.h"
#include "support/TestApp.h"

#include <QSignalSpy>
#include <QtTest>

// The support form without its window: the body every page decodes back to the values, the
// judgement of the page's answer, and the poster's transfer.
class TestSupportForm : public QObject
{
    Q_OBJECT

private slots:
    void bodyEncodesEveryNameAndValue_data()
    {
        QTest::addColumn<FormPairs>("pairs");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("none") << FormPairs{} << QByteArray();
        QTest::newRow("plain") << FormPairs{{"full_name", "Zoe"}, {"city", "Flytec"}} << QByteArray("full_name=Zoe&city=Flytec");
        // A form decoder reads a bare plus as a blank, so a real plus has to go out as %2B.
        QTest::newRow("plus and at") << FormPairs{{"email", "a+b@x.org"}} << QByteArray("email=a%2Bb%40x.org");
        // Names are encoded like values; otherwise the & and = inside them would split the pair in
        // the wrong place.
        QTest::newRow("separators") << FormPairs{{"a&b=c", "x&y=z"}} << QByteArray("a%26b%3Dc=x%26y%3Dz");
        // A blank becomes %20 rather than a plus, the percent sign itself becomes %25, and the
        // line end keeps both its characters.
        QTest::newRow("blank, line end, percent") << FormPairs{{"comments", "50 % off\r\nok"}}
                                                   << QByteArray("comments=50%20%25%20off%0D%0Aok");
        QTest::newRow("non-ASCII as UTF-8") << FormPairs{{"full_name", QStringLiteral("Zoé Ünal")}}
                                            << QByteArray("full_name=Zo%C3%A9%20%C3%9Cnal");
        // A pair without a value still goes out, so the page can tell an empty field from an
        // absent one.
        QTest::newRow("empty value") << FormPairs{{"city", ""}, {"subject", "Bug"}} << QByteArray("city=&subject=Bug");
    }
    void bodyEncodesEveryNameAndValue()
    {
        QFETCH(FormPairs, pairs);
        QFETCH(QByteArray, body);
        QCOMPARE(supportFormBody(pairs), body);
    }

    void onlyAnEmptyTwoHundredIsSuccess_data()
    {
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("errorText");
        QTest::addColumn<bool>("timedOut");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("message");
        // The reason follows on a line of its own. The page's own text comes first, before the
        // transfer's error text as in "500 with text"; with neither, the message names the
        // time-out or the HTTP status.
        const QString failed = QStringLiteral("The support form could not be sent\n");
        QTest::newRow("200 empty") << false << 200 << QByteArray() << "" << false << true << "Sending is complete";
        QTest::newRow("204 empty") << false << 204 << QByteArray() << "" << false << true << "Sending is complete";
        QTest::newRow("200 with text") << false << 200 << QByteArray("oops") << "" << false << false << failed + "oops";
        // The text is passed on untrimmed, with its accents and its final line end.
        QTest::newRow("page text kept as sent") << false << 200 << QByteArray("Déjà reçu\n") << "" << false << false
                                                << failed + QStringLiteral("Déjà reçu\n");
        QTest::newRow("500 empty") << true << 500 << QByteArray() << "server replied: Internal" << false << false
                                   << failed + "server replied: Internal";
        QTest::newRow("500 with text") << true << 500 << QByteArray("db down") << "server replied" << false << false
                                       << failed + "db down";
        QTest::newRow("no connection") << true << 0 << QByteArray() << "Connection refused" << false << false
                                       << failed + "Connection refused";
        QTest::newRow("time-out") << true << 0 << QByteArray() << "" << true << false
                                  << failed + "The support page did not answer in time.";
        // The first status above the 2xx range, which pins the upper bound of success.
        QTest::newRow("300 is no success") << false << 300 << QByteArray() << "" << false << false << failed + "HTTP 300";
        QTest::newRow("redirect not followed") << false << 302 << QByteArray() << "" << false << false << failed + "HTTP 302";
    }
    void onlyAnEmptyTwoHundredIsSuccess()
    {
        QFETCH(bool, failed);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, errorText);
        QFETCH(bool, timedOut);
        QFETCH(bool, taken);
        QFETCH(QString, message);
        TestApp t;
        t.app.Ini_Langues();
        t.app.Lang = 1;
        // The values are matched to the fields by position, so their order here has to follow the
        // order in which the struct declares them.
        const SupportVerdict verdict = judgeSupportAnswer({failed, status, body, errorText, timedOut});
        QCOMPARE(verdict.taken, taken);
        QCOMPARE(verdict.message, message);
    }

    void postsTheFormAndANewPostGivesUpTheFirst()
    {
        FakeHttpServer server;
        // Answers after 400 ms, long enough for the second posting to overtake it.
        server.route("/slow", FakeHttpServer::Response{200, "late", "text/plain", FakeHttpServer::Mode::Delayed, 400});
        server.route("/form", FakeHttpServer::Response{200, ""});
        FormPoster poster;
        QSignalSpy answers(&poster, &FormPoster::answered);
        poster.post(server.url("/slow"), "a=1");
        // Waits until the first posting has reached the server, so the second one really replaces
        // a transfer under way.
        QTRY_COMPARE(server.requests().size(), 1);
        poster.post(server.url("/form"), "b=2");
        QVERIFY(answers.wait(5000));
        // 600 ms is longer than the 400 ms delay, so an answer from the abandoned posting would
        // show up in the count.
        QTest::qWait(600); // the first answer would have come by now
        QCOMPARE(answers.size(), 1);
        // The first emission's first argument, taken out of the spy's QVariant.
        const FormAnswer answer = answers.at(0).at(0).value<FormAnswer>();
        QVERIFY(!answer.failed);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.body.isEmpty());
        QVERIFY(!poster.isPosting());

        // The server recorded both postings, so the last one is the form that counted.
        const FakeHttpServer::Request sent = server.requests().last();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.target, QByteArray("/form"));
        QCOMPARE(sent.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(sent.body, QByteArray("b=2"));
    }

    void silentPageIsGivenUpAtTheTimeOut()
    {
        FakeHttpServer server;
        server.route("/form", FakeHttpServer::Response{200, "", "text/plain", FakeHttpServer::Mode::Silent});
        FormPoster poster;
        poster.setTimeoutMs(300);
        QSignalSpy answers(&poster, &FormPoster::answered);
        QElapsedTimer clock;
        clock.start();
        poster.post(server.url("/form"), "a=1");
        QVERIFY(answers.wait(5000));
        // Five percent of 300 ms is 15, so the timer may fire at 285; 280 leaves a little more
        // room.
        QVERIFY2(clock.elapsed() >= 280, qPrintable(QString::number(clock.elapsed()))); // a coarse timer may be 5 % early
        const FormAnswer answer = answers.at(0).at(0).value<FormAnswer>();
        // A time-out is marked as a failure too, so code that looks only at failed still notices
        // it.
        QVERIFY(answer.failed && answer.timedOut);
        QVERIFY(!poster.isPosting());
        // Giving up the transfer must not bring a second answer after the one already reported.
        QTest::qWait(100);
        QCOMPARE(answers.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSupportForm)
#include "test_support_form.moc"
