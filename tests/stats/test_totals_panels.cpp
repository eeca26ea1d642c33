// The main window's totals lists as the user sees them after the start-up: by month and by
// glider for the chosen year, and what a click on them does.
#include "app/StartupWindows.h"

#include "logbook/LogbookSchema.h"
#include "main/FlightListWidget.h"
#include "stats/ChartPicture.h"
#include "stats/HoursChart.h"
#include "stats/StatsEntries.h"
#include "stats/TotalsPanels.h"

#include "support/ProgramHome.h"
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QListWidget>
#include <QSqlQuery>

namespace {
// A logbook with flights in March and July 2015 and one in 2014, and settings naming it.
void setUpLogbook(TestApp &t)
{
    const QString work = programWorkFolder(t);
    {
        // The inner block ends the life of the query and the handle before removeDatabase, which
        // needs the connection unused.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(work + "/Vantil.db");
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QString::fromLatin1(LogbookSql::CreateVol)));
        QVERIFY(q.exec(QString::fromLatin1(LogbookSql::CreateSite)));
        const QList<std::tuple<QString, int, QString>> flights = {
            {"2015-03-02 11:00:00", 3600, "Rush 4"},   {"2015-03-20 12:00:00", 1800, "Rush 4"},
            {"2015-07-14 13:05:22", 5400, "Mentor 3"}, {"2015-07-20 10:00:00", 45, "Mentor 3"},
            {"2014-07-01 10:00:00", 600, "Mentor 3"},
        };
        for (const auto &[date, seconds, glider] : flights) {
            q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_Engin, V_Site) VALUES (?, ?, ?, 'Planfait')"));
            q.addBindValue(date);
            q.addBindValue(seconds);
            q.addBindValue(glider);
            QVERIFY(q.exec());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    writeSettingsNaming(t, work);
}

QList<QStringList> rowsOf(const QListWidget *list)
{
    QList<QStringList> out;
    for (int r = 0; r < list->count(); ++r)
        out << totalsCells(list, r);
    return out;
}

struct Totals : StartupWindows
{
    // open() comes last because the lists are expected to be filled from this logbook as soon as
    // the window is up.
    Totals()
    {
        registerStatistics();
        setUpLogbook(t);
        main = open();
    }
    W_Main *main = nullptr;
};
} // namespace

class TestTotalsPanels : public QObject
{
    Q_OBJECT

private slots:
    void listsShowTheChosenYear()
    {
        Totals f;
        App &a = f.t.app;
        QCOMPARE(f.main->PopupYear()->currentText(), QStringLiteral("2015"));
        QVERIFY(!f.main->Lst_Carnet()->isHidden());
        QVERIFY(!f.main->Lst_Voiles()->isHidden());

        const QStringList monthNames = a.T(160).split(u',');
        // The caption takes row 0, so a month's number is its row: March is row 3 but
        // monthNames[2]. With the totals in row 13 the list has 14 rows.
        QList<QStringList> months = {{a.T(381), "Flights", a.T(4)}};
        for (const QString &m : monthNames)
            months << QStringList{m, QString(), QString()};
        months[3] = QStringList{monthNames[2], "2", "1:30"};
        months[7] = QStringList{monthNames[6], "2", "1:30"}; // 45 s are dropped from the text only
        // The total is summed from seconds: 5400 + 5445 = 10845 s, shown as 3:00.
        months << QStringList{QString(), "4", "3:00"};
        QCOMPARE(rowsOf(f.main->Lst_Carnet()), months);

        QCOMPARE(rowsOf(f.main->Lst_Voiles()), (QList<QStringList>{{a.T(551), "Flights", a.T(4)},
                                                                   {"Mentor 3", "2", "1:30"},
                                                                   {"Rush 4", "2", "1:30"},
                                                                   {QString(), "4", "3:00"}}));
        // The names alone, without caption and totals: list row 1 is entry 0 here.
        QCOMPARE(a.Tb_Voiles, QStringList({"Mentor 3", "Rush 4"}));

        // All years: July holds the 2014 flight too.
        f.main->PopupYear()->setCurrentIndex(f.main->PopupYear()->count() - 1);
        // 5445 s in 2015 plus 600 s in 2014 make 6045 s, or 1:40.
        QCOMPARE(totalsCells(f.main->Lst_Carnet(), 7), QStringList({monthNames[6], "3", "1:40"}));
        QCOMPARE(totalsCells(f.main->Lst_Voiles(), 1), QStringList({"Mentor 3", "3", "1:40"}));
    }

