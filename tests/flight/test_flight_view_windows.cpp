/*
 * Drives the flight view's windows on small synthetic tracks and reads back their widgets, the
 * shared application state and the recorded dialogs. A test puts a track in Thread_Trace, lets the
 * view fill itself from it and, where the point table is wanted, opens it with the view's own
 * button. View and table then work on that same track object, so a cut made in the table shows in
 * the track's good points, in the table's row count and in the view's page. The windows are
 * reached through static ifOpen() calls and so outlive a test method unless cleanup deletes them.
 */
#include "export/W_Kml.h"
#include "flight/W_Grille.h"
#include "flight/W_HTMLVisu.h"
#include "flight/W_Message.h"
#include "flight/W_Score.h"
#include "maps/MapView.h"
#include "support/TestApp.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

// The flight view, its point table and the message window, driven as the user drives them.
// The internet flag stays off: the map view shows its notice and no page is loaded here (the
// web test loads them).

namespace {

// `count` fixes a second apart from 12:03:04; the listed ones flagged, the others good points.
std::shared_ptr<TraceIGC> viewTrack(int count, const QHash<int, QString> &flags = {})
{
    // Positions, altitudes and times all grow with the index, so a value in a cell or label tells
    // which fix it came from: fix 12 is at 45.00120 N, 1012 m GPS and 12:03:16.
    auto t = std::make_shared<TraceIGC>();
    const CivilTime start = CivilTime::fromFields(2021, 7, 14, 12, 3, 4);
    for (int i = 0; i < count; ++i) {
        auto p = std::make_shared<PointIGC>();
        p->Latitude = 45 + i * 1e-4;
        p->Longitude = 6 + i * 1e-4;
        p->AltiGPS = 1000 + i;
        p->AltiBaro = 990 + i;
        p->Vitesse = 30;
        p->dHeure = start.addSecs(i);
        // An index missing from the hash gives an empty string, and an empty Comment is what makes
        // the fix a good point. A flagged fix stays in the full list alone, so with flags the
        // good-point numbers fall behind the full ones.
        p->Comment = flags.value(i);
        t->Tb_Tot_Points.push_back(p);
        if (p->Comment.isEmpty())
            t->Tb_Good_Points.push_back(p);
    }
    t->Decodage = true;
    t->NbPoints = count;
    t->sSite = QStringLiteral("PLANFAIT");
    t->DT_Deco = start;
    // The last fix is count - 1 seconds after the first, flagged or not.
    t->DT_Attero = start.addSecs(count - 1);
    return t;
}

QModelIndex cell(W_Grille *g, int row, int column = 0)
{
    return g->Lsb_Point()->model()->index(row, column);
}

// Sorted because the selection model promises no row order, while the tests compare with ascending
// lists.
QList<int> selectedRows(W_Grille *g)
{
    QList<int> rows;
    for (const QModelIndex &i : g->Lsb_Point()->selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Each test gets a fresh TestApp from init, with English texts, and leaves no window to the next
// one.
class TestFlightViewWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // Ini_Champs must come before the click: it fills the view from Thread_Trace, and a click on a
    // disabled button does nothing in Qt, which would leave no table and a null result.
    W_Grille *openTable(std::shared_ptr<TraceIGC> track)
    {
        t->app.Thread_Trace = std::move(track);
        W_HTMLVisu *view = W_HTMLVisu::instance();
        view->Ini_Champs();
        view->Bv_Grille()->click();
        return W_Grille::ifOpen();
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        t = std::make_unique<TestApp>();
        t->app.Ini_Langues();
        t->app.Lang = 1;
        t->app.Ini_GPSList();
    }
    // The windows go before the TestApp they were opened under. A window the test never opened
    // gives null, which delete accepts.
    void cleanup()
    {
        delete W_Grille::ifOpen();
        delete W_Message::ifOpen();
        delete W_HTMLVisu::ifOpen();
        delete W_Score::ifOpen();
        t.reset();
    }

    void viewShowsTheFlightAndTheButtonsOfWhatExists()
    {
        // League 99 lies beyond the list's 15 entries, so the choice must fall back to the first
        // one.
        t->app.Thread_Trace = viewTrack(50);
        t->app.NumLeague = 99;
        W_HTMLVisu *view = W_HTMLVisu::instance();
        QVERIFY(view->isVisible());
        view->Ini_Champs();
        // Filled twice on purpose: if the second fill added to the league list instead of
        // replacing it, the count below would be 30.
        view->Ini_Champs();
        QCOMPARE(view->PopLeague()->count(), 15);
        QCOMPARE(view->PopLeague()->currentIndex(), 0);
        t->app.NumLeague = 2;
        view->Ini_Champs();
        QCOMPARE(view->PopLeague()->currentText(), QStringLiteral("XC"));
        QCOMPARE(view->PopupAlti()->itemText(0), QStringLiteral("GPS El"));
        QCOMPARE(view->PopupAlti()->itemText(1), QStringLiteral("Baro El"));

        QStringList values;
        for (int r = 0; r < view->figures()->rowCount(); ++r)
            values << view->figures()->item(r, 1)->text();
        QVERIFY(values.contains(QStringLiteral("PLANFAIT")));
        QVERIFY(values.contains(QStringLiteral("50")));
        QVERIFY(values.contains(QStringLiteral("12:03")));
        // No logbook, no connection: the coordinates of the first and last fixes.
        QCOMPARE(view->dDecollage()->text(), QStringLiteral("45.00000, 6.00000"));
        // Fix 49 is the last of the 50: 45 + 49 * 0.0001 = 45.0049.
        QCOMPARE(view->dAtterro()->text(), QStringLiteral("45.00490, 6.00490"));

        QVERIFY(view->Bv_Grille()->isEnabled());
        QVERIFY(view->Bv_Save()->isEnabled());
        QVERIFY(view->Bv_Score()->isEnabled());
        // No opener is registered for the globe button at this point;
        // globeButtonOpensTheKmlOptions covers the other case.
        QVERIFY(!view->Bv_GEarth()->isEnabled());
        QVERIFY(view->Bv_Report()->isHidden());
        QVERIFY(view->Bv_Declaration()->isHidden());
        QVERIFY(view->RectScore()->isHidden());
        QCOMPARE(view->Bv_Score()->toolTip(), QStringLiteral("Score"));
    }

    // The page is built with or without a network; a stored score that cannot be drawn leaves
    // the flight's page as it stands.
    void mapIsBuiltOfflineAndKeepsThePage()
    {
        t->app.Thread_Trace = viewTrack(50);
        W_HTMLVisu *view = W_HTMLVisu::instance();
        view->Load_Carte();
        QVERIFY(t->dialogs->messages().isEmpty());
        QVERIFY(view->HTML_Page.contains(QStringLiteral("GrillePos")));
        QVERIFY(t->hostResolver->asked.isEmpty());

        // The JSON is well formed but its drawScore is empty, so there is nothing to draw. The
        // league stored with the score must still be the one selected.
        t->app.Thread_Trace->ScoreJSON = QStringLiteral("{\"drawScore\":{}}");
        t->app.Thread_Trace->Score_Idx_League = 3;
        view->Ini_Champs();
        view->Load_Carte();
        QVERIFY(view->HTML_Page.contains(QStringLiteral("GrillePos")));
        QCOMPARE(view->HTML_NoScore, view->HTML_Page);
        QCOMPARE(view->PopLeague()->currentIndex(), 3);
        QCOMPARE(t->dialogs->calls.size(), 0);
    }

    // Checks the full list, the filters and the cell roles on one track of 30 fixes with one fix
    // for each of five flags, at 3 to 7.
    void tableListsTheViewsOwnTrack()
    {
        const auto track = viewTrack(30, {{3, "ZERO"}, {4, "BAD"}, {5, "DIST"}, {6, "PEV"}, {7, "DOUBLON"}});
        W_Grille *g = openTable(track);
        QVERIFY(g && g->isVisible());
        QCOMPARE(g->gTrace, track); // the same object, not a copy
        QCOMPARE(g->Appel, QStringLiteral("W_TraceOrdi"));
        // Lg_Grid is the last row's index, not the number of rows: 30 fixes give 29, and a list of
        // one fix gives 0.
        QCOMPARE(g->Lg_Grid, 29);
        QVERIFY(selectedRows(g).isEmpty());
        QAbstractItemModel *m = g->Lsb_Point()->model();
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Time"));
        QCOMPARE(g->Lsb_Point()->columnWidth(2), 70);
        QCOMPARE(m->data(cell(g, 3, 4), Qt::BackgroundRole).value<QColor>(), QColor(250, 128, 114));
        QCOMPARE(m->data(cell(g, 4, 8), Qt::BackgroundRole).value<QColor>(), QColor(221, 160, 221));
        QCOMPARE(m->data(cell(g, 5), Qt::BackgroundRole).value<QColor>(), QColor(102, 205, 170));
        QCOMPARE(m->data(cell(g, 6), Qt::BackgroundRole).value<QColor>(), QColor(238, 221, 130));
        // A DOUBLON fix gets no colour, just like the good fix 8 below it, yet it is still left
        // out of the good points.
        QVERIFY(!m->data(cell(g, 7), Qt::BackgroundRole).isValid());
        QVERIFY(!m->data(cell(g, 8), Qt::BackgroundRole).isValid());
        QCOMPARE(m->data(cell(g, 8, 4), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
        QCOMPARE(m->data(cell(g, 8, 1)).toString(), QStringLiteral("12:03:12"));

        QCOMPARE(g->bevelButton(7)->text(), QStringLiteral("Sans"));
        QCOMPARE(g->bevelButton(2)->text(), QStringLiteral("Null Alt"));
        g->bevelButton(1)->click(); // PEV
        QCOMPARE(g->Lg_Grid, 0);
        // Column 0 keeps the fix's number in the full list, so row 0 of the PEV list reads 6.
        QCOMPARE(m->data(cell(g, 0)).toString(), QStringLiteral("6"));
        g->bevelButton(3)->click(); // DIST
        QCOMPARE(m->data(cell(g, 0)).toString(), QStringLiteral("5"));
        g->bevelButton(7)->click(); // good points
        // 30 fixes less the 5 flagged leave 25 good points, the last in row 24.
        QCOMPARE(g->Lg_Grid, 24);
        QCOMPARE(g->Lsb_Point()->columnWidth(2), 55);
        // The good list opens with its first row selected, whereas the full list opened with none.
        QCOMPARE(selectedRows(g), QList<int>{0});

        // Opening again from the view reuses the window and lists everything anew.
        W_HTMLVisu::ifOpen()->Bv_Grille()->click();
        QCOMPARE(W_Grille::ifOpen(), g);
        QCOMPARE(g->Lg_Grid, 29);

        // A language change reaches the headings at the next fill, not the buttons.
        t->app.Lang = 2;
        g->bevelButton(4)->click();
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Heure"));
        QCOMPARE(g->bevelButton(4)->text(), QStringLiteral("All"));
    }

    // Button 6 cuts everything up to and including the selected row. The test refuses the cut
    // once, then accepts it.
    void earlierCutAsksThenRedrawsTheView()
    {
        const auto track = viewTrack(100, {{13, "PEV"}});
        W_Grille *g = openTable(track);
        t->hostResolver->answer = true;
        W_HTMLVisu *view = W_HTMLVisu::ifOpen();
        view->Load_Carte();
        const QString before = view->HTML_Page;

        // Row 11 in the full list stands for rows 0 to 11, hence 12 points in the question.
        g->Lsb_Point()->selectRow(11);
        g->bevelButton(6)->click(); // answered No
        QCOMPARE(t->dialogs->messages(), QStringList{QStringLiteral("12 points to delete")});
        QCOMPARE(track->Tb_Good_Points.size(), size_t(99));
        QCOMPARE(selectedRows(g).size(), 12); // the rows that would go stay marked

        t->dialogs->yesNoAnswers = {true};
        // No row is selected anew: the 12 rows still marked after the refusal must lead to the
        // same cut.
        g->bevelButton(6)->click();
        QCOMPARE(track->Tb_Good_Points.front(), track->Tb_Tot_Points[12]);
        QCOMPARE(track->Tb_Good_Points.size(), size_t(87)); // 12 to 99 but the flagged 13
        QVERIFY(view->HTML_Page != before);
        // The redraw replaces HTML_Page, while HTML_NoScore still holds the page from before the
        // cut.
        QCOMPARE(view->HTML_NoScore, before);
        // After a cut the table shows the good list: 87 points, last row 86. Its first row is fix
        // 12, at 45 + 12 * 0.0001.
        QCOMPARE(g->Lg_Grid, 86);
        QCOMPARE(selectedRows(g), QList<int>{0});
        QCOMPARE(g->Lsb_Point()->model()->data(cell(g, 0, 4)).toString(), QStringLiteral("45.00120"));
    }

    // On a flag list or the good list the cut is on the fix the row shows; the question counts
    // the rows it marks, and each cut works on what the cuts before it left.
    void cutsOnFilteredListsAddUp()
    {
        const auto track = viewTrack(100, {{30, "PEV"}, {70, "PEV"}});
        W_Grille *g = openTable(track);
        g->bevelButton(1)->click(); // PEV: rows 0 and 1 show fixes 30 and 70
        g->Lsb_Point()->selectRow(1);
        t->dialogs->yesNoAnswers = {true};
        // Button 8 cuts from the selected row to the end. One PEV row is marked, but the track
        // loses fixes 70 to 99; 0 to 69 without the flagged 30 makes 69 good points.
        g->bevelButton(8)->click();
        QCOMPARE(t->dialogs->messages(), QStringList{QStringLiteral("1 points to delete")});
        QCOMPARE(track->Tb_Good_Points.back(), track->Tb_Tot_Points[69]);
        QCOMPARE(track->Tb_Good_Points.size(), size_t(69));

        // Now the good list: row 5 is fix 5. The earlier cut keeps the end cut off.
        g->Lsb_Point()->selectRow(5);
        g->bevelButton(6)->click(); // answered No
        QCOMPARE(t->dialogs->messages().last(), QStringLiteral("6 points to delete"));
        QCOMPARE(selectedRows(g), (QList<int>{0, 1, 2, 3, 4, 5}));
        t->dialogs->yesNoAnswers = {true};
        g->bevelButton(6)->click();
        QCOMPARE(track->Tb_Good_Points.front(), track->Tb_Tot_Points[6]);
        QCOMPARE(track->Tb_Good_Points.back(), track->Tb_Tot_Points[69]);
        QCOMPARE(track->Tb_Good_Points.size(), size_t(63)); // 6 to 69 but the flagged 30
        QCOMPARE(g->Lg_Grid, 62);
    }

    // The table outlives the view it was opened from: a row click or a cut opens the view again
    // on the table's own flight, never an empty one.
    void closedViewOpensAgainOnTheTablesFlight()
    {
        const auto track = viewTrack(40, {{3, "ZERO"}});
        W_Grille *g = openTable(track);
        t->hostResolver->answer = true;
        // Gives the view only if it is visible, has a page, and both Thread_Trace and the figures
        // are back on the table's track; otherwise null.
        const auto reopened = [this, &track]() -> W_HTMLVisu * {
            W_HTMLVisu *view = W_HTMLVisu::ifOpen();
            if (!view || !view->isVisible() || t->app.Thread_Trace != track || view->HTML_Page.isEmpty())
                return nullptr;
            QStringList values;
            for (int r = 0; r < view->figures()->rowCount(); ++r)
                values << view->figures()->item(r, 1)->text();
            return values.contains(QStringLiteral("PLANFAIT")) ? view : nullptr;
        };

        const auto closeView = [this] {
            W_HTMLVisu::ifOpen()->close();
            // The view does not vanish within close() itself, so the event loop has to run until
            // ifOpen gives null.
            QTRY_VERIFY(!W_HTMLVisu::ifOpen());
            t->app.Thread_Trace = viewTrack(5); // the main window has gone on to another flight
            // viewTrack names every site PLANFAIT; without another name here, the figures of the
            // wrong flight would pass the check in reopened.
            t->app.Thread_Trace->sSite = QStringLiteral("OTHER");
        };
        closeView();
        QTableView *list = g->Lsb_Point();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell(g, 7, 3)).center());
        QVERIFY(reopened());

        closeView();
        g->Lsb_Point()->selectRow(9);
        t->dialogs->yesNoAnswers = {true};
        g->bevelButton(6)->click();
        QCOMPARE(track->Tb_Good_Points.front(), track->Tb_Tot_Points[10]);
        QVERIFY(reopened());
        // Fixes 10 to 39 are left, 30 good points. The flagged fix 3 was in the part cut off.
        QCOMPARE(g->Lg_Grid, 29);
    }

    // Three ways to end with nothing: cutting up to 38 leaves only the flagged 39, cutting from 0
    // on leaves no fix, and the last try has no row selected.
    void aCutLeavingNoGoodPointIsRefused()
    {
        const auto track = viewTrack(40, {{39, "ZERO"}});
        W_Grille *g = openTable(track);
        W_HTMLVisu *view = W_HTMLVisu::ifOpen();
        g->Lsb_Point()->selectRow(38);
        g->bevelButton(6)->click();
        g->Lsb_Point()->selectRow(0);
        g->bevelButton(8)->click();
        g->Lsb_Point()->clearSelection();
        g->bevelButton(8)->click();
        QCOMPARE(t->dialogs->messages(), QStringList(3, QStringLiteral("Number of points : 0")));
        for (const auto &call : t->dialogs->calls)
            QVERIFY(call.kind == RecordingDialogs::Kind::Message); // never asked
        QCOMPARE(track->Tb_Good_Points.size(), size_t(39));
        // Load_Carte was not called here, so a page would mean that a refused cut had redrawn the
        // view.
        QVERIFY(view->HTML_Page.isEmpty());
        QCOMPARE(g->Lg_Grid, 39);
    }

    void reportIsShownAndCopied()
    {
        t->app.Thread_Trace = viewTrack(10);
        W_HTMLVisu *view = W_HTMLVisu::instance();
        view->sReportScore = QStringLiteral("Free distance\n12.5 km");
        // The action is called directly, with the report text set by hand, so no score has to be
        // computed first.
        view->Bv_Report_Action();
        W_Message *m = W_Message::ifOpen();
        QVERIFY(m && m->isVisible());
        QCOMPARE(m->tx_Msg()->toPlainText(), view->sReportScore);
        QVERIFY(m->tx_Msg()->isReadOnly());
        QCOMPARE(m->Label1()->text(), QStringLiteral("The contents of this message is copied to clipboard"));
        QCOMPARE(m->Bt_Close()->text(), QStringLiteral("Close"));
        QCOMPARE(QApplication::clipboard()->text(), view->sReportScore);
    }

    // Once the KML window is registered, the globe button opens it for the shown flight.
    void globeButtonOpensTheKmlOptions()
    {
        t->app.Thread_Trace = viewTrack(50);
        W_HTMLVisu *view = W_HTMLVisu::instance();
        view->Ini_Champs();
        registerKmlWindow();
        // Ini_Champs ran before the registration and is not repeated, so registering must itself
        // enable the button of a view already open.
        QVERIFY(view->Bv_GEarth()->isEnabled());
        view->Bv_GEarth()->click();
        W_Kml *options = W_Kml::ifOpen();
        QVERIFY(options);
        QCOMPARE(options->lbPilote->text(), t->app.Thread_Trace->sPilote);
        QCOMPARE(options->bt_Valid->text(), QStringLiteral("Generate"));
        // The opener is static and would outlast this test, leaving the globe button enabled in
        // later views. The options window is deleted here because cleanup does not cover it.
        W_HTMLVisu::setGlobeViewOpener({});
        delete options;
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine takes custom URL schemes only before the application object exists, so this has
    // to stay ahead of QApplication.
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestFlightViewWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_flight_view_windows.moc"
