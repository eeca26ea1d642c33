/*
 * Checks the look-ups that decide whether a flight is already in the logbook. One compares
 * take-off time and place, one time and duration, one allows a start shifted against the duration,
 * one reads a text line from an instrument, and one wants the exact stored date. Most tests are
 * tables of rows: the data function gives a stored flight, a given one and the expected answer,
 * and the test function of the same name stores the first and asks about the second. Later tests
 * put the same questions to a logbook written without indexes, to SQLite's query plans and to
 * flights with offsets from UTC.
 */
#include "LogbookFixture.h"
#include "StatementLog.h"

#include "logbook/FlightExists.h"
#include "logbook/FlightInsert.h"

#include <QtTest>

#include <functional>

namespace {
// Marks an unknown offset in a table column that holds a plain int; it lies far outside any real
// offset in minutes and is turned into an empty optional before the call.
constexpr int NoOffset = -9999;

QDateTime at(const QString &text)
{
    // The text must fit the whole pattern: one without seconds would give an invalid QDateTime.
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A Reversale logbook line: day/month, start, duration, then the position in fields 10 and 12.
QString cardLine(const QString &dayMonth, const QString &start, const QString &duration, const QString &lat,
                      const QString &lon)
{
    // Twelve fields, with latitude at index 9 and longitude at index 11. The blanks around the
    // semicolons mean the reader has to cope with padded fields.
    return QStringList{dayMonth, start, duration, "a", "b", "c", "d", "e", "f", lat, "g", lon}.join(QStringLiteral(" ; "));
}
// A logbook file as the program wrote it before the date index, holding one flight.
void writeOldLogbook(const QString &path, const QString &date)
{
    {
        // The inner block ends the life of the connection object and the query before
        // removeDatabase() is called; Qt wants no live copies of a connection when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        // Only the tables are created, so that opening the logbook later has indexes to add.
        for (const char *create : {LogbookSql::CreateVol, LogbookSql::CreateSite})
            QVERIFY(QSqlQuery(db).exec(QString::fromLatin1(create)));
        QSqlQuery q(db);
        // UTC is left NULL, so the offset of this flight is unknown to the look-ups.
        q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_LatDeco, V_LongDeco) VALUES (?, 3600, 45.9, 6.1)"));
        q.addBindValue(date);
        QVERIFY(q.exec());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
}

// The answer of a test on a connection of its own to the file as it stands.
bool answerOn(const QString &path, const std::function<bool(QSqlDatabase &)> &test)
{
    // Stays false when the file cannot be opened.
    bool answer = false;
    {
        // A separate connection name leaves the application's own connection closed, so the file
        // is read before Ouvre_Carnet() has changed it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        if (db.open())
            answer = test(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return answer;
}
} // namespace

class TestLogbookDuplicates : public QObject
{
    Q_OBJECT

private slots:
    void sameTakeOff_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("given");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<bool>("found");
        QTest::newRow("same minute") << "2015-07-12 10:10:00" << "2015-07-12 10:10:40" << 45.9 << 6.1 << true;
        // Two minutes apart is the limit; the next row, with three, is refused.
        QTest::newRow("minutes 10 and 12") << "2015-07-12 10:10:00" << "2015-07-12 10:12:00" << 45.9 << 6.1 << true;
        QTest::newRow("minutes 10 and 13") << "2015-07-12 10:10:00" << "2015-07-12 10:13:00" << 45.9 << 6.1 << false;
        // The distance is taken around the hour: 59 to 01 is 2 minutes, not 58, while 57 to 00 in
        // the next row is 3.
        QTest::newRow("59 and 01 around the hour") << "2015-07-12 10:59:00" << "2015-07-12 11:01:00" << 45.9 << 6.1 << true;
        QTest::newRow("57 and 00") << "2015-07-12 10:57:00" << "2015-07-12 11:00:00" << 45.9 << 6.1 << false;
        // With no offset known on either side, the clocks may differ by whole hours, so only the
        // minute within the hour counts.
        QTest::newRow("the hour is ignored") << "2015-07-12 10:05:00" << "2015-07-12 13:05:00" << 45.9 << 6.1 << true;
        // Neither difference is exactly 0.001 in floating point, so the limit has to leave room
        // for rounding while still refusing 0.0011.
        QTest::newRow("exactly 0.001 away") << "2015-07-12 10:05:00" << "2015-07-12 10:05:00" << 45.901 << 6.099 << true;
        QTest::newRow("0.0011 away in latitude") << "2015-07-12 10:05:00" << "2015-07-12 10:05:00" << 45.9011 << 6.1 << false;
        QTest::newRow("0.0011 away in longitude") << "2015-07-12 10:05:00" << "2015-07-12 10:05:00" << 45.9 << 6.0989 << false;
        QTest::newRow("last second of the day") << "2015-07-12 23:59:59" << "2015-07-12 09:59:00" << 45.9 << 6.1 << true;
        QTest::newRow("next day") << "2015-07-13 10:05:00" << "2015-07-12 10:05:00" << 45.9 << 6.1 << false;
        // The stored text stops after the hour; read as minute 0 it is two minutes from 14:02 and
        // just matches.
        QTest::newRow("no minute is minute 0") << "2015-07-12 10" << "2015-07-12 14:02:00" << 45.9 << 6.1 << true;
    }
    void sameTakeOff()
    {
        QFETCH(QString, stored);
        QFETCH(QString, given);
        QFETCH(double, lat);
        QFETCH(double, lon);
        LogbookFixture f;
        // An empty logbook must answer no, which also shows that a later yes comes from the flight
        // added below.
        QVERIFY(!Vol_Existe(at(given), lat, lon));
        f.addFlight(stored, 3600, 45.9, 6.1);
        QTEST(Vol_Existe(at(given), lat, lon), "found");
    }

    void instrumentList_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("storedDuration");
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("duration");
        QTest::addColumn<bool>("found");
        // Durations may differ by up to 59 s either way: 3659 and 3541 match 3600, while 3660 is
        // one second too far.
        QTest::newRow("3600 and 3659") << "2015-07-12 10:10:00" << 3600 << "2015-07-12 10:10:00" << 3659 << true;
        QTest::newRow("3600 and 3660") << "2015-07-12 10:10:00" << 3600 << "2015-07-12 10:10:00" << 3660 << false;
        QTest::newRow("3600 and 3541") << "2015-07-12 10:10:00" << 3600 << "2015-07-12 10:10:00" << 3541 << true;
        // Without a position to compare, the minutes may be 5 apart, more than the 2 allowed by
        // Vol_Existe; the hour is again ignored.
        QTest::newRow("minutes 10 and 15") << "2015-07-12 10:10:00" << 3600 << "2015-07-12 08:15:00" << 3600 << true;
        QTest::newRow("minutes 10 and 16") << "2015-07-12 10:10:00" << 3600 << "2015-07-12 08:16:00" << 3600 << false;
        // From 58 around the hour to 03 is 5 minutes, still within the limit.
        QTest::newRow("58 and 03") << "2015-07-12 10:58:00" << 3600 << "2015-07-12 09:03:00" << 3600 << true;
        QTest::newRow("other day") << "2015-07-11 10:10:00" << 3600 << "2015-07-12 10:10:00" << 3600 << false;
        QTest::newRow("no minute is minute 0") << "2015-07-12 10" << 3600 << "2015-07-12 10:05:00" << 3600 << true;
    }
    void instrumentList()
    {
        QFETCH(QString, stored);
        QFETCH(int, storedDuration);
        QFETCH(QString, given);
        QFETCH(int, duration);
        LogbookFixture f;
        QVERIFY(!Vol_Existe_GPS(at(given), duration));
        f.addFlight(stored, storedDuration);
        QTEST(Vol_Existe_GPS(at(given), duration), "found");
    }

    void shiftedInstrumentList_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("storedDuration");
        QTest::addColumn<bool>("found");
        // Given 3000 s; stored start minute 10.
        QTest::newRow("shift 2, 3061") << "2015-07-12 10:12:00" << 3061 << true;
        // A shift of 2 minutes is 120 s, so the stored duration should be 3000 + 120 = 3120, give
        // or take 59: 3061 to 3179 match, 3060 and 3180 do not.
        QTest::newRow("shift 2, 3179") << "2015-07-12 10:12:00" << 3179 << true;
        QTest::newRow("shift 2, 3060") << "2015-07-12 10:12:00" << 3060 << false;
        QTest::newRow("shift 2, 3180") << "2015-07-12 10:12:00" << 3180 << false;
        // Ten minutes apart is a shift of ten minutes, not of fifty.
        QTest::newRow("shift 10, 3541") << "2015-07-12 10:20:00" << 3541 << true;
        // Here the shift adds 600 s, so the accepted range is 3600 give or take 59, from 3541 to
        // 3659.
        QTest::newRow("shift 10, 3659") << "2015-07-12 10:20:00" << 3659 << true;
        QTest::newRow("shift 10, 3660") << "2015-07-12 10:20:00" << 3660 << false;
        // Going the long way around the hour would give 50 minutes, and 3000 + 3000 = 6000 s would
        // wrongly fit.
        QTest::newRow("not a shift of 50") << "2015-07-12 10:20:00" << 6000 << false;
        QTest::newRow("shift 2, clocks an hour apart") << "2015-07-12 11:08:00" << 3120 << true;
        // The given start is now before the stored one, and the shift still adds 120 s: its
        // direction makes no difference.
        QTest::newRow("shift 2 before the hour") << "2015-07-12 10:08:00" << 3120 << true;
    }
    void shiftedInstrumentList()
    {
        QFETCH(QString, given);
        QFETCH(int, storedDuration);
        LogbookFixture f;
        f.addFlight(QStringLiteral("2015-07-12 10:10:00"), storedDuration);
        QTEST(Vol_Existe_GPS_Decale(at(given), 3000), "found");
    }

