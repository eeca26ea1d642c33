// The sites window, its actions and commands, the picker and the site sheet, on a real logbook
// with scripted answers to every question.
#include "SiteFixture.h"

#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/OwnTexts.h"
#include "flight/MainListHooks.h"
#include "imports/ImportStarters.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait2.h"
#include "maps/MapView.h"
#include "sites/SiteEntries.h"
#include "sites/SiteListBox.h"
#include "tools/W_Html.h"
#include "sites/SiteWaypoints.h"
#include "sites/W_Site.h"
#include "sites/W_Site_Dlg.h"
#include "sites/W_Site_Fiche_M.h"
#include "waypoints/WaypointFiles.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// A window deleted on close only posts its deletion, and a test function doesn't return to the
// event loop that would carry it out. Sending those events here makes ifOpen() tell the truth
// straight after a close.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Names from top to bottom, so a comparison checks the sorting as well as the content.
QStringList shownNames(const SiteListBox *list)
{
    QStringList out;
    for (int i = 0; i < list->rowCount(); ++i)
        out << list->rowName(i);
    return out;
}

// Clears first, so exactly the given rows end up selected. Each row must exist, because
// topLevelItem gives null past the end.
void selectRows(SiteListBox *list, const QList<int> &rows)
{
    list->clearSelection();
    for (int r : rows)
        list->topLevelItem(r)->setSelected(true);
}

// A file that can't be opened reads as empty, which makes the caller's comparison fail instead of
// stopping the run.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Drives the real windows over the three sites that init stores. Questions take their answers from
// yesNoAnswers in turn, and one without a scripted answer counts as declined; messages() gives the
// texts that were put to the user. The windows are reached through instance() and ifOpen() and
// would outlive a test, so cleanup closes them.
class TestSiteWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<SiteFixture> f;
    // Ids of the three seeded sites, set anew by init for each test.
    qint64 semnoz = 0, montmin = 0, annecy = 0;

    // Closes just these three kinds of window; a test that opens another kind closes it itself.
    // The pointers in the list hold through the loop because the deletions wait for flushDeletes.
    void closeAll()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<W_Site *>(w) || qobject_cast<W_Site_Fiche_M *>(w) || qobject_cast<W_Site_Dlg *>(w))
                w->close();
        flushDeletes();
    }

