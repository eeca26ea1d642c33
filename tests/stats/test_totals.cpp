/*
 * Checks the figures behind the totals lists: the duration text, the sums by month and by glider,
 * and one glider's time over all years. The tests that read flights each build their own SQLite
 * logbook through the fixture, run the query functions on its connection and compare the returned
 * rows as short strings. A year is passed as text, and an empty string asks for all years. The
 * results are optionals, so a read that fails stays distinct from a logbook that simply holds no
 * matching flight.
 */
#include "logbook/LogbookSchema.h"
#include "stats/Totals.h"
#include "support/TempHome.h"

#include <QtTest>

#include <QSqlQuery>

namespace {
struct Flight
{
    const char *date;
    // A default QVariant is bound as SQL NULL, which lets a row lack its duration or glider, as
    // distinct from 0 or an empty name.
    QVariant seconds;
    QVariant glider;
};

// A logbook file holding the given flights.
struct Logbook
{
    explicit Logbook(const QList<Flight> &flights)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("totals"));
        db.setDatabaseName(home.path(QStringLiteral("Vantil.db")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QString::fromLatin1(LogbookSql::CreateVol)));
        for (const Flight &f : flights) {
            q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_Engin) VALUES (?, ?, ?)"));
            q.addBindValue(QString::fromLatin1(f.date));
            q.addBindValue(f.seconds);
            q.addBindValue(f.glider);
            QVERIFY(q.exec());
        }
    }
    // Qt wants no live handle on a connection when it is removed, so the member is replaced by an
    // empty QSqlDatabase before removeDatabase. The fixed name "totals" is then free for the next
    // test's logbook.
    ~Logbook()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("totals"));
    }
    // Declared before db, so the folder exists when the database path is built and outlives the
    // handle.
    TempHome home;
    QSqlDatabase db;
};

// value() throws on an empty optional, so a failed query cannot pass here for an empty list.
QStringList months(const std::optional<QList<MonthTotal>> &totals)
{
    QStringList out;
    for (const MonthTotal &t : totals.value())
        out << QStringLiteral("%1 %2 %3").arg(t.month).arg(t.flights).arg(t.seconds);
    return out;
}

// The brackets keep an empty name visible, as in "[] 1 30".
QStringList gliders(const std::optional<QList<GliderTotal>> &totals)
{
    QStringList out;
    for (const GliderTotal &t : totals.value())
        out << QStringLiteral("[%1] %2 %3").arg(t.name, t.flights).arg(t.seconds);
    return out;
}

// March has one glider in two spellings, July has flights in two years, and the last three rows
// bring an empty name, NULLs and an unreadable date.
const QList<Flight> Season = {
    {"2015-03-02 11:00:00", 3600, "Rush 4"},
    {"2015-03-20 12:00:00", 1800, "RUSH 4"},
    {"2015-07-14 13:05:22", 5400, "Mentor 3"},
    {"2014-07-01 10:00:00", 600, "Mentor 3"},
    {"2015-07-15 10:00:00", 30, ""},
    {"2015-07-16 10:00:00", QVariant(), QVariant()},
    {"not a date", 120, "L'Ozone"},
};
} // namespace

