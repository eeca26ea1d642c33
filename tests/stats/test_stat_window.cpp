// The statistics window as the main window's button opens it: what it shows once open, what its
// pop-ups and chart buttons change, its menus, and the same window on real flights in the
// three languages (kept as pictures with VANTIL_SCREENSHOT=<folder>).
#include "app/MenuBar1.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookSchema.h"
#include "stats/ChartPicture.h"
#include "stats/W_Stat.h"
#include "support/TestApp.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {
struct Flight
{
    const char *date;
    int seconds;
    const char *glider;
    const char *site;
};

// June 2012 to March 2015, nothing in 2013.
const QList<Flight> Seasons = {
    {"2012-06-15 10:00:00", 3600, "Mentor", "Planfait"},
    {"2012-07-15 10:00:00", 3600, "Mentor", "Planfait"},
    {"2014-08-01 10:00:00", 1800, "Rush", "Forclaz"},
    {"2015-01-10 10:00:00", 1800, "Rush", "Planfait"},
    {"2015-03-20 10:00:00", 5400, "Rush", "Annecy"},
};

// The program's logbook, in a temporary home, with the statistics window's test seams.
struct StatFixture
{
    explicit StatFixture(int language = 1)
    {
        t.app.Ini_Langues();
        t.app.Lang = language;
        t.app.Ini_Aide();
        Config_Menu();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        t.app.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
        const QString folder = t.home.path(QStringLiteral("Documents/Vantil"));
        QDir().mkpath(folder);
        Ouvre_Carnet(t.app.db, folder, QStringLiteral("Vantil.db"));
        Cree_Carnet(t.app.db);
    }
    ~StatFixture()
    {
        delete W_Stat::ifOpen();
        t.app.db.close();
        t.app.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("logbook"));
    }
    void add(const QList<Flight> &flights)
    {
        QSqlQuery q(t.app.db);
        for (const Flight &f : flights) {
            q.prepare(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_Engin, V_Site) VALUES (?, ?, ?, ?)"));
            q.addBindValue(QString::fromLatin1(f.date));
            q.addBindValue(f.seconds);
            q.addBindValue(QString::fromLatin1(f.glider));
            q.addBindValue(QString::fromLatin1(f.site));
            QVERIFY(q.exec());
        }
    }
    // Every real flight of the test data, stored by the program's own insertion.
    void addRealFlights()
    {
        const QStringList files = QDir(testDataPath(QStringLiteral("igc"))).entryList({QStringLiteral("*.igc")});
        for (const QString &name : files) {
            QFile file(testDataPath(QStringLiteral("igc/") + name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            TraceIGC track;
            track.ficIGC = QString::fromLatin1(file.readAll());
            track.Decode_IGC(true);
            if (track.Decodage)
                insertFlight(t.app.db, track);
        }
        // Gliders and take-off sites as a pilot's logbook holds them.
        QVERIFY(QSqlQuery(t.app.db).exec(QStringLiteral(
            "UPDATE Vol SET V_Engin = CASE V_ID % 3 WHEN 0 THEN 'Rush 4' WHEN 1 THEN 'Mentor 3' ELSE 'Ion 5' END, "
            "V_Site = CASE V_ID % 4 WHEN 0 THEN 'Planfait' WHEN 1 THEN 'Col de la Forclaz' ELSE V_Site END")));
    }
    TestApp t;
};

void choose(QComboBox *popup, const QString &text)
{
    const int row = popup->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    popup->setCurrentIndex(row);
}

QStringList items(const QComboBox *popup)
{
    QStringList out;
    for (int i = 0; i < popup->count(); ++i)
        out << popup->itemText(i);
    return out;
}

QStringList yearPanel(const W_Stat *w)
{
    return {w->lb_Curr_NbVols()->text(), w->lb_Curr_Hours()->text(), w->lb_Curr_Duree()->text(),
            w->lb_Curr_VolsM()->text(), w->lb_Curr_DureeM()->text()};
}

qint64 pictureKey(const W_Stat *w)
{
    return backdrop(w->Canvas1()).cacheKey();
}

void keepScreenshot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QVERIFY(w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}
} // namespace

