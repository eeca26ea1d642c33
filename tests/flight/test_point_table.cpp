/*
 * Checks the tables that list a track's fixes, the cuts that shorten a track from a chosen row,
 * and the step from a row to a point of the map page. A made-up track is filled into a table
 * whole, by flag or by good points; a row of that table leads back to its fix, and the fix decides
 * the page index or the points a cut keeps. A cut is worked out first and takes effect when its
 * kept points are assigned to the track. Two numberings run side by side, the whole array and the
 * good points, and they drift apart at each flagged fix.
 */
#include "flight/PointTable.h"
#include "maps/LeafMap.h"

#include <QtTest>

#include <limits>

// A track of `count` fixes a second apart from 12:03:04; the listed fixes carry their flag and
// every unflagged fix is a good point, as point verification leaves them.
static std::shared_ptr<TraceIGC> flaggedTrack(int count, const QHash<int, QString> &flags = {})
{
    // Both arrays hold the same shared objects, so a point taken from the good points can be found
    // again in the whole array by its pointer.
    auto t = std::make_shared<TraceIGC>();
    const CivilTime start = CivilTime::fromFields(2021, 7, 14, 12, 3, 4);
    for (int i = 0; i < count; ++i) {
        auto p = std::make_shared<PointIGC>();
        p->Latitude = 45 + i * 1e-4;
        p->Longitude = 6 + i * 1e-4;
        p->AltiGPS = 1000 + i;
        p->AltiBaro = 990 + i;
        p->dHeure = start.addSecs(i);
        // An index that is not in the hash gives an empty string, and the empty comment is what
        // makes the fix a good point below.
        p->Comment = flags.value(i);
        t->Tb_Tot_Points.push_back(p);
        if (p->Comment.isEmpty())
            t->Tb_Good_Points.push_back(p);
    }
    return t;
}

static PointTableTexts englishTexts()
{
    // Each text names its own row, so a heading such as r51 shows which text the table asked for.
    return {QLocale(QLocale::English, QLocale::UnitedKingdom), [](int row) { return QStringLiteral("r%1").arg(row); }};
}

// Index of a point in the whole array.
static int indexOf(const TraceIGC &t, const std::shared_ptr<PointIGC> &p)
{
    // Compares pointers, not contents. A point that is not in the array gives the array's size,
    // one past the last valid index.
    return static_cast<int>(std::find(t.Tb_Tot_Points.begin(), t.Tb_Tot_Points.end(), p) - t.Tb_Tot_Points.begin());
}

static QList<int> numbers(const PointTable &t)
{
    // Reads the first cell of each row back as a number; toInt gives 0 for a text that is no
    // number.
    QList<int> n;
    for (const PointTableRow &r : t.rows)
        n << r.cells.at(0).toInt();
    return n;
}

// A slot with a _data twin runs once for each row of it. The tests share no state: those that need
// a track build their own.
class TestPointTable : public QObject
{
    Q_OBJECT

private slots:
    void fillsListTheChosenFixesWithTheirWholeArrayNumbers()
    {
        const auto t = flaggedTrack(60, {{12, "ZERO"}, {20, "DOUBLON"}, {57, "ZERO"}, {58, "ZERO"}, {30, "PEV"}});
        const PointTable all = fillPointTable(*t, QStringLiteral("ALL"), englishTexts());
        // lastRow is the index of the last row and not a count, so 60 rows give 59 and an empty
        // table gives -1.
        QCOMPARE(all.lastRow(), 59);
        QCOMPARE(all.rows[20].tag, QStringLiteral("DOUBLON"));
        QCOMPARE(all.rows[21].tag, QString());
        QCOMPARE(all.widths, (QList<int>{45, 60, 70, 70, 75, 80, 60, 60, 50}));
        QCOMPARE(all.headings, (QStringList{"No", "r51", "r52", "r53", "Lat", "Long", "r57", "r55", "Vz"}));

        const PointTable zero = fillPointTable(*t, QStringLiteral("ZERO"), englishTexts());
        // The first cell keeps the fix's number in the whole array, so the three rows read 12, 57,
        // 58 and not 0, 1, 2.
        QCOMPARE(numbers(zero), (QList<int>{12, 57, 58}));
        QCOMPARE(zero.lastRow(), 2);
        QCOMPARE(zero.kind, PointListKind::Flag);
        QCOMPARE(fillPointTable(*t, QStringLiteral("BAD"), englishTexts()).lastRow(), -1);

        const PointTable good = fillGoodPointTable(*t, englishTexts());
        // 60 fixes less the 5 flagged ones are 55 rows, the last at index 54.
        QCOMPARE(good.lastRow(), 54);
        QCOMPARE(numbers(good).mid(0, 3), (QList<int>{0, 1, 2}));
        // Fix 12 is flagged and left out, so row 12 of the good list already shows fix 13.
        QCOMPARE(good.rows[12].point, t->Tb_Tot_Points[13]);
        // Columns 2 and 3 are narrower than in the full list, 55 and 50 against 70 and 70; the
        // other widths agree.
        QCOMPARE(good.widths, (QList<int>{45, 60, 55, 50, 75, 80, 60, 60, 50}));

        // The good list is filled from the good points array and not from the flags: once that is
        // emptied there are no rows, although 55 fixes are still unflagged.
        t->Tb_Good_Points.clear();
        QCOMPARE(fillGoodPointTable(*t, englishTexts()).lastRow(), -1);
    }

