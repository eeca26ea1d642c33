// The flight view never waits for the network: it opens at once with its figures and its map,
// drawn with or without a network, and takes the place names of take-off and landing when the
// geocoding service answers. Answers that come too late for the view go nowhere.
#include "flight/W_HTMLVisu.h"
#include "maps/MapView.h"
#include "support/FakeHttpServer.h"
#include "support/TestApp.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTableWidget>
#include <QWebEnginePage>
#include <QtTest>

using Mode = FakeHttpServer::Mode;

namespace {
const QByteArray ServicePath = "/maps/api/geocode/json";

// Ten fixes from 45 N 6 E, a ten-thousandth of a degree apart.
std::shared_ptr<TraceIGC> track(double latitude = 45)
{
    auto t = std::make_shared<TraceIGC>();
    const CivilTime start = CivilTime::fromFields(2021, 7, 14, 12, 3, 4);
    for (int i = 0; i < 10; ++i) {
        auto p = std::make_shared<PointIGC>();
        p->Latitude = latitude + i * 1e-4;
        p->Longitude = 6 + i * 1e-4;
        p->AltiGPS = 1000 + i;
        p->dHeure = start.addSecs(i);
        t->Tb_Tot_Points.push_back(p);
        t->Tb_Good_Points.push_back(p);
    }
    t->Decodage = true;
    t->NbPoints = 10;
    t->sSite = QStringLiteral("PLANFAIT");
    t->DT_Deco = start;
    t->DT_Attero = start.addSecs(9);
    return t;
}

QByteArray reverseAnswer(const QStringList &names)
{
    QJsonArray components;
    for (const QString &n : names)
        components.append(QJsonObject{{"long_name", n}});
    return QJsonDocument(QJsonObject{{"results", QJsonArray{QJsonObject{{"address_components", components}}}}}).toJson();
}

const QByteArray SevenParts = reverseAnswer({"1", "Rue du Lac", "Annecy", "Haute-Savoie", "Auvergne", "France", "74000"});
const QString TakeOffFix = QStringLiteral("45.00000, 6.00000");
const QString LandingFix = QStringLiteral("45.00090, 6.00090");
} // namespace

