/*
 * Tests the look-up that turns a position and a UTC time into an offset in minutes, an offset text
 * and a zone name. A small database built in initTestCase serves the tests of the search rules,
 * and the database generated by the build serves those of real places, which are skipped where it
 * is absent. TableSearch repeats the search in SQL, so that the answers of Cherche_Fuseau can be
 * compared with it over grids of places on four threads. Other tests follow the result into a
 * decoded track, shift point times, and run the generator as a separate process.
 */
#include "TrackFixtures.h"

#include "support/TestApp.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <QtTest>

#include <atomic>
#include <optional>
#include <vector>
#include <cmath>
#include <thread>

// The zone of a place from timezone.db: nearest city, summer-time rule, offset texts, and
// what a track does with the result.
namespace {
// A row of the Cities table. The offset is in minutes east of UTC without summer time. Summer time
// runs from Sunday number forwSunday of forwMonth to number backSunday of backMonth, where 5 means
// the last one of the month, and a forwSunday of 0 means that the place has no summer time. Paris,
// with 10, 5, 3, 5, has it from the last Sunday of March to the last of October.
struct City
{
    const char *name;
    double lat;
    double lon;
    int offset;
    int backMonth, backSunday, forwMonth, forwSunday;
};

// The rows serve the cases of search_data: Sydney's summer spans the new year, St Johns has a
// negative half-hour offset, Nosummer has months but no forward Sunday, and East and West lie on
// either side of the 180th meridian.
const City FixtureCities[] = {
    {"Paris", 48.85, 2.35, 60, 10, 5, 3, 5},
    {"Sydney", -33.87, 151.21, 600, 4, 1, 10, 1},
    {"St Johns", 47.56, -52.71, -210, 11, 1, 3, 2},
    {"Reykjavik", 64.15, -21.94, 0, 0, 0, 0, 0},
    {"Nosummer", 0, 30, 120, 10, 5, 3, 0},
    {"East", -17, 170, 720, 0, 0, 0, 0},
    {"West", -17, -179.9, -660, 0, 0, 0, 0},
    // Two entries at the same distance from (10, 60), the second in the table's order first in
    // the order of coordinates.
    {"Ocean B", 10, 61, 240, 0, 0, 0, 0},
    {"Ocean A", 10, 59, 180, 0, 0, 0, 0},
};

void makeZoneDb(const QString &file, bool withRows)
{
    {
        // The inner block ends the life of the connection object and of the query before
        // removeDatabase; Qt warns that a connection is still in use if either outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Cities (City TEXT, GMTOffset INTEGER, GMTName TEXT, BackMonth INTEGER,"
                                      " BackSunday INTEGER, ForwMonth INTEGER, ForwSunday INTEGER, ZoneName TEXT,"
                                      " Latitude REAL, Longitude REAL)")));
        for (const City &c : FixtureCities) {
            // The table exists even without rows, which lets missingOrEmptyDatabase tell an empty
            // table from a missing file: Error 2 against Error 1.
            if (!withRows)
                break;
            q.prepare(QStringLiteral("INSERT INTO Cities VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            for (const QVariant &v : {QVariant(c.name), QVariant(c.offset), QVariant(Outils_UTC::offsetText(c.offset)),
                                      QVariant(c.backMonth), QVariant(c.backSunday), QVariant(c.forwMonth),
                                      QVariant(c.forwSunday), QVariant(QStringLiteral("Zone/") + c.name), QVariant(c.lat),
                                      QVariant(c.lon)})
                q.addBindValue(v);
            QVERIFY(q.exec());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
}

