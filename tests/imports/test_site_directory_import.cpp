// The site directory's GPX file and the locality update, with a geocoder of the test's own and
// with the web geocoder against a local server.
#include "ImportFixture.h"

#include "imports/LocalityUpdate.h"
#include "imports/SiteDirectoryImport.h"
#include "support/FakeHttpServer.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

namespace {
const QDate Today(2015, 7, 14);

QByteArray directory(const QByteArray &waypoints, const QByteArray &head =
                         "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"ParaglidingEarth\">")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head + "\n<metadata><name>PGE</name></metadata>\n" + waypoints
           + "\n<rte><rtept lat=\"1\" lon=\"2\"><type>Paragliding Launch</type></rtept></rte>\n</gpx>\n";
}

// Six waypoints: a take-off, a landing, a hike point, a name with both marks, a mark in lower
// case and a "(NW)" orientation. The blank before a mark is no part of the site's name.
const QByteArray SixWaypoints = R"(
<wpt lat="45.8634" lon="6.1725"><name>Mont Sec - TO</name><ele>1250</ele><desc>(NW)</desc><type>Paragliding Launch</type></wpt>
<wpt lat="45.85" lon="6.15"><name>Col Haut - LZ</name><ele>450</ele><desc>x</desc><type>Paragliding LZ</type></wpt>
<wpt lat="45.9" lon="6.2"><name>Refuge</name><ele>2000</ele><type>Hike</type></wpt>
<wpt lat="46" lon="7"><name>Deux - LZ - TO</name><type>paragliding launch, Paragliding LZ</type></wpt>
<wpt lat="46.1" lon="7.1"><name>Bas - lz</name><ele></ele><ele>600</ele><ele>  </ele><type>Paragliding LZ</type></wpt>
<wpt lat="46.2" lon="7.2"><name>l'Aiguille</name><desc>NNE</desc><type>Paragliding Launch</type></wpt>
)";

QStringList siteRows(ImportFixture &f)
{
    QStringList out;
    for (const QVariantList &r : f.rows(QStringLiteral(
             "SELECT S_Nom, S_Type, S_Orientation, S_Alti, S_Latitude, S_Longitude, S_CP, S_Localite, S_Pays, "
             "quote(S_Commentaire), S_Maj FROM Site ORDER BY S_ID"))) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << v.toString();
        out << cells.join(u'|');
    }
    return out;
}

// A geocoding answer with five address components: postcode, locality and country taken.
QByteArray geocodeAnswer(const char *postcode, const char *locality, const char *country)
{
    return QByteArray(R"({"results":[{"address_components":[{"long_name":"1"},{"long_name":")") + locality
           + R"("},{"long_name":"x"},{"long_name":"y"},{"long_name":")" + country + R"("},{"long_name":")" + postcode
           + R"("}]}],"status":"OK"})";
}

// A port nothing listens on: connections are refused at once.
quint16 refusedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}
} // namespace

class TestSiteDirectoryImport : public QObject
{
    Q_OBJECT

private slots:
    // Take-offs and landings only, named, typed and placed as the directory writes them, each
    // with the locality the geocoder gives for "lat,lon" as the file writes them.
    void storedSites()
    {
        ImportFixture f;
        QStringList asked;
        const ReverseGeocoder geocode = [&asked](const QString &latLng) {
            asked << latLng;
            return latLng.startsWith(u"45.8634") ? QStringLiteral("74000%Annecy%France")
                   : latLng.startsWith(u"45.85")  ? QStringLiteral("%%")
                                                  : QStringLiteral("1200%Genève%Suisse%extra");
        };
        const QString path = f.file(QStringLiteral("pge.gpx"), directory(SixWaypoints));
        const ImportResult r = importSiteDirectory(f.db(), path, Today, geocode);
        QCOMPARE(r.stored, 5);
        QCOMPARE(r.skipped, 0);
        QCOMPARE(asked, (QStringList{"45.8634,6.1725", "45.85,6.15", "46,7", "46.1,7.1", "46.2,7.2"}));
        QCOMPARE(siteRows(f), (QStringList{
            "MONT SEC|D|NW|1250|45.8634|6.1725|74000|ANNECY|FRANCE|NULL|2015-07-14",
            "COL HAUT|A||450|45.85|6.15||||NULL|2015-07-14",
            "DEUX - LZ|D|||46|7|1200|GENÈVE|SUISSE|NULL|2015-07-14",
            "BAS|A||600|46.1|7.1|1200|GENÈVE|SUISSE|NULL|2015-07-14",
            "L'AIGUILLE|D|N||46.2|7.2|1200|GENÈVE|SUISSE|NULL|2015-07-14"}));

        // No duplicate test: a second import stores every site again.
        QCOMPARE(importSiteDirectory(f.db(), path, Today, geocode).stored, 5);
        QCOMPARE(siteRows(f).size(), 10);
    }

