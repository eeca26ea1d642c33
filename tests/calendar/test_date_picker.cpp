/*
 * Drives the date picker by clicking its real buttons and reading back what it shows, checking
 * captions, day grid, month steps and the date it hands over. It is reached in two ways. Most
 * tests open it non-modally and read its result directly, while those going through the blocking
 * `GetDate` or the manual flight sheet must queue their clicks beforehand. Each test starts on a
 * new fixture in English, and the windows are deleted before that fixture goes.
 */
#include "calendar/Calendar.h"
#include "flight/W_VolManu.h"
#include "logbook/LogbookFixture.h"

#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {
// The day buttons' captions, "" for a hidden one.
QStringList grid(const Calendar *c)
{
    QStringList out;
    // Position matters as much as text: hidden cells stay in the list as "", so index 0 is the
    // Sunday column and the leading blanks show on which weekday the month begins.
    for (int i = 0; i < MonthGrid::Cells; ++i)
        out << (c->BevelButton1(i)->isVisibleTo(c) ? c->BevelButton1(i)->text() : QString());
    return out;
}

QString shown(const Calendar *c)
{
    // Reads the two pop-ups, so it proves what the user sees selected, not the date held behind
    // them.
    return c->PopupMonth()->currentText() + QLatin1Char(' ') + c->PopupYear()->currentText();
}

// Runs `inside` once the modal picker is up.
void whenPickerOpens(const std::function<void(Calendar *)> &inside)
{
    // Must be called before the blocking call: the zero timer fires only when an event loop runs,
    // which is then the picker's own. `inside` is captured by value because this function has
    // returned by that time. It has to close the picker, or the caller's blocking call does not
    // return.
    QTimer::singleShot(0, [inside] {
        QTRY_VERIFY(Calendar::ifOpen() && Calendar::ifOpen()->isVisible());
        inside(Calendar::ifOpen());
    });
}
} // namespace

class TestDatePicker : public QObject
{
    Q_OBJECT

    std::unique_ptr<LogbookFixture> f;

    // Shows the picker without blocking, so a test can click straight away and ask `result()`
    // afterwards.
    Calendar *picker(const QDateTime &date)
    {
        Calendar *c = Calendar::instance();
        c->prepare(date);
        c->show();
        return c;
    }

private slots:
    // QtTest runs this before every test function and every data row, so a language set by one row
    // does not reach the next.
    void init()
    {
        f = std::make_unique<LogbookFixture>();
        f->app().Ini_Langues();
        f->app().Lang = 1;
    }
    void cleanup()
    {
        // Windows go first, so none outlives the application state it was opened on. `ifOpen`
        // gives null when there is no window, and deleting null does nothing.
        delete Calendar::ifOpen();
        delete W_VolManu::ifOpen();
        f.reset();
    }

