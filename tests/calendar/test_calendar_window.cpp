#include "CalendarFixture.h"
#include "app/Openers.h"
#include "calendar/ShapeControls.h"
#include "calendar/W_Cal.h"
#include "logbook/LogbookFixture.h"
#include "main/W_Main.h"

#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

namespace {
constexpr QRgb FlyingBlue = 0x0080FF;
constexpr QRgb Grey = 0xB3B3B3;

QRgb colourOf(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
}

// A control's place in the window's content coordinates, as the layout gives places.
QRect windowPlace(const W_Cal *w, const QWidget *control)
{
    return QRect(control->mapTo(w->centralWidget(), QPoint(0, 0)), control->size());
}

// The day numbers the month view shows, cell by cell ("" for a hidden cell).
QStringList monthCells(const W_Cal *w)
{
    QStringList out;
    for (int i = 0; i < W_Cal::Cells; ++i)
        out << (w->RectDay(i)->isVisibleTo(w) ? w->LabDay(i)->text() : QString());
    return out;
}

// The flying days the year view marks, as "month/day".
QStringList yearMarks(const W_Cal *w)
{
    QStringList out;
    for (int m = 0; m < 12; ++m)
        for (int i = 0; i < W_Cal::Cells; ++i) {
            const QLabel *day = w->dayLabel(m, i);
            if (day->font().bold())
                out << QStringLiteral("%1/%2").arg(m + 1).arg(day->text());
        }
    return out;
}
} // namespace

class TestCalendarWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogbookFixture> f;
    int beeps = 0;

    W_Cal *open(const QList<CalendarFlight> &flights)
    {
        addFlights(f->db(), flights);
        W_Cal *w = W_Cal::instance();
        w->beep = [this] { ++beeps; };
        w->show();
        return w;
    }