    void cellsReadAsTheirPatterns_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("cells");
        const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
        const QLocale fr(QLocale::French, QLocale::France);
        // Times are padded to two digits, coordinates have five decimals, distance, speed and
        // climb have two, and 1234.5678 shows no thousands separator. The altitude left unset
        // shows as 0.
        QTest::newRow("en_GB") << uk
                               << QStringList{"0", "09:05:07", "-12", "0", "-33.50000", "6.17250", "0.42", "1234.57", "-1.23"};
        QTest::newRow("fr_FR, the locale's decimal mark")
            << fr << QStringList{"0", "09:05:07", "-12", "0", "-33,50000", "6,17250", "0,42", "1234,57", "-1,23"};
    }
    void cellsReadAsTheirPatterns()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, cells);
        TraceIGC t;
        auto p = std::make_shared<PointIGC>();
        p->dHeure = CivilTime::fromFields(2021, 7, 14, 9, 5, 7);
        p->AltiBaro = -12;
        p->Latitude = -33.5;
        p->Longitude = 6.1725;
        p->DistPtPcdt = 0.42;
        p->Vitesse = 1234.5678;
        p->Vario = -1.234;
        t.Tb_Tot_Points = {p};
        t.Tb_Good_Points = {p};
        PointTableTexts texts = englishTexts();
        texts.locale = locale;
        QCOMPARE(fillPointTable(t, QStringLiteral("ALL"), texts).rows.at(0).cells, cells);
        // The single point is number 0 in both arrays, so the two lists must give the same cells.
        QCOMPARE(fillGoodPointTable(t, texts).rows.at(0).cells, cells);
    }

    void onlySpeedAndClimbAreScreened()
    {
        const QLocale uk(QLocale::English, QLocale::UnitedKingdom);
        QCOMPARE(screenedGridNumber(std::numeric_limits<double>::quiet_NaN(), uk), QStringLiteral("0.00"));
        QCOMPARE(screenedGridNumber(-std::numeric_limits<double>::infinity(), uk), QStringLiteral("0.00"));
        // -0.001 rounds to zero at two decimals and must then lose its minus sign.
        QCOMPARE(gridNumber(-0.001, 2, uk), QStringLiteral("0.00"));
        TraceIGC t;
        auto p = std::make_shared<PointIGC>();
        p->Vitesse = std::numeric_limits<double>::infinity();
        p->Vario = std::numeric_limits<double>::quiet_NaN();
        p->DistPtPcdt = std::numeric_limits<double>::quiet_NaN();
        t.Tb_Tot_Points = {p};
        const QStringList cells = fillPointTable(t, QStringLiteral("ALL"), englishTexts()).rows.at(0).cells;
        // Cells 7 and 8 are speed and climb, shown as zero when not finite. Cell 6 is the
        // distance, which is not screened, so its NaN must not pass for a real 0.00.
        QCOMPARE(cells.mid(7), (QStringList{"0.00", "0.00"}));
        QVERIFY(cells.at(6) != QStringLiteral("0.00"));
    }

    void flaggedRowsTakeTheirFlagsColour_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("ZERO") << "ZERO" << QColor(250, 128, 114);
        QTest::newRow("BAD") << "BAD" << QColor(221, 160, 221);
        QTest::newRow("DIST") << "DIST" << QColor(102, 205, 170);
        QTest::newRow("PEV") << "PEV" << QColor(238, 221, 130);
        QTest::newRow("DOUBLON") << "DOUBLON" << QColor();
        QTest::newRow("none") << "" << QColor();
        QTest::newRow("letter case counts") << "pev" << QColor();
    }
    void flaggedRowsTakeTheirFlagsColour()
    {
        QFETCH(QString, tag);
        QFETCH(QColor, colour);
        // A flag without a colour gives an empty optional, folded here into an invalid QColor so
        // that one column can hold both cases.
        QCOMPARE(flagColour(tag).value_or(QColor()), colour);
    }

    // The page thins the good points by the flight view's own step.
    void goodPointToPageIndex_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("good");
        QTest::addColumn<int>("page");
        QTest::newRow("1,500: step 1") << 1500 << 1000 << 1000;
        // "last" is the index of the last good point, "good" the one looked up. The division
        // rounds down, 1001 / 2 = 500, to the page point at or before it.
        QTest::newRow("3,000: step 2") << 3000 << 1001 << 500;
        QTest::newRow("4,000: step 3") << 4000 << 1000 << 333;
        QTest::newRow("last good point of a page without it") << 1500 << 1500 << 1499;
        // Rounding down already lands within the page here: 4000 / 3 = 1333, and 1333 * 3 = 3999
        // is the last index allowed.
        QTest::newRow("4,000: last point") << 4000 << 4000 << 1333;
        QTest::newRow("one point: no page point") << 0 << 0 << -1;
    }
    void goodPointToPageIndex()
    {
        QFETCH(int, last);
        QFETCH(int, good);
        QFETCH(int, page);
        QCOMPARE(pageIndexOfGoodPoint(good, last), page);
        // Within the page the flight view builds.
        if (page >= 0) {
            const int step = LeafMap::viewStep(last);
            // Page point n stands for good point n * step, and the page ends one before the last
            // good point.
            QVERIFY(page * step <= last - 1);
        }
    }

    // A row moves the cursor to its own fix whatever the list shows.
    void rowsMapThroughTheFixTheyShow()
    {
        const auto t = flaggedTrack(3001, {{5, "PEV"}, {7, "PEV"}, {2100, "PEV"}});
        // 2,998 good points: last index 2997, step 2.
        QCOMPARE(LeafMap::viewStep(2997), 2);
        const PointTable all = fillPointTable(*t, QStringLiteral("ALL"), englishTexts());
        QCOMPARE(pageIndexOfRow(*t, all, 1001), (1001 - 2) / 2);     // two flagged fixes before it
        QCOMPARE(pageIndexOfRow(*t, all, 7), 5 / 2);                 // flagged: good point 5, the last before it
        const PointTable pev = fillPointTable(*t, QStringLiteral("PEV"), englishTexts());
        QCOMPARE(pageIndexOfRow(*t, pev, 2), 2097 / 2);              // fix 2100: good point 2097 is the last before it
        const PointTable good = fillGoodPointTable(*t, englishTexts());
        // In the good list the row is the good point's own index, so there are no flagged fixes to
        // subtract.
        QCOMPARE(pageIndexOfRow(*t, good, 1001), 500);
        QCOMPARE(pageIndexOfRow(*t, good, -1), -1);

        // With the first fix flagged no good point comes before row 0, and the page's first point
        // is taken instead of -1.
        const auto flaggedFirst = flaggedTrack(3, {{0, "ZERO"}});
        QCOMPARE(pageIndexOfRow(*flaggedFirst, fillPointTable(*flaggedFirst, "ALL", englishTexts()), 0), 0);
    }

    // Each cut works on the fix of the chosen row, on every kind of list, and counts the rows it
    // marks.
    void cutsActOnTheShownFix_data()
    {
        QTest::addColumn<QString>("list");   // "ALL", a flag, or "GOOD"
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("marked");
        QTest::addColumn<int>("firstKept"); // whole-array index of the first kept good point
        QTest::addColumn<int>("lastKept");
        // 100 fixes, 10 and 45 flagged PEV, 50 DOUBLON.
        QTest::newRow("earlier, all, row 0") << "ALL" << true << 0 << 1 << 1 << 99;
        // An earlier cut includes the chosen row: rows 0 to 11 are 12 rows, and the track then
        // starts at fix 12.
        QTest::newRow("earlier, all, row 11") << "ALL" << true << 11 << 12 << 12 << 99;
        // A later cut also includes the chosen row: rows 40 to 99 are 60 rows, and fix 39 is the
        // last one left.
        QTest::newRow("later, all, row 40") << "ALL" << false << 40 << 60 << 0 << 39;
        // The count is of rows in the shown list, not of fixes lost: two PEV rows are marked while
        // the track is cut up to fix 45.
        QTest::newRow("earlier, PEV, row 1 is fix 45") << "PEV" << true << 1 << 2 << 46 << 99;
        QTest::newRow("later, PEV, row 0 is fix 10") << "PEV" << false << 0 << 2 << 0 << 9;
        QTest::newRow("earlier, good, row 10 is fix 11") << "GOOD" << true << 10 << 11 << 12 << 99;
        // Of the 97 good points, 45 come before the chosen row, so 52 are marked.
        QTest::newRow("later, good, row 45 is fix 47") << "GOOD" << false << 45 << 52 << 0 << 46;
        QTest::newRow("earlier, no row: every unflagged fix") << "ALL" << true << -1 << 0 << 0 << 99;
    }
    void cutsActOnTheShownFix()
    {
        QFETCH(QString, list);
        QFETCH(bool, earlier);
        QFETCH(int, row);
        QFETCH(int, marked);
        QFETCH(int, firstKept);
        QFETCH(int, lastKept);
        const auto t = flaggedTrack(100, {{10, "PEV"}, {45, "PEV"}, {50, "DOUBLON"}});
        const PointTable table = list == QLatin1String("GOOD") ? fillGoodPointTable(*t, englishTexts())
                                                               : fillPointTable(*t, list, englishTexts());
        const PointCut cut = earlier ? cutEarlierPoints(*t, table, row) : cutLaterPoints(*t, table, row);
        // Checked before the calls to front and back below, which need at least one kept point.
        QVERIFY(!cut.refused());
        QCOMPARE(cut.marked(), marked);
        // An earlier cut marks from row 0, a later cut from its own row; with nothing marked the
        // value is -1.
        QCOMPARE(cut.firstMarked, marked ? (earlier ? 0 : row) : -1);
        QCOMPARE(indexOf(*t, cut.kept.front()), firstKept);
        QCOMPARE(indexOf(*t, cut.kept.back()), lastKept);
        int expected = 0;
        // Counts the unflagged fixes in the kept range. The earlier cut at row 11 keeps fixes 12
        // to 99, which are 88, less the flagged 45 and 50, so 86.
        for (int i = firstKept; i <= lastKept; ++i)
            expected += t->Tb_Tot_Points[static_cast<size_t>(i)]->Comment.isEmpty() ? 1 : 0;
        QCOMPARE(static_cast<int>(cut.kept.size()), expected); // flagged fixes never come back
        QCOMPARE(t->Tb_Good_Points.size(), size_t(97));        // nothing changes before the cut is applied
    }

    // Cuts applied one after the other, each on the list the window shows at that moment
    // ("earlier ALL 19": the earlier points up to row 19 of the full list; row -1 is no row).
    // A cut works on what the cuts before it left; one that would leave nothing is refused and
    // changes nothing.
    void cutsCompose_data()
    {
        QTest::addColumn<QStringList>("cuts");
        QTest::addColumn<QList<int>>("asked");   // the question's count at each cut
        QTest::addColumn<bool>("lastRefused");
        QTest::addColumn<int>("firstKept");      // whole-array indexes of the good points left
        QTest::addColumn<int>("lastKept");
        QTest::addColumn<int>("keptCount");
        // 100 fixes, 10 flagged PEV, 50 DOUBLON: 98 good points.
        QTest::newRow("start, then end") << QStringList{"earlier ALL 19", "later ALL 80"} << QList<int>{20, 20} << false
                                         << 20 << 79 << 59;
        // The order of the two cuts makes no difference: fixes 20 to 79 are 60, less the flagged
        // fix 50, so 59. Each cut marks 20 rows because the full list does not shrink.
        QTest::newRow("end, then start") << QStringList{"later ALL 80", "earlier ALL 19"} << QList<int>{20, 20} << false
                                         << 20 << 79 << 59;
        // After a cut the window lists the good points: row 40 is then fix 61.
        QTest::newRow("start, then end on the good list")
            << QStringList{"earlier ALL 19", "later GOOD 40"} << QList<int>{20, 39} << false << 20 << 60 << 40;
        // Row 10 of the good list is then fix 30.
        QTest::newRow("start, then further on the good list")
            << QStringList{"earlier ALL 19", "earlier GOOD 10"} << QList<int>{20, 11} << false << 31 << 99 << 68;
        // The second cut still marks 20 rows of the full list but has nothing left to remove, and
        // fixes 20 to 29 do not come back. Fixes 30 to 99 less fix 50 are 69.
        QTest::newRow("a cut inside what was already cut")
            << QStringList{"earlier ALL 29", "earlier ALL 19"} << QList<int>{30, 20} << false << 30 << 99 << 69;
        // The first cut leaves fixes 60 to 99 and the second would keep just those below 40, so
        // nothing would remain and the 40 points stay.
        QTest::newRow("overlapping cuts from both ends")
            << QStringList{"earlier ALL 59", "later ALL 40"} << QList<int>{60, 60} << true << 60 << 99 << 40;
        // An earlier cut with row -1 starts again from the flags and ignores the cuts made before:
        // 100 fixes less 2 flagged are 98.
        QTest::newRow("no row brings every unflagged fix back")
            << QStringList{"earlier ALL 19", "later ALL 80", "earlier ALL -1"} << QList<int>{20, 20, 0} << false << 0
            << 99 << 98;
    }
    void cutsCompose()
    {
        QFETCH(QStringList, cuts);
        QFETCH(QList<int>, asked);
        QFETCH(bool, lastRefused);
        QFETCH(int, firstKept);
        QFETCH(int, lastKept);
        QFETCH(int, keptCount);
        const auto t = flaggedTrack(100, {{10, "PEV"}, {50, "DOUBLON"}});
        QList<int> counts;
        bool refused = false;
        for (const QString &step : cuts) {
            const QStringList f = step.split(QLatin1Char(' '));
            // Filled anew at each step, because the good list shows what the cut before it left.
            const PointTable table = f[1] == QLatin1String("GOOD") ? fillGoodPointTable(*t, englishTexts())
                                                                   : fillPointTable(*t, f[1], englishTexts());
            const PointCut cut = f[0] == QLatin1String("earlier") ? cutEarlierPoints(*t, table, f[2].toInt())
                                                                  : cutLaterPoints(*t, table, f[2].toInt());
            counts << cut.marked();
            refused = cut.refused();
            // Assigning the kept points is what applies a cut; a refused one leaves the track as
            // it is.
            if (!refused)
                t->Tb_Good_Points = cut.kept;
        }
        QCOMPARE(counts, asked);
        QCOMPARE(refused, lastRefused);
        QCOMPARE(indexOf(*t, t->Tb_Good_Points.front()), firstKept);
        QCOMPARE(indexOf(*t, t->Tb_Good_Points.back()), lastKept);
        QCOMPARE(static_cast<int>(t->Tb_Good_Points.size()), keptCount);
        for (const auto &p : t->Tb_Good_Points)
            QVERIFY(p->Comment.isEmpty());
    }

    void cutsThatLeaveNoGoodPointAreRefused_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("row");
        QTest::newRow("earlier on the last row") << true << 19;
        QTest::newRow("later on row 0") << false << 0;
        // Row -1 means different things to the two cuts: an earlier cut brings the unflagged fixes
        // back, a later cut is refused.
        QTest::newRow("later with no row") << false << -1;
        // Fixes 16 to 19 are flagged, so the rows after 15 hold no good point to keep.
        QTest::newRow("earlier, only flagged fixes after") << true << 15;
    }
    void cutsThatLeaveNoGoodPointAreRefused()
    {
        QFETCH(bool, earlier);
        QFETCH(int, row);
        const auto t = flaggedTrack(20, {{16, "ZERO"}, {17, "ZERO"}, {18, "BAD"}, {19, "DIST"}});
        const PointTable all = fillPointTable(*t, QStringLiteral("ALL"), englishTexts());
        const PointCut cut = earlier ? cutEarlierPoints(*t, all, row) : cutLaterPoints(*t, all, row);
        QVERIFY(cut.refused());
    }
};

// Tables and cuts are tested as plain data, and QColor works without a GUI application.
QTEST_GUILESS_MAIN(TestPointTable)
#include "test_point_table.moc"
