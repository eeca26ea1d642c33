// The waypoint manager offscreen: files of each format into the list and back, the row menu
// with the edit dialog, the position message of the map page, the globe viewer and the mail,
// and the sites made from the list.
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/OwnTexts.h"
#include "common/LeadingNumber.h"
#include "common/RunTempFolder.h"
#include "instruments/reversale/CardWaypoints.h"
#include "instruments/skytraxx/SkyWaypoints.h"
#include "logbook/LogbookFixture.h"
#include "mail/W_Mail.h"
#include "main/W_Main.h"
#include "maps/MapView.h"
#include "sites/SiteWaypoints.h"
#include "support/TestData.h"
#include "waypoints/W_Balises_Ed.h"
#include "waypoints/W_Balises_Full.h"
#include "waypoints/W_Balises_Sites.h"
#include "waypoints/WaypointEntries.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

// Each test slot builds its own Rig, which opens the manager window and replaces its file dialogs,
// row menu and look-ups with answers preset by the test. A test sets the next answer, drives the
// window through its widgets or methods, then checks the rows, the dialogs asked for, the messages
// and the files written. Modal edit dialogs are handled by an action queued before the call that
// opens them. The hooks and opener names are reached through static calls, so the Rig takes them
// down again before the next slot starts.
Q_DECLARE_METATYPE(WaypointFormat)

namespace {
// Takes its arguments in the order code, altitude, description, latitude, longitude. All five stay
// text, as in the list itself, so a blank altitude or a coordinate of two spaces can be expressed.
// Decoding as UTF-8 keeps the accented and Cyrillic literals intact.
WaypointRow row(const char *code, const char *alt, const char *desc, const char *lat, const char *lon)
{
    return {QString::fromUtf8(code), QString::fromUtf8(alt), QString::fromUtf8(desc), QString::fromUtf8(lat),
            QString::fromUtf8(lon)};
}

// The third row has a southern latitude and a western longitude, so a format that lost the sign
// would fail the round trip. Tests address these rows by index, so their order matters.
const WaypointRows Four = {row("PLA125", "1259", "Planfait", "45.8634", "6.1725"),
                           row("COL185", "1850", "Col du Lac", "45.9012", "6.4567"),
                           row("ATT050", "500", "Atterro", "-33.5", "-70.25"),
                           row("MON481", "4808", "Mont Blanc", "45.8326", "6.8652")};

// The program with its texts, a logbook, the manager's entries and its dialogs answered by the test.
struct Rig
{
    // The order counts: the language is set before the window is built, and the opener must be
    // registered before it can be opened by name. The dialog hooks come last, so they are in place
    // before a test touches the window.
    Rig()
    {
        App &a = f.app();
        a.Ini_Langues();
        a.Lang = 1;
        // Offline, and the host look-ups (the mail's) never answer: the map is drawn all the same.
        f.t.hostResolver->silent = true;
        registerWaypointManager();
        Openers::open(MainOpeners::BalisesFull);
        manager = W_Balises_Full::ifOpen();
        // The stub notes what the manager asked for and returns the preset path at once, so no
        // native dialog blocks the run. Tests count the entries in `asked` to prove that a dialog
        // was or was not wanted.
        W_Balises_Full::saveFileDialog() = [this](QWidget *, const QString &title, const QString &folder,
                                                  const QString &filter, const QString &suggested) {
            asked.append({title, folder, filter, suggested});
            return saveAnswer;
        };
        W_Balises_Full::openFileDialog() = [this](QWidget *, const QString &title, const QString &folder,
                                                  const QString &filter, const QString &) {
            asked.append({title, folder, filter, QString()});
            return openAnswer;
        };
        // The preset tag is returned only if the menu really offers it. Otherwise the result is
        // empty, as when the user closes the menu without picking.
        W_Balises_Full::menuChoice() = [this](const QStringList &tags, const QStringList &captions) {
            menuCaptions = captions;
            return tags.contains(menuAnswer) ? menuAnswer : QString();
        };
    }
    // The hooks capture `this`, so they are cleared before the Rig goes. The windows are looked up
    // afresh instead of using `manager`, because a test may have deleted or replaced that window,
    // and deleting a null pointer does nothing. The fixture is a member, so it outlives this body
    // and the program still exists while the windows close.
    ~Rig()
    {
        W_Balises_Full::saveFileDialog() = {};
        W_Balises_Full::openFileDialog() = {};
        W_Balises_Full::menuChoice() = {};
        for (QWidget *w : std::initializer_list<QWidget *>{W_Mail::ifOpen(), W_Balises_Sites::ifOpen(),
                                                           W_Balises_Full::ifOpen()})
            delete w;
        for (const QString &name : {MainOpeners::BalisesFull, QStringLiteral("W_Balises_Full.Retour_GPS"),
                                    QStringLiteral("W_Balises_R_USB"), QStringLiteral("W_Balises_W_USB")})
            Openers::remove(name);
    }