private slots:
    void init()
    {
        f = std::make_unique<LogbookFixture>();
        f->app().Ini_Langues();
        f->app().Lang = 1;
        f->app().paths.resources = QStringLiteral(VANTIL_RESOURCES);
        beeps = 0;
    }
    void cleanup()
    {
        delete W_Cal::ifOpen();
        f.reset();
    }

    void opensOnTheLatestMonthWithItsFlights()
    {
        W_Cal *w = open(TwoSeasons);
        QVERIFY(f->messages().isEmpty());
        QCOMPARE(w->TypeCal, 0);
        QVERIFY(w->GroupMois()->isVisible());
        QVERIFY(!w->GroupAnn()->isVisible());
        QVERIFY(!w->bv_Switch()->icon().isNull());
        // The picture is drawn, not only held: without it the button looks otherwise.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QImage drawn = w->bv_Switch()->grab().toImage();
        const QIcon picture = w->bv_Switch()->icon();
        w->bv_Switch()->setIcon(QIcon());
        QVERIFY(w->bv_Switch()->grab().toImage() != drawn);
        w->bv_Switch()->setIcon(picture);
        QCOMPARE(w->LbMois()->text(), QStringLiteral("June 2016"));
        // 1 June 2016 is a Wednesday.
        QCOMPARE(monthCells(w).mid(0, 4), (QStringList{"", "", "", "1"}));
        QCOMPARE(monthCells(w).at(32), QStringLiteral("30"));
        QCOMPARE(monthCells(w).mid(33), (QStringList{"", "", "", ""}));

        // Two flights on the 12th: one badge with the summed time; the 30th has the other.
        QStringList badges;
        for (int i = 0; i < W_Cal::Cells; ++i)
            if (w->rFlight(i)->isVisibleTo(w))
                badges << QStringLiteral("%1: %2").arg(w->LabDay(i)->text(), w->LibFlight(i)->text());
        QCOMPARE(badges, (QStringList{"12: Planfait\nDuration: 1:30", "16: Laragne\nDuration: 0:20",
                                      "30: Annecy\nDuration: 0:01"}));
        QCOMPARE(w->LbTotal()->text(), QStringLiteral("Total monthly 1:51"));

        // The badge stands 5 pixels above its cell's bottom, its label one pixel below its top;
        // cell 18 has its badge in the month group, cell 14 in the cell itself.
        for (const int cell : {14, 18}) {
            const QRect rect = windowPlace(w, w->RectDay(cell));
            const QRect badge = windowPlace(w, w->rFlight(cell));
            const QRect label = windowPlace(w, w->LibFlight(cell));
            QCOMPARE(badge.height(), 50);
            QCOMPARE(badge.top() + badge.height(), rect.top() + rect.height() - 5);
            QCOMPARE(label.top(), badge.top() + 1);
            QCOMPARE(label.height(), 24);
            QCOMPARE(w->rFlight(cell)->fill.rgb() & 0xFFFFFF, FlyingBlue);
        }
        QCOMPARE(w->rFlight(18)->parentWidget(), w->GroupMois());
        QCOMPARE(w->rFlight(14)->parentWidget(), w->RectDay(14));

        // The year view, drawn behind, holds 2016.
        QCOMPARE(w->LibAnnee()->text(), QStringLiteral("2016"));
        QCOMPARE(yearMarks(w), (QStringList{"1/10", "6/12", "6/16", "6/30"}));
        QCOMPARE(colourOf(w->Jun(0 + 3 + 11)), FlyingBlue); // 12 June: cell 3 + 11
        QCOMPARE(colourOf(w->Jun(0)), Grey);
        QCOMPARE(w->LbTotAnnuel()->text(), QStringLiteral("Total annual 2:01"));
    }

    void stepsMoveWithinTheSpan()
    {
        W_Cal *w = open(TwoSeasons);
        // At the end of the span both forward steps beep and keep June 2016.
        w->bvNextMonth()->click();
        w->bvNextYear()->click();
        QCOMPARE(beeps, 2);
        QCOMPARE(w->LbMois()->text(), QStringLiteral("June 2016"));

        // A month step inside a year leaves the year view as it was drawn.
        w->LibAnnee()->setText(QStringLiteral("untouched"));
        w->bvPrevMonth()->click();
        QCOMPARE(w->LbMois()->text(), QStringLiteral("May 2016"));
        QCOMPARE(w->LibAnnee()->text(), QStringLiteral("untouched"));
        // A month without flights: no badge, an empty total.
        for (int i = 0; i < W_Cal::Cells; ++i)
            QVERIFY(!w->rFlight(i)->isVisibleTo(w));
        QCOMPARE(w->LbTotal()->text(), QStringLiteral("Total monthly "));

        // A step into another year draws the year view again.
        w->bvPrevYear()->click();
        QCOMPARE(w->LbMois()->text(), QStringLiteral("May 2015"));
        QCOMPARE(w->LibAnnee()->text(), QStringLiteral("2015"));
        QCOMPARE(yearMarks(w), (QStringList{"8/1", "8/31"}));
        QCOMPARE(w->LbTotAnnuel()->text(), QStringLiteral("Total annual 2:30"));

        // The year buttons of the year view take the same steps; the first year lifts the month
        // into the span.
        const qint64 monthPicture = w->bv_Switch()->icon().cacheKey();
        w->bv_Switch()->click();
        QCOMPARE(w->TypeCal, 1);
        QVERIFY(w->GroupAnn()->isVisible());
        QVERIFY(!w->GroupMois()->isVisible());
        QVERIFY(!w->bv_Switch()->icon().isNull());
        QVERIFY(w->bv_Switch()->icon().cacheKey() != monthPicture);
        w->LbMois()->setText(QStringLiteral("redrawn?"));
        w->bvPrevAnnee()->click();
        QCOMPARE(w->LibAnnee()->text(), QStringLiteral("2014"));
        QCOMPARE(w->LbMois()->text(), QStringLiteral("May 2014"));
        w->bvPrevAnnee()->click();
        QCOMPARE(beeps, 3);
        QCOMPARE(w->LibAnnee()->text(), QStringLiteral("2014"));
        w->bvNextAnnee()->click();
        w->bvNextAnnee()->click();
        QCOMPARE(w->LibAnnee()->text(), QStringLiteral("2016"));
        QCOMPARE(w->LbMois()->text(), QStringLiteral("May 2016"));
        w->bv_Switch()->click();
        QCOMPARE(w->TypeCal, 0);
        QVERIFY(w->GroupMois()->isVisible());
        QVERIFY(!w->GroupAnn()->isVisible());
    }

    void anEmptyLogbookShowsNothing()
    {
        W_Cal *w = open({{"not a date", 600}});
        QCOMPARE(f->messages(), QStringList{QStringLiteral("No flight to show")});
        // No sample of the layout passes for a flight.
        QCOMPARE(w->LbMois()->text(), QString());
        QCOMPARE(w->LbTotal()->text(), QString());
        QCOMPARE(w->LibAnnee()->text(), QString());
        for (int i = 0; i < W_Cal::Cells; ++i) {
            QVERIFY(!w->RectDay(i)->isVisibleTo(w));
            QVERIFY(!w->rFlight(i)->isVisibleTo(w));
        }
        QVERIFY(yearMarks(w).isEmpty());
        QCOMPARE(w->Jan(0)->text(), QString());
        // The steps find no room and draw nothing; the switch still switches.
        for (QToolButton *b : {w->bvPrevYear(), w->bvPrevMonth(), w->bvNextMonth(), w->bvNextYear()})
            b->click();
        QCOMPARE(beeps, 4);
        QCOMPARE(w->LbMois()->text(), QString());
        w->bv_Switch()->click();
        QCOMPARE(w->TypeCal, 1);
        QVERIFY(w->GroupAnn()->isVisible());
        QCOMPARE(f->messages().size(), 1);
    }

    void captionsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("months");   // gpMois 0, 7, 11
        QTest::addColumn<QString>("initials");     // J1 to J7
        QTest::addColumn<QStringList>("weekdays"); // LbJour 0, 1, 6
        QTest::addColumn<QStringList>("totals");   // the month title and the two totals
        QTest::newRow("German") << 0 << QStringList{"Januar", "August", "Dezember"} << "SMDMDFS"
                                << QStringList{"Sonntag", " Montag", " Samstag"}
                                << QStringList{"Juni 2016", "Total Monat 1:51", "Total Jahr 2:01"};
        QTest::newRow("English") << 1 << QStringList{"January", "August", "December"} << "SMTWTFS"
                                 << QStringList{"Sunday", "Monday", "Saturday"}
                                 << QStringList{"June 2016", "Total monthly 1:51", "Total annual 2:01"};
        QTest::newRow("French") << 2 << QStringList{"Janvier", "Août", "Décembre"} << "DLMMJVS"
                                << QStringList{"Dimanche", "Lundi", "Samedi"}
                                << QStringList{"Juin 2016", "Total mensuel 1:51", "Total annuel 2:01"};
    }
    void captionsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, months);
        QFETCH(QString, initials);
        QFETCH(QStringList, weekdays);
        QFETCH(QStringList, totals);
        f->app().Lang = language;
        W_Cal *w = open(TwoSeasons);
        QCOMPARE((QStringList{w->gpMois(0)->title(), w->gpMois(7)->title(), w->gpMois(11)->title()}), months);
        for (int m = 0; m < 12; ++m) {
            QString row;
            for (int k = 1; k <= 7; ++k)
                row += w->weekdayHeading(k, m)->text();
            QCOMPARE(row, initials);
        }
        QCOMPARE((QStringList{w->LbJour(0)->text(), w->LbJour(1)->text(), w->LbJour(6)->text()}), weekdays);
        QCOMPARE((QStringList{w->LbMois()->text(), w->LbTotal()->text(), w->LbTotAnnuel()->text()}), totals);
    }

    void controlsStandWhereTheLayoutPutsThem()
    {
        W_Cal *w = open(TwoSeasons);
        QCOMPARE(w->centralWidget()->size(), QSize(795, 661));
        // Arrays hold exactly their elements.
        QVERIFY(w->RectDay(36) && !w->RectDay(37) && !w->RectDay(-1));
        QVERIFY(w->LibFlight(51) && !w->LibFlight(52));
        QVERIFY(w->LbJour(6) && !w->LbJour(7));
        QVERIFY(w->gpMois(11) && !w->gpMois(12));
        QVERIFY(w->J1(11) && !w->J1(12) && !w->weekdayHeading(8, 0));
        QVERIFY(w->Dec(36) && !w->Dec(37) && !w->dayLabel(12, 0));
        QCOMPARE(w->findChildren<QLabel *>(QStringLiteral("Sep")).size(), 37);
        QCOMPARE(w->Mai(0)->parentWidget(), w->gpMois(4));
        QCOMPARE(w->Jun(0)->parentWidget(), w->gpMois(5));

        // Places from the layout's tables and rules, in window coordinates.
        const QList<QPair<QWidget *, QRect>> places = {
            {w->RectDay(36), {148, 510, 100, 90}},
            {w->LabDay(0), {63, 73, 75, 30}},
            {w->LabDay(23), {258, 340, 75, 30}},
            {w->rFlight(7), {56, 206, 89, 36}},      // not a flying day in June 2016
            {w->LibFlight(37), {161, 132, 51, 12}},
            {w->LbJour(3), {344, 52, 100, 15}},
            {w->gpMois(10), {403, 424, 163, 171}},
            {w->Jan(27), {178, 164, 20, 20}},
            {w->Jan(36), {78, 204, 20, 20}},
            {w->Fev(11), {316, 124, 20, 20}},
            {w->Jun(12), {336, 306, 20, 20}},
            {w->Nov(35), {414, 568, 20, 20}},
            {w->Dec(36), {612, 568, 20, 20}},
            {w->J3(7), {632, 266, 20, 20}},
            {w->bvPrevAnnee(), {54, 608, 45, 22}},
            {w->bvNextAnnee(), {696, 608, 45, 22}},
            {w->LbTotAnnuel(), {118, 610, 554, 20}},
        };
        for (const auto &[control, place] : places)
            QCOMPARE(windowPlace(w, control), place);

        // January's first and 25th cells keep the larger size through every display.
        w->bvPrevYear()->click();
        for (int i = 0; i < W_Cal::Cells; ++i)
            QCOMPARE(w->Jan(i)->font().pixelSize(), i == 0 || i == 24 ? 12 : 11);

        // Resizing the window moves nothing.
        w->resize(400, 300);
        QCOMPARE(windowPlace(w, w->Dec(36)), QRect(612, 568, 20, 20));
    }

    void theMainWindowButtonOpensOneCalendar()
    {
        addFlights(f->db(), TwoSeasons);
        registerCalendar();
        QVERIFY(Openers::open(MainOpeners::Cal));
        W_Cal *w = W_Cal::ifOpen();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        w->beep = [this] { ++beeps; };
        w->bvPrevMonth()->click();
        w->bv_Switch()->click();
        // Pressed again, it brings the same window forward as it was.
        QVERIFY(Openers::open(MainOpeners::Cal));
        QCOMPARE(W_Cal::ifOpen(), w);
        QCOMPARE(w->LbMois()->text(), QStringLiteral("May 2016"));
        QCOMPARE(w->TypeCal, 1);
        // Closed, it opens again on the latest month, in the month view.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!W_Cal::ifOpen());
        QVERIFY(Openers::open(MainOpeners::Cal));
        QCOMPARE(W_Cal::ifOpen()->LbMois()->text(), QStringLiteral("June 2016"));
        QCOMPARE(W_Cal::ifOpen()->TypeCal, 0);
        Openers::remove(MainOpeners::Cal);
    }
};

QTEST_MAIN(TestCalendarWindow)
#include "test_calendar_window.moc"
