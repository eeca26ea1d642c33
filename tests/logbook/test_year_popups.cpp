/*
 * Checks how the year pop-ups are filled from the flights in the logbook. A fill replaces the rows
 * without letting the combo box signal its index changes, and then calls the given handler itself
 * once the rows and selection are final. Popup records both sides, so a test can tell a deliberate
 * handler call from a leaked signal.
 */
#include "LogbookFixture.h"

#include "logbook/YearPopups.h"

#include <QComboBox>
#include <QWidget>
#include <QtTest>

namespace {
QStringList rowsOf(const QComboBox &c)
{
    QStringList rows;
    for (int i = 0; i < c.count(); ++i)
        rows << c.itemText(i);
    return rows;
}

// The window owns the combo box and deletes it. The lambdas keep a pointer to this object, so it
// must stay in place while they can run.
struct Popup
{
    QWidget window;
    QComboBox *combo = new QComboBox(&window);
    int changes = 0;      // handler runs
    int signalsSeen = 0;  // index changes that leaked out of the fill
    // Starts at a value no combo box reports, as -1 already means no selection.
    int indexAtChange = -2;
    Popup()
    {
        QObject::connect(combo, &QComboBox::currentIndexChanged, [this] { ++signalsSeen; });
        // A child widget counts as visible only while its window is shown, and the tests check
        // isVisible.
        window.show();
    }
    std::function<void()> handler()
    {
        return [this] {
            ++changes;
            indexAtChange = combo->currentIndex();
        };
    }
};
} // namespace

class TestYearPopups : public QObject
{
    Q_OBJECT

private slots:
    void mainPopup_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no flight") << QStringList{} << QStringList{};
        QTest::newRow("one year") << QStringList{"2015-07-14 13:05:22"} << QStringList{"2015", "All"};
        QTest::newRow("three years") << QStringList{"2012-05-01 10:00:00", "2015-07-14 13:05:22", "2014-06-01 09:00:00"}
                                     << QStringList{"2015", "2014", "2012", "All"};
    }
    void mainPopup()
    {
        QFETCH(QStringList, dates);
        QFETCH(QStringList, rows);
        LogbookFixture f;
        for (const QString &d : dates)
            f.addFlight(d);
        Popup p;
        // Old rows with the second one selected show that a fill clears them and moves the
        // selection. Preparing them raises signals too, hence the reset of the counter.
        p.combo->addItems({"stale", "rows"});
        p.combo->setCurrentIndex(1);
        p.signalsSeen = 0;

        Remplit_Annees_Main(p.combo, p.handler());
        QCOMPARE(rowsOf(*p.combo), rows);
        QCOMPARE(p.combo->isVisible(), !rows.isEmpty());
        QCOMPARE(p.combo->currentIndex(), rows.isEmpty() ? -1 : 0);
        QCOMPARE(p.signalsSeen, 0);
        QCOMPARE(p.changes, 1); // once, with the fill complete
        QCOMPARE(p.indexAtChange, rows.isEmpty() ? -1 : 0);

        // Filling again gives the same rows and selection.
        Remplit_Annees_Main(p.combo, p.handler());
        QCOMPARE(rowsOf(*p.combo), rows);
        QCOMPARE(p.combo->currentIndex(), rows.isEmpty() ? -1 : 0);
        // With years, the handler runs again even though the index goes from 0 to 0. Without any,
        // only the first fill ran it, when the stale selection went from 1 to -1.
        QCOMPARE(p.changes, rows.isEmpty() ? 1 : 2); // an empty pop-up stays without selection: nothing changed
    }

    void exportPopupUsesTheCurrentLanguage()
    {
        LogbookFixture f;
        // Row 177 holds the word for all years. Changing it in the current language shows that the
        // last row is read from there.
        f.app().LangRef(177, f.app().Lang) = QStringLiteral("Tous");
        f.addFlight(QStringLiteral("2015-07-14 13:05:22"));
        Popup p;
        Remplit_Annees_Export(p.combo);
        QCOMPARE(rowsOf(*p.combo), (QStringList{"2015", "Tous"}));
        QCOMPARE(p.combo->currentIndex(), 0);
    }

    void statisticsPopups()
    {
        LogbookFixture f;
        for (const char *d : {"2012-05-01 10:00:00", "2015-07-14 13:05:22", "2014-06-01 09:00:00"})
            f.addFlight(QString::fromLatin1(d));
        Popup year, from, to;
        // These lists have no row for all years. The range starts out covering everything, from
        // the oldest year, 2012, to the newest, 2015.
        Remplit_Annees_Stat(year.combo, from.combo, to.combo, year.handler(), from.handler(), to.handler());
        const QStringList years{"2015", "2014", "2012"};
        QCOMPARE(rowsOf(*year.combo), years);
        QCOMPARE(rowsOf(*from.combo), years);
        QCOMPARE(rowsOf(*to.combo), years);
        QCOMPARE(year.combo->currentText(), QStringLiteral("2015"));
        QCOMPARE(from.combo->currentText(), QStringLiteral("2012"));
        QCOMPARE(to.combo->currentText(), QStringLiteral("2015"));
        QCOMPARE(year.changes + from.changes + to.changes, 3);
        QCOMPARE(year.signalsSeen + from.signalsSeen + to.signalsSeen, 0);
    }

    void statisticsPopupsOfAnEmptyLogbook()
    {
        LogbookFixture f;
        Popup year, from, to;
        // With no years only the first pop-up is hidden. The row put in here must survive, and no
        // handler runs.
        from.combo->addItem(QStringLiteral("kept"));
        Remplit_Annees_Stat(year.combo, from.combo, to.combo, year.handler(), from.handler(), to.handler());
        QVERIFY(!year.combo->isVisible());
        QCOMPARE(year.combo->currentIndex(), -1);
        QCOMPARE(rowsOf(*from.combo), QStringList{"kept"});
        QCOMPARE(year.changes + from.changes + to.changes, 0);
    }
};

// Widgets need a full QApplication, so the variant without a GUI cannot be used here.
QTEST_MAIN(TestYearPopups)
#include "test_year_popups.moc"
