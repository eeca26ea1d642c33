// What the statistics' charts show: the main window's hours chart and the statistics window's
// six charts, read from their ChartPlan.
#include "StatsLogbook.h"

#include "stats/HoursChart.h"
#include "stats/StatCharts.h"
#include "support/TestApp.h"

#include <QtTest>

namespace {
// Spreads a few month and value pairs over twelve values, with 0 for the months not named. Months
// run from 1 to 12 and are stored one lower: {12, 0.5} sets index 11.
QList<double> months(std::initializer_list<std::pair<int, double>> values)
{
    QList<double> out(12, 0.0);
    for (const auto &[month, value] : values)
        out[month - 1] = value;
    return out;
}

// The series names in the order the plan holds them, so a comparison checks the order of the years
// too.
QStringList names(const ChartPlan &c)
{
    QStringList out;
    for (const ChartSeries &s : c.series)
        out << s.name;
    return out;
}

// A bar chart of names: "label=value" for each bar, bottom first.
QStringList bars(const StatChartResult &r)
{
    QStringList out;
    // The chart must exist, as it is dereferenced without a check. The two value() calls give a
    // default instead of failing, so a bar without a value reads as 0.
    for (int i = 0; i < r.chart->categories.size(); ++i)
        out << r.chart->categories[i] + u'=' + QString::number(r.chart->series.value(0).values.value(i));
    return out;
}

// The statistics window's plot area is expected at (50, 30) with 790 by 280, which leaves 20
// pixels free at the right and below.
const QSize Canvas(860, 330);
} // namespace

class TestStatCharts : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

