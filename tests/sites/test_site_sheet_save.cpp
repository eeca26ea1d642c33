// Saving the site sheet in its four modes, and the texts its map and title work with.
#include "SiteFixture.h"

#include "sites/SiteSheet.h"

#include <QtTest>

// Runs saveSite against a new logbook fixture for each test, then checks the small text functions
// the sheet uses beside it: coordinate check, map centre, page title, geocoder answer and date
// text. A save test seeds sites and flights through the fixture, saves with one mode, and reads
// the tables back with SQL. The fourth argument of saveSite changes its meaning with the mode: in
// EditForFlight it is the former name by which flights are found, in NewForFlight the id of a
// single flight. The result keeps refusal, database error and changed flights apart, so tests
// check them separately.
class TestSiteSheetSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<SiteFixture> f;
    // Handed to saveSite as the day of saving, so that S_Maj can be compared with a fixed text on
    // whatever day the tests run.
    const QDate today{2025, 3, 5};

    // The default coordinates pass checkCoordinates, so a test that isn't about them only has to
    // give a name.
    static SiteSheetFields fields(const QString &name, const QString &lat = QStringLiteral("45.8123"),
                                  const QString &lon = QStringLiteral("6.25"))
    {
        SiteSheetFields s;
        s.name = name;
        s.locality = QStringLiteral("TALLOIRES");
        s.postcode = QStringLiteral("74290");
        s.country = QStringLiteral("FRANCE");
        s.type = QStringLiteral("D");
        s.orientation = QStringLiteral("O");
        s.altitude = QStringLiteral("1250");
        s.latitude = lat;
        s.longitude = lon;
        // Both kinds of quote are in the text because they would break or alter an SQL statement
        // pasted together from strings.
        s.comment = QStringLiteral("l'été \"chaud\"");
        return s;
    }

    // Ordered by id, so that expected rows can be listed in the order the flights were added.
    QList<QVariantList> flights() { return f->rows(QStringLiteral("SELECT V_ID, V_Site, V_Pays FROM Vol ORDER BY V_ID")); }

