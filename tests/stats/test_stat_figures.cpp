// The statistics window's figures: totals and means of the whole logbook or of a range of
// years, the year panel, and the forms of their numbers.
#include "StatsLogbook.h"

#include "stats/StatFigures.h"
#include "support/TestApp.h"

#include <QtTest>

namespace {
// What the panels show, as one text per figure, for comparing at a glance.
QStringList shown(const std::optional<LogbookTotals> &t)
{
    return {t->totalsTitle, t->meansTitle,        t->firstDate,    t->lastDate,
            t->period,      t->flights.value(),   t->hours.value(), t->flightsPerYear,
            t->hoursPerYear, t->meanDuration,     t->flightsPerMonth, t->hoursPerMonth};
}

QStringList shown(const YearTotals &y)
{
    return {y.flights.value(), y.hours, y.meanDuration, y.flightsPerMonth, y.hoursPerMonth};
}

QDateTime at(const char *sql)
{
    return QDateTime::fromString(QString::fromLatin1(sql), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

class TestStatFigures : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

private slots:
    void init()
    {
        t = std::make_unique<TestApp>();
        t->app.Ini_Langues();
        t->app.Lang = 1;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void cleanup() { t.reset(); }

    void numberForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("h:mm of nothing") << statDuration(0) << "0:00";
        QTest::newRow("h:mm under a minute") << statDuration(59) << "0:00";
        QTest::newRow("h:mm hour and a half") << statDuration(5400) << "1:30";
        QTest::newRow("h:mm hundred hours") << statDuration(360000) << "100:00";
        QTest::newRow("h:mm all hour digits") << statDuration(123 * 3600 + 5 * 60) << "123:05";
        QTest::newRow("h:mm negative") << statDuration(-3600) << "-1:00";
        QTest::newRow("h:mm negative minutes") << statDuration(-90) << "0:-01";
        QTest::newRow("###.00 of a third") << twoDecimals(1.0 / 3) << ".33";
        QTest::newRow("###.00 rounds") << twoDecimals(2.0 / 3) << ".67";
        QTest::newRow("###.00 of zero") << twoDecimals(0) << ".00";
        QTest::newRow("###.00 whole") << twoDecimals(4) << "4.00";
        QTest::newRow("###.00 large") << twoDecimals(1234.567) << "1234.57";
        QTest::newRow("###.## whole") << upToTwoDecimals(2) << "2";
        QTest::newRow("###.## half") << upToTwoDecimals(0.5) << ".5";
        QTest::newRow("###.## third") << upToTwoDecimals(1.0 / 3) << ".33";
        QTest::newRow("###.## trailing zero") << upToTwoDecimals(1.1) << "1.1";
        QTest::newRow("###.## rounds up to whole") << upToTwoDecimals(1.999) << "2";
    }
    void numberForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void decimalSeparatorIsTheLocales()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(twoDecimals(1.0 / 3), QStringLiteral(",33"));
        QCOMPARE(upToTwoDecimals(2.5), QStringLiteral("2,5"));
    }

    void oneFlightOnTenthOfMarch()
    {
        // Within one calendar year the means divide by the last flight's month: 3.
        StatsLogbook l({{"2015-03-10 14:00:00", 3720}});
        QCOMPARE(shown(logbookTotals(l.db)),
                 QStringList({"Totals 2015-2015", "Mean values 2015-2015", "10/03/2015", "10/03/2015",
                              "0 years 1 month", "1", "1:02", "4", "4:08", "1:02", ".33", "0:20"}));
    }

    void periodOfTheLogbookAndOfARange_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("range");
        QTest::newRow("June to March two years later")
            << "2013-06-15 10:00:00" << "2015-03-20 10:00:00" << "1 year 9 months" << "1 year 10 months";
        QTest::newRow("5 June to 30 April three years later")
            << "2012-06-05 10:00:00" << "2015-04-30 10:00:00" << "2 years 10 months" << "2 years 11 months";
        QTest::newRow("one calendar month")
            << "2015-07-02 10:00:00" << "2015-07-30 10:00:00" << "0 years 1 month" << "0 years 1 month";
        QTest::newRow("January to December")
            << "2015-01-03 10:00:00" << "2015-12-28 10:00:00" << "0 years 11 months" << "0 years 12 months";
        // Counting both end months, a year less ten days is a year and a month.
        QTest::newRow("to an earlier day of the same month")
            << "2012-03-20 10:00:00" << "2013-03-10 10:00:00" << "1 year 1 month" << "1 year 1 month";
    }
    void periodOfTheLogbookAndOfARange()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, whole);
        QFETCH(QString, range);
        const QByteArray a = first.toLatin1(), b = last.toLatin1();
        StatsLogbook l({{a.constData()}, {b.constData()}});
        QCOMPARE(logbookTotals(l.db)->period, whole);
        QCOMPARE(rangeTotals(l.db, first.left(4), last.left(4))->period, range);
    }

    // One year and one month read in the singular in each language (French also for none), and
    // the flights per year keep their decimals: two flights four years apart make half a flight
    // a year, not none.
    void periodAndMeansAsAPilotReadsThem_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("period");
        QTest::newRow("German") << 0 << "4 Jahre 1 Monat";
        QTest::newRow("English") << 1 << "4 years 1 month";
        QTest::newRow("French") << 2 << "4 ans 1 mois";
    }
    void periodAndMeansAsAPilotReadsThem()
    {
        QFETCH(int, language);
        QFETCH(QString, period);
        t->app.Lang = language;
        StatsLogbook l({{"2013-01-01 10:00:00", 3600}, {"2017-01-01 10:00:00", 3600}});
        const std::optional<LogbookTotals> totals = logbookTotals(l.db);
        QCOMPARE(totals->period, period);
        // 1461 days are 48 whole periods of 30 days: 2 / 48 * 12 flights a year.
        QCOMPARE(totals->flightsPerYear, QStringLiteral(".5"));
        StatsLogbook one({{"2014-03-20 10:00:00"}, {"2015-04-20 10:00:00"}}, QStringLiteral("one"));
        const QStringList singular[] = {{"1 Jahr 1 Monat"}, {"1 year 1 month"}, {"1 an 1 mois"}};
        QCOMPARE(logbookTotals(one.db)->period, singular[language].first());
        StatsLogbook none({{"2015-07-02 10:00:00"}, {"2015-07-30 10:00:00"}}, QStringLiteral("none"));
        const QStringList zero[] = {{"0 Jahre 1 Monat"}, {"0 years 1 month"}, {"0 an 1 mois"}};
        QCOMPARE(logbookTotals(none.db)->period, zero[language].first());
    }

    void yearBoundary()
    {
        StatsLogbook l({{"2014-12-31 23:59:30", 1800}, {"2015-01-01 00:00:30", 2400}});
        // A minute apart in two calendar years: no whole 30 days between them, so the means
        // divide by one period rather than by none.
        QCOMPARE(shown(logbookTotals(l.db)),
                 QStringList({"Totals 2014-2015", "Mean values 2014-2015", "31/12/2014", "01/01/2015",
                              "0 years 1 month", "2", "1:10", "24", "14:00", "0:35", "2.00", "1:10"}));
        // Each flight counts in its own year.
        const std::optional<LogbookTotals> of2014 = rangeTotals(l.db, "2014", "2014");
        QCOMPARE(of2014->flights, QStringLiteral("1"));
        QCOMPARE(of2014->hours, QStringLiteral("0:30"));
        QCOMPARE(of2014->last, at("2014-12-31 23:59:30"));
        const std::optional<LogbookTotals> of2015 = rangeTotals(l.db, "2015", "2015");
        QCOMPARE(of2015->flights, QStringLiteral("1"));
        QCOMPARE(of2015->first, at("2015-01-01 00:00:30"));
        const QDateTime last = logbookTotals(l.db)->last;
        QCOMPARE(shown(yearTotals(l.db, last, 0)), QStringList({"1", "0:40", "0:40", "1", "0:40"}));
        QCOMPARE(shown(yearTotals(l.db, last, 1)), QStringList({"1", "0:30", "0:30", ".08", "0:02"}));
    }

    void yearPanel()
    {
        StatsLogbook l({{"2011-02-01 10:00:00"},
                        {"2011-06-01 10:00:00"},
                        {"2011-09-01 10:00:00"},
                        {"2012-04-01 10:00:00", QVariant()},
                        {"2012-05-01 10:00:00", 0},
                        {"2013-01-10 10:00:00", 1800},
                        {"2013-05-20 10:00:00", 1800}});
        const QDateTime last = logbookTotals(l.db)->last;
        QCOMPARE(last, at("2013-05-20 10:00:00"));
        // Two years back: twelve months.
        QCOMPARE(shown(yearTotals(l.db, last, 2)), QStringList({"3", "3:00", "1:00", ".25", "0:15"}));
        // The year of the last flight: its months up to May.
        QCOMPARE(shown(yearTotals(l.db, last, 0)), QStringList({"2", "1:00", "0:30", ".4", "0:12"}));
        // Flights without a duration: their number and nothing else.
        QCOMPARE(shown(yearTotals(l.db, last, 1)), QStringList({"2", "", "", "", ""}));
        // The year after: empty.
        QCOMPARE(shown(yearTotals(l.db, last, -1)), QStringList({"", "", "", "", ""}));
    }

    void lessThanAMinuteInAll()
    {
        StatsLogbook l({{"2015-07-14 13:05:22", 45}});
        QCOMPARE(logbookTotals(l.db)->hours, QStringLiteral("0:00"));
        QCOMPARE(yearTotals(l.db, at("2015-07-14 13:05:22"), 0).hours, QString());
    }

    void nothingToShow()
    {
        StatsLogbook empty({});
        QVERIFY(!logbookTotals(empty.db));
        QVERIFY(!rangeTotals(empty.db, "2015", "2015"));

        StatsLogbook l({{"2013-06-15 10:00:00"}, {"2015-03-20 10:00:00"}}, QStringLiteral("other"));
        QVERIFY(!rangeTotals(l.db, "2015", "2013"));
        QVERIFY(!rangeTotals(l.db, "2014", "2014"));
        // A take-off SQLite cannot read is no first or last flight.
        l.add({{"not a date"}});
        QCOMPARE(logbookTotals(l.db)->last, at("2015-03-20 10:00:00"));
        QCOMPARE(logbookTotals(l.db)->flights, QStringLiteral("3"));

        l.breakIt();
        QVERIFY(!logbookTotals(l.db));
        QVERIFY(!rangeTotals(l.db, "2013", "2015"));
        const YearTotals y = yearTotals(l.db, at("2015-03-20 10:00:00"), 0);
        QVERIFY(!y.flights);
        QCOMPARE(y.hours + y.meanDuration + y.flightsPerMonth + y.hoursPerMonth, QString());
    }
};

QTEST_GUILESS_MAIN(TestStatFigures)
#include "test_stat_figures.moc"