    void opensInTheCurrentLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("headings");
        QTest::addColumn<QString>("march");
        QTest::newRow("German") << 0 << "Datum wählen" << QStringList{"S", "M", "D", "M", "D", "F ", "S"} << "März";
        QTest::newRow("English") << 1 << "Choose a date" << QStringList{"S", "M", "T", "W", "T", "F", "S"} << "March";
        QTest::newRow("French") << 2 << "Choisir une date" << QStringList{"D", "L", "M", "M", "J", "V", "S"} << "Mars";
    }
    void opensInTheCurrentLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QStringList, headings);
        QFETCH(QString, march);
        // The language has to be set before `instance()`, as the captions are checked on the
        // window as first built.
        f->app().Lang = language;
        Calendar *c = Calendar::instance();
        QVERIFY(!c->IniList);
        QCOMPARE(c->windowTitle(), title);
        QStringList texts;
        for (int i = 0; i < 7; ++i)
            texts << c->StaticText1(i)->text();
        QCOMPARE(texts, headings);
        // The weekend in red, the other days in blue.
        QCOMPARE(c->StaticText1(0)->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0x02));
        QCOMPARE(c->StaticText1(3)->palette().color(QPalette::WindowText), QColor(0x47, 0x50, 0xFF));
        QCOMPARE(c->PopupMonth()->count(), 12);
        QCOMPARE(c->PopupMonth()->itemText(2), march);
        // One entry per year from 1904 to 2039: 2039 - 1904 + 1 = 136.
        QCOMPARE(c->PopupYear()->count(), 136);
        QCOMPARE(c->PopupYear()->itemText(0), QStringLiteral("1904"));
        QCOMPARE(c->PopupYear()->itemText(135), QStringLiteral("2039"));
        QVERIFY(!c->StaticText1(7) && !c->BevelButton1(37));
        QCOMPARE(c->BevelButton1(36)->geometry(), QRect(40, 191, 24, 22));
    }

    void showsTheMonthOfTheDate()
    {
        // March 2008 begins on a Saturday and ends on the last button.
        Calendar *c = picker(QDateTime(QDate(2008, 3, 19), QTime(9, 30)));
        QCOMPARE(shown(c), QStringLiteral("March 2008"));
        QStringList march(6);
        for (int d = 1; d <= 31; ++d)
            march << QString::number(d);
        // Six blanks and 31 days fill all 37 cells, the longest layout a month can need.
        QCOMPARE(grid(c), march);

        // The month pop-up moves to February 2015: 28 days from the first button.
        c->PopupMonth()->setCurrentIndex(1);
        // The pop-up index is the year less 1904, so 2015 is entry 111.
        c->PopupYear()->setCurrentIndex(2015 - 1904);
        QCOMPARE(shown(c), QStringLiteral("February 2015"));
        QStringList february;
        for (int d = 1; d <= 28; ++d)
            february << QString::number(d);
        // February 2015 begins on a Sunday: 28 days, then nine blank cells make 37.
        QCOMPARE(grid(c), february + QStringList(9));
        c->PopupYear()->setCurrentIndex(2016 - 1904);
        // February 2016 begins on a Monday, so cell 0 is blank and day 29 sits in cell 29.
        QCOMPARE(grid(c).at(29), QStringLiteral("29"));
    }

    void monthButtonsWrapAndStop_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("to");
        QTest::newRow("next over new year") << QDate(2015, 12, 5) << true << "January 2016";
        QTest::newRow("previous over new year") << QDate(2016, 1, 5) << false << "December 2015";
        QTest::newRow("next in a year") << QDate(2016, 4, 5) << true << "May 2016";
        QTest::newRow("next at the last month") << QDate(2039, 12, 5) << true << "December 2039";
        QTest::newRow("previous at the first month") << QDate(1904, 1, 5) << false << "January 1904";
        // The year is clamped and the month kept before the step: June 2140 becomes June 2039,
        // then July.
        QTest::newRow("a later date is brought in") << QDate(2140, 6, 5) << true << "July 2039";
        QTest::newRow("an earlier date is brought in") << QDate(1800, 6, 5) << false << "May 1904";
    }
    void monthButtonsWrapAndStop()
    {
        QFETCH(QDate, from);
        QFETCH(bool, forward);
        QFETCH(QString, to);
        Calendar *c = picker(QDateTime(from, QTime(8, 0)));
        (forward ? c->PushButton1() : c->PushButton2())->click();
        QCOMPARE(shown(c), to);
        QVERIFY(c->isVisible());
    }

    void aPickKeepsTheTimeOfDay()
    {
        Calendar *c = picker(QDateTime(QDate(2008, 3, 19), QTime(9, 30, 15)));
        c->PushButton2()->click();
        // Cell 5 holds the 1st, so cell 5 + 14 = 19 holds the 15th.
        c->BevelButton1(5 + 14)->click(); // February 2008 begins on a Friday
        QVERIFY(!c->isVisible());
        QCOMPARE(c->result(), QDateTime(QDate(2008, 2, 15), QTime(9, 30, 15)));

        // After the current-month button, the time of that moment (the test clock's).
        c = picker(QDateTime(QDate(2008, 3, 19), QTime(9, 30)));
        c->PushButton3()->click();
        QCOMPARE(shown(c), QStringLiteral("July 2015"));
        c->BevelButton1(3)->click(); // 1 July 2015 is a Wednesday
        QCOMPARE(c->result(), QDateTime(QDate(2015, 7, 1), QTime(13, 5, 22)));
    }

    void cancelAndCloseChooseNothing()
    {
        QVERIFY(!Calendar::ifOpen());
        whenPickerOpens([](Calendar *c) { c->BevelButton2()->click(); });
        QCOMPARE(Calendar::GetDate(nullptr, QDateTime(QDate(2015, 3, 1), QTime(0, 0, 1))), std::nullopt);
        // The title bar's close box is a cancel too, not the first day of the month shown.
        whenPickerOpens([](Calendar *c) { c->close(); });
        QCOMPARE(Calendar::GetDate(nullptr, QDateTime(QDate(2015, 3, 10), QTime(12, 0))), std::nullopt);
        // Each call works on a new window.
        QVERIFY(!Calendar::ifOpen());
        // March 2015 begins on a Sunday, so cell 9 is the 10th, the day passed in.
        whenPickerOpens([](Calendar *c) { c->BevelButton1(9)->click(); });
        QCOMPARE(Calendar::GetDate(nullptr, QDateTime(QDate(2015, 3, 10), QTime(12, 0))),
                 QDateTime(QDate(2015, 3, 10), QTime(12, 0)));
    }

    void theManualFlightTakesThePickedDay()
    {
        W_VolManu *w = W_VolManu::instance();
        w->ModeEdit = 0;
        w->dVol = QDate(2014, 8, 20);
        w->show();
        whenPickerOpens([](Calendar *c) {
            QCOMPARE(c->PopupMonth()->currentText(), QStringLiteral("August"));
            c->PushButton1()->click();
            c->BevelButton1(1 + 4)->click(); // 1 September 2014 is a Monday
        });
        // The click returns only after the queued steps have closed the picker, so `dVol` can be
        // checked at once.
        w->Bt_Calendar()->click();
        QCOMPARE(w->dVol, QDate(2014, 9, 5));
        const QString label = w->lb_DateVol()->text();
        QVERIFY(label.contains(QStringLiteral("2014")));

        // A cancel leaves the sheet's date as it was.
        whenPickerOpens([](Calendar *c) { c->BevelButton2()->click(); });
        w->Bt_Calendar()->click();
        QCOMPARE(w->dVol, QDate(2014, 9, 5));
        QCOMPARE(w->lb_DateVol()->text(), label);
    }
};

QTEST_MAIN(TestDatePicker)
#include "test_date_picker.moc"