    // Writes the bytes under the program's working folder and returns the full path. The QFile
    // closes as the function returns, so the content is on disk before the caller reads it. A
    // failed write aborts the run, since QVERIFY cannot be used in a function that returns a
    // value.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(f.app().Wpath).filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Runs `act` on the edit dialog once it is shown, then lets the caller's modal call return.
    void onEditDialog(std::function<void(W_Balises_Ed *)> act)
    {
        // A zero timer fires only when an event loop runs, here the loop of the modal dialog. So
        // this must be called before the call that opens the dialog, and `act` has to close it or
        // that call does not return.
        QTimer::singleShot(0, [act] {
            W_Balises_Ed *d = W_Balises_Ed::ifOpen();
            QVERIFY(d && d->isVisible());
            act(d);
        });
    }

    // Reads the marker column from top to bottom, so a test can see that the numbers still match
    // the row positions after a deletion or a new list.
    QStringList markers() const
    {
        QStringList out;
        for (int r = 0; r < manager->rowCount(); ++r)
            out.append(manager->cell(r, W_Balises_Full::MarkerColumn));
        return out;
    }

    // The user picks an item of the save pop-up.
    void choose(int item)
    {
        // In Qt, setCurrentIndex does not send `activated`, which is kept for a choice by the
        // user. The signal is therefore emitted by hand after the index is set.
        manager->PopupWrite()->setCurrentIndex(item);
        emit manager->PopupWrite()->activated(item);
    }

    // Answers the most recent look-up and takes it off the queue, so it cannot be answered twice.
    // The reply is skipped if its context is null, and the test fails if nothing is waiting.
    void answerLastLookUp(bool online)
    {
        QVERIFY(!f.t.hostResolver->waiting.isEmpty());
        const auto [context, reply] = f.t.hostResolver->waiting.takeLast();
        if (context)
            reply(online);
    }

    // One entry for each file dialog asked for. The open dialog leaves `suggested` empty.
    struct Ask
    {
        QString title, folder, filter, suggested;
    };
    // Declared first, so it is destroyed last, after the other members.
    LogbookFixture f;
    // Points to the window without owning it. A test that closes the window and gets another must
    // set this again before calling helpers such as markers() or choose().
    W_Balises_Full *manager = nullptr;
    QList<Ask> asked;
    QString saveAnswer, openAnswer, menuAnswer;
    QStringList menuCaptions;
};
} // namespace

class TestWaypointManager : public QObject
{
    Q_OBJECT

private slots:
    void opensOnAnEmptyMapWithTranslatedControls()
    {
        Rig r;
        QVERIFY(r.manager);
        QVERIFY(r.manager->Lsb_Point()->isHidden());
        QVERIFY(!r.manager->bt_NewWayp()->isHidden());
        QCOMPARE(r.manager->pbRead()->text(), QStringLiteral("Read"));
        // Item 0 is the neutral entry that saves nothing, and items 1 to 6 are the file formats.
        QCOMPARE(r.manager->PopupWrite()->count(), 7);
        QCOMPARE(r.manager->PopupWrite()->itemText(6), QStringLiteral("GPX"));
        QCOMPARE(r.manager->PopupNom()->currentIndex(), 0);
        QCOMPARE(r.manager->Lsb_Point()->headerItem()->text(0), QStringLiteral("Turnpoint"));
        // The button again: one window, its list emptied.
        r.manager->showList(Four);
        Openers::open(MainOpeners::BalisesFull);
        QCOMPARE(W_Balises_Full::ifOpen(), r.manager);
        QCOMPARE(r.manager->rowCount(), 0);
        QVERIFY(r.manager->Lsb_Point()->isHidden());
    }