class TestStatWindow : public QObject
{
    Q_OBJECT

private slots:
    void anEmptyLogbookOpensNothing()
    {
        StatFixture f;
        QVERIFY(!W_Stat::openFromMain());
        QVERIFY(!W_Stat::ifOpen());
        QVERIFY(f.t.dialogs->calls.isEmpty());
    }

    void opensOnTheWholeLogbook()
    {
        StatFixture f;
        f.add(Seasons);
        W_Stat *w = W_Stat::openFromMain();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Flight Stats"));
        QCOMPARE(w->Label2()->text(), QStringLiteral("Total Hours Flown :"));
        QCOMPARE(w->btVoiles()->text(), QStringLiteral("Gliders"));
        QCOMPARE(w->Label1()->text(), QStringLiteral("Totals 2012-2015"));
        QCOMPARE(w->Label7()->text(), QStringLiteral("Mean values 2012-2015"));
        QCOMPARE(w->lb_First()->text(), QStringLiteral("15/06/2012"));
        QCOMPARE(w->lb_Last()->text(), QStringLiteral("20/03/2015"));
        QCOMPARE(w->lb_NbVols()->text(), QStringLiteral("5"));
        QCOMPARE(w->lb_Hours()->text(), QStringLiteral("4:30"));
        // The whole logbook's period: filling the range pop-ups did not run the range totals,
        // which would count both end months (2 years 10 months).
        QCOMPARE(w->lb_Period()->text(), QStringLiteral("2 years 9 months"));
        QVERIFY(!w->First);
        // The years with flights, newest first; the range from the oldest to the newest.
        for (QComboBox *popup : {w->PopupYear(), w->PopupYear1(), w->PopupYear2()})
            QCOMPARE(items(popup), QStringList({"2015", "2014", "2012"}));
        QCOMPARE(w->PopupYear()->currentText(), QStringLiteral("2015"));
        QCOMPARE(w->PopupYear1()->currentText(), QStringLiteral("2012"));
        QCOMPARE(w->PopupYear2()->currentText(), QStringLiteral("2015"));
        // The newest year, up to the month of the last flight.
        QCOMPARE(yearPanel(w), QStringList({"2", "2:00", "1:00", ".67", "0:40"}));
        // The monthly flights chart, at the canvas's size.
        QCOMPARE(w->NumGraph, int(StatChart::MonthlyFlights));
        QCOMPARE(backdrop(w->Canvas1()).size(), QSize(860, 330));
        QCOMPARE(w->tx_Filtre()->text(), QStringLiteral("2"));
        QVERIFY(f.t.dialogs->calls.isEmpty());
    }

    void yearPanelShowsTheChosenYear()
    {
        StatFixture f;
        f.add(Seasons);
        W_Stat *w = W_Stat::openFromMain();
        // Older than the gap: twelve months.
        choose(w->PopupYear(), "2012");
        QCOMPARE(yearPanel(w), QStringList({"2", "2:00", "1:00", ".17", "0:10"}));
        // A range ending in 2014 moves the last flight; the panel still shows the year chosen.
        choose(w->PopupYear2(), "2014");
        QCOMPARE(w->Label1()->text(), QStringLiteral("Totals 2012-2014"));
        QCOMPARE(w->dFin, QDateTime(QDate(2014, 8, 1), QTime(10, 0), QTimeZone::utc()));
        choose(w->PopupYear(), "2015");
        QCOMPARE(yearPanel(w), QStringList({"2", "2:00", "1:00", ".17", "0:10"}));
        choose(w->PopupYear(), "2014");
        QCOMPARE(yearPanel(w), QStringList({"1", "0:30", "0:30", ".13", "0:03"}));
    }

