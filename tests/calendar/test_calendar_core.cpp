/*
 * Tests the calendar's logic without a window, from the stored flights to the finished page.
 * Query_Bornes gives the span of months with flights, in which CalendarModel steps; Query_Month
 * and Query_Year give the flying days; MonthGrid places days in cells, and monthPage and yearPage
 * join days, cells and texts. PickerMonth stands apart and needs no logbook. Tests that read
 * stored flights open an in-memory database through Logbook, whose connection name is fixed, so
 * one Logbook must be gone before the next is made.
 */
#include "CalendarFixture.h"
#include "calendar/CalendarModel.h"
#include "calendar/CalendarPages.h"
#include "calendar/CalendarQueries.h"
#include "calendar/MonthGrid.h"
#include "calendar/PickerMonth.h"
#include "logbook/LogbookSchema.h"

#include <QtTest>

namespace {
// A logbook of its own in memory, holding the given flights.
struct Logbook
{
    // The database exists in memory as long as its connection is open, so it has to be filled
    // through this same connection. A failure ends the whole test program through qFatal, since a
    // test could say nothing without the table.
    explicit Logbook(const QList<CalendarFlight> &flights = {})
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("calendar"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open() || !QSqlQuery(db).exec(QString::fromLatin1(LogbookSql::CreateVol)))
            qFatal("no logbook");
        addFlights(db, flights);
    }
    ~Logbook()
    {
        // The order matters: removeDatabase expects that no QSqlDatabase copy of the connection is
        // left, so the member is replaced by an empty one first. Calling it earlier would make Qt
        // warn and leave the member with a connection that no longer works.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("calendar"));
    }
    QSqlDatabase db;
};

QStringList listed(const QList<FlyingDay> &days)
{
    QStringList out;
    for (const FlyingDay &d : days)
        out << QStringLiteral("%1 %2 %3").arg(d.day.toString(Qt::ISODate)).arg(d.seconds).arg(d.site);
    return out;
}

// The month names form one text split at commas. The last label brings its own blank because the
// time is put straight after it, as in "Time : 1:30".
const CalendarTexts English{QStringLiteral("January,February,March,April,May,June,July,August,September,October,"
                                           "November,December"),
                            QStringLiteral("Total monthly"), QStringLiteral("Total annual"), QStringLiteral("Time : ")};
} // namespace

// Lets QVariant carry a pointer to a CalendarModel step, which addColumn and QFETCH in the
// navigation test need.
Q_DECLARE_METATYPE(bool (CalendarModel::*)())