    void monthClickSelectsItsEarliestFlight()
    {
        Totals f;
        FlightListWidget *flights = f.main->Lst_Vol();
        // The four flights of 2015, newest first: 20 July, 14 July, 20 March, 2 March.
        QCOMPARE(flights->rowCount(), 4);
        Lst_Carnet_CellClick(3);
        QCOMPARE(flights->selectedRows(), QList<int>{3}); // 2 March, the last row of the newest-first list
        // The click also makes the selected flight the current one, known by its row tag.
        QCOMPARE(f.main->Id_Vol, flights->rowTag(3));
        Lst_Carnet_CellClick(7);
        // July's earliest flight is the one of the 14th, in row 1.
        QCOMPARE(flights->selectedRows(), QList<int>{1});
        // The title, a month without flights and the totals row select nothing.
        for (int row : {0, 5, 13}) {
            // A row is selected beforehand, so an empty selection afterwards shows that the click
            // cleared it.
            flights->selectOnly(0);
            Lst_Carnet_CellClick(row);
            QVERIFY2(flights->selectedRows().isEmpty(), qPrintable(QString::number(row)));
        }
        // With all years shown the click changes nothing.
        f.main->PopupYear()->setCurrentIndex(f.main->PopupYear()->count() - 1);
        // Row 2 is 20 March. A click that still worked would move the selection to 2 March, so
        // staying on row 2 proves it was ignored.
        flights->selectOnly(2);
        Lst_Carnet_CellClick(3);
        QCOMPARE(flights->selectedRows(), QList<int>{2});
    }

    void gliderClickTellsItsHoursOverAllYears()
    {
        Totals f;
        App &a = f.t.app;
        // Raised as the list's own signal, so the connection to the handler is tested too. Row 1
        // is Mentor 3.
        f.main->Lst_Voiles()->itemClicked(f.main->Lst_Voiles()->item(1));
        Lst_Voiles_CellClick(0); // the caption
        Lst_Voiles_CellClick(3); // the totals
        // One message for three clicks. It gives 1:40, all 6045 s of the glider, although the list
        // shows 1:30 for 2015.
        QCOMPARE(f.t.dialogs->messages(), QStringList{a.T(115) + " 1:40"});
    }

    void hoursChartOfTheChosenKind()
    {
        Totals f;
        QWidget *canvas = f.main->CanChart();
        QVERIFY(!canvas->isHidden());
        QVERIFY(!f.main->gpRd()->isHidden());
        // The chart the canvas should show: the test clock says 14 July 2015.
        auto expected = [&](bool monthly) {
            // The popup and the canvas size are read at each call, so the same lambda gives the
            // right picture after a change of year or layout.
            const QComboBox *popup = f.main->PopupYear();
            const ChartYears years = chartYears(popup->currentIndex(), popup->currentText(), QDate(2015, 7, 14));
            // The 7 is the month of the test clock, up to which the yearly chart counts. Both
            // pictures are compared as images, pixel by pixel.
            return chartPicture(monthly ? monthlyHoursChart(f.t.app.db, years, canvas->size())
                                        : yearToDateChart(f.t.app.db, years, 7, canvas->size()))
                .toImage();
        };
        QCOMPARE(backdrop(canvas).size(), canvas->size());
        // The monthly chart is the one shown at start-up, before either radio button is clicked.
        QCOMPARE(backdrop(canvas).toImage(), expected(true));
        f.main->rdAnnuel()->click();
        QCOMPARE(backdrop(canvas).toImage(), expected(false));
        // The chosen kind stays through a change of year and of layout.
        f.main->PopupYear()->setCurrentIndex(1);
        QCOMPARE(f.main->PopupYear()->currentText(), QStringLiteral("2014"));
        QCOMPARE(backdrop(canvas).toImage(), expected(false));
        f.main->Fen_Little();
        // The small layout shortens the canvas, and the chart must be drawn again at that size,
        // still of the yearly kind.
        QCOMPARE(backdrop(canvas).size(), QSize(260, 116));
        QCOMPARE(backdrop(canvas).toImage(), expected(false));
        f.main->rdMensuel()->click();
        // Changing the kind works in the small layout too, for 2014, the year still chosen.
        QCOMPARE(backdrop(canvas).toImage(), expected(true));
        f.main->Fen_Origine();
        QCOMPARE(backdrop(canvas).size(), QSize(260, 186));
        // The picture is kept on request; a run without the variable ends with the checks above.
        // The window must be exposed before it is grabbed.
        const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            f.main->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.main));
            QVERIFY(f.main->grab().save(QDir(folder).filePath(QStringLiteral("main-hours-chart.png"))));
        }
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestTotalsPanels)
#include "test_totals_panels.moc"