// The search as the look-up made it in SQL, the reference of the one in memory: the nearest
// entry in boxes of growing half-width around the place, taken once the entry lies no farther
// than the half-width, then in the whole table. "City ZoneName", or nothing.
class TableSearch
{
public:
    // A Qt database connection belongs to the thread that created it, so each worker builds its
    // own TableSearch under its own connection name.
    TableSearch(const QString &file, const QString &connection) : name(connection)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        const QString sql = QStringLiteral(
            "SELECT City, GMTOffset , GMTName, BackMonth, BackSunday, ForwMonth, ForwSunday, ZoneName, "
            "((? - Latitude) * (? - Latitude) + (? - Longitude) * (? - Longitude)) AS Distance "
            "FROM Cities %1ORDER BY Distance ASC LIMIT 1");
        // One statement more than there are widths: the last has no WHERE clause and searches the
        // whole table. Preparing them once spares parsing the SQL again at each of the thousands
        // of places.
        for (int i = 0; i <= int(std::size(Widths)); ++i) {
            statements.emplace_back(db);
            statements.back().setForwardOnly(true);
            statements.back().prepare(sql.arg(
                i < int(std::size(Widths)) ? "WHERE Latitude BETWEEN ? AND ? AND Longitude BETWEEN ? AND ? " : ""));
        }
        tie.emplace(db);
        // The latitude band narrows the rows to compare; the equality then works because the
        // distance is computed by the same expression that gave the value bound to it.
        tie->prepare(QStringLiteral("SELECT COUNT(DISTINCT ZoneName) FROM Cities WHERE Latitude BETWEEN ? AND ?"
                                    " AND ((? - Latitude) * (? - Latitude) + (? - Longitude) * (? - Longitude)) = ?"));
    }
    ~TableSearch()
    {
        // The queries hold on to the connection, so they go before removeDatabase; the members'
        // own destruction would come too late, after this body.
        statements.clear();
        tie.reset();
        QSqlDatabase::removeDatabase(name);
    }

    QString zone(double lat, double lon)
    {
        for (std::size_t i = 0; i < statements.size(); ++i) {
            QSqlQuery &q = statements[i];
            const bool boxed = i < std::size(Widths);
            // The first four placeholders are those of the distance in the SELECT list: latitude
            // twice, then longitude twice. The box limits follow as 4 to 7, and the statement
            // without a box has none of these.
            for (int k = 0; k < 4; ++k)
                q.bindValue(k, k < 2 ? lat : lon);
            const double w = boxed ? Widths[i] : 0;
            if (boxed) {
                q.bindValue(4, lat - w);
                q.bindValue(5, lat + w);
                q.bindValue(6, lon - w);
                q.bindValue(7, lon + w);
            }
            // This text equals no zone, so a failed query shows up as a difference instead of
            // passing for an empty table.
            if (!q.exec())
                return QStringLiteral("(failed)");
            // A box reaches farther at its corners than at its sides, so its nearest entry counts
            // only within the half-width. With 0.5, an entry 0.45 off in both directions has
            // 0.405, above 0.25, and one 0.55 due north, outside the box, would be nearer with
            // 0.3025. The search then goes on with the next box; the whole table has no such
            // limit.
            if (q.next() && (!boxed || q.value(8).toDouble() <= w * w)) {
                distance = q.value(8).toDouble();
                const QString found = q.value(0).toString() + QLatin1Char(' ') + q.value(7).toString();
                q.finish();
                return found;
            }
            q.finish();
        }
        return {};
    }

    // Whether entries of more than one zone lie at the distance of the last zone found.
    bool tiedZones(double lat, double lon)
    {
        // Works on the distance that zone() has just stored, so it must follow a successful zone()
        // for the same place. That distance is squared, hence the root; the small margin keeps
        // rounding from cutting off an entry due north or south, which lies right on the edge of
        // the band.
        const double reach = std::sqrt(distance) + 1e-6;
        for (int k = 0; k < 6; ++k)
            tie->bindValue(k, k == 0 ? lat - reach : k == 1 ? lat + reach : k < 4 ? lat : lon);
        tie->bindValue(6, distance);
        const bool tied = tie->exec() && tie->next() && tie->value(0).toInt() > 1;
        tie->finish();
        return tied;
    }

private:
    // Half-widths in degrees, in growing order, so that the small boxes, which hold few rows, are
    // tried first.
    static constexpr double Widths[] = {0.1, 0.5, 2, 30};
    QString name;
    std::vector<QSqlQuery> statements;
    std::optional<QSqlQuery> tie;
    double distance = 0;
};
} // namespace

class TestTimeZone : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString fixture;