class TestCalendarCore : public QObject
{
    Q_OBJECT

private slots:
    // Where a month's first and last days fall in the 37 cells, for the three views.
    void monthGrid_data()
    {
        // Weeks begin on Sunday in cell 0. A month that begins on a Saturday starts in cell 6, and
        // with 31 days it ends in cell 6 + 30 = 36, which is why 37 cells are enough.
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("firstCell");
        QTest::addColumn<int>("lastCell");
        QTest::newRow("March 2015 begins on a Sunday") << 2015 << 3 << 0 << 30;
        QTest::newRow("August 2015 ends in the last cell") << 2015 << 8 << 6 << 36;
        QTest::newRow("April 2017: 30 days from Saturday") << 2017 << 4 << 6 << 35;
        QTest::newRow("February 2015: four full rows") << 2015 << 2 << 0 << 27;
        QTest::newRow("February 2016, leap") << 2016 << 2 << 1 << 29;
        QTest::newRow("January 2011 from Saturday") << 2011 << 1 << 6 << 36;
        QTest::newRow("March 2008") << 2008 << 3 << 6 << 36;
        QTest::newRow("February 1904, leap") << 1904 << 2 << 1 << 29;
        QTest::newRow("February 1905") << 1905 << 2 << 3 << 30;
        QTest::newRow("February 2000, leap") << 2000 << 2 << 2 << 30;
    }
    void monthGrid()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, firstCell);
        QFETCH(int, lastCell);
        const std::array<int, MonthGrid::Cells> days = MonthGrid::dayNumbers(year, month);
        for (int i = 0; i < MonthGrid::Cells; ++i) {
            // Cells outside the month hold 0. For April 2017, cell 6 gives 6 - 6 + 1 = 1, cell 35
            // gives 30 and cell 36 gives 0.
            const int expected = i >= firstCell && i <= lastCell ? i - firstCell + 1 : 0;
            QCOMPARE(days[i], expected);
        }
        QCOMPARE(MonthGrid::cellOfDay(year, month, lastCell - firstCell + 1), lastCell);
    }

    void aMonthThatIsNoDateHasNoDays()
    {
        // Year 0 and month 0 are what a CalendarModel holds before it gets a span, so the grid has
        // to accept them and answer that there is no first cell.
        QCOMPARE(MonthGrid::firstCell(0, 0), -1);
        const std::array<int, MonthGrid::Cells> none{};
        QCOMPARE(MonthGrid::dayNumbers(0, 0), none);
    }

    void logbookDates_data()
    {
        // The date must be written in full, with four, two and two digits; the time after it may
        // be missing. A shorter form, words and a day that does not exist give a null QDate.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("date and time") << "2015-03-07 14:05:00" << QDate(2015, 3, 7);
        QTest::newRow("no time") << "2015-03-07" << QDate(2015, 3, 7);
        QTest::newRow("T between") << "2015-12-31T23:55:00" << QDate(2015, 12, 31);
        QTest::newRow("no such day") << "2015-02-31 10:00:00" << QDate();
        QTest::newRow("month 0") << "2015-00-07 10:00:00" << QDate();
        QTest::newRow("short pieces") << "2015-3-7 10:00:00" << QDate();
        QTest::newRow("words") << "not a date" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void logbookDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        QCOMPARE(logbookDay(text), day);
    }

    void spanOfTheFlights_data()
    {
        // The four numbers are first year, first month, last year and last month. In the case
        // across a year end the later flight is stored first, so the answer cannot rest on the
        // order of the rows.
        QTest::addColumn<QList<CalendarFlight>>("flights");
        QTest::addColumn<QList<int>>("span"); // empty: no span
        QTest::newRow("empty logbook") << QList<CalendarFlight>{} << QList<int>{};
        QTest::newRow("one flight") << QList<CalendarFlight>{{"2015-03-07 14:05:00", 600}} << QList<int>{2015, 3, 2015, 3};
        QTest::newRow("across a year end")
            << QList<CalendarFlight>{{"2015-01-02 10:00:00", 600}, {"2014-12-30 10:00:00", 600}}
            << QList<int>{2014, 12, 2015, 1};
        // Dates SQLite cannot read, or whose pieces make no day, take no part.
        QTest::newRow("unreadable dates")
            << QList<CalendarFlight>{{"garbage", 600}, {"2015-02-31 10:00:00", 60}, {"2016-05-01 10:00:00", 60}}
            << QList<int>{2016, 5, 2016, 5};
        QTest::newRow("only unreadable dates") << QList<CalendarFlight>{{"garbage", 600}} << QList<int>{};
    }
    void spanOfTheFlights()
    {
        QFETCH(QList<CalendarFlight>, flights);
        QFETCH(QList<int>, span);
        Logbook l(flights);
        const std::optional<MonthSpan> found = Query_Bornes(l.db);
        QCOMPARE(found.has_value(), !span.isEmpty());
        // The optional is read just when it holds a span. The extra parentheses keep the commas of
        // the braced list from splitting the macro's arguments.
        if (found)
            QCOMPARE((QList<int>{found->MinYear, found->MinMonth, found->MaxYear, found->MaxMonth}), span);
    }

    void daysOfAMonthAndAYear()
    {
        // Flights of one day become one entry with their seconds added: 600 + 900 + 300 = 1800 for
        // 1 March. The flights around midnight pin both ends of a month, and 31 February must not
        // turn up as 3 March although SQLite reads it so.
        Logbook l({
            {"2015-03-01 09:00:00", 600, "Annecy"},
            {"2015-03-01 11:00:00", 900, "Annecy"},
            {"2015-03-01 15:00:00", 300, "Annecy"},
            {"2015-03-02", 1200, "Laragne"},          // a date without time
            {"2015-03-31 23:55:00", 60, "Chamonix"},  // the last minute stays in March
            {"2015-04-01 00:00:00", 30, "Planfait"},  // the first minute of April
            {"2015-02-28 23:59:59", 45, "Planfait"},
            {"2015-02-31 10:00:00", 99, "Nowhere"},   // no such day: SQLite reads it as 3 March
            {"2016-02-29 12:00:00", 3600, "Annecy"},
            {"2014-12-31 18:00:00", 120, "Annecy"},
        });
        QCOMPARE(listed(Query_Month(l.db, 2015, 3)),
                 (QStringList{"2015-03-01 1800 Annecy", "2015-03-02 1200 Laragne", "2015-03-31 60 Chamonix"}));
        QCOMPARE(listed(Query_Month(l.db, 2015, 4)), QStringList{"2015-04-01 30 Planfait"});
        QCOMPARE(listed(Query_Month(l.db, 2016, 2)), QStringList{"2016-02-29 3600 Annecy"});
        QVERIFY(Query_Month(l.db, 2015, 5).isEmpty());
        QCOMPARE(Query_Year(l.db, 2015).size(), 5);
        QCOMPARE(listed(Query_Year(l.db, 2014)), QStringList{"2014-12-31 120 Annecy"});
        QVERIFY(Query_Year(l.db, 2013).isEmpty());
    }

    void aFailingQueryGivesNothing()
    {
        QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closed"));
        // The connection was never opened, so the queries fail. Callers get the same empty result
        // as for a logbook without flights and cannot tell the two apart.
        QVERIFY(!Query_Bornes(closed));
        QVERIFY(Query_Month(closed, 2015, 3).isEmpty());
        QVERIFY(Query_Year(closed, 2015).isEmpty());
        closed = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("closed"));
    }

    // Steps in the span March 2014 to June 2016, from a month to a month; a step without room
    // changes nothing.
    void navigation_data()
    {
        using Step = bool (CalendarModel::*)();
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<Step>("step");
        QTest::addColumn<int>("toYear");
        QTest::addColumn<int>("toMonth");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<bool>("yearChanged");
        QTest::newRow("next month at the end") << 2016 << 6 << &CalendarModel::Inc_Month << 2016 << 6 << false << false;
        QTest::newRow("next year at the end") << 2016 << 6 << &CalendarModel::Inc_Year << 2016 << 6 << false << false;
        // No month of 2017 lies in the span, so the step is refused outright; the month does not
        // move on to June, the last one.
        QTest::newRow("next year in the last year") << 2016 << 2 << &CalendarModel::Inc_Year << 2016 << 2 << false
                                                    << false;
        QTest::newRow("previous month over new year") << 2016 << 1 << &CalendarModel::Dec_Month << 2015 << 12 << true
                                                      << true;
        QTest::newRow("next month over new year") << 2015 << 12 << &CalendarModel::Inc_Month << 2016 << 1 << true
                                                  << true;
        QTest::newRow("previous month in a year") << 2015 << 5 << &CalendarModel::Dec_Month << 2015 << 4 << true
                                                  << false;
        // One year back from February 2015 would be February 2014, before the span begins, so
        // March 2014 is taken.
        QTest::newRow("previous year raises the month") << 2015 << 2 << &CalendarModel::Dec_Year << 2014 << 3
                                                        << true << true;
        QTest::newRow("previous year keeps the month") << 2015 << 9 << &CalendarModel::Dec_Year << 2014 << 9 << true
                                                       << true;
        QTest::newRow("previous year in the first year") << 2014 << 6 << &CalendarModel::Dec_Year << 2014 << 6
                                                         << false << false;
        // October 2016 lies after the span, so the month is lowered to its last, June.
        QTest::newRow("next year lowers the month") << 2015 << 10 << &CalendarModel::Inc_Year << 2016 << 6 << true
                                                    << true;
        QTest::newRow("previous month at the start") << 2014 << 3 << &CalendarModel::Dec_Month << 2014 << 3 << false
                                                     << false;
    }
    void navigation()
    {
        using Step = bool (CalendarModel::*)();
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(Step, step);
        QFETCH(int, toYear);
        QFETCH(int, toMonth);
        QFETCH(bool, moved);
        QFETCH(bool, yearChanged);
        CalendarModel m;
        // The numbers are the first year and month, then the last; start opens at the last month
        // and sets ChangeYear.
        m.start({2014, 3, 2016, 6});
        QCOMPARE(m.CurrYear, 2016);
        QCOMPARE(m.CurrMonth, 6);
        QVERIFY(m.ChangeYear);
        m.CurrYear = year;
        m.CurrMonth = month;
        // Cleared by hand, so that a true value below can come from nothing but the step itself.
        m.ChangeYear = false;
        QCOMPARE((m.*step)(), moved);
        QCOMPARE(m.CurrYear, toYear);
        QCOMPARE(m.CurrMonth, toMonth);
        QCOMPARE(m.ChangeYear, yearChanged);
    }

    void withoutASpanNoStepMoves()
    {
        CalendarModel m;
        for (auto step : {&CalendarModel::Dec_Month, &CalendarModel::Inc_Month, &CalendarModel::Dec_Year,
                          &CalendarModel::Inc_Year})
            QVERIFY(!(m.*step)());
        QCOMPARE(m.CurrYear, 0);
        QCOMPARE(m.CurrMonth, 0);
    }

    void monthPageMarksTheFlyingDays()
    {
        // August 2015 starts in cell 6, so the 15th is in cell 20. The total adds seconds before
        // it cuts to minutes: 5400 + 59 + 92041 = 97500 seconds are 27:05, while the whole minutes
        // of the three badges, 90 + 0 + 1534, would come to 27:04.
        const QList<FlyingDay> days = {
            {QDate(2015, 8, 1), 5400, QStringLiteral("Saint-Hilaire du Touvet")},
            {QDate(2015, 8, 15), 59, QStringLiteral("Annecy")},
            {QDate(2015, 8, 31), 92041, QStringLiteral("Laragne")},
        };
        const MonthPage page = monthPage(2015, 8, days, English);
        QCOMPARE(page.title, QStringLiteral("August 2015"));
        QCOMPARE(page.cells[5].day, 0);
        QCOMPARE(page.cells[6].day, 1);
        QCOMPARE(page.cells[36].day, 31);
        QVERIFY(page.cells[6].flying);
        // The site is cut to 12 characters, and 5400 seconds read 1:30.
        QCOMPARE(page.cells[6].badge, QStringLiteral("Saint-Hilair\nTime : 1:30"));
        QCOMPARE(page.cells[20].badge, QStringLiteral("Annecy\nTime : ")); // under a minute
        QCOMPARE(page.cells[36].badge, QStringLiteral("Laragne\nTime : 25:34"));
        const int flying =
            int(std::count_if(page.cells.cbegin(), page.cells.cend(), [](const MonthCell &c) { return c.flying; }));
        QCOMPARE(flying, 3);
        // 27 hours and 5 minutes, never wrapped into days.
        QCOMPARE(page.total, QStringLiteral("Total monthly 27:05"));
    }

    void aMonthWithoutFlightsHasAnEmptyTotal()
    {
        // With no time to show, the label and its blank remain and no 0:00 is written.
        const MonthPage page = monthPage(2015, 9, {}, English);
        QCOMPARE(page.total, QStringLiteral("Total monthly "));
        QVERIFY(std::none_of(page.cells.cbegin(), page.cells.cend(), [](const MonthCell &c) { return c.flying; }));
    }

    void yearPageMarksTheFlyingDays()
    {
        const QList<FlyingDay> days = {
            {QDate(2012, 1, 1), 1800, {}},
            {QDate(2012, 2, 29), 600, {}},
            {QDate(2012, 12, 31), 1200, {}},
        };
        const YearPage page = yearPage(2012, days, English);
        QCOMPARE(page.title, QStringLiteral("2012"));
        // days and flying are indexed by month from 0 and then by cell. February 2012 begins on a
        // Wednesday, cell 3, so the 29th falls in cell 3 + 28 = 31.
        QCOMPARE(page.days[0][0], 1); // 1 January 2012 is a Sunday
        QCOMPARE(page.days[1][31], 29);
        QCOMPARE(page.days[11][1], 0); // 1 December 2012 is a Saturday
        QCOMPARE(page.days[11][36], 31);
        QVERIFY(page.flying[0][0]);
        QVERIFY(page.flying[1][31]);
        QVERIFY(page.flying[11][36]);
        int marked = 0;
        for (const auto &month : page.flying)
            marked += int(std::count(month.cbegin(), month.cend(), true));
        QCOMPARE(marked, 3);
        QCOMPARE(page.total, QStringLiteral("Total annual 1:00"));
        QCOMPARE(yearPage(2013, {}, English).total, QStringLiteral("Total annual "));
        QCOMPARE(yearPage(2013, {}, English).days[1][32], 28); // 2013: no 29 February
        QCOMPARE(yearPage(2013, {}, English).days[1][33], 0);
    }

    void textFieldsKeepTheirBlanks()
    {
        const QString german = QStringLiteral("Sonntag, Montag, Dienstag");
        // Fields are counted from 1, unlike list indexes, and a number past the last field gives
        // an empty text.
        QCOMPARE(textField(german, 1), QStringLiteral("Sonntag"));
        QCOMPARE(textField(german, 2), QStringLiteral(" Montag"));
        QCOMPARE(textField(german, 4), QString());
    }

    void pickerMonth()
    {
        const QDateTime now(QDate(2015, 7, 14), QTime(13, 5, 22));
        PickerMonth p;
        p.start(QDateTime(QDate(2008, 3, 19), QTime(9, 30)), now);
        QCOMPARE(p.year(), 2008);
        QCOMPARE(p.month(), 3);
        // A picked day keeps the time of day given to start.
        QCOMPARE(p.pick(31), QDateTime(QDate(2008, 3, 31), QTime(9, 30)));

        // Wraps across year ends, and stops at the ends of the years offered.
        p.setMonth(12);
        QVERIFY(p.nextMonth());
        QCOMPARE(QDate(p.year(), p.month(), 1), QDate(2009, 1, 1));
        QVERIFY(p.previousMonth());
        QCOMPARE(QDate(p.year(), p.month(), 1), QDate(2008, 12, 1));
        // The step back above left the month at December, so this is December 2039, the last month
        // offered.
        p.setYear(2039);
        QVERIFY(!p.nextMonth());
        QCOMPARE(QDate(p.year(), p.month(), 1), QDate(2039, 12, 1));
        p.setYear(1904);
        p.setMonth(1);
        QVERIFY(!p.previousMonth());
        QCOMPARE(QDate(p.year(), p.month(), 1), QDate(1904, 1, 1));

        // Dates outside the years offered are brought into them; no date is today.
        p.start(QDateTime(QDate(1850, 5, 2), QTime(8, 0)), now);
        // Just the year is moved to the nearest end of the range; May stays May.
        QCOMPARE(QDate(p.year(), p.month(), 1), QDate(1904, 5, 1));
        p.start(QDateTime(QDate(2100, 2, 2), QTime(8, 0)), now);
        QCOMPARE(QDate(p.year(), p.month(), 1), QDate(2039, 2, 1));
        p.start(QDateTime(), now);
        QCOMPARE(p.pick(3), QDateTime(QDate(2015, 7, 3), QTime(13, 5, 22)));

        // The current month takes the time of day of that moment.
        p.start(QDateTime(QDate(2000, 1, 1), QTime(6, 0)), now);
        p.currentMonth(now);
        QCOMPARE(p.pick(1), QDateTime(QDate(2015, 7, 1), QTime(13, 5, 22)));
    }
};

QTEST_GUILESS_MAIN(TestCalendarCore)
#include "test_calendar_core.moc"