    // A waypoint without a numeric position is skipped and counted; it is never geocoded.
    void waypointWithoutPosition()
    {
        ImportFixture f;
        QStringList asked;
        const ImportResult r = importSiteDirectory(
            f.db(),
            f.file(QStringLiteral("p.gpx"), directory(R"(<wpt><name>A</name><type>Paragliding Launch</type></wpt>
<wpt lat="45.1&amp;x=1" lon="6"><name>B</name><type>Paragliding Launch</type></wpt>
<wpt lat="45.2" lon="6.3"><name>C</name><type>Paragliding Launch</type></wpt>)")),
            Today, [&asked](const QString &latLng) {
                asked << latLng;
                return QString();
            });
        QCOMPARE(r.stored, 1);
        QCOMPARE(r.skipped, 2);
        QCOMPARE(asked, QStringList{"45.2,6.3"});
    }

    void filesThatAreNotDirectories_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray wpt = "<wpt lat=\"45\" lon=\"6\"><name>A</name><type>Paragliding Launch</type></wpt>";
        QTest::newRow("another creator")
            << directory(wpt, "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"GPSBabel\">");
        QTest::newRow("a prefixed namespace")
            << directory(wpt, "<gpx:gpx xmlns:gpx=\"http://www.topografix.com/GPX/1/1\" creator=\"ParaglidingEarth\">")
                   .replace("</gpx>", "</gpx:gpx>");
        QTest::newRow("malformed XML") << directory(wpt + "<wpt lat=\"1\">");
        QTest::newRow("empty file") << QByteArray();
    }

    void filesThatAreNotDirectories()
    {
        QFETCH(QByteArray, bytes);
        ImportFixture f;
        bool asked = false;
        const ImportResult r = importSiteDirectory(f.db(), f.file(QStringLiteral("x.gpx"), bytes), Today,
                                                   [&asked](const QString &) {
                                                       asked = true;
                                                       return QString();
                                                   });
        QCOMPARE(int(r.file), int(ImportResult::File::NotOfFormat));
        QVERIFY(!asked);
        QVERIFY(siteRows(f).isEmpty());
    }

    // GPX 1.0 of the same publisher passes, the marks in any letter case.
    void acceptanceMarks()
    {
        const QString text = QString::fromUtf8(directory(
            "<wpt lat=\"45\" lon=\"6\"/>", "<GPX XMLNS=\"http://WWW.TOPOGRAFIX.COM/GPX/1/0\" CREATOR=\"paraglidingearth v2\">"));
        QCOMPARE(readPgeWaypoints(QString(text).replace("/GPX>", "/gpx>")).value_or(QList<PgeWaypoint>{}).size(), 0);
        QVERIFY(readPgeWaypoints(QString(text).replace("</gpx>", "</GPX>")).has_value());
    }

