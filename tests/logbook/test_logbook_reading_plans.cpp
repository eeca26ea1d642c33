#include "LogbookFixture.h"
#include "StatementLog.h"

#include "logbook/FlightInsert.h"
#include "logbook/Sites.h"
#include "main/FlightList.h"
#include "stats/HoursChart.h"
#include "stats/StatCharts.h"
#include "stats/StatFigures.h"
#include "stats/Totals.h"

#include <QtTest>

bool readCalendar(QSqlDatabase &db); // CalendarReads.cpp

// The flight list, the totals, the statistics and the calendar read a handful of columns; the
// stored track lies before some of them in Vol, so a statement that reads the table itself walks
// every track it passes (1.6 s for the list of 10,000 one-hour flights). Each of their statements
// must be answered from an index, on a logbook that gets its indexes when opened.
class TestLogbookReadingPlans : public QObject
{
    Q_OBJECT

private slots:
    void readersNeverReadTheTracks()
    {
        LogbookFixture f(false);
        {
            // A logbook as older versions wrote it: no index but the table's key.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(f.logbookPath());
            QVERIFY(db.open());
            for (const char *create : {LogbookSql::CreateVol, LogbookSql::CreateSite})
                QVERIFY(QSqlQuery(db).exec(QString::fromLatin1(create)));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
        QCOMPARE(Ouvre_Carnet(), 2);
        f.addFlight(QStringLiteral("2015-07-12 10:05:00"));
        f.addFlight(QStringLiteral("2016-03-01 12:00:00"));

        StatementLog log(f.db());
        QVERIFY(log.handle);
        QSqlDatabase &db = f.db();
        const QString year = QStringLiteral("2015");
        QVERIFY(readFlightList(db, QString()));
        QVERIFY(readFlightList(db, year));
        QVERIFY(monthlyTotals(db, QString()));
        QVERIFY(monthlyTotals(db, year));
        QVERIFY(gliderTotals(db, QString()));
        QVERIFY(gliderTotals(db, year));
        QVERIFY(gliderSeconds(db, QStringLiteral("ALPHA")));
        QVERIFY(logbookTotals(db));
        QVERIFY(rangeTotals(db, year, QStringLiteral("2016")));
        for (int chart = 1; chart <= 6; ++chart)
            statChart(db, StatChart(chart), year, QStringLiteral("2016"), QSize(600, 400), QStringLiteral("0"));
        monthlyHoursChart(db, {year, QStringLiteral("2014")}, QSize(600, 400));
        yearToDateChart(db, {year, QStringLiteral("2014")}, 7, QSize(600, 400));
        QVERIFY(readCalendar(db));

        QStringList reads;
        for (const QString &sql : log.statements)
            if (sql.contains(QLatin1String("FROM Vol"), Qt::CaseInsensitive))
                reads << sql;
        QVERIFY2(reads.size() >= 15, qPrintable(reads.join(QLatin1Char('\n'))));
        for (const QString &sql : reads) {
            const QString plan = planOf(log.handle, sql);
            // The photo index holds only the flights with a photo, whose rows are read.
            const bool indexed = plan.contains(QLatin1String("COVERING INDEX")) || plan.contains(QLatin1String("INDEX Vol_Photo"));
            QVERIFY2(indexed && !plan.contains(QLatin1String("SCAN Vol,")) && !plan.endsWith(QLatin1String("SCAN Vol")),
                     qPrintable(sql + QStringLiteral(": ") + plan));
        }
    }

    // Storing a flight looks up its date and its take-off site; a site directory makes Site
    // large, and an import does both for thousands of flights, so neither reads a whole table.
    void storingLooksUpThroughIndexes()
    {
        LogbookFixture f;
        StatementLog log(f.db());
        QVERIFY(log.handle);
        Vol_Date_Existe(f.db(), QStringLiteral("2015-07-12 10:05:00"));
        QVERIFY(locateTakeOffSite(f.db(), 45.9, 6.1, 1000));
        QStringList reads;
        for (const QString &sql : log.statements)
            if (sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && !sql.contains(QLatin1String("Count(")))
                reads << sql;
        QCOMPARE(reads.size(), 2);
        for (const QString &sql : reads) {
            const QString plan = planOf(log.handle, sql);
            QVERIFY2(plan.contains(QLatin1String("SEARCH")) && plan.contains(QLatin1String("INDEX")),
                     qPrintable(sql + QStringLiteral(": ") + plan));
        }
    }
};

QTEST_GUILESS_MAIN(TestLogbookReadingPlans)
#include "test_logbook_reading_plans.moc"