class TestTotals : public QObject
{
    Q_OBJECT

private slots:
    void durationText_data()
    {
        // Whole minutes count, cut towards zero: 3659 s is 1 h 0 min 59 s, hence "1:00". Less than
        // a minute either way gives no text. A negative time carries its sign on the hours, or on
        // the minutes when the hours are 0.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "";
        QTest::newRow("under a minute") << qint64(59) << "";
        QTest::newRow("negative under a minute") << qint64(-30) << "";
        QTest::newRow("one minute") << qint64(60) << "0:01";
        QTest::newRow("seconds dropped") << qint64(3599) << "0:59";
        QTest::newRow("not rounded") << qint64(3659) << "1:00";
        QTest::newRow("hour and a half") << qint64(5400) << "1:30";
        QTest::newRow("minutes two digits") << qint64(7 * 3600 + 5 * 60) << "7:05";
        QTest::newRow("hundred hours") << qint64(360000) << "100:00";
        QTest::newRow("many hours") << qint64(123 * 3600 + 5 * 60) << "123:05";
        QTest::newRow("negative hour") << qint64(-3600) << "-1:00";
        QTest::newRow("negative hour and a half") << qint64(-5400) << "-1:30";
        QTest::newRow("negative minutes only") << qint64(-90) << "0:-01";
    }
    void durationText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(Calc_Duree_Vol(seconds), text);
    }

    void monthsOfAYearOrOfAllYears()
    {
        Logbook l(Season);
        // July 2015 adds 5400, 30 and a NULL duration: three flights, 5430 s. The flight without a
        // duration is still counted.
        QCOMPARE(months(monthlyTotals(l.db, QStringLiteral("2015"))),
                 QStringList({"3 2 5400", "7 3 5430"}));
        // All years add up each calendar month; a date SQLite cannot read has month 0.
        QCOMPARE(months(monthlyTotals(l.db, QString())), QStringList({"0 1 120", "3 2 5400", "7 4 6030"}));
        QVERIFY(monthlyTotals(l.db, QStringLiteral("2013"))->isEmpty());
    }

    void glidersFoldLetterCaseAndKeepEmptyNames()
    {
        Logbook l(Season);
        // NULL names first, then by the upper-cased name; empty and NULL names are two rows. A
        // row shows its name as one of its flights writes it.
        const QStringList year = gliders(gliderTotals(l.db, QStringLiteral("2015")));
        // Upper-cased before comparing, because either spelling of the Rush may stand for its
        // group.
        QCOMPARE(year.join(u'|').toUpper(), QStringLiteral("[] 1 0|[] 1 30|[MENTOR 3] 1 5400|[RUSH 4] 2 5400"));
        QVERIFY(year.contains("[Rush 4] 2 5400") || year.contains("[RUSH 4] 2 5400"));
        QCOMPARE(gliders(gliderTotals(l.db, QString())).filter(QStringLiteral("Ozone")),
                 QStringList{"[L'Ozone] 1 120"});
        // 5400 s in 2015 and 600 s in 2014.
        QCOMPARE(gliders(gliderTotals(l.db, QString())).filter(QStringLiteral("Mentor")),
                 QStringList{"[Mentor 3] 2 6000"});
    }

    void gliderTimeIsOverAllYearsInAnyCase()
    {
        Logbook l(Season);
        QCOMPARE(gliderSeconds(l.db, QStringLiteral("Mentor 3")), std::optional<qint64>(6000));
        // The totals row groups "RUSH 4" and "Rush 4"; its click sums the same flights.
        QCOMPARE(gliderSeconds(l.db, QStringLiteral("RUSH 4")), std::optional<qint64>(5400));
        QCOMPARE(gliderSeconds(l.db, QStringLiteral("rush 4")), std::optional<qint64>(5400));
        QCOMPARE(gliderSeconds(l.db, QStringLiteral("L'Ozone")), std::optional<qint64>(120));
        // An unknown glider gives a present 0, unlike the missing value of a failed query.
        QCOMPARE(gliderSeconds(l.db, QStringLiteral("Nobody")), std::optional<qint64>(0));
    }

    void yearBoundaryAndEmptyLogbook()
    {
        // A flight in the last and one in the first minute of a year count in their own year.
        Logbook l({{"2014-12-31 23:59:30", 1800, "Rush 4"}, {"2015-01-01 00:00:30", 2400, "Rush 4"}});
        // Each start lies 30 s from midnight, so a time zone shift in either direction would move
        // one of them into the other year. The first flight lasts past midnight and still counts
        // wholly in 2014.
        QCOMPARE(months(monthlyTotals(l.db, QStringLiteral("2014"))), QStringList({"12 1 1800"}));
        QCOMPARE(months(monthlyTotals(l.db, QStringLiteral("2015"))), QStringList({"1 1 2400"}));
        QCOMPARE(gliders(gliderTotals(l.db, QStringLiteral("2015"))), QStringList({"[Rush 4] 1 2400"}));
        QCOMPARE(gliders(gliderTotals(l.db, QString())), QStringList({"[Rush 4] 2 4200"}));
        QSqlQuery(l.db).exec(QStringLiteral("DELETE FROM Vol"));
        QVERIFY(monthlyTotals(l.db, QString())->isEmpty());
        QVERIFY(gliderTotals(l.db, QStringLiteral("2015"))->isEmpty());
    }

    void brokenLogbookGivesNothing()
    {
        Logbook l({});
        // Without the table the queries themselves fail, where the emptied table of the test above
        // gives empty lists.
        QSqlQuery(l.db).exec(QStringLiteral("DROP TABLE Vol"));
        QVERIFY(!monthlyTotals(l.db, QString()));
        QVERIFY(!gliderTotals(l.db, QString()));
        QVERIFY(!gliderSeconds(l.db, QStringLiteral("Rush 4")));
    }
};

QTEST_GUILESS_MAIN(TestTotals)
#include "test_totals.moc"