    void shiftIsComputedAfreshForEachFlight()
    {
        LogbookFixture f;
        f.addFlight(QStringLiteral("2015-07-12 10:20:00"), 9999); // shift 50 for this one, no match
        // Were the shift kept from the flight read before, this duration would be compared with
        // the wrong length and the flight missed.
        f.addFlight(QStringLiteral("2015-07-12 10:12:00"), 3120); // shift 2: 3120 is 3000 + 120
        QVERIFY(Vol_Existe_GPS_Decale(at(QStringLiteral("2015-07-12 10:10:00")), 3000));
    }

    void reversaleLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("found");
        // Stored: 2015-07-12 10:05:00, 5400 s, at 45.9 / 6.1.
        QTest::newRow("same minute, other duration")
            << cardLine("12/07", "10:05", "00:10", "+45.9000", "+6.1000") << true;
        // Four minutes off, but 01:30 is 5400 s, the stored duration: at the same place and day,
        // either the minute or the duration is enough.
        QTest::newRow("other minute, duration within 59 s")
            << cardLine("12/07", "10:09", "01:30", "+45.9000", "+6.1000") << true;
        // 01:31 is 5460 s, 60 s away and so just beyond the 59 allowed.
        QTest::newRow("other minute, other duration")
            << cardLine("12/07", "10:09", "01:31", "+45.9000", "+6.1000") << false;
        // The start has no hour and minute to compare, and 02:00 is 7200 s, so the duration cannot
        // make up for it.
        QTest::newRow("5 is not 05") << cardLine("12/07", "5", "02:00", "+45.9000", "+6.1000") << false;
        // Minute and duration both agree, but the place is needed in any case.
        QTest::newRow("0.002 away") << cardLine("12/07", "10:05", "01:30", "+45.9020", "+6.1000") << false;
        QTest::newRow("other day") << cardLine("13/07", "10:05", "01:30", "+45.9000", "+6.1000") << false;
        // Latitude 0 is far from 45.9. The last test of the class stores a flight at latitude 0 to
        // show the other side of this rule.
        QTest::newRow("position without digits reads 0")
            << cardLine("12/07", "10:05", "01:30", "N/A", "+6.1000") << false;
        // Two fields instead of twelve: a line without a position is answered with no.
        QTest::newRow("short line") << QStringLiteral("12/07;10:05") << false;
    }
    void reversaleLine()
    {
        QFETCH(QString, line);
        LogbookFixture f;
        f.addFlight(QStringLiteral("2015-07-12 10:05:00"), 5400, 45.9, 6.1);
        // The line carries only day and month, so the year is passed separately.
        QTEST(Vol_Existe_Reversale(line, QStringLiteral("2015")), "found");
    }

    // An old logbook gains the date index on opening; the tests find the same flights through
    // it as by reading the whole table, at the day's edges too.
    void dateIndexFindsTheSameFlights_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("exact"); // the insertion's same-date test, else the same take-off
        QTest::addColumn<bool>("found");
        QTest::newRow("first second of the day") << "2015-07-12 00:00:00" << "2015-07-12 00:01:00" << false << true;
        QTest::newRow("last second of the day") << "2015-07-12 23:59:59" << "2015-07-12 23:58:00" << false << true;
        // Neither side knows its offset: a start a minute away across midnight may be the same.
        QTest::newRow("last second of the day before") << "2015-07-11 23:59:59" << "2015-07-12 00:00:00" << false << true;
        QTest::newRow("first second of the next day") << "2015-07-13 00:00:00" << "2015-07-12 23:59:00" << false << true;
        // Minutes 59 and 0 are close around the hour, so only the date can refuse this flight; a
        // range of days drawn too wide would let it in.
        QTest::newRow("a day and a minute before") << "2015-07-10 23:59:59" << "2015-07-12 00:00:00" << false << false;
        // A stored date without a time counts as midnight.
        QTest::newRow("a date without its time") << "2015-07-12" << "2015-07-12 00:00:00" << false << true;
        QTest::newRow("same date and time") << "2015-07-12 10:05:00" << "2015-07-12 10:05:00" << true << true;
        QTest::newRow("one second later") << "2015-07-12 10:05:00" << "2015-07-12 10:05:01" << true << false;
        // The exact test compares the date as it is written, so "10:05" does not equal "10:05:00".
        QTest::newRow("without its seconds") << "2015-07-12 10:05:00" << "2015-07-12 10:05" << true << false;
    }
    void dateIndexFindsTheSameFlights()
    {
        QFETCH(QString, stored);
        QFETCH(QString, given);
        QFETCH(bool, exact);
        // Without a logbook of its own, the fixture only prepares the folder and the closed
        // connection, leaving the path free for the old file.
        LogbookFixture f(false);
        writeOldLogbook(f.logbookPath(), stored);
        // Takes the connection as an argument so that the very same question can be put before and
        // after the indexes exist.
        const auto test = [&](QSqlDatabase &db) {
            return exact ? Vol_Date_Existe(db, given) : Vol_Existe(db, at(given), 45.9, 6.1);
        };
        // Must come before Ouvre_Carnet(), which adds the indexes to this file for good.
        QTEST(answerOn(f.logbookPath(), test), "found");
        QCOMPARE(Ouvre_Carnet(), 2);
        // The date index, the list's and the photos'.
        QCOMPARE(f.rows(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Vol'")),
                 QList<QVariantList>{{3}});
        QTEST(test(f.db()), "found");
        // The old file is brought up to date without telling the user anything.
        QCOMPARE(f.messages(), QStringList());
    }

    // Every look-up by date goes through the index rather than reading all of Vol: a condition
    // that wraps V_Date in a function would lose it.
    void dateLookUpsSearchTheIndex()
    {
        LogbookFixture f(false);
        writeOldLogbook(f.logbookPath(), QStringLiteral("2015-07-12 10:05:00"));
        QCOMPARE(Ouvre_Carnet(), 2);
        // Started after the opening, so the statements that create the indexes are not recorded.
        // Declared after the fixture, it is destroyed first and takes its hook off while the
        // connection still exists.
        StatementLog log(f.db());
        QVERIFY(log.handle);
        const QDateTime day = at(QStringLiteral("2015-07-12 10:05:00"));
        // The answers of these calls don't matter here, only the SQL they run.
        Vol_Existe(day, 45.9, 6.1);
        Vol_Existe_GPS(day, 3600);
        Vol_Existe_GPS_Decale(day, 3600);
        Vol_Existe_Reversale(cardLine("12/07", "10:05", "01:00", "+45.9000", "+6.1000"), QStringLiteral("2015"));
        Vol_Date_Existe(f.db(), QStringLiteral("2015-07-12 10:05:00"));
        QStringList lookUps;
        for (const QString &sql : log.statements)
            if (sql.contains(QLatin1String("FROM Vol")))
                lookUps << sql;
        // Guards against a loop over nothing. The log keeps each text once, so look-ups that share
        // a statement count as one and five calls need not give five entries.
        QVERIFY2(lookUps.size() >= 2, qPrintable(log.statements.join(QLatin1Char('\n'))));
        for (const QString &sql : lookUps) {
            const QString plan = planOf(log.handle, sql);
            // The opening bracket after the index name shows that V_Date narrows the search;
            // walking through the whole index would be reported as a SCAN. An error text from
            // planOf() fails here too.
            QVERIFY2(plan.contains(QLatin1String("INDEX Vol_Date (V_Date")) && !plan.contains(QLatin1String("SCAN")),
                     qPrintable(sql + QStringLiteral(": ") + plan));
        }
    }

    // A flight stored from its track keeps its offset from UTC; a listed track file knows its
    // own. Same flight when the two starts are the same moment, whatever the zones.
    void sameFlightAcrossZones_data()
    {
        QTest::addColumn<QString>("stored");    // local take-off, V_Date
        QTest::addColumn<QVariant>("storedUtc"); // minutes; hours in old logbooks; none by hand
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("givenOffset");   // minutes; Unknown for an instrument's clock
        QTest::addColumn<int>("givenDuration");
        QTest::addColumn<bool>("sameTakeOff");  // Vol_Existe, same place
        QTest::addColumn<bool>("sameListed");   // Vol_Existe_GPS
        const int Unknown = NoOffset;
        // Stored: 3 May 2023 at 11:20 local, summer time in the Alps (UTC+2), 5400 s; then the
        // day's second and third flights from the same place at 13:21 and 15:18 local.
        const QString s = QStringLiteral("2023-05-03 11:20:00");
        // 11:20 at UTC+2 is 09:20 UTC, so the two starts are 30 s apart.
        QTest::newRow("same flight, listed in UTC") << s << QVariant(120) << "2023-05-03 09:20:30" << 0 << 5400 << true << true;
        // 11:21:10 at +120 is 09:21:10 UTC, 70 s after the stored start, and the durations differ
        // by 30 s.
        QTest::newRow("same flight, listed in local time") << s << QVariant(120) << "2023-05-03 11:21:10" << 120 << 5430 << true << true;
        // The two clock readings are a minute apart, but the given one is in UTC: the moments
        // differ by two hours, so comparing the texts alone would be wrong.
        QTest::newRow("second flight, 13:21 local") << s << QVariant(120) << "2023-05-03 11:21:00" << 0 << 5400 << false << false;
        QTest::newRow("third flight, 15:18 local") << s << QVariant(120) << "2023-05-03 13:18:00" << 0 << 5400 << false << false;
        QTest::newRow("the day after, same minute") << s << QVariant(120) << "2023-05-04 09:20:00" << 0 << 5400 << false << false;
        // Beyond the 2 minutes of the take-off test, within the 5 of the list test, so the two
        // answers part.
        QTest::newRow("three minutes apart") << s << QVariant(120) << "2023-05-03 09:23:00" << 0 << 5400 << false << true;
        QTest::newRow("six minutes apart") << s << QVariant(120) << "2023-05-03 09:26:00" << 0 << 5400 << false << false;
        // An offset of 2 is taken as hours and gives the same 09:20 UTC as 120 minutes does.
        QTest::newRow("old logbook, offset in hours") << s << QVariant(2) << "2023-05-03 09:20:00" << 0 << 5400 << true << true;
        // Take-off at 00:40 local on 4 May is 22:40 UTC on 3 May.
        QTest::newRow("across midnight") << "2023-05-04 00:40:00" << QVariant(120) << "2023-05-03 22:40:00" << 0 << 5400 << true << true;
        // The same date and time on paper, yet 00:40 UTC is two hours after the stored 22:40 UTC.
        QTest::newRow("across midnight, other flight") << "2023-05-04 00:40:00" << QVariant(120) << "2023-05-04 00:40:00" << 0 << 5400 << false << false;
        // India, UTC+05:30: 14:35 local is 09:05 UTC.
        QTest::newRow("half-hour zone") << "2023-01-10 14:35:00" << QVariant(330) << "2023-01-10 09:05:00" << 0 << 5400 << true << true;
        QTest::newRow("half-hour zone, local") << "2023-01-10 14:35:00" << QVariant(330) << "2023-01-10 14:36:00" << 330 << 5400 << true << true;
        // The minute is the same, so this fails only if whole moments are compared.
        QTest::newRow("half-hour zone, an hour off") << "2023-01-10 14:35:00" << QVariant(330) << "2023-01-10 10:05:00" << 0 << 5400 << false << false;
        // Rounding 330 minutes to six hours would put the stored start at 08:35 UTC and match by
        // mistake.
        QTest::newRow("half-hour zone read as whole hours") << "2023-01-10 14:35:00" << QVariant(330) << "2023-01-10 08:35:00" << 0 << 5400 << false << false;
        // One side's offset unknown: the same minute within the hour, and the same duration.
        QTest::newRow("entered by hand, same minute") << s << QVariant() << "2023-05-03 09:20:00" << 0 << 5430 << true << true;
        // 5470 s is 70 s too long for the list test; the take-off test doesn't look at durations
        // and still says yes.
        QTest::newRow("entered by hand, other duration") << s << QVariant() << "2023-05-03 09:20:00" << 0 << 5470 << true << false;
        QTest::newRow("entered by hand, other minute") << s << QVariant() << "2023-05-03 09:26:00" << 0 << 5400 << false << false;
        // One side is unknown, so the hours 11 and 09 are ignored; the minutes are 2 apart and the
        // durations 10 s.
        QTest::newRow("instrument clock, same flight") << s << QVariant(120) << "2023-05-03 09:22:00" << Unknown << 5410 << true << true;
        QTest::newRow("instrument clock, other duration") << s << QVariant(120) << "2023-05-03 11:21:00" << Unknown << 3600 << true << false;
        // Ignoring the hour doesn't mean ignoring the day: the starts are 24 hours apart.
        QTest::newRow("instrument clock, a day apart") << s << QVariant(120) << "2023-05-04 11:20:00" << Unknown << 5400 << false << false;
    }
    void sameFlightAcrossZones()
    {
        QFETCH(QString, stored);
        QFETCH(QVariant, storedUtc);
        QFETCH(QString, given);
        QFETCH(int, givenOffset);
        QFETCH(int, givenDuration);
        LogbookFixture f;
        f.addFlight(stored, 5400, 45.9, 6.1, storedUtc);
        // The int column turns back into an optional here; an offset of 0 means UTC and must stay
        // distinct from unknown.
        const std::optional<int> offset = givenOffset == NoOffset ? std::nullopt : std::optional<int>(givenOffset);
        QTEST(Vol_Existe(at(given), 45.9, 6.1, offset), "sameTakeOff");
        QTEST(Vol_Existe_GPS(at(given), givenDuration, offset), "sameListed");
    }

    // The shifted form measures the shift between the moments where both offsets are known.
    void shiftedFormAcrossZones()
    {
        LogbookFixture f;
        f.addFlight(QStringLiteral("2023-05-03 13:20:00"), 3120, 45.9, 6.1, 120); // 11:20 UTC
        // 11:22 UTC is 2 minutes after the stored 11:20 UTC, and 3000 + 120 is the stored 3120 s.
        QVERIFY(Vol_Existe_GPS_Decale(at(QStringLiteral("2023-05-03 11:22:00")), 3000, 0));
        // Now 2 hours and 2 minutes apart: with both offsets known the hours count, although the
        // minutes look the same as above.
        QVERIFY(!Vol_Existe_GPS_Decale(at(QStringLiteral("2023-05-03 13:22:00")), 3000, 0));
        // 11:22 at +120 is 09:22 UTC, nearly two hours before the stored start.
        QVERIFY(!Vol_Existe_GPS_Decale(at(QStringLiteral("2023-05-03 11:22:00")), 3000, 120));
        QVERIFY(Vol_Existe_GPS_Decale(at(QStringLiteral("2023-05-03 13:22:00")), 3000, 120));
        // The instrument's clock, offset unknown: the shift within the hour.
        QVERIFY(Vol_Existe_GPS_Decale(at(QStringLiteral("2023-05-03 11:22:00")), 3000));
    }

    void reversaleLineAtPositionZero()
    {
        LogbookFixture f;
        // Latitude 0 is a real value in the logbook, and a field without digits also reads as 0,
        // so the two agree and the flight is found.
        f.addFlight(QStringLiteral("2015-07-12 10:05:00"), 5400, 0.0, 6.1);
        QVERIFY(Vol_Existe_Reversale(cardLine("12/07", "10:05", "01:30", "N/A", "+6.1000"), QStringLiteral("2015")));
    }
};

QTEST_GUILESS_MAIN(TestLogbookDuplicates)
#include "test_logbook_duplicates.moc"