private slots:
    void init()
    {
        f = std::make_unique<SiteFixture>();
        // Offline is the starting state, so the tests also show which windows work without a
        // connection.
        f->app().internetAvailable = false;
        semnoz = f->site(QStringLiteral("SEMNOZ"), "D", 45.8, 6.1, QStringLiteral("QUINTAL"), QStringLiteral("74600"),
                         QStringLiteral("FRANCE"), QStringLiteral("1650"), QStringLiteral("NO"));
        // MONTMIN is 0.0006 degrees of latitude (about 67 m) and 0.0004 of longitude (about 31 m)
        // from SEMNOZ, close enough for the duplicate search. ANNECY, at 45.9, is some 11 km
        // further north and stays out of it.
        montmin = f->site(QStringLiteral("MONTMIN"), "D", 45.8006, 6.1004, QStringLiteral("TALLOIRES"),
                          QStringLiteral("74210"), QStringLiteral("FRANCE"), QStringLiteral("1250"));
        annecy = f->site(QStringLiteral("ANNECY"), "A", 45.9, 6.1, QStringLiteral("CHAVANOD"), QStringLiteral("74650"),
                         QStringLiteral("FRANCE"), QStringLiteral("450"));
    }
    // The windows go first because they work on the fixture's application and database. The
    // waypoint receiver is global and may hold references to a finished test's variables, so it is
    // emptied too.
    void cleanup()
    {
        closeAll();
        setSiteWaypointReceiver({});
        f.reset();
    }

    void opensWithEverySiteByName()
    {
        W_Site *w = W_Site::instance();
        SiteListBox *list = w->Lst_Sites();
        // The sites were stored in another order, SEMNOZ first, so this order comes from the list.
        QCOMPARE(shownNames(list), (QStringList{QStringLiteral("ANNECY"), QStringLiteral("MONTMIN"), QStringLiteral("SEMNOZ")}));
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("Zip Code"));
        // The postcode column is as wide as its heading needs.
        QVERIFY(list->columnWidth(2) > list->header()->fontMetrics().horizontalAdvance(QStringLiteral("Zip Code")));
        QCOMPARE(list->selectedRowIndexes(), QList<int>{0});
        QCOMPARE(w->PopType()->itemText(0), QStringLiteral("All"));
        QCOMPARE(w->PopType()->itemText(1), QStringLiteral("TO"));
        QVERIFY(w->bv_Filtre()->toolTip().startsWith(u" Syntax is Name + Locality + Zip Code\n"));
        // Take-offs show altitude and orientation in blue, nothing else.
        QCOMPARE(list->topLevelItem(1)->foreground(3).color(), QColor(51, 51, 255));
        QCOMPARE(list->topLevelItem(1)->foreground(4).color(), QColor(51, 51, 255));
        QVERIFY(list->topLevelItem(1)->foreground(0).color() != QColor(51, 51, 255));
        // Row 0 is ANNECY, a landing, so its altitude keeps the ordinary colour.
        QVERIFY(list->topLevelItem(0)->foreground(3).color() != QColor(51, 51, 255));
        // The accessor gives the same window while it is open.
        QCOMPARE(W_Site::instance(), w);
        QVERIFY(f->messages().isEmpty());
    }

    void filterBarAndSearch()
    {
        W_Site *w = W_Site::instance();
        QTest::keyClicks(w->tx_rFiltreLocalite(), QStringLiteral("cha"));
        // The field turns typed letters into capitals, as site names and localities are stored.
        QCOMPARE(w->tx_rFiltreLocalite()->text(), QStringLiteral("CHA"));
        // Return moves on without filtering.
        QTest::keyClick(w->tx_rFiltreLocalite(), Qt::Key_Return);
        QCOMPARE(w->Lst_Sites()->rowCount(), 3);
        w->bv_Filtre()->click();
        // CHA is found in ANNECY's locality, CHAVANOD.
        QCOMPARE(shownNames(w->Lst_Sites()), QStringList{QStringLiteral("ANNECY")});

        // A filter that matches nothing keeps the rows and offers a new site (declined).
        w->tx_rFiltreLocalite()->clear();
        w->tx_rFiltreNom()->setText(QStringLiteral("zz"));
        w->bv_Filtre()->click();
        QCOMPARE(shownNames(w->Lst_Sites()), QStringList{QStringLiteral("ANNECY")});
        QCOMPARE(f->messages(), QStringList{QStringLiteral("Create a site")});
        QVERIFY(!W_Site_Fiche_M::ifOpen());

        // The name filter has to be emptied first, since the filters add up and "ZZ" would still
        // exclude every site.
        w->tx_rFiltreNom()->clear();
        // Entry 1 is TO, which leaves the two sites of type D.
        w->PopType()->setCurrentIndex(1);
        w->bv_Filtre()->click();
        QCOMPARE(shownNames(w->Lst_Sites()), (QStringList{QStringLiteral("MONTMIN"), QStringLiteral("SEMNOZ")}));

        // Text set by the program becomes capitals as well, so the conversion doesn't depend on
        // key presses.
        w->tx_rSimple()->setText(QStringLiteral("sem"));
        QCOMPARE(w->tx_rSimple()->text(), QStringLiteral("SEM"));
        w->bv_Simple()->click();
        // Row 1 of the filtered list, where SEMNOZ follows MONTMIN.
        QCOMPARE(w->Lst_Sites()->selectedRowIndexes(), QList<int>{1});
        // TALLOIRES is the locality of MONTMIN, which is in the list. The simple search looks at
        // names only, and finding none it clears the selection.
        w->Rech_Simple(QStringLiteral("TALLOIRES"));
        QCOMPARE(w->Lst_Sites()->selectedRowIndexes(), QList<int>{});
    }

    void emptyTableOffersANewSite()
    {
        f->exec(QStringLiteral("DELETE FROM Site"));
        // The answer must be ready before instance(), because the question is put while the window
        // opens.
        f->t.dialogs->yesNoAnswers = {true};
        W_Site *w = W_Site::instance();
        QCOMPARE(w->Lst_Sites()->rowCount(), 0);
        QVERIFY(w->Lst_Sites()->isHeaderHidden());
        // The new sheet's map is drawn offline too: no box tells of the connection.
        QCOMPARE(f->messages(), QStringList{QStringLiteral("Create a site")});
        W_Site_Fiche_M *sheet = W_Site_Fiche_M::ifOpen();
        QVERIFY(sheet);
        QCOMPARE(sheet->ModeEdit, SheetMode::AddFromList);
        QCOMPARE(sheet->pID_Site, QStringLiteral("-1"));
        QVERIFY(sheet->tx_Nom()->text().isEmpty());
        QVERIFY(sheet->windowTitle().isEmpty());
    }

    // A right-click on a row outside the selection selects that row before the menu, so that
    // its actions (Delete among them) work on the site clicked; inside a selection of several
    // the selection stays.
    void rightClickActsOnTheRowClicked()
    {
        W_Site *w = W_Site::instance();
        w->show();
        // Rows have a usable place on screen only once the window is shown, and the clicks below
        // are aimed at their centres.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        SiteListBox *list = w->Lst_Sites();
        QObject::disconnect(list, &SiteListBox::contextClicked, w, nullptr); // no real menu here
        QList<int> selectedAtMenu;
        // The selection is noted at the moment the signal arrives. Read after the click, it
        // couldn't show whether the row was selected before the menu or after it.
        connect(list, &SiteListBox::contextClicked, this, [&] { selectedAtMenu = list->selectedRowIndexes(); });
        auto rightClick = [&](int row) {
            // visualItemRect is in the viewport's coordinates, so the click must go to the
            // viewport and not to the list.
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->topLevelItem(row)).center());
        };
        list->selectOnly(0);
        rightClick(2);
        QCOMPARE(selectedAtMenu, QList<int>{2});
        selectRows(list, {0, 1});
        rightClick(1);
        QCOMPARE(selectedAtMenu, (QList<int>{0, 1}));

        // And Delete then names the site clicked.
        list->selectOnly(0);
        rightClick(2);
        // The answer is No because only the name in the question matters here.
        f->t.dialogs->yesNoAnswers = {false};
        w->runAction(W_Site::Action::Del);
        QCOMPARE(f->messages(), QStringList{QStringLiteral("Deleting site  ") + list->rowName(2) + QStringLiteral(" ?")});
    }

    void deletingSitesOneAnswerEach()
    {
        W_Site *w = W_Site::instance();
        selectRows(w->Lst_Sites(), {0, 1, 2});
        // One answer for each selected row, from the top: ANNECY goes, MONTMIN stays, SEMNOZ goes.
        // A No passes over its own site and doesn't stop the rest.
        f->t.dialogs->yesNoAnswers = {true, false, true};
        w->runAction(W_Site::Action::Del);
        QCOMPARE(f->messages(), (QStringList{QStringLiteral("Deleting site  ANNECY ?"), QStringLiteral("Deleting site  MONTMIN ?"),
                                             QStringLiteral("Deleting site  SEMNOZ ?")}));
        QCOMPARE(shownNames(w->Lst_Sites()), QStringList{QStringLiteral("MONTMIN")});

        // Delete all: a No at either question keeps the table.
        f->t.dialogs->yesNoAnswers = {true, false};
        w->Del_All_Sites();
        QCOMPARE(w->Lst_Sites()->rowCount(), 1);
        f->t.dialogs->yesNoAnswers = {true, true};
        // The same deletion through its menu command, now with both questions accepted.
        QVERIFY(MenuBar1::instance().dispatch(QStringLiteral("SitesReset"), w));
        QCOMPARE(w->Lst_Sites()->rowCount(), 0);
        QCOMPARE(f->rows(QStringLiteral("SELECT count(*) FROM Site")).first().first().toInt(), 0);
    }

    void duplicatesOfTheCurrentSite()
    {
        W_Site *w = W_Site::instance();
        selectRows(w->Lst_Sites(), {2}); // SEMNOZ, with MONTMIN 60 m away
        w->runAction(W_Site::Action::Doublons);
        // The list is narrowed to the current site and its neighbours, so ANNECY is no longer
        // shown.
        QCOMPARE(shownNames(w->Lst_Sites()), (QStringList{QStringLiteral("MONTMIN"), QStringLiteral("SEMNOZ")}));
        QCOMPARE(w->Lst_Sites()->selectedRowIndexes(), QList<int>{0});
    }

    // Offline as the tests run: the map of the sites is drawn all the same.
    void mapOfTheSelectedSites()
    {
        W_Site *w = W_Site::instance();
        w->Lst_Sites()->clearSelection();
        w->runAction(W_Site::Action::Map);
        QVERIFY(!W_Html::ifOpen()); // nothing selected: no window, no message
        selectRows(w->Lst_Sites(), {0, 2});
        w->runAction(W_Site::Action::Map);
        QVERIFY(W_Html::ifOpen());
        QVERIFY(W_Html::ifOpen()->HTMLViewer1()->hasView());
        QVERIFY(!W_Html::ifOpen()->Recup_Coord);
        QVERIFY(f->messages().isEmpty());
        // closeAll doesn't look for this window, so it is closed here.
        W_Html::ifOpen()->close();
    }

    void importFromTheSitesMenu()
    {
        // menuHandlers gives the same command without these two calls, and there it ends at the
        // cancelled dialog. Here the import itself has to run, so the registrations come first.
        registerImports();
        registerSites();
        const QString file = QDir(f->app().Wpath).filePath(QStringLiteral("club.csv"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Two sites after the heading line. PLANFAIT is far from the stored ones and is added;
        // "semnoz bis" is 0.0002 degrees from SEMNOZ both ways, under 30 m, and is left out in
        // spite of its different name.
        out.write("POINT_ID;NOM;LAT;LON;ALT;TYPE;;;;;;;;;;;\n"
                  ";planfait;45.86;6.17;1250;Décollage;;O;;;74290;TALLOIRES;FRANCE;;;;\n"
                  ";semnoz bis;45.8002;6.1002;1650;Décollage;;E;;;74600;QUINTAL;FRANCE;;;;\n");
        out.close();
        W_Site *w = W_Site::instance();
        w->chooseOpenFile = [&](const QString &, const QString &, const QString &) { return file; };
        // Emptied so that the comparison after the command shows the command itself set it.
        f->app().Fen_Origine.clear();
        QVERIFY(MenuBar1::instance().dispatch(QStringLiteral("SitesImportFichier"), w));
        QCOMPARE(f->app().Fen_Origine, QStringLiteral("W_Site"));
        // The import goes on after dispatch returns. This wait keeps the event loop turning until
        // the progress window is gone, and only then can the messages and the list be read.
        QTRY_VERIFY_WITH_TIMEOUT(!W_Wait2::ifOpen(), 10000);
        QVERIFY(JobRunner::waitForJobs(5000));
        // The count, then the list again; the chosen file stays; the one near SEMNOZ is passed over.
        QCOMPARE(f->messages(), QStringList{QStringLiteral("1 site forms processed")});
        QCOMPARE(shownNames(w->Lst_Sites()),
                 (QStringList{QStringLiteral("ANNECY"), QStringLiteral("MONTMIN"), QStringLiteral("PLANFAIT"),
                              QStringLiteral("SEMNOZ")}));
        QVERIFY(QFile::exists(file));
    }

    void exportsTheSelectedSites()
    {
        W_Site *w = W_Site::instance();
        const QString path = QDir(f->app().Wpath).filePath(QStringLiteral("out.csv"));
        QStringList asked;
        // Stands in for the file dialog, noting the title and starting folder and giving back a
        // fixed path.
        w->chooseSaveFile = [&](const QString &title, const QString &folder, const QString &) {
            asked << title << folder;
            return path;
        };
        selectRows(w->Lst_Sites(), {0, 2});
        w->runAction(W_Site::Action::Csv); // asks nothing
        QCOMPARE(asked, (QStringList{QStringLiteral("Export sites in"), f->app().Wpath}));
        // The export has no heading line. Types A and D are written out as words, and ANNECY's
        // missing orientation leaves an empty field, so the columns after it keep their places.
        QCOMPARE(fileBytes(path),
                 QStringLiteral(";ANNECY;45.9;6.1;450;Atterrissage;;;;;74650;CHAVANOD;FRANCE;;;;\n"
                                ";SEMNOZ;45.8;6.1;1650;Décollage;;NO;;;74600;QUINTAL;FRANCE;;;;\n")
                     .toUtf8());

        // From the menu, after the count is confirmed; a second export replaces the file.
        selectRows(w->Lst_Sites(), {1});
        f->t.dialogs->yesNoAnswers = {false};
        w->exportFromMenu();
        QCOMPARE(f->messages().last(), QStringLiteral("1  selected sites - Export ?"));
        // The earlier export's two lines are still there, so a refusal leaves the file untouched.
        QCOMPARE(fileBytes(path).count('\n'), 2);
        f->t.dialogs->yesNoAnswers = {true};
        w->exportFromMenu();
        QVERIFY(fileBytes(path).startsWith(";MONTMIN;"));
        // One line and not three: the file was replaced, not added to.
        QCOMPARE(fileBytes(path).count('\n'), 1);
    }

    void sitesBecomeWaypoints()
    {
        W_Site *w = W_Site::instance();
        selectRows(w->Lst_Sites(), {0, 2});
        // Without the manager, into a waypoint file of the user's choice.
        const QString path = QDir(f->app().Wpath).filePath(QStringLiteral("sites.cup"));
        w->chooseSaveFile = [&](const QString &, const QString &, const QString &) { return path; };
        f->t.dialogs->yesNoAnswers = {true};
        w->runAction(W_Site::Action::Wayp);
        QCOMPARE(f->messages(), QStringList{QStringLiteral("2  selected sites - Export ?")});
        // The file is read back with the waypoint decoder, so the test checks what a reader would
        // get and not the exact bytes.
        const WaypointReading cup = Decodage(decodeWaypointFile(fileBytes(path)));
        QCOMPARE(cup.format, WaypointFormat::Cup);
        QCOMPARE(cup.rows.size(), 2);
        // The code is the site's type, the first two letters of its name and its altitude in tens
        // of metres on three digits: A, AN and 450 give AAN045.
        QCOMPARE(cup.rows[0].code.toUpper(), QStringLiteral("AAN045"));
        QCOMPARE(cup.rows[1].desc, QStringLiteral("SEMNOZ"));

        // With the manager: the rows themselves, as stored.
        QList<WaypointRows> handed;
        // Once a receiver is set, the rows go to it and no file is asked for.
        setSiteWaypointReceiver([&](const WaypointRows &rows) { handed << rows; });
        f->t.dialogs->yesNoAnswers = {true};
        w->runAction(W_Site::Action::Wayp);
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed[0].size(), 2);
        // By the same rule D, SE and 1650 give DSE165. The numbers are handed over as text.
        QCOMPARE(handed[0][1], (WaypointRow{QStringLiteral("DSE165"), QStringLiteral("1650"), QStringLiteral("SEMNOZ"),
                                            QStringLiteral("45.8"), QStringLiteral("6.1")}));

        // A refused count changes nothing.
        f->t.dialogs->yesNoAnswers = {false};
        w->runAction(W_Site::Action::Wayp);
        QCOMPARE(handed.size(), 1);
    }

    void editingThroughTheSheet()
    {
        W_Site *w = W_Site::instance();
        // With two rows selected the sheet opens for the first of them, MONTMIN in row 1.
        selectRows(w->Lst_Sites(), {1, 2});
        w->runAction(W_Site::Action::Edit);
        W_Site_Fiche_M *sheet = W_Site_Fiche_M::ifOpen();
        QVERIFY(sheet);
        QCOMPARE(sheet->ModeEdit, SheetMode::EditFromList);
        // The sheet remembers its row, so that Cancel can select it again.
        QCOMPARE(sheet->SiteListIndex, 1);
        QCOMPARE(sheet->tx_Nom()->text(), QStringLiteral("MONTMIN"));
        QCOMPARE(sheet->tx_Lat()->text(), QStringLiteral("45.8006"));
        QVERIFY(sheet->rd_Deco()->isChecked());
        QCOMPARE(sheet->Titre_Depart, QStringLiteral("Open_Page"));
        QVERIFY(f->messages().isEmpty()); // offline, the sheet opens straight onto its map

        // Typed letters become capitals; OK saves and puts the list on the saved site.
        sheet->tx_Nom()->selectAll();
        // The new name sorts before ANNECY, so the site moves from row 1 to row 0. The selection
        // must follow the site and not the old row number.
        QTest::keyClicks(sheet->tx_Nom(), QStringLiteral("aa montmin"));
        QCOMPARE(sheet->tx_Nom()->text(), QStringLiteral("AA MONTMIN"));
        sheet->Bt_OK()->click();
        flushDeletes();
        QVERIFY(!W_Site_Fiche_M::ifOpen());
        QCOMPARE(shownNames(w->Lst_Sites()).first(), QStringLiteral("AA MONTMIN"));
        QCOMPARE(w->Lst_Sites()->selectedRowIndexes(), QList<int>{0});
        // A constant can be expected here because the test application runs on a fixed day.
        QCOMPARE(f->rows(QStringLiteral("SELECT S_Maj FROM Site WHERE S_ID = %1").arg(montmin)).first().first().toString(),
                 QStringLiteral("2015-07-14"));

        // Cancel refills the list and selects the row the sheet came from.
        selectRows(w->Lst_Sites(), {2});
        w->runAction(W_Site::Action::Edit);
        sheet = W_Site_Fiche_M::ifOpen();
        // Emptied behind the sheet's back, so the three rows seen afterwards prove that Cancel
        // filled the list again.
        w->Lst_Sites()->clear();
        sheet->Bt_Cancel()->click();
        flushDeletes();
        QVERIFY(!W_Site_Fiche_M::ifOpen());
        QCOMPARE(w->Lst_Sites()->rowCount(), 3);
        QCOMPARE(w->Lst_Sites()->selectedRowIndexes(), QList<int>{2});
    }

    void sheetRefusesMissingCoordinates()
    {
        W_Site::instance()->Add_New_Site();
        W_Site_Fiche_M *sheet = W_Site_Fiche_M::ifOpen();
        sheet->tx_Nom()->setText(QStringLiteral("X"));
        sheet->tx_Long()->setText(QStringLiteral("6"));
        // Two spaces, not an empty field: blanks count as missing here as they do in
        // checkCoordinates.
        sheet->tx_Lat()->setText(QStringLiteral("  "));
        sheet->Bt_OK()->click();
        flushDeletes();
        QCOMPARE(f->messages().last(), QStringLiteral("Latitude and longitude required"));
        // A refused save leaves the sheet open. The deletions were flushed just before, so a
        // closed sheet would be gone by now.
        QCOMPARE(W_Site_Fiche_M::ifOpen(), sheet);
        sheet->tx_Lat()->setText(QStringLiteral("4-5..2"));
        sheet->Bt_OK()->click();
        QCOMPARE(f->messages().last(), f->app().T(OwnText::siteCoordinatesInvalid));
        // Neither attempt has added a site to the three from init.
        QCOMPARE(f->rows(QStringLiteral("SELECT count(*) FROM Site")).first().first().toInt(), 3);
    }

    void coordinateKeys()
    {
        W_Site_Fiche_M *sheet = W_Site_Fiche_M::instance();
        sheet->show();
        // The comma, the letters and the space are dropped. The minus gets in even at the end,
        // because keys are judged one by one and the number as a whole only when saving.
        QTest::keyClicks(sheet->tx_Lat(), QStringLiteral("45.8,N a-"));
        QCOMPARE(sheet->tx_Lat()->text(), QStringLiteral("45.8-"));
        // Editing keys must get through the same filter: Backspace takes the minus away, Left
        // moves the cursor from 4 to 3, and Up leaves the text alone.
        QTest::keyClick(sheet->tx_Lat(), Qt::Key_Backspace);
        QTest::keyClick(sheet->tx_Lat(), Qt::Key_Left);
        QTest::keyClick(sheet->tx_Lat(), Qt::Key_Up);
        QCOMPARE(sheet->tx_Lat()->text(), QStringLiteral("45.8"));
        QCOMPARE(sheet->tx_Lat()->cursorPosition(), 3);
        // The altitude isn't filtered like the coordinates, so the unit can be typed with it.
        QTest::keyClicks(sheet->tx_Alt(), QStringLiteral("12m"));
        QCOMPARE(sheet->tx_Alt()->text(), QStringLiteral("12m"));
        sheet->tx_Lat()->setFocus();
        QTest::keyClick(sheet->tx_Lat(), Qt::Key_Return);
        // The sheet's own focusWidget is asked, which works even when the window isn't the active
        // one.
        QCOMPARE(sheet->focusWidget(), sheet->tx_Long());
        QTest::keyClick(sheet->tx_Long(), Qt::Key_Return);
        QCOMPARE(sheet->focusWidget(), sheet->tx_Alt());
    }

    void mapTitlesFillThePlace()
    {
        W_Site_Fiche_M *sheet = W_Site_Fiche_M::instance();
        QStringList asked;
        QString answer = QStringLiteral("74290%talloires%France");
        // Answers at once, so the fields can be checked on the line after a title change without
        // waiting. It reads answer by reference, which lets the test change the reply later.
        sheet->geocode = [&](const QString &latLng, QObject *, std::function<void(const QString &)> done) {
            asked << latLng;
            done(answer);
        };
        // The id must be set before Ini_Fiche_Site, which loads the site it names.
        sheet->pID_Site = QString::number(semnoz);
        sheet->Ini_Fiche_Site(SheetMode::EditFromList);
        // The first position after loading a site with its place known is passed over.
        sheet->HTMLViewer1_TitleChanged(QStringLiteral("45.8001%6.1002%1600"));
        QCOMPARE(sheet->tx_Lat()->text(), QStringLiteral("45.8"));
        QVERIFY(asked.isEmpty());
        // A title without a position changes nothing and asks for no place.
        sheet->HTMLViewer1_TitleChanged(QStringLiteral("Leaflet"));
        QCOMPARE(sheet->tx_Lat()->text(), QStringLiteral("45.8"));
        sheet->HTMLViewer1_TitleChanged(QStringLiteral("45.8326%6.8652%1234"));
        // The parts separated by % in the title are joined by a comma for the lookup.
        QCOMPARE(asked, QStringList{QStringLiteral("45.8326,6.8652")});
        QCOMPARE(sheet->tx_Long()->text(), QStringLiteral("6.8652"));
        QCOMPARE(sheet->tx_Alt()->text(), QStringLiteral("1234"));
        QCOMPARE(sheet->tx_Localite()->text(), QStringLiteral("TALLOIRES"));
        QCOMPARE(sheet->tx_CP()->text(), QStringLiteral("74290"));
        QCOMPARE(sheet->tx_Pays()->text(), QStringLiteral("FRANCE"));
        // Two fields empty the altitude; "%%" leaves the place.
        answer = QStringLiteral("%%");
        sheet->HTMLViewer1_TitleChanged(QStringLiteral("46.0%7.0"));
        QCOMPARE(sheet->tx_Alt()->text(), QString());
        QCOMPARE(sheet->tx_Localite()->text(), QStringLiteral("TALLOIRES"));
    }

    void sheetForAFlight()
    {
        const qint64 flight = f->flight(QStringLiteral("Site No 1"), QString());
        int rebuilt = -1;
        mainListHooks().rebuildList = [&](int row, qint64) { rebuilt = row; };
        // Old_Name carries the id of the flight that is to get the new site, and VolListIndex the
        // row of the flight list to go back to.
        const QString argument = QStringLiteral(R"({"mode":3,"pID_Site":"-1","SiteListIndex":-1,"VolListIndex":4,)"
                                                R"("tx_Lat":"45.123456","tx_Long":"6.5","tx_Alt":"1320","Old_Name":"%1"})")
                                     .arg(flight);
        QVERIFY(openSiteSheetForFlight(argument));
        W_Site_Fiche_M *sheet = W_Site_Fiche_M::ifOpen();
        // The six decimals arrive as they were given, without rounding.
        QCOMPARE(sheet->tx_Lat()->text(), QStringLiteral("45.123456"));
        QCOMPARE(sheet->tx_Alt()->text(), QStringLiteral("1320"));
        sheet->tx_Nom()->setText(QStringLiteral("planfait"));
        sheet->rd_Attero()->setChecked(true);
        sheet->Bt_OK()->click();
        flushDeletes();
        // Saving rebuilds the flight list at the row from the argument; -1 would mean that the
        // hook was never called.
        QCOMPARE(rebuilt, 4);
        QCOMPARE(f->rows(QStringLiteral("SELECT V_Site FROM Vol")).first().first().toString(), QStringLiteral("PLANFAIT"));
        QCOMPARE(f->rows(QStringLiteral("SELECT S_Type, S_Alti FROM Site WHERE S_Nom = 'PLANFAIT'")),
                 (QList<QVariantList>{{QStringLiteral("A"), QStringLiteral("1320")}}));
        // The sites window was not opened for it.
        QVERIFY(!W_Site::ifOpen());
        // The hook is global and refers to a variable of this test, so it must not stay set.
        mainListHooks().rebuildList = nullptr;
    }

    void pickerHandsBackOneSite()
    {
        // Makes two columns NULL to see how they come out in the text the picker gives back.
        f->exec(QStringLiteral("UPDATE Site SET S_Pays = NULL, S_Alti = NULL WHERE S_ID = ?"), {annecy});
        W_Site_Dlg *dlg = W_Site_Dlg::instance();
        // The postcode column is laid out at 50 pixels and widened to show its heading whole.
        QVERIFY(dlg->Lst_Sites()->columnWidth(2) >= 50);
        QVERIFY(dlg->Lst_Sites()->columnWidth(2)
                > dlg->Lst_Sites()->header()->fontMetrics().horizontalAdvance(QStringLiteral("Zip Code")));
        QCOMPARE(dlg->bv_Filtre()->toolTip().count(u'\n'), 7);
        // Without Retour_Selection a double-click picks nothing.
        dlg->Lst_Sites_DoubleClick();
        QVERIFY(dlg->pickedId() == std::nullopt);
        dlg->close();
        flushDeletes();

        // chooseSite doesn't return until the picker is done, so the choice is queued beforehand
        // and runs inside the picker's own event loop, when ifOpen() already finds it.
        QTimer::singleShot(0, [] {
            W_Site_Dlg *d = W_Site_Dlg::ifOpen();
            d->Lst_Sites()->selectOnly(0);
            d->Lst_Sites_DoubleClick();
        });
        // The parts are separated by %, and a NULL column gives an empty part, so the positions of
        // the others don't shift.
        QCOMPARE(W_Site_Dlg::chooseSite(nullptr), QStringLiteral("ANNECY%%45.9%6.1%"));
        QCOMPARE(f->app().FinderResLat, QStringLiteral("ANNECY%%45.9%6.1%"));
        flushDeletes();

        QTimer::singleShot(0, [] {
            W_Site_Dlg *d = W_Site_Dlg::ifOpen();
            d->tx_rFiltreNom()->setText(QStringLiteral("sem"));
            d->bv_Filtre()->click();
            // No row is selected by the test this time: the filter has left SEMNOZ alone in the
            // list and selected it.
            d->Lst_Sites_DoubleClick();
        });
        const std::optional<qint64> picked = W_Site_Dlg::chooseSiteId(nullptr);
        QVERIFY(picked);
        QCOMPARE(*picked, semnoz);
        flushDeletes();

        // A filter without a match empties the list and keeps its headings; close picks nothing.
        QTimer::singleShot(0, [] {
            W_Site_Dlg *d = W_Site_Dlg::ifOpen();
            d->tx_rFiltreNom()->setText(QStringLiteral("zz"));
            d->bv_Filtre()->click();
            // Unlike the sites window, which keeps its rows when nothing matches, the picker
            // empties its list.
            QCOMPARE(d->Lst_Sites()->rowCount(), 0);
            QCOMPARE(d->Lst_Sites()->columnCount(), 5);
            d->bv_Close()->click();
        });
        QCOMPARE(W_Site_Dlg::chooseSite(nullptr), QString());
        // The text of the earlier choice must not remain after a picker that was closed without
        // one.
        QVERIFY(f->app().FinderResLat.isEmpty());
        QVERIFY(f->messages().isEmpty());
    }

    void menuHandlers()
    {
        W_Site *w = W_Site::instance();
        f->app().urlSite = QStringLiteral("https://vantil.example");
        f->app().Ini_Aide();
        f->app().Lang = 2;
        QVERIFY(MenuBar1::instance().dispatch(QStringLiteral("AideIndexgénéral"), w));
        QCOMPARE(f->t.urlOpener->opened.last().toString(),
                 QStringLiteral("https://vantil.example/index.php?id=gestion-des-sites"));
        w->Lst_Sites()->clearSelection();
        QVERIFY(MenuBar1::instance().dispatch(QStringLiteral("EditSelectAll"), w));
        QCOMPARE(w->Lst_Sites()->selectedRowIndexes(), (QList<int>{0, 1, 2}));
        // The import commands: a cancelled dialog starts nothing.
        w->chooseOpenFile = [](const QString &, const QString &, const QString &) { return QString(); };
        f->app().Fen_Origine = QStringLiteral("W_Main_Vols");
        QVERIFY(MenuBar1::instance().dispatch(QStringLiteral("SitesImportFichier"), w));
        QVERIFY(MenuBar1::instance().dispatch(QStringLiteral("SitesImportPGE"), w));
        // The commands were handled but stopped at the dialog, before Fen_Origine is set for an
        // import.
        QCOMPARE(f->app().Fen_Origine, QStringLiteral("W_Main_Vols"));
    }

    // The picker carries the shared menu bar above its list, so that its help, about and
    // Select All items are reached from the picker in front.
    void pickerItemsAreReachedFromItsMenuBar()
    {
        f->app().urlSite = QStringLiteral("https://vantil.example");
        f->app().Ini_Aide();
        f->app().Lang = 2;
        W_Site_Dlg *w = W_Site_Dlg::instance();
        w->show();
        w->activateWindow();
        // The items are enabled according to the window in front, so the picker has to be active
        // before they are checked.
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *bar = w->findChild<QMenuBar *>(QStringLiteral("MenuBar1"));
        QVERIFY(bar && bar->isVisible());
        QList<QAction *> shared;
        for (QMenu *m : MenuBar1::instance().menus())
            shared << m->menuAction();
        // Comparing the action pointers shows that the bar holds the shared menus themselves and
        // not copies.
        QCOMPARE(bar->actions(), shared);
        // The list starts below the bar, where the layout puts it below the window's top.
        QCOMPARE(w->Lst_Sites()->mapTo(w, QPoint()).y(), bar->height() + 25);
        MenuBar1 &items = MenuBar1::instance();
        for (const char *item : {"About", "AideIndexgénéral", "Demarrer", "EditSelectAll"}) {
            // The states are worked out again before each check, so they belong to the picker now
            // in front.
            items.updateAllEnabled();
            QVERIFY2(items.item(QString::fromUtf8(item))->isEnabled(), item);
        }
        w->Lst_Sites()->clearSelection();
        items.item(QStringLiteral("EditSelectAll"))->trigger();
        // The shared item acts on the picker's list, since the picker is the active window.
        QCOMPARE(w->Lst_Sites()->selectedRowIndexes(), (QList<int>{0, 1, 2}));
        items.item(QStringLiteral("AideIndexgénéral"))->trigger();
        QCOMPARE(f->t.urlOpener->opened.last().toString(), f->app().HelpRef(0, 2));
        w->close();
    }
};

// Unlike a test without widgets, this one needs the QApplication that QTEST_MAIN creates.
QTEST_MAIN(TestSiteWindows)
#include "test_site_windows.moc"