    void rangeAndButtons()
    {
        StatFixture f;
        f.add(Seasons);
        W_Stat *w = W_Stat::openFromMain();
        qint64 picture = pictureKey(w);
        w->btVoiles()->click();
        QCOMPARE(w->NumGraph, int(StatChart::Gliders));
        QVERIFY(pictureKey(w) != picture);
        picture = pictureKey(w);
        // The filter is read by the next drawing only.
        w->tx_Filtre()->setText(QStringLiteral("0"));
        QCOMPARE(pictureKey(w), picture);
        // A range change recomputes the totals and draws the same chart for the new range.
        choose(w->PopupYear1(), "2014");
        QCOMPARE(w->NumGraph, int(StatChart::Gliders));
        QVERIFY(pictureKey(w) != picture);
        QCOMPARE(w->Label1()->text(), QStringLiteral("Totals 2014-2015"));
        QCOMPARE(w->lb_Period()->text(), QStringLiteral("0 years 8 months"));
        QCOMPARE(w->lb_NbVols()->text(), QStringLiteral("3"));

        // A first year after the last: the totals and the picture stay.
        choose(w->PopupYear1(), "2015");
        picture = pictureKey(w);
        choose(w->PopupYear2(), "2014");
        QCOMPARE(w->Label1()->text(), QStringLiteral("Totals 2015-2015"));
        QCOMPARE(w->NumGraph, int(StatChart::Gliders));
        QCOMPARE(pictureKey(w), picture);
        // The monthly charts take their number all the same, and draw nothing.
        w->btHeuresTotal()->click();
        QCOMPARE(w->NumGraph, int(StatChart::MonthlyHours));
        QCOMPARE(pictureKey(w), picture);

        const std::pair<QPushButton *, StatChart> buttons[] = {
            {w->btVolsTotal(), StatChart::MonthlyFlights}, {w->btHeuresTotal(), StatChart::MonthlyHours},
            {w->btVoiles(), StatChart::Gliders},           {w->btSites(), StatChart::Sites},
            {w->btVolsCum(), StatChart::YearlyFlights},    {w->btHeuresCum(), StatChart::YearlyHours},
        };
        choose(w->PopupYear1(), "2012");
        for (const auto &[button, chart] : buttons) {
            picture = pictureKey(w);
            button->click();
            QCOMPARE(w->NumGraph, int(chart));
            QVERIFY(pictureKey(w) != picture);
        }
    }

    void oneWindowAndItsCanvas()
    {
        StatFixture f;
        f.add(Seasons);
        W_Stat *w = W_Stat::openFromMain();
        w->btSites()->click();
        w->tx_Filtre()->setText(QStringLiteral("5"));
        // Asked again, the open window comes forward as it is.
        QCOMPARE(W_Stat::openFromMain(), w);
        QCOMPARE(w->NumGraph, int(StatChart::Sites));

        // Only the canvas follows the window; its picture keeps its size until the next chart.
        const QRect buttons = w->btSites()->geometry();
        w->resize(w->width() + 100, w->height() + 50);
        QCOMPARE(w->Canvas1()->geometry(), QRect(26, 278, 960, 380));
        QCOMPARE(w->btSites()->geometry(), buttons);
        QCOMPARE(backdrop(w->Canvas1()).size(), QSize(860, 330));
        w->btVolsCum()->click();
        QCOMPARE(backdrop(w->Canvas1()).size(), QSize(960, 380));

        // Closed, it is made afresh.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!W_Stat::ifOpen());
        w = W_Stat::openFromMain();
        QCOMPARE(w->tx_Filtre()->text(), QStringLiteral("2"));
        QCOMPARE(w->NumGraph, int(StatChart::MonthlyFlights));
    }