private slots:
    // Qt Test calls this before each test function and before each data row, so every case starts
    // with a new application object. The default locale belongs to the whole process and is set
    // again each time.
    void init()
    {
        t = std::make_unique<TestApp>();
        t->app.Ini_Langues();
        // Language 1 is English, which the titles and suffixes expected below are written in.
        t->app.Lang = 1;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    // Destroys the application before the next init(), where make_unique would otherwise build the
    // new one while the old one still lived.
    void cleanup() { t.reset(); }

    void kitColours()
    {
        // The top byte counts transparency, not opacity: 0xAA becomes an alpha of 0xFF - 0xAA =
        // 0x55, and a top byte of 0, as in 0x00FFDD00 below, is fully opaque.
        QCOMPARE(kitColour(0xAA000000), QColor(0, 0, 0, 0x55));
        QCOMPARE(kitColour(KitColour::Transparent).alpha(), 0);
        QCOMPARE(kitColour(KitColour::None).alpha(), 0);
        QCOMPARE(kitColour(KitColour::Background), QColor(Qt::white));
        QCOMPARE(kitColour(KitColour::Text), QColor(Qt::black));
        QCOMPARE(kitColour(0x00FFDD00), QColor(0xFF, 0xDD, 0x00));
        // Serif, bold and italic are all derived from the font's file name.
        const ChartFont f = kitFont(u"timesbi.ttf", 8);
        QVERIFY(f.serif && f.bold && f.italic);
        QVERIFY(!kitFont(u"arial.ttf", 8).bold);
    }

    void valueScales_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("intervals");
        QTest::addColumn<QList<double>>("scale");
        // The third number is a limit, not a target: 7.3 in at most 5 intervals needs a step of at
        // least 1.46, so the step is 2 and the top 8, which makes 4 intervals.
        QTest::newRow("hours") << 0.0 << 7.3 << 5 << QList<double>{0, 8, 2};
        QTest::newRow("flights") << 0.0 << 23.0 << 9 << QList<double>{0, 25, 5};
        QTest::newRow("small") << 0.0 << 0.26 << 6 << QList<double>{0, 0.3, 0.05};
        // Both ends move outwards to a multiple of the step: -1.5 to -2 and 3 to 4.
        QTest::newRow("negative") << -1.5 << 3.0 << 4 << QList<double>{-2, 4, 2};
        // An empty range still gets a scale of some height, from 0 to 1.
        QTest::newRow("nothing") << 0.0 << 0.0 << 4 << QList<double>{0, 1, 0.5};
    }
    void valueScales()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, intervals);
        QFETCH(QList<double>, scale);
        // The expected list holds low, high and step in that order. QCOMPARE compares doubles with
        // a tolerance, so 0.3 need not match to the last bit.
        const ValueScale s = niceScale(low, high, intervals);
        QCOMPARE(s.low, scale[0]);
        QCOMPARE(s.high, scale[1]);
        QCOMPARE(s.step, scale[2]);
    }

    void chosenYears_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("previous");
        QTest::newRow("a year") << 0 << "2015" << "2015" << "2014";
        // A text that is no usable year falls back to the year of the date passed in, here 2024,
        // and the previous year follows from the year chosen.
        QTest::newRow("all years") << 3 << "All" << "2024" << "2023";
        QTest::newRow("nothing chosen") << -1 << "" << "2024" << "2023";
        QTest::newRow("1980 is too old") << 2 << "1980" << "2024" << "2023";
        // 1981 is the first year accepted as a choice, yet the previous year may still be 1980.
        QTest::newRow("1981") << 2 << "1981" << "1981" << "1980";
    }
    void chosenYears()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, chosen);
        QFETCH(QString, previous);
        // The date is passed in rather than read from the clock, so the fallback to 2024 holds
        // whenever the test runs.
        const ChartYears y = chartYears(index, text, QDate(2024, 3, 14));
        QCOMPARE(y.chosen, chosen);
        QCOMPARE(y.previous, previous);
    }

    void mainMonthlyChart()
    {
        // Two flights lie 30 seconds either side of New Year to show that each counts in its own
        // year. The two in March add up to 1800 s, or 0.5 h, and the one in 2016 belongs to
        // neither year asked for.
        StatsLogbook l({{"2014-12-31 23:59:30", 1800},
                        {"2015-01-01 00:00:30", 5400},
                        {"2015-03-02 10:00:00", 600},
                        {"2015-03-20 10:00:00", 1200},
                        {"2015-07-14 10:00:00", -3600},
                        {"2016-01-01 10:00:00", 7200}});
        const ChartPlan c = monthlyHoursChart(l.db, {"2015", "2014"}, QSize(260, 186));
        // The years go in with the chosen one first, but the series come out with the previous
        // year first.
        QCOMPARE(names(c), QStringList({"2014", "2015"}));
        QCOMPARE(c.series[0].colour, QColor(Qt::red));
        QCOMPARE(c.series[1].colour, QColor(Qt::green));
        QCOMPARE(c.series[0].values, months({{12, 0.5}}));
        // Unrounded hours; a negative month stays negative.
        QCOMPARE(c.series[1].values, months({{1, 1.5}, {3, 0.5}, {7, -1}}));
        QCOMPARE(c.categories.join(QString()), QStringLiteral("JFMAMJJASOND"));
        QCOMPARE(c.plotArea, QRect(30, 30, 210, 136));
        QCOMPARE(c.legendAt, QPointF(50, 1));
        QCOMPARE(c.barLook, ChartPlan::BarLook::Cylinder);

        // The compact layout's canvas: the gradient runs up from y 55 to y 21.
        const ChartPlan small = monthlyHoursChart(l.db, {"2015", "2014"}, QSize(260, 116));
        // Only the height follows the canvas: 70 pixels less there take 70 off the plot area, from
        // 136 to 66.
        QCOMPARE(small.plotArea, QRect(30, 30, 210, 66));
        QCOMPARE(small.plotBackground.start, QPointF(0, 55));
        QCOMPARE(small.plotBackground.end, QPointF(0, 21));

        // A logbook that cannot be read: zeros, and still a chart.
        l.breakIt();
        const ChartPlan broken = monthlyHoursChart(l.db, {"2015", "2014"}, QSize(260, 186));
        QCOMPARE(broken.series.size(), 2);
        // months({}) is twelve zeros, so the series keeps its full length although the table is
        // gone.
        QCOMPARE(broken.series[1].values, months({}));
    }

    void mainYearToDateChart()
    {
        // The 2014 flights sit at the edges of the period: the first two add up to 3600 s, or 1 h,
        // and the third is 30 seconds too late for a period ending in March.
        StatsLogbook l({{"2014-01-01 00:00:30", 1800},
                        {"2014-03-31 23:59:30", 1800},
                        {"2014-04-01 00:00:30", 1800},
                        {"2015-02-10 10:00:00", 5400},
                        {"2013-03-10 10:00:00", -7200}});
        const ChartPlan c = yearToDateChart(l.db, {"2015", "2014"}, 3, QSize(260, 186));
        QCOMPARE(names(c), QStringList({"01->03-2014", "01->03-2015"}));
        // From 1 January to the last day of March, not the first of April.
        QCOMPARE(c.series[0].values, QList<double>{1.0});
        QCOMPARE(c.series[1].values, QList<double>{1.5});
        QCOMPARE(c.legendAt, QPointF(30, 1));
        // A negative total shows as 0.
        const ChartPlan negative = yearToDateChart(l.db, {"2014", "2013"}, 3, QSize(260, 186));
        // Series 0 is now 2013, whose only flight lasts -7200 s; the -2 h are raised to 0.
        QCOMPARE(negative.series[0].values, QList<double>{0.0});
        // In January only January counts.
        const ChartPlan january = yearToDateChart(l.db, {"2014", "2013"}, 1, QSize(260, 186));
        // Of the 2014 flights only the one on 1 January is left, 1800 s or 0.5 h.
        QCOMPARE(january.series[1].values, QList<double>{0.5});
    }

    void monthlyCharts()
    {
        // March 2012 has three flights of half an hour and July one of an hour and a half. Their
        // hours are equal but their counts are not, so a mix-up of the two charts would show.
        StatsLogbook l({{"2012-03-01 10:00:00", 1800},
                        {"2012-03-05 10:00:00", 1800},
                        {"2012-03-09 10:00:00", 1800},
                        {"2012-07-01 10:00:00", 5400},
                        {"2014-12-31 23:59:30", 600},
                        {"2015-01-01 00:00:30", 600}});
        const StatChartResult flights = monthlyChart(l.db, StatChart::MonthlyFlights, "2012", "2014", Canvas);
        QVERIFY(flights.numbered);
        // One series per year with flights: 2013 has none.
        QCOMPARE(names(*flights.chart), QStringList({"2012", "2014"}));
        QCOMPARE(flights.chart->series[0].values, months({{3, 3}, {7, 1}}));
        QCOMPARE(flights.chart->series[1].values, months({{12, 1}}));
        // The series carry no colour of their own, unlike the red and green of the main window's
        // chart.
        QVERIFY(!flights.chart->series[0].colour.isValid());
        QCOMPARE(flights.chart->categories.first(), QStringLiteral("Janu"));
        QCOMPARE(flights.chart->valueTitle, QStringLiteral("Flight number"));
        QVERIFY(flights.chart->wholeValues);
        QCOMPARE(flights.chart->plotArea, QRect(50, 30, 790, 280));

        const StatChartResult hours = monthlyChart(l.db, StatChart::MonthlyHours, "2012", "2015", Canvas);
        QCOMPARE(names(*hours.chart), QStringList({"2012", "2014", "2015"}));
        QCOMPARE(hours.chart->series[0].values, months({{3, 1.5}, {7, 1.5}}));
        // 2015 is the third series, not the fourth, because 2013 has no flights and takes no
        // place.
        QCOMPARE(hours.chart->series[2].values, months({{1, 600 / 3600.0}}));
        QCOMPARE(hours.chart->valueTitle, QStringLiteral("Flight hours"));
        QVERIFY(!hours.chart->wholeValues);

        // A range without flights names the chart but draws nothing; a failed statement does
        // neither.
        const StatChartResult inverted = monthlyChart(l.db, StatChart::MonthlyFlights, "2015", "2013", Canvas);
        QVERIFY(inverted.numbered);
        QVERIFY(!inverted.chart);
        l.breakIt();
        const StatChartResult broken = monthlyChart(l.db, StatChart::MonthlyFlights, "2012", "2014", Canvas);
        QVERIFY(!broken.numbered);
        QVERIFY(!broken.chart);
    }

    void yearlyCharts()
    {
        // 2012 adds up to 5400 s, or 1.5 h. 2015 has a negative total and so no point, but its
        // flight still supplies the end date of the title. 2016 lies outside the range.
        StatsLogbook l({{"2012-03-01 10:00:00", 1800},
                        {"2012-05-01 10:00:00", 3600},
                        {"2014-12-31 23:59:30", 5400},
                        {"2015-01-01 00:00:30", -600},
                        {"2016-06-01 10:00:00", 600}});
        const StatChartResult hours = yearlyChart(l.db, StatChart::YearlyHours, "2012", "2015", Canvas);
        QVERIFY(hours.numbered);
        // The dates of the range's first and last flight, not of its first and last day.
        QCOMPARE(hours.chart->title, QStringLiteral("01/03/2012 - 01/01/2015"));
        // No point for 2013; a negative year is left out.
        QCOMPARE(hours.chart->categories, QStringList({"2012", "2014"}));
        QCOMPARE(hours.chart->series[0].values, QList<double>({1.5, 1.5}));
        QCOMPARE(hours.chart->symbol, ChartPlan::Symbol::Circle);
        QCOMPARE(hours.chart->series[0].colour, QColor(Qt::red));
        QCOMPARE(hours.chart->valueTickSpacing, 30);

        const StatChartResult flights = yearlyChart(l.db, StatChart::YearlyFlights, "2014", "2014", Canvas);
        QCOMPARE(flights.chart->title, QStringLiteral("31/12/2014 - 31/12/2014"));
        QCOMPARE(flights.chart->series[0].values, QList<double>({1}));
        QCOMPARE(flights.chart->symbol, ChartPlan::Symbol::Diamond);
        QCOMPARE(flights.chart->valueTitle, QStringLiteral("Flight number"));

        // A range without flights changes nothing at all.
        const StatChartResult inverted = yearlyChart(l.db, StatChart::YearlyFlights, "2015", "2013", Canvas);
        // This differs from monthlyChart, where a range without flights still sets numbered.
        QVERIFY(!inverted.numbered);
        QVERIFY(!inverted.chart);
    }

    void gliderChart_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("bars");
        // Mentor: 3 flights, 4.5 h; Rush (two spellings): 2 flights, 6 h; Ion: 2 flights, 0.5 h;
        // no name: 1 flight of 0 s.
        QTest::newRow("strictly more than 2") << "2" << QStringList({"Mentor=4.5", "MISCELLANEOUS=6.5"});
        // The flight without a name falls among the others, whose total is then 0 s, and a total
        // of 0 gets no bar.
        QTest::newRow("others of no time") << "1" << QStringList({"Ion=0.5", "Mentor=4.5", "Rush=6"});
        QTest::newRow("0") << "0" << QStringList({"=0", "Ion=0.5", "Mentor=4.5", "Rush=6"});
        // An empty filter and one that is not a number both act as 0, which keeps every name with
        // at least one flight.
        QTest::newRow("empty") << "" << QStringList({"=0", "Ion=0.5", "Mentor=4.5", "Rush=6"});
        QTest::newRow("not a number") << "many" << QStringList({"=0", "Ion=0.5", "Mentor=4.5", "Rush=6"});
        // No glider has more than 9 flights, so all the hours merge: 4.5 + 6 + 0.5 + 0 = 11.
        QTest::newRow("above every count") << "9" << QStringList({"MISCELLANEOUS=11"});
        // The fraction is kept, not rounded up to 2: gliders with 2 flights still pass.
        QTest::newRow("fraction") << "1.5" << QStringList({"Ion=0.5", "Mentor=4.5", "Rush=6"});
    }
    void gliderChart()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, bars);
        // The 2016 flight of 27.5 h lies outside the range, so any leak would show in Rush's bar
        // and in the title's end date.
        StatsLogbook l({{"2014-01-01 10:00:00", 5400, "Mentor"},
                        {"2014-02-01 10:00:00", 5400, "Mentor"},
                        {"2014-03-01 10:00:00", 5400, "Mentor"},
                        {"2014-04-01 10:00:00", 10800, "Rush"},
                        {"2014-05-01 10:00:00", 10800, "RUSH"},
                        {"2014-06-01 10:00:00", 900, "Ion"},
                        {"2014-06-02 10:00:00", 900, "Ion"},
                        {"2014-07-01 10:00:00", 0, ""},
                        {"2016-07-01 10:00:00", 99000, "Rush"}});
        const StatChartResult r = nameChart(l.db, StatChart::Gliders, "2014", "2015", Canvas, filter);
        QVERIFY(r.numbered);
        // The fetched column named bars hides the helper function here, hence the leading colons.
        QStringList got = ::bars(r);
        // Which spelling names a group of several is the database's.
        got.replaceInStrings(QStringLiteral("RUSH="), QStringLiteral("Rush="));
        QCOMPARE(got, bars);
        QCOMPARE(r.chart->barLabelSuffix, QStringLiteral(" h"));
        QCOMPARE(r.chart->barLabelDecimals, 2);
        QCOMPARE(r.chart->title, QStringLiteral("01/01/2014 - 01/07/2014"));
        QVERIFY(!r.chart->valueScale);
    }

    void siteChart()
    {
        // Three spellings of Planfait count as one site with 3 flights. Forclaz and Col with 2
        // each and the flight without a site make up the 5 others when the filter is 2.
        StatsLogbook l({{"2014-01-01 10:00:00", 600, "A", "Planfait"},
                        {"2014-01-02 10:00:00", 600, "A", "PLANFAIT"},
                        {"2014-01-03 10:00:00", 600, "A", "planfait"},
                        {"2014-01-04 10:00:00", 600, "A", "Forclaz"},
                        {"2014-01-05 10:00:00", 600, "A", "Forclaz"},
                        {"2014-01-06 10:00:00", 600, "A", "Col"},
                        {"2014-01-07 10:00:00", 600, "A", "Col"},
                        {"2014-01-08 10:00:00", 600, "A", QVariant()},
                        {"2014-02-01 10:00:00", 600, "A", "Annecy"},
                        {"2014-02-02 10:00:00", 600, "A", "Annecy"},
                        {"2014-02-03 10:00:00", 600, "A", "Annecy"},
                        {"2014-02-04 10:00:00", 600, "A", "Annecy"}});
        // The others count flights and come last, even as the longest bar.
        StatChartResult r = nameChart(l.db, StatChart::Sites, "2014", "2014", Canvas, QStringLiteral("2"));
        QStringList got = bars(r);
        QCOMPARE(got.size(), 3);
        // Which of the three spellings labels the bar is left open, so the comparison ignores
        // case.
        QCOMPARE(got[0].toUpper(), QStringLiteral("PLANFAIT=3"));
        QCOMPARE(got.mid(1), QStringList({"Annecy=4", "MISCELLANEOUS=5"}));
        QCOMPARE(r.chart->barLabelSuffix, QStringLiteral(" flights"));
        QCOMPARE(r.chart->barLabelDecimals, 0);
        // A site without a name is a bar with an empty label.
        got = bars(nameChart(l.db, StatChart::Sites, "2014", "2014", Canvas, QStringLiteral("0")));
        // Forclaz and Col tie at 2 flights, so only the number of bars and the two ends are
        // compared, not the order between.
        QCOMPARE(got.size(), 5);
        QCOMPARE(got.first(), QStringLiteral("=1"));
        QCOMPARE(got.last(), QStringLiteral("Annecy=4"));

        // For the name charts an empty range and a failed statement give the same result, with
        // numbered not set.
        QVERIFY(!nameChart(l.db, StatChart::Sites, "2015", "2015", Canvas, QStringLiteral("2")).numbered);
        l.breakIt();
        QVERIFY(!nameChart(l.db, StatChart::Gliders, "2014", "2014", Canvas, QStringLiteral("2")).numbered);
    }

    void everyChartByItsNumber()
    {
        // One flight with the default duration, glider and site is enough for each of the six
        // charts to have something to draw.
        StatsLogbook l({{"2014-01-01 10:00:00"}});
        for (const StatChart which : {StatChart::MonthlyFlights, StatChart::MonthlyHours, StatChart::Gliders,
                                      StatChart::Sites, StatChart::YearlyFlights, StatChart::YearlyHours}) {
            const StatChartResult r = statChart(l.db, which, "2014", "2014", Canvas, QStringLiteral("0"));
            QVERIFY(r.numbered && r.chart);
            QCOMPARE(r.chart->size, Canvas);
        }
        // None stands for no chart and leaves numbered unset, even though the year has a flight.
        QVERIFY(!statChart(l.db, StatChart::None, "2014", "2014", Canvas, QString()).numbered);
    }
};

// Runs without a GUI application, which is enough because the tests read the chart plans as data
// and draw nothing. The moc file must be included below because the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(TestStatCharts)
#include "test_stat_charts.moc"
