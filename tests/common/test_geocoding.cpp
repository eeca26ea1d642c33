/*
 * Runs the two geocoding functions against a local fake HTTP server. Each test starts with a new
 * TestApp and server, gives the server a canned answer, calls the blocking or the callback form,
 * and compares either the resulting text or the request the server recorded. A position yields
 * three fields joined by percent signs; an address yields name;latitude;longitude for each place,
 * again joined by percent signs. Answers that cannot be read, such as an HTML page, yield an empty
 * text.
 */
#include "common/Outils_Web.h"
#include "support/FakeHttpServer.h"
#include "support/TestApp.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtTest>

using Mode = FakeHttpServer::Mode;

namespace {
const QByteArray ServicePath = "/maps/api/geocode/json";
// Kept short so that silentServerGivesNothingSoon can let two calls run out in under two seconds.
// The tests with delayed answers pass larger values.
const HttpWait Short{200, 2000};

// A reverse answer whose first result holds the given component names.
QByteArray reverseAnswer(const QStringList &names)
{
    // The short names and the address are decoys: "Annecy" gets the short name "An", so reading
    // the wrong key fails the first row of the table.
    QJsonArray components;
    for (const QString &n : names)
        components.append(QJsonObject{{"long_name", n}, {"short_name", n.left(2)}, {"types", QJsonArray{"x"}}});
    // The same result is listed twice, so a reader that went past the first would give a longer
    // text.
    const QJsonObject first{{"address_components", components}, {"formatted_address", "ignored"}};
    return QJsonDocument(QJsonObject{{"results", QJsonArray{first, first}}, {"status", "OK"}}).toJson();
}

QJsonObject place(const QString &name, double lat, double lng)
{
    return {{"formatted_address", name}, {"geometry", QJsonObject{{"location", QJsonObject{{"lat", lat}, {"lng", lng}}}}}};
}

QByteArray resultsAnswer(const QJsonArray &results)
{
    return QJsonDocument(QJsonObject{{"results", results}, {"status", "OK"}}).toJson();
}

const QByteArray HtmlPage = "<!DOCTYPE html><html><body><h1>Service unavailable</h1></body></html>";
} // namespace

class TestGeocoding : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    std::unique_ptr<FakeHttpServer> server;