    // Names in other scripts would become "?" in an OziExplorer file: the user is told and may
    // save as GPX instead, save as OziExplorer all the same, or cancel.
    void oziExplorerSaveOffersGpxForOtherScripts()
    {
        Rig r;
        r.manager->showList({Four[0], row("MOS015", "150", "Москва", "55.75", "37.62")});
        r.saveAnswer = QDir(r.f.app().Wpath).filePath(QStringLiteral("Saved"));
        // Answer 0 cancels, so no file dialog follows. Answer 1 saves as OziExplorer and answer 2
        // as GPX. `asked` is cleared in each round, so after the loop it holds only the GPX
        // request.
        for (const int answer : {0, 1, 2}) {
            r.f.t.dialogs->threeAnswers = {answer};
            r.asked.clear();
            // Going back to the neutral item first makes each round a fresh choice of the
            // OziExplorer item.
            r.choose(0);
            r.choose(1);
            QCOMPARE(r.f.t.dialogs->calls.last().kind, RecordingDialogs::Kind::Three);
            // The number in the message counts the rows whose names would be lost: one of the two,
            // the Cyrillic one.
            QCOMPARE(r.f.t.dialogs->calls.last().message, r.f.app().T(OwnText::waypointOziUnkeptNames).arg(1));
            QCOMPARE(r.asked.size(), answer == 0 ? 0 : 1);
        }
        QVERIFY(r.asked[0].filter.contains(QLatin1String("*.gpx")));
        QVERIFY(QFileInfo::exists(r.saveAnswer + QStringLiteral(".wpt")));
        QFile gpx(r.saveAnswer + QStringLiteral(".gpx"));
        QVERIFY(gpx.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(gpx.readAll()).contains(QStringLiteral("<desc>Москва</desc>")));
        // A list in Western European characters alone is saved without a question.
        const qsizetype calls = r.f.t.dialogs->calls.size();
        r.manager->showList(Four);
        r.choose(0);
        r.choose(1);
        QCOMPARE(r.f.t.dialogs->calls.size(), calls);
    }