private slots:
    void initTestCase()
    {
        fixture = dir.filePath(QStringLiteral("timezone.db"));
        makeZoneDb(fixture, true);
    }

    void search_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("zone");
        QTest::newRow("Paris, July") << 48.9 << 2.3 << "2015-07-15 12:00:00" << 120 << "GMT+02:00 *" << "Paris Zone/Paris";
        QTest::newRow("Paris, January") << 48.9 << 2.3 << "2015-01-15 12:00:00" << 60 << "GMT+01:00" << "Paris Zone/Paris";
        // 29 March 2015 is the last Sunday of March. Summer time holds from its first second, not
        // from the hour when clocks change; at the other end it still holds at 00:00:00 on 25
        // October and is over one second later.
        QTest::newRow("forward Sunday 00:00:00") << 48.9 << 2.3 << "2015-03-29 00:00:00" << 120 << "GMT+02:00 *" << "Paris Zone/Paris";
        QTest::newRow("Saturday before") << 48.9 << 2.3 << "2015-03-28 23:59:59" << 60 << "GMT+01:00" << "Paris Zone/Paris";
        QTest::newRow("back Sunday 00:00:00") << 48.9 << 2.3 << "2015-10-25 00:00:00" << 120 << "GMT+02:00 *" << "Paris Zone/Paris";
        QTest::newRow("back Sunday 00:00:01") << 48.9 << 2.3 << "2015-10-25 00:00:01" << 60 << "GMT+01:00" << "Paris Zone/Paris";
        QTest::newRow("Sydney, June") << -33.0 << 151.0 << "2015-06-15 12:00:00" << 600 << "GMT+10:00" << "Sydney Zone/Sydney";
        // The forward month, October, comes after the back month, April, so summer time is the
        // part of the year outside the two: January and November are in it, June is not.
        QTest::newRow("Sydney, January") << -33.0 << 151.0 << "2015-01-15 12:00:00" << 660 << "GMT+11:00 *" << "Sydney Zone/Sydney";
        QTest::newRow("Sydney, November") << -33.0 << 151.0 << "2015-11-15 12:00:00" << 660 << "GMT+11:00 *" << "Sydney Zone/Sydney";
        QTest::newRow("half-hour zone in summer") << 47.0 << -52.0 << "2015-07-15 12:00:00" << -150 << "GMT-02:30 *" << "St Johns Zone/St Johns";
        QTest::newRow("zero offset") << 64.0 << -22.0 << "2015-07-15 12:00:00" << 0 << "GMT+00:00" << "Reykjavik Zone/Reykjavik";
        QTest::newRow("forward Sunday 0") << 1.0 << 31.0 << "2015-07-15 12:00:00" << 120 << "GMT+02:00" << "Nosummer Zone/Nosummer";
        // Longitudes are subtracted as plain numbers: East is 9.9 degrees away, while West, 0.2
        // degree away across the meridian, counts as 359.8.
        QTest::newRow("no wrap at 180") << -17.0 << 179.9 << "2015-07-15 12:00:00" << 720 << "GMT+12:00" << "East Zone/East";
        QTest::newRow("tie: the table's first") << 10.0 << 60.0 << "2015-07-15 12:00:00" << 240 << "GMT+04:00" << "Ocean B Zone/Ocean B";
    }

    void search()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, utc);
        const QDateTime at = QDateTime::fromString(utc, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const CivilTime t = CivilTime::fromFields(at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                                                  at.time().minute(), at.time().second());
        const Outils_UTC::ZoneSearch r = Outils_UTC::Cherche_Fuseau(fixture, lat, lon, t);
        QCOMPARE(r.code, int(Outils_UTC::Found));
        QTEST(r.GMTOffset, "offset");
        QTEST(r.GMTName, "name");
        QTEST(r.GMTZone, "zone");
    }

    void sundays_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("day");
        QTest::newRow("1st is a Sunday, n 1") << QDate(2015, 2, 1) << 1 << 1;
        QTest::newRow("1st is a Sunday, n 2") << QDate(2015, 2, 1) << 2 << 8;
        // 1 April 2016 is a Friday, so the Sundays are the 3rd, 10th, 17th and 24th. A fifth would
        // fall on 1 May, and the result steps back to the 24th instead of leaving the month.
        QTest::newRow("30 days from a Friday, n 5") << QDate(2016, 4, 1) << 5 << 24;
        QTest::newRow("last Sunday of March") << QDate(2015, 3, 1) << 5 << 29;
        QTest::newRow("January, year before March") << QDate(2000, 1, 1) << 1 << 2;
        QTest::newRow("February of a leap year") << QDate(2020, 2, 1) << 5 << 23;
    }

    void sundays()
    {
        QFETCH(QDate, first);
        QFETCH(int, n);
        const CivilTime s = Outils_UTC::Calc_Dimanche(first, n);
        QTEST(s.day(), "day");
        QCOMPARE(s.date().dayOfWeek(), 7);
        QCOMPARE(s.hour() + s.minute() + s.second(), 0);
    }

    void offsetTexts()
    {
        QCOMPARE(Outils_UTC::offsetText(120), QStringLiteral("GMT+02:00"));
        QCOMPARE(Outils_UTC::offsetText(0), QStringLiteral("GMT+00:00"));
        QCOMPARE(Outils_UTC::offsetText(345), QStringLiteral("GMT+05:45"));
        QCOMPARE(Outils_UTC::offsetText(-300), QStringLiteral("GMT-05:00"));
        // The sign is taken apart from the hours and minutes: -150 is 2 h 30 below zero, not -3 h
        // and 30 minutes.
        QCOMPARE(Outils_UTC::offsetText(-150), QStringLiteral("GMT-02:30"));
    }

    // The program's own context finds timezone.db in the library folder.
    void trackZoneFromTheLibraryFolder()
    {
        TestApp a;
        QVERIFY(QFile::copy(fixture, a.app.paths.library + QStringLiteral("/timezone.db")));
        TraceIGC t;
        // The fixes start at 23:30:00 UTC on 15 July near Paris; 120 minutes later it is 01:30:00
        // on the 16th, so the flight's date changes along with its hour.
        t.ficIGC = igcText(igcHeader(QStringLiteral("150715")) + climbingFixes(10, 23, 30, 0, 48.9, 2.3));
        t.Decode_IGC(true);
        QVERIFY(t.Decodage);
        QCOMPARE(t.GMTOffset, 120);
        QCOMPARE(t.GMTName, QStringLiteral("GMT+02:00 *"));
        QCOMPARE(t.Date_Vol_SQL, QStringLiteral("2015-07-16 01:30:00")); // local day after midnight

        // This overload takes the coordinates as text and accepts a leading blank. The default
        // CivilTime falls in Sydney's summer time, which makes 600 into 660. The database is in
        // place here, so text that is not a number gives NoRow and not NotFound.
        const auto byText = Outils_UTC::Cherche_Fuseau(QStringLiteral("-33.5"), QStringLiteral(" 151"), CivilTime());
        QCOMPARE(byText.code, int(Outils_UTC::Found));
        QCOMPARE(byText.GMTOffset, 660);
        for (const QString &bad : {QString(), QStringLiteral("abc"), QStringLiteral("1; DROP TABLE Cities")})
            QCOMPARE(Outils_UTC::Cherche_Fuseau(bad, QStringLiteral("2"), CivilTime()).code, int(Outils_UTC::NoRow));
    }

    void missingOrEmptyDatabase()
    {
        TestApp a;
        TraceIGC t;
        // A failed look-up leaves its error in GMTName and the offset at 0, but does not touch an
        // earlier zone; the flight's date then stays in UTC.
        t.GMTZone = QStringLiteral("Kept");
        t.ficIGC = igcText(igcHeader() + climbingFixes(10));
        t.Decode_IGC(true);
        QCOMPARE(Outils_UTC::Ouvre_Timezone_Db(Outils_UTC::databaseFile()), int(Outils_UTC::NotFound));
        QCOMPARE(t.GMTName, QStringLiteral("Error 1"));
        QCOMPARE(t.GMTOffset, 0);
        QCOMPARE(t.GMTZone, QStringLiteral("Kept"));
        QCOMPARE(t.Date_Vol_SQL, QStringLiteral("2015-07-14 12:00:00"));

        makeZoneDb(a.app.paths.library + QStringLiteral("/timezone.db"), false);
        TraceIGC u;
        u.ficIGC = t.ficIGC;
        u.Decode_IGC(true);
        QCOMPARE(u.GMTName, QStringLiteral("Error 2"));
        QCOMPARE(u.GMTOffset, 0);
    }

    void searchFromAnotherThread()
    {
        Outils_UTC::ZoneSearch r;
        const QString file = fixture;
        // The lambda writes r by reference, so r may be read once wait has returned true, and not
        // before. The look-up must not lean on a database connection opened by the main thread,
        // since Qt does not let threads share one.
        QThread *worker = QThread::create([&] { r = Outils_UTC::Cherche_Fuseau(file, 48.9, 2.3, CivilTime::fromFields(2015, 1, 1)); });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        QCOMPARE(r.GMTOffset, 60);
    }

    void shiftToLocalTime()
    {
        TraceIGC t;
        t.UTC_Decalage(); // nothing to shift
        auto p = std::make_shared<PointIGC>();
        p->dHeure = CivilTime::fromFields(2015, 7, 14, 23, 30, 0);
        auto q = std::make_shared<PointIGC>();
        q->dHeure = CivilTime::fromFields(2015, 7, 14, 2, 0, 0);
        q->Comment = QStringLiteral("ZERO"); // shifted all the same
        t.Tb_Tot_Points = {p, q};
        t.GMTOffset = 120;
        t.UTC_Decalage();
        QCOMPARE(p->dHeure->sqlDateTime(), QStringLiteral("2015-07-15 01:30:00"));
        t.GMTOffset = -420;
        // Each call moves the stored times again rather than starting from UTC: the second point
        // goes from 02:00 to 04:00 with the first offset, then back 7 hours to 21:00 on the day
        // before.
        t.UTC_Decalage();
        QCOMPARE(q->dHeure->sqlDateTime(), QStringLiteral("2015-07-13 21:00:00"));
    }

    // Flying places on every continent, near borders, in half-hour zones and on dates before
    // their rules changed: the nearest entry of the generated database lies in the place's
    // zone, and the offset is that zone's on the day, as the system's zone data has it.
    void realPlaces_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<QString>("utc");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("summer");
        // The offset is the whole difference from UTC in minutes, summer time included; summer
        // says whether the text must end with the star. Madrid in July is 60 + 60 = 120 with the
        // star.
        const auto row = [](const char *name, double lat, double lon, const char *utc, const char *zone, int offset,
                            bool summer = false) {
            QTest::newRow(name) << lat << lon << QString::fromLatin1(utc) << QString::fromLatin1(zone) << offset << summer;
        };
        row("Bir Billing", 32.05, 76.72, "2019-10-20 06:00:00", "Asia/Kolkata", 330);
        row("Beijing", 40.10, 116.20, "2019-05-01 04:00:00", "Asia/Shanghai", 480);
        row("Galicia, summer", 42.88, -8.54, "2019-07-15 12:00:00", "Europe/Madrid", 120, true);
        row("Galicia, winter", 42.88, -8.54, "2019-01-15 12:00:00", "Europe/Madrid", 60);
        row("Extremadura", 39.48, -6.37, "2019-07-15 12:00:00", "Europe/Madrid", 120, true);
        // The same place on two dates checks that the rule is chosen by date: Istanbul's winter
        // offset is 120 in 2015 and 180 in 2019.
        row("Oludeniz, winter 2015", 36.55, 29.12, "2015-01-15 10:00:00", "Europe/Istanbul", 120);
        row("Oludeniz, winter 2019", 36.55, 29.12, "2019-01-15 10:00:00", "Europe/Istanbul", 180);
        row("Sao Paulo, January 2015", -23.55, -46.63, "2015-01-15 15:00:00", "America/Sao_Paulo", -120, true);
        row("Sao Paulo, January 2023", -23.55, -46.63, "2023-01-15 15:00:00", "America/Sao_Paulo", -180);
        row("Mexico City, July 2019", 19.43, -99.13, "2019-07-15 18:00:00", "America/Mexico_City", -300, true);
        row("Mexico City, July 2023", 19.43, -99.13, "2023-07-15 18:00:00", "America/Mexico_City", -360);
        row("Valle de Bravo", 19.19, -100.13, "2022-02-15 18:00:00", "America/Mexico_City", -360);
        row("Annecy", 45.81, 6.25, "2019-07-15 12:00:00", "Europe/Paris", 120, true);
        row("Chamonix", 45.92, 6.87, "2019-01-15 12:00:00", "Europe/Paris", 60);
        row("Interlaken", 46.69, 7.86, "2019-07-15 12:00:00", "Europe/Zurich", 120, true);
        // The two shores are 0.11 degree of latitude apart, so a sparse table could give one of
        // them the other's country.
        row("Lake Geneva, French shore", 46.40, 6.59, "2019-07-15 12:00:00", "Europe/Paris", 120, true);
        row("Lake Geneva, Swiss shore", 46.51, 6.63, "2019-07-15 12:00:00", "Europe/Zurich", 120, true);
        row("Dolomites, San Candido", 46.73, 12.28, "2019-07-15 12:00:00", "Europe/Rome", 120, true);
        row("Austria, Sillian", 46.75, 12.42, "2019-07-15 12:00:00", "Europe/Vienna", 120, true);
        row("Castelluccio", 42.83, 13.21, "2019-07-15 12:00:00", "Europe/Rome", 120, true);
        row("Tijuana", 32.51, -117.02, "2019-07-15 20:00:00", "America/Tijuana", -420, true);
        row("San Diego, Torrey Pines", 32.89, -117.25, "2019-07-15 20:00:00", "America/Los_Angeles", -420, true);
        row("Iquique, July", -20.21, -70.15, "2019-07-15 18:00:00", "America/Santiago", -240);
        row("Iquique, January", -20.21, -70.15, "2019-01-15 18:00:00", "America/Santiago", -180, true);
        row("Medellin", 6.25, -75.56, "2019-07-15 18:00:00", "America/Bogota", -300);
        row("Roldanillo", 4.41, -76.15, "2019-01-15 18:00:00", "America/Bogota", -300);
        row("Bright, January", -36.73, 146.96, "2019-01-15 02:00:00", "Australia/Melbourne", 660, true);
        row("Bright, July", -36.73, 146.96, "2019-07-15 02:00:00", "Australia/Melbourne", 600);
        row("Adelaide, January", -34.93, 138.60, "2019-01-15 02:00:00", "Australia/Adelaide", 630, true);
        row("Adelaide, July", -34.93, 138.60, "2019-07-15 02:00:00", "Australia/Adelaide", 570);
        row("Queenstown, January", -45.03, 168.66, "2019-01-15 02:00:00", "Pacific/Auckland", 780, true);
        row("Queenstown, July", -45.03, 168.66, "2019-07-15 02:00:00", "Pacific/Auckland", 720);
        row("Pokhara", 28.21, 83.99, "2019-11-15 06:00:00", "Asia/Kathmandu", 345);
        row("Kathmandu, 1985", 27.71, 85.32, "1985-06-01 06:00:00", "Asia/Kathmandu", 330);
        row("Hawaii, Makapuu", 21.31, -157.66, "2019-07-15 22:00:00", "Pacific/Honolulu", -600);
        row("Hawaii, Kona", 19.64, -155.99, "2019-01-15 22:00:00", "Pacific/Honolulu", -600);
        row("Cape Town", -33.92, 18.40, "2019-01-15 12:00:00", "Africa/Johannesburg", 120);
        // Ireland's rules count winter as the exception; summer is still summer time.
        row("Wicklow, July", 53.15, -6.15, "2019-07-15 12:00:00", "Europe/Dublin", 60, true);
        row("Wicklow, January", 53.15, -6.15, "2019-01-15 12:00:00", "Europe/Dublin", 0);
        // An offset of 60 in January without the star: here 60 is the standard offset, and the row
        // would fail if it were taken for summer time on top of 0.
        row("Morocco, outside Ramadan", 30.42, -9.60, "2023-01-15 12:00:00", "Africa/Casablanca", 60);
    }

    void realPlaces()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(QString, utc);
        QFETCH(QString, zone);
        QFETCH(int, offset);
        QFETCH(bool, summer);
        const QString file = QStringLiteral(VANTIL_LIBRARY_DIR "/timezone.db");
        if (!QFileInfo::exists(file))
            QSKIP("this build generates no time-zone database");
        const QDateTime at = QDateTime::fromString(utc, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const CivilTime t = CivilTime::fromFields(at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                                                  at.time().minute(), at.time().second());
        // The table's offsets are the system's zone data, not figures of our own.
        QCOMPARE(QTimeZone(zone.toUtf8()).offsetFromUtc(QDateTime(at.date(), at.time(), Qt::UTC)) / 60, offset);
        const Outils_UTC::ZoneSearch r = Outils_UTC::Cherche_Fuseau(file, lat, lon, t);
        QCOMPARE(r.code, int(Outils_UTC::Found));
        // GMTZone is the city, a blank and the zone name. A city may contain blanks itself, so the
        // zone is what follows the last one.
        QCOMPARE(r.GMTZone.section(QLatin1Char(' '), -1), zone);
        QCOMPARE(r.GMTOffset, offset);
        QCOMPARE(r.GMTName, Outils_UTC::offsetText(offset) + (summer ? QStringLiteral(" *") : QString()));
    }

    // The search in memory answers what the SQL search answered, to the entry: at every place of
    // a grid over the whole world (every 5 degrees; VANTIL_ZONE_GRID_STEP=0.5 for the half
    // degree, which takes a quarter of an hour) and on finer grids where pilots fly, where the
    // borders are dense and entries at the same distance from a place are common.
    void sameZonesAsTheTableSearch()
    {
        const QString file = QStringLiteral(VANTIL_LIBRARY_DIR "/timezone.db");
        if (!QFileInfo::exists(file))
            QSKIP("this build generates no time-zone database");
        struct Area
        {
            double lat0, lat1, lon0, lon1, step;
        };
        bool stepOk = false;
        const double worldStep = qEnvironmentVariable("VANTIL_ZONE_GRID_STEP").toDouble(&stepOk);
        const Area world{-90, 90, -180, 180, stepOk && worldStep > 0 ? worldStep : 5};
        const Area flown[] = {
            {43.5, 48.5, 5, 16.5, 0.1},       // the Alps
            {41.8, 43.6, -2.5, 3.5, 0.1},     // the Pyrenees
            {-25, -15, -52, -38, 0.25},       // south-east Brazil
            {26, 31, 79.5, 89, 0.1},          // Nepal
            {-21, -15, 176, 180, 0.1},        // Fiji, up to the antimeridian
            {-21, -15, -180, -178, 0.1},      // and beyond it
            {63, 68, 175, 180, 0.25},         // Chukotka
            {63, 68, -180, -170, 0.25},
            {84, 90, -180, 180, 10},          // the poles
            {-90, -84, -180, 180, 10},
        };
        struct Place
        {
            double lat, lon;
            bool flown;
        };
        std::vector<Place> places;
        const auto add = [&](const Area &a, bool flownArea) {
            // Rounded, because the quotient may come out just under a whole number and lose the
            // last row when cut to an integer. The Alps give 51 rows of 116 columns. Each
            // coordinate is computed from the corner, so rounding errors do not add up along the
            // grid.
            const int rows = int(std::lround((a.lat1 - a.lat0) / a.step));
            const int columns = int(std::lround((a.lon1 - a.lon0) / a.step));
            for (int i = 0; i <= rows; ++i)
                for (int j = 0; j <= columns; ++j)
                    places.push_back({a.lat0 + i * a.step, a.lon0 + j * a.step, flownArea});
        };
        add(world, false);
        for (const Area &a : flown)
            add(a, true);

        const CivilTime at = CivilTime::fromFields(2019, 7, 15, 12);
        constexpr int Threads = 4;
        std::atomic<int> ties{0};
        // Each worker writes to its own list, and the vector has its full size before the threads
        // start, so the lists need no lock. The counter of ties is shared and therefore atomic.
        std::vector<QStringList> differences(Threads);
        std::vector<std::thread> workers;
        for (int w = 0; w < Threads; ++w) {
            // w is captured by value, since the loop changes it while the thread runs.
            workers.emplace_back([&, w] {
                TableSearch table(file, QStringLiteral("reference-%1").arg(w));
                // Worker 1 takes places 1, 5, 9 and so on, which spreads the areas over the
                // threads and gives each place to one worker.
                for (std::size_t i = std::size_t(w); i < places.size(); i += Threads) {
                    const Place &p = places[i];
                    const QString expected = table.zone(p.lat, p.lon);
                    const Outils_UTC::ZoneSearch r = Outils_UTC::Cherche_Fuseau(file, p.lat, p.lon, at);
                    // An empty text stands for no zone on both sides, as zone() returns one when
                    // no entry is found.
                    const QString found = r.code == Outils_UTC::Found ? r.GMTZone : QString();
                    if (found != expected && differences[std::size_t(w)].size() < 20)
                        differences[std::size_t(w)] << QStringLiteral("%1 %2: %3 instead of %4")
                                                           .arg(p.lat)
                                                           .arg(p.lon)
                                                           .arg(found, expected);
                    if (p.flown && table.tiedZones(p.lat, p.lon))
                        ++ties;
                }
            });
        }
        // The lists are read after the last join, when no worker can still be adding to them.
        for (std::thread &t : workers)
            t.join();
        QStringList all;
        for (const QStringList &d : differences)
            all << d;
        QVERIFY2(all.isEmpty(), qPrintable(all.join(QLatin1Char('\n'))));
        // The grids do meet places between entries of two zones at the same distance.
        QVERIFY(ties > 0);
    }

    // The generator writes what the look-up reads, and stops on a zone the system does not
    // know or a bad line rather than write a database it cannot vouch for.
    void generator()
    {
        const QString tool = QStringLiteral(VANTIL_DEVTOOLS_DIR "/make_timezone_db");
        if (!QFileInfo::exists(tool))
            QSKIP("this build has no time-zone database generator");
        QTemporaryDir tmp;
        const QString db = tmp.filePath(QStringLiteral("timezone.db"));
        // Gives the generator's exit code, or -1 when the samples could not be written, the
        // process did not finish within 30 s or it did not end normally, so such a failure is not
        // taken for the expected 0 or 1. The samples file is closed before the start, so that its
        // buffered contents are there to be read.
        const auto run = [&](const QByteArray &samples, QByteArray *errors = nullptr) {
            QFile f(tmp.filePath(QStringLiteral("samples.tsv")));
            if (!f.open(QIODevice::WriteOnly) || f.write(samples) != samples.size())
                return -1;
            f.close();
            QProcess p;
            p.start(tool, {f.fileName(), db});
            if (!p.waitForFinished(30000))
                return -1;
            if (errors)
                *errors = p.readAllStandardError();
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QCOMPARE(run("46.51000\t6.63000\tEurope/Zurich\n46.40000\t6.59000\tEurope/Paris\n"), 0);
        // The place is 0.05 and 0.01 degree from the Paris sample, squared 0.0026, and 0.06 and
        // 0.05 from the Zurich one, squared 0.0061. The city written by the generator is the last
        // part of the zone name.
        const auto r = Outils_UTC::Cherche_Fuseau(db, 46.45, 6.58, CivilTime::fromFields(2019, 7, 15, 12));
        QCOMPARE(r.GMTZone, QStringLiteral("Paris Europe/Paris"));
        QCOMPARE(r.GMTName, QStringLiteral("GMT+02:00 *"));
        // The bytes of the good database, read before the two failing runs, which are given the
        // same output path and must leave it as it was.
        const QByteArray written = [&] {
            QFile f(db);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        QByteArray errors;
        QCOMPARE(run("46.51000\t6.63000\tMars/Olympus\n", &errors), 1);
        QVERIFY2(errors.contains("Mars/Olympus"), errors.constData());
        QCOMPARE(run("46.51000\t6.63\n", &errors), 1);
        QVERIFY2(errors.contains("bad line"), errors.constData());
        QFile kept(db);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), written);
        QVERIFY(!QFileInfo::exists(db + QStringLiteral(".part")));
    }

    // The database the build generates from the system's zone data.
    void generatedDatabase()
    {
        const QString file = QStringLiteral(VANTIL_LIBRARY_DIR "/timezone.db");
        if (!QFileInfo::exists(file))
            QSKIP("this build generates no time-zone database");
        QCOMPARE(Outils_UTC::Ouvre_Timezone_Db(file), int(Outils_UTC::Connected));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generated"));
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(db.open());
            QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM Cities"), db);
            QVERIFY(q.next());
            QVERIFY2(q.value(0).toInt() > 400, qPrintable(q.value(0).toString()));
            QSqlQuery paris(QStringLiteral("SELECT GMTOffset, BackMonth, BackSunday, ForwMonth, ForwSunday FROM Cities"
                                           " WHERE ZoneName = 'Europe/Paris'"),
                            db);
            QVERIFY(paris.next());
            QCOMPARE(paris.value(0).toInt(), 60);
            QCOMPARE(paris.value(1).toInt(), 10);
            QCOMPARE(paris.value(2).toInt(), 5);
            QCOMPARE(paris.value(3).toInt(), 3);
            QCOMPARE(paris.value(4).toInt(), 5);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("generated"));
        const auto summer = Outils_UTC::Cherche_Fuseau(file, 45.9, 6.1, CivilTime::fromFields(2019, 7, 1, 12));
        QCOMPARE(summer.GMTName, QStringLiteral("GMT+02:00 *"));
        // The north-east of Brazil has no summer time in November 2017, while Sao Paulo is at -120
        // on that day; an answer of -120 would mean that a south-eastern zone was chosen.
        const auto brazil = Outils_UTC::Cherche_Fuseau(file, -6.15, -37.62, CivilTime::fromFields(2017, 11, 1, 12));
        QCOMPARE(brazil.GMTOffset, -180);
    }
};

QTEST_GUILESS_MAIN(TestTimeZone)
#include "test_time_zone.moc"