private slots:
    // Qt Test calls this before each test function and each data row, so no test sees rows left by
    // another.
    void init() { f = std::make_unique<SiteFixture>(); }
    void cleanup() { f.reset(); }

    void coordinateChecks_data()
    {
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<int>("refusal");
        QTest::newRow("fine") << "45.8123" << "-6" << int(SheetRefusal::None);
        // A point without a leading zero is a number, and the limit of 180 itself is still
        // accepted.
        QTest::newRow("leading point") << "-.5" << "180" << int(SheetRefusal::None);
        // Spaces alone count as a missing value, not as a malformed one.
        QTest::newRow("blank latitude") << "   " << "6.2" << int(SheetRefusal::MissingCoordinates);
        QTest::newRow("empty longitude") << "45" << "" << int(SheetRefusal::MissingCoordinates);
        // Each character may occur in a coordinate, but together they make no number, so checking
        // characters alone would let this pass.
        QTest::newRow("two points") << "4-5..2" << "6" << int(SheetRefusal::BadCoordinates);
        QTest::newRow("out of range") << "95" << "6" << int(SheetRefusal::BadCoordinates);
        // The latitude is fine and the longitude is half a degree too far west: each value is held
        // to its own limit.
        QTest::newRow("longitude out of range") << "45" << "-180.5" << int(SheetRefusal::BadCoordinates);
    }
    void coordinateChecks()
    {
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(int, refusal);
        QCOMPARE(int(checkCoordinates(lat, lon)), refusal);
    }

    void refusedSaveWritesNothing()
    {
        // "-1" is the site id passed when the site has no row yet.
        const SiteSaveResult r = saveSite(f->db(), SheetMode::AddFromList, QStringLiteral("-1"), {},
                                          fields(QStringLiteral("X"), QStringLiteral(" ")), today);
        QCOMPARE(r.refusal, SheetRefusal::MissingCoordinates);
        QCOMPARE(f->rows(QStringLiteral("SELECT count(*) FROM Site")).first().first().toInt(), 0);
    }

    void newSiteIsStoredAsTyped()
    {
        SiteSheetFields s = fields(QStringLiteral("FORCLAZ"));
        // A site may be neither take-off nor landing, and S_Type must then come back empty.
        s.type.clear();
        const SiteSaveResult r = saveSite(f->db(), SheetMode::AddFromList, QStringLiteral("-1"), {}, s, today);
        QCOMPARE(r.refusal, SheetRefusal::None);
        QVERIFY(r.databaseError.isEmpty());
        // typeof shows that the typed text "45.8123" was stored as a number; a text value could
        // look the same when read back.
        QCOMPARE(f->rows(QStringLiteral("SELECT S_Nom, S_Localite, S_CP, S_Pays, S_Type, S_Orientation, S_Alti,"
                                        " typeof(S_Latitude), S_Latitude, S_Longitude, S_Commentaire, S_Maj FROM Site")),
                 (QList<QVariantList>{{QStringLiteral("FORCLAZ"), QStringLiteral("TALLOIRES"), QStringLiteral("74290"),
                                       QStringLiteral("FRANCE"), QString(), QStringLiteral("O"), QStringLiteral("1250"),
                                       QStringLiteral("real"), 45.8123, 6.25, QStringLiteral("l'été \"chaud\""),
                                       QStringLiteral("2025-03-05")}}));
        // A second site of the same name is a site of its own.
        saveSite(f->db(), SheetMode::AddFromList, QStringLiteral("-1"), {}, s, today);
        // Counting distinct ids, not rows, also shows that the second site got an id of its own.
        QCOMPARE(f->rows(QStringLiteral("SELECT count(DISTINCT S_ID) FROM Site")).first().first().toInt(), 2);
    }

    void editFromListLeavesFlights()
    {
        const qint64 id = f->site(QStringLiteral("COL VERT"), "D", 45, 6);
        f->flight(QStringLiteral("COL VERT"));
        const SiteSaveResult r = saveSite(f->db(), SheetMode::EditFromList, QString::number(id), QStringLiteral("COL VERT"),
                                          fields(QStringLiteral("COL VERT NORD")), today);
        QVERIFY(!r.flightsChanged);
        QCOMPARE(f->rows(QStringLiteral("SELECT S_Nom FROM Site")).first().first().toString(), QStringLiteral("COL VERT NORD"));
        QCOMPARE(flights().first().at(1).toString(), QStringLiteral("COL VERT"));
    }

    // Flight a has the old name letter for letter, so it takes the new name and its country goes
    // from ITALIA to FRANCE. Flight b differs in case and keeps its name.
    void renameCarriedIntoExactFlights()
    {
        const qint64 id = f->site(QStringLiteral("COL VERT"), "D", 45, 6);
        const qint64 a = f->flight(QStringLiteral("COL VERT"), QStringLiteral("ITALIA"));
        const qint64 b = f->flight(QStringLiteral("Col Vert"));
        const SiteSaveResult r = saveSite(f->db(), SheetMode::EditForFlight, QString::number(id), QStringLiteral("COL VERT"),
                                          fields(QStringLiteral("COL VERT NORD")), today);
        QVERIFY(r.flightsChanged);
        QCOMPARE(flights(), (QList<QVariantList>{{a, QStringLiteral("COL VERT NORD"), QStringLiteral("FRANCE")},
                                                 {b, QStringLiteral("Col Vert"), QStringLiteral("FRANCE")}}));
    }

    // The flight matches the old name exactly, yet it is left alone because old and new names
    // differ only in case. Its country shows this too: an update would have turned ITALIA into
    // FRANCE.
    void caseOnlyRenameLeavesFlights()
    {
        const qint64 id = f->site(QStringLiteral("Col Vert"), "D", 45, 6);
        f->flight(QStringLiteral("Col Vert"), QStringLiteral("ITALIA"));
        const SiteSaveResult r = saveSite(f->db(), SheetMode::EditForFlight, QString::number(id), QStringLiteral("Col Vert"),
                                          fields(QStringLiteral("COL VERT")), today);
        QVERIFY(!r.flightsChanged);
        QCOMPARE(f->rows(QStringLiteral("SELECT S_Nom FROM Site")).first().first().toString(), QStringLiteral("COL VERT"));
        QCOMPARE(flights().first().at(1).toString(), QStringLiteral("Col Vert"));
        QCOMPARE(flights().first().at(2).toString(), QStringLiteral("ITALIA"));
    }

    void newSiteForOneFlight()
    {
        const qint64 a = f->flight(QStringLiteral("Site No 1"), QString());
        const qint64 b = f->flight(QStringLiteral("Site No 1"), QString());
        // Both flights carry the same provisional name, so only the id given here can tell which
        // one gets the new site.
        SiteSaveResult r = saveSite(f->db(), SheetMode::NewForFlight, QStringLiteral("-1"), QString::number(b),
                                    fields(QStringLiteral("PLANFAIT")), today);
        QVERIFY(r.flightsChanged);
        QCOMPARE(flights(), (QList<QVariantList>{{a, QStringLiteral("Site No 1"), QString()},
                                                 {b, QStringLiteral("PLANFAIT"), QStringLiteral("FRANCE")}}));
        // The flight is gone: the site is still added, nothing to refresh.
        r = saveSite(f->db(), SheetMode::NewForFlight, QStringLiteral("-1"), QStringLiteral("999"),
                     fields(QStringLiteral("MONTMIN")), today);
        QVERIFY(!r.flightsChanged);
        QVERIFY(r.databaseError.isEmpty());
        QCOMPARE(f->rows(QStringLiteral("SELECT count(*) FROM Site")).first().first().toInt(), 2);
    }

    void databaseErrorKeepsNothing()
    {
        const qint64 id = f->site(QStringLiteral("COL VERT"), "D", 45, 6);
        f->flight(QStringLiteral("COL VERT"));
        // The trigger refuses updates of Vol alone, so the error strikes the flights' part of a
        // save whose change to Site would succeed by itself.
        f->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Vol BEGIN SELECT RAISE(ABORT, 'flights locked'); END"));
        const SiteSaveResult r = saveSite(f->db(), SheetMode::EditForFlight, QString::number(id), QStringLiteral("COL VERT"),
                                          fields(QStringLiteral("COL BLANC")), today);
        QVERIFY2(r.databaseError.contains(u"flights locked"), qPrintable(r.databaseError));
        QVERIFY(!r.flightsChanged);
        // The site's change went back with the flights'.
        QCOMPARE(f->rows(QStringLiteral("SELECT S_Nom FROM Site")).first().first().toString(), QStringLiteral("COL VERT"));
        // And the connection is usable again.
        f->exec(QStringLiteral("DROP TRIGGER refuse"));
        QVERIFY(saveSite(f->db(), SheetMode::EditForFlight, QString::number(id), QStringLiteral("COL VERT"),
                         fields(QStringLiteral("COL BLANC")), today)
                    .flightsChanged);
    }

    void mapCentres()
    {
        // Each value is judged alone: latitude 95 is out of range and becomes 0, while longitude 7
        // stays. The finder's 1 and 2 don't replace the bad value.
        const MapCentre fields = sheetMapCentre(QStringLiteral("95"), QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("2"));
        QCOMPARE(fields.latitude, 0.0);
        QCOMPARE(fields.longitude, 7.0);
        // With both fields empty the finder's position is used, under the same limits: -181
        // becomes 0.
        const MapCentre finder = sheetMapCentre({}, {}, QStringLiteral("45.86"), QStringLiteral("-181"));
        QCOMPARE(finder.latitude, 45.86);
        QCOMPARE(finder.longitude, 0.0);
        QCOMPARE(sheetMapCentre(QStringLiteral("-90"), QStringLiteral("abc"), {}, {}).latitude, -90.0);
    }

    void titlesAndAnswers()
    {
        QVERIFY(!titlePosition(QString()));
        QVERIFY(!titlePosition(QStringLiteral("Leaflet")));
        const std::optional<TitlePosition> two = titlePosition(QStringLiteral("45.8326%6.8652"));
        QVERIFY(two);
        QCOMPARE(two->altitude, QString());
        QCOMPARE(titlePosition(QStringLiteral("45.8326%6.8652%1234"))->altitude, QStringLiteral("1234"));

        QVERIFY(!geocodedPlace(QString()));
        // Two separators with nothing around them are an answer without a place.
        QVERIFY(!geocodedPlace(QStringLiteral("%%")));
        QCOMPARE(*geocodedPlace(QStringLiteral("74000%ANNECY%France")),
                 (QStringList{QStringLiteral("74000"), QStringLiteral("ANNECY"), QStringLiteral("France")}));
        // The missing country is filled in as an empty text, so a place has three parts whichever
        // form the answer took.
        QCOMPARE(*geocodedPlace(QStringLiteral("74000%ANNECY")),
                 (QStringList{QStringLiteral("74000"), QStringLiteral("ANNECY"), QString()}));

        const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
        // The expected text comes from QLocale itself, since the short date format depends on Qt's
        // locale data.
        QCOMPARE(sheetDateText(QStringLiteral("2025-03-05"), uk), uk.toString(QDate(2025, 3, 5), QLocale::ShortFormat));
        QCOMPARE(sheetDateText(QStringLiteral("05/03/2025"), uk), QStringLiteral("05/03/2025"));
        // This has the shape of an ISO date but month 13 doesn't exist, so the text is shown as it
        // stands.
        QCOMPARE(sheetDateText(QStringLiteral("2025-13-45"), uk), QStringLiteral("2025-13-45"));
    }
};

// This main creates a QCoreApplication, so tests added here can't create widgets.
QTEST_GUILESS_MAIN(TestSiteSheetSave)
#include "test_site_sheet_save.moc"