    // The manager carries the shared menu bar: its help items and the about box are reached
    // with the manager in front.
    void helpItemsAreReachedFromItsMenuBar()
    {
        Rig r;
        r.f.app().urlSite = QStringLiteral("https://vantil.example");
        r.f.app().Ini_Aide();
        r.f.app().Lang = 2;
        r.manager->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(r.manager));
        auto *bar = r.manager->findChild<QMenuBar *>(QStringLiteral("MenuBar1"));
        QVERIFY(bar && bar->isVisible());
        // Collects the actions of the shared menus in order. The comparison is by pointer, so the
        // bar has to hold these very actions and not copies of them.
        QList<QAction *> shared;
        for (QMenu *m : MenuBar1::instance().menus())
            shared << m->menuAction();
        QCOMPARE(bar->actions(), shared);
        // The map and the list start below the bar.
        QVERIFY(r.manager->HTMLViewer1()->mapTo(r.manager, QPoint()).y() >= bar->height());
        MenuBar1 &items = MenuBar1::instance();
        // Triggering a disabled QAction does nothing, so the enabled states are refreshed and
        // checked before the items are used.
        items.updateAllEnabled();
        for (const char *item : {"About", "AideIndexgénéral", "Demarrer"})
            QVERIFY2(items.item(QString::fromUtf8(item))->isEnabled(), item);
        items.item(QStringLiteral("AideIndexgénéral"))->trigger();
        items.item(QStringLiteral("Demarrer"))->trigger();
        // Three items are checked as enabled but only two are triggered, so exactly two addresses
        // are expected, in the order of the triggers.
        QCOMPARE(r.f.t.urlOpener->opened.size(), 2);
        QCOMPARE(r.f.t.urlOpener->opened.at(0).toString(), r.f.app().HelpRef(4, 2));
        QCOMPARE(r.f.t.urlOpener->opened.at(1).toString(), r.f.app().HelpRef(1, 2));
    }

    // `item` is the index in the save pop-up, and `becomesCurrent` tells whether saving makes the
    // new file the manager's current one. OziExplorer and CompeGps both write "wpt", so the
    // extension alone does not tell the reader which of the two it has.
    void eachFormatIsSavedAndReadBack_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("becomesCurrent");
        QTest::newRow("Ozi") << 1 << "wpt" << true;
        QTest::newRow("Kml") << 2 << "kml" << true;
        QTest::newRow("PCX") << 3 << "pcx" << false;
        QTest::newRow("CompeGps") << 4 << "wpt" << false;
        QTest::newRow("SeeYou") << 5 << "cup" << false;
        QTest::newRow("GPX") << 6 << "gpx" << true;
    }
    void eachFormatIsSavedAndReadBack()
    {
        QFETCH(int, item);
        QFETCH(QString, extension);
        QFETCH(bool, becomesCurrent);
        Rig r;
        // The pop-up on an empty list asks nothing.
        r.choose(item);
        QVERIFY(r.asked.isEmpty());
        r.choose(0);

        r.manager->showList(Four);
        // A known current file in the working folder gives the later check a starting point: for
        // formats that do not become current, the path must not end in the saved name.
        r.manager->FolderBalises = r.file(QStringLiteral("origin.gpx"), QByteArray());
        // Edit the second row, delete the first: the rows and markers are renumbered.
        r.manager->Ch_Balises()->setChecked(false);
        r.onEditDialog([](W_Balises_Ed *d) {
            QCOMPARE(d->txDesc()->text(), QStringLiteral("Col du Lac"));
            QCOMPARE(d->txAlt()->text(), QStringLiteral("1850"));
            QCOMPARE(d->txCourt()->text(), QStringLiteral("COL185"));
            d->txDesc()->setText(QStringLiteral("Col des Saisies"));
            d->txAlt()->setText(QStringLiteral("1650"));
            d->txCourt()->setText(QStringLiteral("sai165"));
            d->bt_Valid()->click();
        });
        r.menuAnswer = QStringLiteral("Edit");
        // Does not return until the queued action has confirmed the dialog, so the row can be
        // checked straight afterwards.
        r.manager->rowMenu(1, {});
        QCOMPARE(r.manager->Ed_Ligne, 1);
        QCOMPARE(r.manager->cell(1, W_Balises_Full::CodeColumn), QStringLiteral("SAI165"));
        r.menuAnswer = QStringLiteral("Del");
        r.manager->rowMenu(0, {});
        QCOMPARE(r.manager->rowCount(), 3);
        QCOMPARE(r.markers(), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(r.manager->Nb_gMarkers, 3);
        QCOMPARE(r.manager->Lb_Nb_Wayp()->text(), QStringLiteral("3 waypoints"));
        // The expected content for the read-back, taken after the edit and the deletion: Col des
        // Saisies, Atterro and Mont Blanc, in that order.
        const WaypointRows kept = r.manager->rows();

        r.saveAnswer = QDir(r.f.app().Wpath).filePath(QStringLiteral("Saved"));
        r.choose(item);
        QCOMPARE(r.asked.size(), 1);
        QCOMPARE(r.asked[0].suggested, QStringLiteral("Waypoints"));
        QCOMPARE(r.asked[0].folder, r.f.app().Wpath);
        QCOMPARE(r.asked[0].title, r.f.app().T(129));
        const QString saved = r.saveAnswer + QLatin1Char('.') + extension;
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(r.manager->FolderBalises.endsWith(QStringLiteral("Saved.") + extension), becomesCurrent);

        // Empties the list, so the rows checked below can only have come from the file.
        r.manager->showList({});
        r.openAnswer = saved;
        r.manager->pbRead()->click();
        QCOMPARE(r.asked.last().folder, r.f.app().Wpath);
        QCOMPARE(r.manager->FolderBalises, saved);
        QCOMPARE(r.manager->rowCount(), kept.size());
        for (int k = 0; k < kept.size(); ++k) {
            // Padding and letter case may differ between formats, so neither counts here. The
            // coordinates may differ by less than 0.00002 degrees, about two metres of latitude,
            // to allow for rounding in the file. Altitudes are compared as whole numbers, and the
            // short names are not compared.
            QCOMPARE(r.manager->cell(k, W_Balises_Full::DescColumn).trimmed().toUpper(), kept[k].desc.toUpper());
            QVERIFY(std::fabs(leadingNumber(r.manager->cell(k, W_Balises_Full::LatColumn)) - leadingNumber(kept[k].lat)) < 2e-5);
            QVERIFY(std::fabs(leadingNumber(r.manager->cell(k, W_Balises_Full::LonColumn)) - leadingNumber(kept[k].lon)) < 2e-5);
            QCOMPARE(leadingInt(r.manager->cell(k, W_Balises_Full::AltColumn)), leadingInt(kept[k].alt));
            QCOMPARE(r.manager->cell(k, W_Balises_Full::MarkerColumn), QString::number(k));
        }
        QCOMPARE(r.manager->Nb_gMarkers, int(kept.size()));
        QVERIFY(!r.manager->Lsb_Point()->isHidden());
        QVERIFY(r.f.messages().isEmpty());

        // The same format again saves again; item 0 saves nothing.
        r.saveAnswer = QDir(r.f.app().Wpath).filePath(QStringLiteral("Again.") + extension);
        r.choose(item);
        QVERIFY(QFileInfo::exists(r.saveAnswer));
        r.choose(0);
        // The three requests are the first save, the read and the second save. Item 0 added none.
        QCOMPARE(r.asked.size(), 3);
    }

    void aFileOfNoKnownFormatLeavesTheList()
    {
        Rig r;
        // Copies the sample into the working folder through a lambda that is called on the spot.
        // If the sample cannot be opened the copy is empty, and the row count below fails.
        const QString real = r.file(QStringLiteral("simple.cup"), [] {
            QFile f(testDataPath(QStringLiteral("waypoints/simple.cup")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        r.manager->readFile(real);
        QCOMPARE(r.manager->rowCount(), 8);
        QVERIFY(r.manager->Ch_Balises()->isChecked() == false);
        const WaypointRows before = r.manager->rows();

        // An empty file is passed over in silence: no message, the count label stays and the
        // current file is unchanged. The letter below also leaves the rows alone, but it brings a
        // message and hides the count label.
        r.manager->readFile(r.file(QStringLiteral("empty.wpt"), QByteArray()));
        QCOMPARE(r.manager->rows(), before);
        QCOMPARE(r.manager->FolderBalises, real);
        QVERIFY(r.f.messages().isEmpty());
        QVERIFY(!r.manager->Lb_Nb_Wayp()->isHidden());

        r.manager->readFile(r.file(QStringLiteral("letter.wpt"), QByteArray("Dear pilot,\nnothing here.\n")));
        QCOMPARE(r.manager->rows(), before);
        QCOMPARE(r.f.messages(), QStringList{r.f.app().T(321)});
        QVERIFY(r.manager->Lb_Nb_Wayp()->isHidden());

        // A broken GPX document says why and keeps the list too.
        r.manager->readFile(r.file(QStringLiteral("broken.gpx"),
                                   QByteArray("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"1\" lon=\"2\"><name>A</name>")));
        // The document breaks off after a complete name, inside its first waypoint. That partly
        // read waypoint must not reach the list.
        QCOMPARE(r.manager->rows(), before);
        QCOMPARE(r.f.messages().size(), 2);
    }

    void theRowMenuActsOnTheClickedRow()
    {
        Rig r;
        r.manager->showList(Four);
        // Row 3 is selected and row 1 is clicked, so a click that moved the selection would show.
        r.manager->Lsb_Point()->setCurrentItem(r.manager->Lsb_Point()->topLevelItem(3));
        r.menuAnswer.clear();
        // A right click on any column asks for the menu and leaves the selection.
        const QRect cellRect = r.manager->Lsb_Point()->visualItemRect(r.manager->Lsb_Point()->topLevelItem(1));
        // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not
        // to the tree widget.
        QTest::mouseClick(r.manager->Lsb_Point()->viewport(), Qt::RightButton, {}, cellRect.center());
        QCOMPARE(r.menuCaptions,
                 (QStringList{QStringLiteral("Delete"), QStringLiteral("Position"), QStringLiteral("Edit"), QStringLiteral("New")}));
        QCOMPARE(r.manager->Lsb_Point()->selectedItems(), QList<QTreeWidgetItem *>{r.manager->Lsb_Point()->topLevelItem(3)});
        QCOMPARE(r.manager->rows(), Four);

        // Position: the list makes way for the hint until the page reports the drop.
        r.menuAnswer = QStringLiteral("Coord");
        r.manager->rowMenu(1, {});
        QVERIFY(r.manager->Lsb_Point()->isHidden());
        QVERIFY(!r.manager->LB_Deplacer()->isHidden());
        r.manager->Ch_Balises()->setChecked(true);
        emit r.manager->HTMLViewer1()->waypointMoved(7, 45.1, 6.1, 100); // no such marker
        QVERIFY(r.manager->Lsb_Point()->isHidden());
        // The drop reports the row's own position with the box checked. The short name is derived
        // again from "Col" and 1850 and comes out as COL185, so the whole row is unchanged.
        emit r.manager->HTMLViewer1()->waypointMoved(1, 45.9012, 6.4567, 1850);
        QCOMPARE(r.manager->rows()[1], row("COL185", "1850", "Col du Lac", "45.9012", "6.4567"));
        QVERIFY(!r.manager->Lsb_Point()->isHidden());
        QVERIFY(r.manager->LB_Deplacer()->isHidden());
        QCOMPARE(r.manager->Lsb_Point()->selectedItems(), QList<QTreeWidgetItem *>{r.manager->Lsb_Point()->topLevelItem(1)});
        r.manager->Ch_Balises()->setChecked(false);
        // With the box unchecked only the position and altitude change: PLA125 stays although the
        // altitude is now 40. Coordinates are written with four decimals, so -1.5 becomes
        // "-1.5000".
        emit r.manager->HTMLViewer1()->waypointMoved(0, -1.5, 2.25, 40);
        QCOMPARE(r.manager->rows()[0], row("PLA125", "40", "Planfait", "-1.5000", "2.2500"));

        // New: a fifth row named from the marker count, placed once its marker is dropped.
        r.onEditDialog([](W_Balises_Ed *d) {
            QVERIFY(d->txAlt()->isHidden());
            QVERIFY(!d->lb_Help()->isHidden());
            d->txDesc()->setText(QStringLiteral(" Déco <N> & \"S\" "));
            d->bt_Valid()->click();
        });
        r.menuAnswer = QStringLiteral("New");
        r.manager->rowMenu(2, {});
        QCOMPARE(r.manager->rowCount(), 5);
        // Four markers exist, so the new row is named from the next number, padded to three
        // digits: WP005. Two spaces in each coordinate stand for a waypoint not yet placed.
        QCOMPARE(r.manager->rows()[4], row("WP005", "", " Déco <N> & \"S\" ", "  ", "  "));
        QCOMPARE(r.manager->cell(4, W_Balises_Full::MarkerColumn), QStringLiteral("4"));
        QCOMPARE(r.manager->Nb_gMarkers, 5);
        QCOMPARE(r.manager->Lb_Nb_Wayp()->text(), QStringLiteral("5 waypoints"));
        QVERIFY(r.manager->Lsb_Point()->isHidden());
        r.manager->Ch_Balises()->setChecked(true);
        emit r.manager->HTMLViewer1()->waypointMoved(4, 46, 7, 2000);
        // The box is checked now, so the drop replaces WP005 with the first three characters of
        // the description in capitals, leading space included, and a tenth of the altitude: " DÉ"
        // and 200.
        QCOMPARE(r.manager->rows()[4], row(" DÉ200", "2000", " Déco <N> & \"S\" ", "46.0000", "7.0000"));

        // Cancel on a new waypoint adds nothing and shows the list again.
        r.onEditDialog([](W_Balises_Ed *d) {
            QVERIFY(d->txCourt()->isHidden()); // the name comes with the marker
            d->txDesc()->setText(QStringLiteral("Forgotten"));
            d->bt_Cancel()->click();
        });
        // The menu answer is still "New" from above, so the row given here is not edited.
        r.manager->rowMenu(0, {});
        QCOMPARE(r.manager->rowCount(), 5);
        QCOMPARE(r.manager->Nb_gMarkers, 5);
        QVERIFY(!r.manager->Lsb_Point()->isHidden());
        QVERIFY(r.manager->LB_Deplacer()->isHidden());

        // Deleting the only row left returns to the empty map with the new-list button.
        r.manager->showList({Four[0]});
        r.menuAnswer = QStringLiteral("Del");
        r.manager->rowMenu(0, {});
        QCOMPARE(r.manager->rowCount(), 0);
        QVERIFY(r.manager->Lsb_Point()->isHidden());
        QVERIFY(!r.manager->bt_NewWayp()->isHidden());
        QCOMPARE(r.manager->Nb_gMarkers, 0);
    }

    void theEditDialogDerivesShortNames()
    {
        Rig r;
        r.manager->showList(Four);
        r.manager->Ch_Balises()->setChecked(true);
        r.onEditDialog([](W_Balises_Ed *d) {
            QCOMPARE(d->txDesc()->maxLength(), 17);
            d->txAlt()->setText(QStringLiteral("4808"));
            d->txDesc()->setText(QStringLiteral("Mont Blanc"));
            // Called directly in place of a real change of focus. Setting the texts alone does not
            // derive the short name.
            d->txDesc_LostFocus();
            // The altitude is rounded to tens: 4808 gives 481, where cutting off the last digit
            // would give 480.
            QCOMPARE(d->txCourt()->text(), QStringLiteral("MON481"));
            d->txAlt()->setText(QStringLiteral("abc"));
            QCOMPARE(d->txAlt()->text(), QStringLiteral("ABC"));
            d->txDesc_LostFocus();
            // An altitude that is not a number counts as zero and still fills three digits.
            QCOMPARE(d->txCourt()->text(), QStringLiteral("MON000"));
            d->txAlt()->setText(QStringLiteral("  "));
            d->txCourt()->setText(QStringLiteral("KEPT"));
            d->txDesc_LostFocus();
            // With a blank altitude nothing is derived and the typed name stays.
            QCOMPARE(d->txCourt()->text(), QStringLiteral("KEPT"));
            d->txAlt()->setText(QStringLiteral("4808"));
            d->txDesc()->setText(QStringLiteral("  Mont Blanc  "));
            // Confirming does not derive the name either: KEPT is stored although the altitude is
            // filled in again, and the spaces around the description are kept.
            d->bt_Valid()->click();
        });
        r.manager->Modif_Nom(3);
        QCOMPARE(r.manager->rows()[3], row("KEPT", "4808", "  Mont Blanc  ", "45.8326", "6.8652"));
    }

    void theGlobeViewerAndTheMailGetAKmlOfTheList()
    {
        Rig r;
        r.manager->bt_GE()->click();
        QVERIFY(r.f.t.urlOpener->opened.isEmpty()); // an empty list shows nothing
        r.manager->showList(Four);
        // The file need not exist. Only its base name is used here, as the document name in the
        // KML.
        r.manager->FolderBalises = QStringLiteral("/somewhere/Alpes.gpx");
        r.manager->bt_GE()->click();
        QCOMPARE(r.f.t.urlOpener->opened.size(), 1);
        const QString globe = r.f.t.urlOpener->opened.first().toLocalFile();
        QCOMPARE(QFileInfo(globe).fileName(), QStringLiteral("temp.kml"));
        QCOMPARE(QFileInfo(globe).absolutePath(), QFileInfo(runTempFolder()).absoluteFilePath());
        QFile kml(globe);
        QVERIFY(kml.open(QIODevice::ReadOnly));
        const QByteArray text = kml.readAll();
        QVERIFY(text.contains("<name>Alpes</name>"));
        // The KML is decoded again with the program's own reader, which shows that it holds all
        // four rows and can be loaded.
        QCOMPARE(Decodage(QString::fromUtf8(text)).rows.size(), 4);
        // Writing the temporary file must not make it the manager's current file.
        QCOMPARE(r.manager->FolderBalises, QStringLiteral("/somewhere/Alpes.gpx"));

        r.manager->bt_Envoi()->click();
        QVERIFY(!W_Mail::ifOpen()); // not before the look-up answers
        r.answerLastLookUp(true);
        W_Mail *mail = W_Mail::ifOpen();
        QVERIFY(mail);
        QCOMPARE(QFileInfo(mail->Fichier).fileName(), QStringLiteral("waypoints.kml"));
        QCOMPARE(mail->Type_Envoi, QStringLiteral("WAYP"));
        QVERIFY(mail->tx_Body()->toPlainText().isEmpty());
        QCOMPARE(Decodage(QString::fromUtf8([&] {
                     QFile f(mail->Fichier);
                     return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                 }())).rows.size(), 4);
        // Closes the window, so the offline check below cannot find this one still open.
        delete mail;

        // Offline: the message, and no mail window.
        r.manager->bt_Envoi()->click();
        r.answerLastLookUp(false);
        QVERIFY(!W_Mail::ifOpen());
        QVERIFY(r.f.messages().contains(r.f.app().T(382)));
    }

    // The instruments' waypoint windows and the sites window reach the list through the hooks the
    // manager installs: its rows only while it is open, files and sites shown in its list.
    void otherWindowsHandTheirWaypointsOver()
    {
        Rig r;
        // The hooks must also cope with no window being open, giving no rows and no file name.
        // `r.manager` dangles from here until it is set again below.
        delete r.manager;
        QVERIFY(skyWaypointManager().rows().isEmpty());
        QVERIFY(waypointManagerLink().rows().isEmpty());
        QVERIFY(waypointManagerLink().currentFile().isEmpty());

        const QString cup = testDataPath(QStringLiteral("waypoints/simple.cup"));
        QFile file(cup);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The content is handed over as text, so the path serves only as the current file name and
        // need not exist. The call opens a new manager window.
        skyWaypointManager().load(QStringLiteral("/media/SKY/waypoints/SIMPLE.CUP"), QString::fromUtf8(file.readAll()));
        W_Balises_Full *manager = W_Balises_Full::ifOpen();
        QVERIFY(manager && manager->isVisible());
        r.manager = manager; // the rig reads and closes the window that is open now
        QVERIFY(manager->rowCount() > 0);
        QCOMPARE(waypointManagerLink().rows(), manager->rows());
        QCOMPARE(waypointManagerLink().currentFile(), QStringLiteral("/media/SKY/waypoints/SIMPLE.CUP"));
        waypointManagerLink().setCurrentFile(QStringLiteral("/media/CARD/WPTS/ALPES.WPT"));
        QCOMPARE(manager->FolderBalises, QStringLiteral("/media/CARD/WPTS/ALPES.WPT"));

        // The rows received replace the earlier list instead of being added to it, and the markers
        // start again from 0.
        siteWaypointReceiver()(Four);
        QCOMPARE(skyWaypointManager().rows(), Four);
        QCOMPARE(r.markers(), (QStringList{"0", "1", "2", "3"}));
    }

    void theListBecomesSites()
    {
        Rig r;
        // The fifth row has no position and the last has no description. Neither becomes a site,
        // so four of the six rows are stored.
        r.manager->showList(Four + WaypointRows{row("WP005", "", "Never placed", "  ", "  "), row("X", "1", "", "1", "1")});
        // The first click is answered with no and must open nothing. The second is answered with
        // yes.
        r.f.t.dialogs->yesNoAnswers = {false};
        r.manager->bt_Sites()->click();
        QVERIFY(!W_Balises_Sites::ifOpen());
        r.f.t.dialogs->yesNoAnswers = {true};
        r.manager->bt_Sites()->click();
        W_Balises_Sites *sites = W_Balises_Sites::ifOpen();
        QVERIFY(sites);
        // Neither type is preselected, so the test has to choose one before confirming.
        QVERIFY(!sites->rd_Deco()->isChecked() && !sites->rd_Attero()->isChecked());
        sites->tx_Localite()->setText(QStringLiteral("annecy"));
        QCOMPARE(sites->tx_Localite()->text(), QStringLiteral("ANNECY"));
        sites->tx_Comment()->setPlainText(QStringLiteral("from the list"));
        sites->rd_Deco()->setChecked(true);
        sites->Bt_OK()->click();
        // Waits with the event loop running, because the window may be deleted only after the
        // click has returned.
        QTRY_VERIFY(!W_Balises_Sites::ifOpen());
        QCOMPARE(r.f.messages().last(), QStringLiteral("4 ") + r.f.app().T(78));
        const QList<QVariantList> stored =
            r.f.rows(QStringLiteral("SELECT S_Nom, S_Localite, S_Type, S_Commentaire, S_Maj FROM Site ORDER BY S_ID"));
        QCOMPARE(stored.size(), 4);
        // The query sorts by S_ID, so index 1 is the second row of the list. The name is stored in
        // capitals, and the checked rd_Deco button gives the type "D".
        QCOMPARE(stored[1], (QVariantList{QStringLiteral("COL DU LAC"), QStringLiteral("ANNECY"), QStringLiteral("D"),
                                          QStringLiteral("from the list"), QStringLiteral("2015-07-14")}));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included at the
// end. Without it the meta-object code is missing and the program does not link.
QTEST_MAIN(TestWaypointManager)
#include "test_waypoint_manager.moc"