private slots:
    void init()
    {
        t = std::make_unique<TestApp>();
        server = std::make_unique<FakeHttpServer>();
        // The server must exist by now, since its port becomes part of the host. All requests stay
        // on the local machine.
        t->app.Hote_Geocodage = QStringLiteral("http://127.0.0.1:%1").arg(server->port());
    }

    void cleanup()
    {
        server.reset();
        t.reset();
    }

    void reverse_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // The fields are counted from the end of the n components: n-1, n-5 and n-2. With seven
        // these are 6, 2 and 5, that is 74000, Annecy and France.
        QTest::newRow("seven components")
            << reverseAnswer({"12", "Rue du Lac", "Annecy", "Haute-Savoie", "Auvergne-Rhône-Alpes", "France", "74000"})
            << "74000%Annecy%France";
        QTest::newRow("five components: 4, 0 and 3") << reverseAnswer({"c0", "c1", "c2", "c3", "c4"}) << "c4%c0%c3";
        // With four components n-5 would be -1. The separators remain but the fields are empty,
        // unlike the wholly empty text for an answer without results.
        QTest::newRow("four components") << reverseAnswer({"c0", "c1", "c2", "c3"}) << "%%";
        QTest::newRow("no result") << resultsAnswer({}) << "";
        QTest::newRow("html page") << HtmlPage << "";
        QTest::newRow("empty body") << QByteArray() << "";
        QTest::newRow("json without results") << QByteArray(R"({"status":"REQUEST_DENIED"})") << "";
        // The last name is a number and not a string, which voids the whole answer; the other
        // fields are not returned alone.
        QTest::newRow("name of another type")
            << QByteArray(R"({"results":[{"address_components":[{"long_name":"a"},{"long_name":"b"},)"
                          R"({"long_name":"c"},{"long_name":"d"},{"long_name":74000}]}]})")
            << "";
    }

    void reverse()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        server->route(ServicePath, body);
        QCOMPARE(Geocode_Inverse(t->app.Hote_Geocodage, QStringLiteral("45.86324,6.172511"), Short), expected);
    }

    void reverseAnswersLater()
    {
        server->route(ServicePath, {200, reverseAnswer({"c0", "c1", "c2", "c3", "c4"}), "application/json", Mode::Delayed, 200});
        QStringList answers;
        {
            // This context is destroyed while its request is still pending, so its callback must
            // never run.
            QObject gone;
            Geocode_Inverse(t->app.Hote_Geocodage, QStringLiteral("45,6"), &gone, [&](const QString &a) { answers << a; }, {1000, 3000});
        }
        QObject context;
        Geocode_Inverse(t->app.Hote_Geocodage, QStringLiteral("45,6"), &context, [&](const QString &a) { answers << a; }, {1000, 3000});
        // The call has to return before the answer arrives, with nothing delivered from inside it.
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE(answers, QStringList{"c4%c0%c3"});
        // The check above stops at the first match, so this wait gives an unwanted second callback
        // time to appear.
        QTest::qWait(200);
        QCOMPARE(answers.size(), 1); // nothing for the context that went
    }

    void reverseRequestCarriesThePositionUnchanged()
    {
        server->route(ServicePath, resultsAnswer({}));
        Geocode_Inverse(t->app.Hote_Geocodage, QStringLiteral("45.86324,6.172511"), Short);
        Geocode_Inverse(t->app.Hote_Geocodage, QStringLiteral("45,6&key=stolen#x"), Short);
        const auto requests = server->requests();
        QCOMPARE(requests.size(), 2);
        // The comma goes out as typed; encoding it would change this text.
        QCOMPARE(requests[0].target, QByteArray("/maps/api/geocode/json?latlng=45.86324,6.172511&sensor=true"));
        // Text typed into a site sheet stays one value and cannot add parameters.
        const QUrlQuery query(QString::fromLatin1(requests[1].target.mid(requests[1].target.indexOf('?') + 1)));
        // Fully decoded, the query still holds exactly two parameters although the value contains
        // & and #.
        QCOMPARE(query.queryItems(QUrl::FullyDecoded),
                 (QList<QPair<QString, QString>>{{"latlng", "45,6&key=stolen#x"}, {"sensor", "true"}}));
    }

    void forward_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // Numbers carry at most seven significant digits and no trailing zeros: 45.8992348 becomes
        // 45.89923 and -33.0000004 becomes -33. Names are copied as they are, even with a
        // semicolon or percent sign in them.
        QTest::newRow("three places") << resultsAnswer({place("Annecy, France", 45.8992348, 6.1288847),
                                                        place("Forclaz; 74; %", 45.8632456, 6.1725),
                                                        place("Sud", -33.0000004, -70.5)})
                                      << "Annecy, France;45.89923;6.128885%Forclaz; 74; %;45.86325;6.1725%Sud;-33;-70.5";
        QTest::newRow("one place") << resultsAnswer({place("Planfait", 45.86, 6.17)}) << "Planfait;45.86;6.17";
        // A general number format would switch to 1.234567e-05 here; the text must stay in plain
        // decimals.
        QTest::newRow("tiny numbers without exponent") << resultsAnswer({place("Null Island", 0.00001234567, 0)})
                                                       << "Null Island;0.00001234567;0";
        // One place without a position empties the whole answer, even though its two neighbours
        // are complete.
        QJsonObject noGeometry = place("B", 1, 2);
        noGeometry.remove("geometry");
        QTest::newRow("second of three without geometry")
            << resultsAnswer({place("A", 1, 2), noGeometry, place("C", 3, 4)}) << "";
        QTest::newRow("no result") << resultsAnswer({}) << "";
        QTest::newRow("html page") << HtmlPage << "";
        QTest::newRow("empty body") << QByteArray() << "";
    }

    void forward()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        server->route(ServicePath, body);
        QCOMPARE(Geocode_Adresse(t->app.Hote_Geocodage, QStringLiteral("Annecy"), Short), expected);
    }

    void forwardAnswersLater()
    {
        server->route(ServicePath, {200, resultsAnswer({place("Planfait", 45.86, 6.17)}), "application/json",
                                    Mode::Delayed, 200});
        QStringList answers;
        {
            // Same arrangement as in reverseAnswersLater: one context dies early, the other lives
            // to receive the answer.
            QObject gone;
            Geocode_Adresse(t->app.Hote_Geocodage, QStringLiteral("Planfait"), &gone, [&](const QString &a) { answers << a; }, {1000, 3000});
        }
        QObject context;
        Geocode_Adresse(t->app.Hote_Geocodage, QStringLiteral("Planfait"), &context, [&](const QString &a) { answers << a; }, {1000, 3000});
        QVERIFY(answers.isEmpty());
        QTRY_COMPARE(answers, QStringList{"Planfait;45.86;6.17"});
        QTest::qWait(200);
        QCOMPARE(answers.size(), 1); // nothing for the context that went
    }

    void forwardRequestIsPercentEncoded_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("query");
        // Accented letters are encoded from their UTF-8 bytes, so é becomes %C3%A9, and a blank
        // becomes %20 rather than a plus.
        QTest::newRow("blanks and accents") << "Col de la Forclaz été" << QByteArray("address=Col%20de%20la%20Forclaz%20%C3%A9t%C3%A9");
        // A plain + could be read as a blank and a plain & or # would end the value, so these are
        // all escaped, as is the percent sign itself.
        QTest::newRow("reserved characters") << "a+b&c=d/e,f;g?h#i%j" << QByteArray("address=a%2Bb%26c%3Dd%2Fe%2Cf%3Bg%3Fh%23i%25j");
        QTest::newRow("unreserved stay") << "A-z_0.9~" << QByteArray("address=A-z_0.9~");
    }

    void forwardRequestIsPercentEncoded()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, query);
        server->route(ServicePath, resultsAnswer({}));
        Geocode_Adresse(t->app.Hote_Geocodage, address, Short);
        // The raw target is compared, without decoding. value(0) gives an empty request if none
        // arrived, so the test fails instead of reading past the list.
        QCOMPARE(server->requests().value(0).target, ServicePath + "?" + query);
    }

    void silentServerGivesNothingSoon()
    {
        // The route holds a perfectly readable answer, so an empty result can come only from
        // giving up the wait.
        server->route(ServicePath, {200, reverseAnswer({"a", "b", "c", "d", "e"}), "application/json", Mode::Silent});
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Geocode_Inverse(t->app.Hote_Geocodage, QStringLiteral("45,6"), Short), QString());
        QCOMPARE(Geocode_Adresse(t->app.Hote_Geocodage, QStringLiteral("Annecy"), Short), QString());
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestGeocoding)
#include "test_geocoding.moc"