class TestFlightViewNetwork : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    std::unique_ptr<FakeHttpServer> server;

    QStringList geocodeTargets() const
    {
        QStringList targets;
        for (const auto &r : server->requests())
            targets << QString::fromLatin1(r.target);
        return targets;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        // The web engine starts once per run; the timings below are the view's own.
        QWebEnginePage warmUp;
        QSignalSpy loaded(&warmUp, &QWebEnginePage::loadFinished);
        warmUp.setHtml(QStringLiteral("<p>x</p>"));
        QVERIFY(loaded.wait(20000));
    }

    void init()
    {
        t = std::make_unique<TestApp>();
        t->app.Ini_Langues();
        t->app.Lang = 1;
        t->app.Ini_GPSList();
        t->app.paths.resources = QStringLiteral(VANTIL_RESOURCES);
        t->app.internetAvailable = true;
        t->hostResolver->answer = true;
        server = std::make_unique<FakeHttpServer>();
        t->app.Hote_Geocodage = QStringLiteral("http://127.0.0.1:%1").arg(server->port());
        t->app.Thread_Trace = track();
    }

    void cleanup()
    {
        delete W_HTMLVisu::ifOpen();
        server.reset();
        t.reset();
    }

    void placeNamesComeAfterTheMap_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("takeOff"); // once the answer is in
        QTest::addColumn<QString>("landing");
        const QString name = QStringLiteral("74000 Annecy France");
        QTest::newRow("names come late") << true << int(Mode::Delayed) << SevenParts << name << name;
        QTest::newRow("service never answers") << true << int(Mode::Silent) << SevenParts << TakeOffFix << LandingFix;
        QTest::newRow("too few parts") << true << int(Mode::Delayed) << reverseAnswer({"a", "b", "c", "d"}) << TakeOffFix
                                       << LandingFix;
        QTest::newRow("offline: nothing asked") << false << int(Mode::Normal) << SevenParts << TakeOffFix << LandingFix;
    }
    void placeNamesComeAfterTheMap()
    {
        QFETCH(bool, online);
        QFETCH(int, mode);
        QFETCH(QByteArray, answer);
        QFETCH(QString, takeOff);
        QFETCH(QString, landing);
        server->route(ServicePath, {200, answer, "application/json", Mode(mode), 600});
        t->app.internetAvailable = online;

        QElapsedTimer opening;
        opening.start();
        openFlightView();
        QVERIFY2(opening.elapsed() < 1000, qPrintable(QString::number(opening.elapsed())));
        W_HTMLVisu *view = W_HTMLVisu::ifOpen();
        QVERIFY(view && view->isVisible());
        QVERIFY(view->figures()->rowCount() > 0);
        // Until a name comes, the coordinates of the fixes.
        QCOMPARE(view->dDecollage()->text(), TakeOffFix);
        QCOMPARE(view->dAtterro()->text(), LandingFix);

        MapView *map = view->HTMLViewer1();
        // The map comes either way: its libraries ship with the program.
        QVERIFY(view->HTML_Page.contains(QStringLiteral("GrillePos")));
        QSignalSpy loaded(map, &MapView::pageLoaded);
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.first().first().toBool());
        if (online) {
            QTRY_COMPARE(geocodeTargets().size(), 2);
            QStringList targets = geocodeTargets();
            targets.sort(); // both are asked at once
            QCOMPARE(targets, (QStringList{ServicePath + "?latlng=45,6&sensor=true",
                                           ServicePath + "?latlng=45.0009,6.0009&sensor=true"}));
        }
        if (takeOff == TakeOffFix)
            QTest::qWait(900); // past the late answer
        QTRY_COMPARE(view->dDecollage()->text(), takeOff);
        QTRY_COMPARE(view->dAtterro()->text(), landing);
        if (!online)
            QVERIFY(server->requests().isEmpty());
    }

    // Figures and map come at once, with no host look-up: nothing asks whether a network is there
    // before drawing, and nothing tells of a missing one.
    void mapIsDrawnWithoutAskingTheNetwork()
    {
        server->route(ServicePath, {200, SevenParts, "application/json", Mode::Silent, 0});
        t->hostResolver->silent = true;
        t->app.internetAvailable = false;
        QElapsedTimer opening;
        opening.start();
        openFlightView();
        QVERIFY2(opening.elapsed() < 1000, qPrintable(QString::number(opening.elapsed())));
        W_HTMLVisu *view = W_HTMLVisu::ifOpen();
        QVERIFY(view && view->isVisible());
        QVERIFY(view->figures()->rowCount() > 0);
        QVERIFY(t->hostResolver->asked.isEmpty());
        QVERIFY(view->HTML_Page.contains(QStringLiteral("GrillePos")));
        QSignalSpy loaded(view->HTMLViewer1(), &MapView::pageLoaded);
        QVERIFY(loaded.wait(20000));
        QVERIFY(loaded.first().first().toBool());
        QVERIFY(t->dialogs->calls.isEmpty());
    }

    // A view closed, or filled with another flight, before the answers: they change nothing and
    // reach no window that has gone.
    void lateAnswersGoNowhere_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("view closed") << true;
        QTest::newRow("another flight shown") << false;
    }
    void lateAnswersGoNowhere()
    {
        QFETCH(bool, close);
        server->route(ServicePath, {200, SevenParts, "application/json", Mode::Delayed, 300});
        openFlightView();
        QTRY_COMPARE(server->requests().size(), 2);
        W_HTMLVisu *view = W_HTMLVisu::ifOpen();
        if (close) {
            view->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!W_HTMLVisu::ifOpen());
        } else {
            t->app.internetAvailable = false;
            t->app.Thread_Trace = track(46);
            openFlightView();
        }
        QTest::qWait(600); // past the geocoding answers
        QVERIFY(t->dialogs->calls.isEmpty());
        QCOMPARE(server->requests().size(), 2);
        if (close) {
            QVERIFY(!W_HTMLVisu::ifOpen());
        } else {
            QCOMPARE(view->dDecollage()->text(), QStringLiteral("46.00000, 6.00000"));
            QCOMPARE(view->dAtterro()->text(), QStringLiteral("46.00090, 6.00090"));
            QVERIFY(view->HTML_Page.contains(QStringLiteral("L.LatLng(46,6)")));
            QVERIFY(!view->HTML_Page.contains(QStringLiteral("L.LatLng(45,6)")));
        }
    }
};

int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestFlightViewNetwork test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_flight_view_network.moc"