    // The web geocoder: the request it sends, the fields stored, and its bounds when the service
    // refuses the connection or never answers.
    void localityUpdate()
    {
        ImportFixture f;
        FakeHttpServer server;
        server.route("/maps/api/geocode/json", geocodeAnswer("74000", "Annecy", "France"));
        f.app().Hote_Geocodage = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        f.addSite(QStringLiteral("EMPTY"), QStringLiteral("D"), 45.8634, 6.1725);
        f.exec(QStringLiteral("UPDATE Site SET S_Localite = '' WHERE S_Nom = 'EMPTY'"));
        f.addSite(QStringLiteral("NULL LOCALITY"), QStringLiteral("D"), 45.9, 6.2);
        f.exec(QStringLiteral("INSERT INTO Site (S_Nom, S_Localite, S_Latitude, S_Longitude) VALUES "
                              "('BLANK', ' ', 46, 7), ('KNOWN', 'SEEZ', 46, 7), ('NO POSITION', '', NULL, NULL)"));

        QVERIFY(ImportFixture::run(std::make_unique<Maj_Localites>(f.logbookPath(), Today, webReverseGeocoder({2000, 2000}))));
        QCOMPARE(f.app().Compteur, 1);
        const QList<FakeHttpServer::Request> requests = server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].target, QByteArray("/maps/api/geocode/json?latlng=45.8634,6.1725&sensor=true"));
        QCOMPARE(f.rows(QStringLiteral("SELECT S_Nom, S_Localite, S_CP, S_Pays, S_Maj FROM Site WHERE S_Maj IS NOT NULL")),
                 (QList<QVariantList>{{"EMPTY", "ANNECY", "74000", "FRANCE", "2015-07-14"}}));
        QVERIFY(JobRunner::waitForJobs(5000));
    }

    // An answer without a locality is stored and counted, and the site is asked for again next time.
    void localityMissingInAnswer()
    {
        ImportFixture f;
        f.exec(QStringLiteral("INSERT INTO Site (S_Nom, S_Localite, S_Latitude, S_Longitude) VALUES ('A', '', 45, 6)"));
        const auto answer = [](const QString &) { return QStringLiteral("74000%%France"); };
        for (int round = 0; round < 2; ++round)
            QCOMPARE(updateLocalities(f.db(), Today, answer).stored, 1);
        QCOMPARE(f.rows(QStringLiteral("SELECT S_Localite, S_CP, S_Pays FROM Site")),
                 (QList<QVariantList>{{"", "74000", "FRANCE"}}));
        for (const QString &nothing : {QString(), QStringLiteral("%%"), QStringLiteral("a%b")})
            QCOMPARE(updateLocalities(f.db(), Today, [nothing](const QString &) { return nothing; }).stored, 0);
    }

    void geocoderWithoutService_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("refused port") << false;
        QTest::newRow("silent server") << true;
    }

    // No service: every site is still stored, without its locality, each request bounded.
    void geocoderWithoutService()
    {
        QFETCH(bool, silent);
        ImportFixture f;
        FakeHttpServer server;
        server.route("/maps/api/geocode/json", FakeHttpServer::Response{200, "{}", "application/json",
                                                                          FakeHttpServer::Mode::Silent});
        f.app().Hote_Geocodage = silent ? QStringLiteral("http://127.0.0.1:%1").arg(server.port())
                                        : QStringLiteral("http://127.0.0.1:%1").arg(refusedPort());
        const QString path = f.file(QStringLiteral("pge.gpx"), directory(SixWaypoints));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(ImportFixture::run(std::make_unique<Import_PGE>(f.logbookPath(), path, Today, webReverseGeocoder({300, 300}))));
        QVERIFY2(clock.elapsed() < 5 * 300 + 3000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(f.app().Compteur, 5);
        QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Site WHERE S_Localite = '' AND S_CP = '' AND S_Pays = ''"))
                     .at(0).at(0).toInt(), 5);
        if (silent)
            QCOMPARE(server.requests().size(), 5);
        QVERIFY(JobRunner::waitForJobs(5000));
    }
};

QTEST_GUILESS_MAIN(TestSiteDirectoryImport)
#include "test_site_directory_import.moc"