    void menus_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        // The help pages have no German column: German readers get the English pages.
        QTest::newRow("index, German") << 0 << "AideIndexgénéral" << "/index.php?id=documentation_en";
        QTest::newRow("index, French") << 2 << "AideIndexgénéral" << "/index.php?id=documentation";
        QTest::newRow("getting started, English") << 1 << "Demarrer" << "/index.php?id=documentation_en";
    }
    void menus()
    {
        QFETCH(int, language);
        QFETCH(QString, item);
        QFETCH(QString, page);
        StatFixture f(language);
        f.add(Seasons);
        W_Stat *w = W_Stat::openFromMain();
        MenuBar1 &bar = MenuBar1::instance();
        QVERIFY(bar.serves(QStringLiteral("About"), w));
        QVERIFY(bar.dispatch(item, w));
        QCOMPARE(f.t.urlOpener->opened.size(), 1);
        QVERIFY(f.t.urlOpener->opened.first().toString().endsWith(page));
    }

    // A name beside a lying bar is drawn whole when the picture has room for it: the remainder
    // row of each language and a long glider name; only a name longer than half the picture is
    // cut.
    void barNamesHaveTheirRoom()
    {
        ChartPlan c;
        c.kind = ChartPlan::Kind::HorizontalBars;
        c.size = QSize(700, 420);
        c.plotArea = QRect(100, 30, 580, 320);
        c.categoryFont = kitFont(u"arial.ttf", 8);
        // The chart's 8 points at 96 pixels an inch, in the sans face it asks for.
        QFont font;
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
        font.setPixelSize(11);
        const QFontMetrics metrics(font);
        for (const char *name : {"MISCELLANEOUS", "VERSCHIEDENES", "DIVERS", "TRIPLE SEVEN KING 2 MS"}) {
            c.categories = {QString::fromUtf8(name)};
            const ChartPlan drawn = withRoomForNames(c);
            QVERIFY2(drawn.plotArea.left() - 8 >= metrics.horizontalAdvance(c.categories.first()), name);
            QCOMPARE(drawn.plotArea.right(), c.plotArea.right());
        }
        c.categories = {QStringLiteral("A")};
        QCOMPARE(withRoomForNames(c).plotArea, c.plotArea);
        c.categories = {QString(200, u'W')};
        QCOMPARE(withRoomForNames(c).plotArea.left(), 350);
        QVERIFY(!chartPicture(withRoomForNames(c)).isNull());
    }

    void realFlightsInEachLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1;
        QTest::newRow("French") << 2;
    }
    void realFlightsInEachLanguage()
    {
        QFETCH(int, language);
        StatFixture f(language);
        QLocale::setDefault(QLocale(QList<QLocale::Language>{QLocale::German, QLocale::English, QLocale::French}[language]));
        f.addRealFlights();
        W_Stat *w = W_Stat::openFromMain();
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->PopupYear()->count() >= 3);
        // No figure is left at its layout text.
        for (const QLabel *label : w->findChildren<QLabel *>())
            QVERIFY2(!label->text().startsWith(u'#') && label->text() != u"11/12/2010" && label->text() != u"1267",
                     qPrintable(label->objectName()));
        const std::pair<QPushButton *, const char *> buttons[] = {
            {w->btVolsTotal(), "monthly-flights"}, {w->btHeuresTotal(), "monthly-hours"},
            {w->btVolsCum(), "annual-flights"},    {w->btHeuresCum(), "annual-hours"},
            {w->btVoiles(), "gliders"},            {w->btSites(), "sites"},
        };
        w->tx_Filtre()->setText(QStringLiteral("0"));
        for (const auto &[button, name] : buttons) {
            button->click();
            QVERIFY(!backdrop(w->Canvas1()).isNull());
            keepScreenshot(w, QStringLiteral("stat-%1-%2").arg(QLatin1String(QTest::currentDataTag()), QLatin1String(name)));
        }
    }
};

QTEST_MAIN(TestStatWindow)
#include "test_stat_window.moc"
