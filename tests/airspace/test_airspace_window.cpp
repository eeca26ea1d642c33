// The airspace window offscreen (no web engine: the map pages are checked in their files): its
// states, opening a file or its zone database, the tree and its marks, the selection, export and
// merge read back by the parser, drawing and the drawn-zone dialog, and the instrument copies.
#include "airspace/AirspaceEntries.h"
#include "airspace/AirspaceFileDialog.h"
#include "airspace/AirspaceTransfers.h"
#include "airspace/OpenAirLib.h"
#include "airspace/OpenAirParser.h"
#include "airspace/W_OpenDraw.h"
#include "airspace/W_OpenGeo.h"
#include "airspace/ZoneDatabase.h"
#include "app/MenuBar1.h"
#include "app/OwnTexts.h"
#include "instruments/VolumeInstruments.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait2.h"
#include "maps/MapView.h"
#include "support/TestApp.h"
#include "support/SmallVolume.h"
#include "support/TestData.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Four zones: two of class A (floors 304 and 2500 m), a circle CTR and a D far to the south.
const char *const SetText =
    "* window test set\r\n"
    "AC A\r\nAN Alpha One\r\nAL 1000ft\r\nAH FL100\r\n"
    "DP 45:00:00 N 006:00:00 E\r\nDP 45:10:00 N 006:00:00 E\r\nDP 45:10:00 N 006:10:00 E\r\n"
    "AC A\r\nAN Alpha Two\r\nAL 2500 m\r\nAH FL150\r\n"
    "DP 46:00:00 N 007:00:00 E\r\nDP 46:10:00 N 007:00:00 E\r\nDP 46:10:00 N 007:10:00 E\r\n"
    "AC CTR\r\nAN Control \"Zone\"\r\nAL SFC\r\nAH 3000ft\r\nV X=45:05:00 N 006:05:00 E\r\nDC 2\r\n"
    "AC D\r\nAN Delta\r\nAL 500 m\r\nAH 2000 m\r\n"
    "DP 44:00:00 N 005:00:00 E\r\nDP 44:10:00 N 005:00:00 E\r\nDP 44:10:00 N 005:10:00 E\r\n";

// Its one zone has class W, which the window's set lacks, so its arrival shows as a new class in
// the tree. The comment line at the top tells whether a merge carries over the text of the file or
// only its zones.
const char *const AddedText = "* added file\r\nAC W\r\nAN Wave\r\nAL 1000 m\r\nAH 4000 m\r\n"
                              "DP 47:00:00 N 008:00:00 E\r\nDP 47:10:00 N 008:00:00 E\r\nDP 47:10:00 N 008:10:00 E\r\n";

// A file that cannot be opened reads as empty, just like an empty one. A check that some text is
// absent therefore proves little unless another check finds something in the same file.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the file as the program would, through openAirText and the parser, and gives the names in
// file order, so the tests compare what a later opening would find and not the exact bytes.
QStringList zoneNames(const QString &file)
{
    QStringList out;
    for (const ZA &z : readOpenAir(openAirText(readBytes(file))).zones)
        out << z.Name;
    return out;
}

// One text per class, such as "A(2):Alpha One,Alpha Two". The texts are sorted, so the order of
// the classes in the tree does not matter, while the zones of a class keep theirs. The size of the
// list is the number of classes shown.
QStringList treeTexts(const W_OpenGeo *w)
{
    QStringList out;
    QTreeWidget *tree = w->TreeView1();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *c = tree->topLevelItem(i);
        QStringList zones;
        for (int j = 0; j < c->childCount(); ++j)
            zones << c->child(j)->text(0);
        out << c->text(0) + u':' + zones.join(u',');
    }
    out.sort();
    return out;
}

// The first class whose caption starts with the prefix, or null when there is none, so a test can
// wait for a class to appear. Captions carry their count, as in "A(2)", and a prefix of "A("
// matches class A but no longer name that starts with A.
QTreeWidgetItem *classNode(const W_OpenGeo *w, const QString &prefix)
{
    QTreeWidget *tree = w->TreeView1();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).startsWith(prefix))
            return tree->topLevelItem(i);
    return nullptr;
}

// Asks the database that the window has open, not the tree: the two can differ, since unchecking a
// class marks its zones hidden while their own boxes stay checked. Visu is compared as the text
// '1'.
QStringList visibleNames()
{
    QStringList out;
    QSqlQuery q(openAirLib().Db_Zones());
    q.exec(QStringLiteral("SELECT Name FROM Zones WHERE Visu = '1' ORDER BY Name"));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The volumes of a test: folders standing for mounted instruments, all of a card's size.
// Folders standing for mounted volumes, all of one size.
class FolderVolumes : public VolumeProvider
{
public:
    // The size is in kilobytes and is given for every root alike. It defaults to 0 for tests where
    // the size does not matter. setVolumeProvider takes ownership, so each change of volumes in a
    // test hands over a new object.
    explicit FolderVolumes(QStringList r, qint64 kb = 0) : list(std::move(r)), kb(kb) {}
    QStringList roots() const override { return list; }
    qint64 totalKb(const QString &) const override { return kb; }
    QStringList list;
    qint64 kb;
};

} // namespace

// The windows, the open database, the file chooser and the volume provider are shared by the whole
// program. Nearly every test therefore starts with a Home, which sets them up and, on leaving the
// test, takes them down again. Since no web engine runs here, the tests play the page's part by
// calling HTMLViewer1_TitleChanged, and read the written map file to see what would be shown.
class TestAirspaceWindow : public QObject
{
    Q_OBJECT

    // One program home per test: a work folder, a folder holding the set's OpenAir file.
    struct Home
    {
        TestApp t;
        QString work, sets, setFile;
        QStringList answers; // paths the file dialogs give, in order
        // Every request made to the file chooser, so that a test can check the folder and filter
        // offered, or that no question was asked.
        QList<AirspaceFileAsk> asked;

        // Gives the program a work folder and a finder position, and writes the set to a folder
        // apart from the work folder, so that a database made beside the OpenAir file is not
        // confused with files written under Airspace.
        Home()
        {
            work = t.home.path(QStringLiteral("Vantil"));
            sets = t.home.path(QStringLiteral("sets"));
            QDir().mkpath(work);
            QDir().mkpath(sets);
            t.app.Ini_Langues();
            t.app.Lang = 1;
            t.app.Wpath = work;
            t.app.FinderLat = QStringLiteral("45.863");
            t.app.FinderLong = QStringLiteral("6.1725");
            setFile = QDir(sets).filePath(QStringLiteral("alps.txt"));
            writeFile(setFile, SetText);
            // Stands in for the file dialogs: each request is noted and takes the next answer, and
            // an empty path, as from a cancelled dialog, is given when none is left. The function
            // keeps this, so the destructor must replace it.
            setAirspaceFileChooser([this](const AirspaceFileAsk &ask) {
                asked << ask;
                return answers.isEmpty() ? QString() : answers.takeFirst();
            });
        }
        // Runs before the members are destroyed, so the application and its temporary folder still
        // exist. The windows go first, then the running jobs are awaited, and only then are the
        // wait window and the database closed. Deleting the null that ifOpen() gives for a window
        // that is not open does nothing.
        ~Home()
        {
            delete W_OpenDraw::ifOpen();
            delete W_OpenGeo::ifOpen();
            JobRunner::waitForJobs(10000);
            delete W_Wait2::ifOpen();
            openAirLib().closeDbz();
            setAirspaceFileChooser({});
            setVolumeProvider({});
            openAirLib().reverbinCandidates.clear();
        }

        // The window with the set shown, decoded by its job under the wait window.
        W_OpenGeo *openSet()
        {
            W_OpenGeo *w = W_OpenGeo::instance();
            w->show();
            w->Open_Dbz(setFile);
            // A failed QTRY macro executes a return without a value, which a function returning a
            // pointer cannot hold, so the wait sits in a lambda. On a timeout the failure is
            // recorded and the window is still returned.
            [&] { QTRY_VERIFY_WITH_TIMEOUT(w->TreeView1()->isVisible() || w->TreeView1()->topLevelItemCount() > 0, 15000); }();
            return w;
        }
    };

private slots:
    void initTestCase() { registerAirspace(); }

    void emptyWindowAndCaptions()
    {
        Home h;
        // Set before the window is made, so that it is built with the French captions checked
        // below; Home itself chooses language 1.
        h.t.app.Lang = 2;
        h.t.app.Ini_Aide();
        W_OpenGeo *w = W_OpenGeo::instance();
        w->show();
        QVERIFY(w->bt_Open()->isVisible() && w->bt_Draw()->isVisible() && w->bv_Close()->isVisible());
        // The casts give the list one element type, as the widgets are of different classes. On a
        // failure the object name tells which one was visible.
        for (QWidget *hidden : {static_cast<QWidget *>(w->HTMLViewer1()), static_cast<QWidget *>(w->TreeView1()),
                                static_cast<QWidget *>(w->Rect_Wait()), static_cast<QWidget *>(w->Rect_Haut()),
                                static_cast<QWidget *>(w->Rect_Limite()), static_cast<QWidget *>(w->Rect_Actu()),
                                static_cast<QWidget *>(w->Rect_GPS()), static_cast<QWidget *>(w->Rect_SkyCopy()),
                                static_cast<QWidget *>(w->Rect_Disque()), static_cast<QWidget *>(w->Rect_ficName()),
                                static_cast<QWidget *>(w->Rect_Draw())})
            QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
        // With no set open the limit is a height above any zone; opening a set replaces it with
        // the highest floor found.
        QCOMPARE(w->tx_Limite()->text(), QStringLiteral("99999"));
        QCOMPARE(w->CaracNumeriques.size(), 17);
        // The accepted keys end with control characters, among them 8 (backspace), 9 (tab) and 13
        // (return), so that the field can still be edited and left from the keyboard.
        QCOMPARE(w->CaracNumeriques.right(6), QString(QChar(3)) + QChar(8) + QChar(9) + QChar(13) + QChar(28) + QChar(29));
        QCOMPARE(w->bt_Draw()->text(), QStringLiteral("Dessiner"));
        QCOMPARE(w->Lb_Limite()->text(), QStringLiteral("Plancher max"));
        QCOMPARE(w->bt_Fusion()->text(), QStringLiteral("Fusion"));
        QCOMPARE(w->bt_Open()->text(), QStringLiteral("OpenAir"));

        // The help item opens the airspace page in the user's language; closing with no set
        // asks nothing.
        QVERIFY(MenuBar1::instance().dispatch(QStringLiteral("AideIndexgénéral"), w));
        QCOMPARE(h.t.urlOpener->opened.size(), 1);
        QCOMPARE(h.t.urlOpener->opened.front().toString(), h.t.app.urlSite + QStringLiteral("/index.php?id=zones-aeriennes"));
        w->bv_Close()->click();
        // The closed window is deleted later, when the event loop gets to it. The test does not
        // return to a loop, so it has the pending deletions carried out here, before asking
        // whether the window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!W_OpenGeo::ifOpen());
        QVERIFY(h.t.dialogs->calls.isEmpty());
    }

    // Follows one file through its life: decoded on the first opening, read from its database
    // while unchanged, and decoded again once its content differs. The presence of the wait window
    // right after Open_Dbz tells which way was taken.
    void openDecodesOnceThenReusesItsDatabase()
    {
        Home h;
        h.t.app.WOpenAir = h.t.home.path(QStringLiteral("gone"));
        h.answers << h.setFile;
        W_OpenGeo *w = W_OpenGeo::instance();
        w->show();
        w->bt_Open()->click();
        QCOMPARE(h.asked.size(), 1);
        QCOMPARE(h.asked.front().folder, h.t.app.paths.documents); // the stored folder is gone
        // OpenAir files go by several names; any file can be chosen.
        QCOMPARE(h.asked.front().filter, QStringLiteral("OpenAir (*.txt *.openair *.air);;") + h.t.app.T(OwnText::airspaceAllFiles));
        QVERIFY(W_Wait2::ifOpen()); // decoding
        // The caption is the plain file name while the job runs. Afterwards it becomes the base
        // name with a time in seconds, as in "alps [ … s ]".
        QCOMPARE(w->Lb_FicName()->text(), QStringLiteral("alps.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(w->TreeView1()->topLevelItemCount() > 0, 15000);
        // The database lies beside the OpenAir file and has its base name.
        const QString dbz = QDir(h.sets).filePath(QStringLiteral("alps.dbz"));
        QVERIFY(QFileInfo::exists(dbz));
        QCOMPARE(h.t.app.WOpenAir, h.sets);
        QCOMPARE(w->CurrDbz, dbz);
        QCOMPARE(h.t.app.LastOpenAir, dbz);
        QCOMPARE(h.t.app.recentOpenAir, dbz);
        QVERIFY(w->Lb_FicName()->text().startsWith(QStringLiteral("alps [")));
        QVERIFY(w->Lb_FicName()->text().endsWith(QStringLiteral(" s ]")));
        QCOMPARE(treeTexts(w), QStringList({QStringLiteral("A(2):Alpha One,Alpha Two"), QStringLiteral("CTR(1):Control \"Zone\""),
                                            QStringLiteral("D(1):Delta")}));
        QCOMPARE(classNode(w, QStringLiteral("CTR"))->foreground(0).color(), QColor(0xFF, 0, 0));
        // The highest floor of the set, Alpha Two's 2500 m, so that no zone is left out at first.
        // The other floors are 304, 0 and 500 m.
        QCOMPARE(w->tx_Limite()->text(), QStringLiteral("2500"));
        QVERIFY(w->Rect_Haut()->isVisible() && w->bt_Selection()->isVisible() && !w->bt_ValidSelect()->isVisible());
        QVERIFY(w->Rect_Limite()->isVisible() && w->Rect_Actu()->isVisible() && w->Rect_Disque()->isVisible()
                && w->Rect_GPS()->isVisible() && w->Rect_ficName()->isVisible() && !w->Rect_SkyCopy()->isVisible());
        QVERIFY(h.t.dialogs->calls.isEmpty());

        // A zone hidden, then the file opened again: no decoding, every zone shown again.
        classNode(w, QStringLiteral("D"))->child(0)->setCheckState(0, Qt::Unchecked);
        // Unchecking a single zone writes its mark to the database at once, with no refresh
        // needed.
        QCOMPARE(visibleNames().size(), 3);
        // The first decoding must be over and its wait window gone, or the checks below could not
        // tell it from a new one.
        JobRunner::waitForJobs(10000);
        QTRY_VERIFY(!W_Wait2::ifOpen());
        w->Open_Dbz(h.setFile); // the file unchanged: only the database is read
        QVERIFY(!W_Wait2::ifOpen());
        // Opening shows all zones again, even those hidden in the same database a moment before.
        QCOMPARE(visibleNames().size(), 4);
        QCOMPARE(treeTexts(w).size(), 3);
        // The database itself, as the recent-file entry gives it.
        w->Open_Dbz(dbz);
        QVERIFY(!W_Wait2::ifOpen());
        // Given the database, the window still takes the base name of the file as the name of the
        // set.
        QCOMPARE(w->CurrOpenFile, QStringLiteral("alps"));
        QCOMPARE(treeTexts(w).size(), 3);
        // The file downloaded again with a new zone: opened, it is decoded again and the new
        // zone shows, from the file or from its database chosen directly.
        for (const QString &chosen : {h.setFile, dbz}) {
            // The second round adds one more comment line. Without it the file would be the same
            // as the one decoded in the first round, and its database would still be current.
            writeFile(h.setFile, QByteArray(SetText) + AddedText + (chosen == dbz ? "* again\r\n" : ""));
            w->Open_Dbz(chosen);
            QVERIFY(W_Wait2::ifOpen());
            QTRY_VERIFY_WITH_TIMEOUT(treeTexts(w).size() == 4, 15000);
            QVERIFY(treeTexts(w).contains(QStringLiteral("W(1):Wave")));
            JobRunner::waitForJobs(10000);
            QTRY_VERIFY(!W_Wait2::ifOpen());
            // Checked after the jobs have ended, when the database has been written and can be
            // compared with the file it was made from.
            QVERIFY(dbzIsCurrent(dbz, h.setFile));
        }
        // The tree gives each zone its limits.
        QCOMPARE(classNode(w, QStringLiteral("A("))->child(0)->text(1), QStringLiteral("304 m - FL 100"));
        QCOMPARE(classNode(w, QStringLiteral("CTR"))->child(0)->text(1), QStringLiteral("SFC - 914 m"));
        QVERIFY(h.t.dialogs->calls.isEmpty());
    }

    void fileWithoutZonesOrEmpty()
    {
        Home h;
        const QString none = QDir(h.sets).filePath(QStringLiteral("none.txt"));
        // The AN record has no AC before it, so it makes no zone and the file counts as having
        // none.
        writeFile(none, "* only a comment\r\nAN nothing\r\n");
        W_OpenGeo *w = W_OpenGeo::instance();
        w->Open_Dbz(none);
        QTRY_VERIFY_WITH_TIMEOUT(!h.t.dialogs->calls.isEmpty(), 15000);
        QCOMPARE(h.t.dialogs->messages(), QStringList{h.t.app.T(526)});
        // The window is not shown in this test, so isVisible() would be false for any child.
        // isVisibleTo(w) asks whether the child would show if the window did.
        QVERIFY(!w->TreeView1()->isVisibleTo(w) && !w->Rect_ficName()->isVisibleTo(w));
        JobRunner::waitForJobs(10000);
        QTRY_VERIFY(!W_Wait2::ifOpen());

        const QString empty = QDir(h.sets).filePath(QStringLiteral("empty.txt"));
        writeFile(empty, QByteArray());
        // An empty file starts no job and says nothing: the number of messages stays at the one of
        // the file before.
        w->Decodage_OA(empty);
        QVERIFY(!W_Wait2::ifOpen());
        QCOMPARE(h.t.dialogs->calls.size(), 1);

        // A file with an unreadable record: the other zones shown, the line named.
        const QString broken = QDir(h.sets).filePath(QStringLiteral("broken.txt"));
        QVERIFY(QFile::copy(testDataPath(QStringLiteral("openair/broken.txt")), broken));
        w->Open_Dbz(broken);
        QTRY_VERIFY_WITH_TIMEOUT(h.t.dialogs->calls.size() == 2, 15000);
        QVERIFY(w->TreeView1()->topLevelItemCount() > 0);
        const QString told = h.t.dialogs->messages().last();
        QVERIFY(told.startsWith(h.t.app.T(OwnText::airspaceLinesUnread) + u'\n'));
        // Each unread record is named with its line number in the file and its text, under a first
        // line that introduces the list.
        QVERIFY(told.contains(QStringLiteral("\nLine 9: XX SFC")));
        JobRunner::waitForJobs(10000);
        QTRY_VERIFY(!W_Wait2::ifOpen());
    }

    // Unchecking a class marks all its zones hidden; the tree keeps its checks, the map changes
    // with the refresh; the floor limit keeps the higher zones off the map.
    void classToggleAndFloorLimit()
    {
        Home h;
        W_OpenGeo *w = h.openSet();
        // With the bracket, the prefix can match class A alone.
        QTreeWidgetItem *a = classNode(w, QStringLiteral("A("));
        a->setCheckState(0, Qt::Unchecked);
        QCOMPARE(visibleNames(), QStringList({QStringLiteral("Control \"Zone\""), QStringLiteral("Delta")}));
        // The zones' own boxes stay checked, so here the tree and the marks in the database differ
        // on purpose.
        QCOMPARE(a->child(0)->checkState(0), Qt::Checked);
        // The path of the page file that the map is shown from. Reading it tells which zones the
        // map holds without a web engine.
        const QString page = openAirLib().Fichier_Carte;
        QVERIFY(readBytes(page).contains("Alpha One"));
        w->bt_RefreshMap()->click();
        QVERIFY(!readBytes(page).contains("Alpha One"));
        QVERIFY(readBytes(page).contains("Delta"));

        // One zone of the hidden class shown again: the only one of its class on the map.
        a->child(1)->setCheckState(0, Qt::Unchecked);
        // The box was still checked although the zone was marked hidden. Setting it to checked
        // again would be no change and give no signal, so it is unchecked first.
        a->child(1)->setCheckState(0, Qt::Checked);
        w->Refresh_Map();
        QVERIFY(readBytes(page).contains("Alpha Two"));
        QVERIFY(!readBytes(page).contains("Alpha One"));

        // The floor limit: typed keys filtered, and Delta (500 m) left out under 400.
        w->tx_Limite()->setFocus();
        w->tx_Limite()->selectAll();
        // Typed over the selected 2500: the letters and the minus sign are refused and the three
        // digits make 400.
        QTest::keyClicks(w->tx_Limite(), QStringLiteral("4a-0x0"));
        QCOMPARE(w->tx_Limite()->text(), QStringLiteral("400"));
        // An arrow key types nothing, backspace takes the last 0 away and a point is accepted, so
        // 400 becomes "40.".
        QTest::keyClick(w->tx_Limite(), Qt::Key_Up);
        QTest::keyClick(w->tx_Limite(), Qt::Key_Backspace);
        QTest::keyClick(w->tx_Limite(), Qt::Key_Period);
        QCOMPARE(w->tx_Limite()->text(), QStringLiteral("40."));
        // Set by code, the text does not pass through the key filter.
        w->tx_Limite()->setText(QStringLiteral("400"));
        w->bt_RefreshMap()->click();
        QVERIFY(!readBytes(page).contains("Delta"));
        QVERIFY(readBytes(page).contains("Control"));
        // The limit narrows the map alone: the tree keeps its three classes.
        QCOMPARE(treeTexts(w).size(), 3);

        // Closing by the button shows every zone again in the file.
        w->bv_Close()->click();
        // A second connection, under its own name, reads the file itself after the window has
        // closed it. Alpha One was still hidden before the closing, so a count of 4 shows that the
        // marks were reset.
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        check.setDatabaseName(QDir(h.sets).filePath(QStringLiteral("alps.dbz")));
        QVERIFY(check.open());
        QSqlQuery q(check);
        QVERIFY(q.exec(QStringLiteral("SELECT Count(*) FROM Zones WHERE Visu = '1'")) && q.next());
        QCOMPARE(q.value(0).toInt(), 4);
        q.finish();
        check.close();
        // removeDatabase expects that no QSqlDatabase object still refers to the connection. The
        // query is finished, the connection closed and the last handle emptied, in this order,
        // before the name is removed.
        check = {};
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
    }

    void selectionNarrowsTreeMapAndWriters()
    {
        Home h;
        W_OpenGeo *w = h.openSet();
        w->bt_Selection()->click();
        QVERIFY(w->bt_ValidSelect()->isVisible() && w->bt_AnnulSelect()->isVisible() && !w->bt_Selection()->isVisible());
        // The rectangle in the form the page sends it: south, west, north, east. Alpha One spans
        // 45.0 to 45.167 N and so lies only partly inside. The control circle has its centre at
        // 45.083 N, south of the rectangle, but its 2 nautical miles reach to about 45.117 N.
        // Overlap is enough for both to be kept.
        w->HTMLViewer1_TitleChanged(QStringLiteral("45.1000, 5.9000, 45.3000, 6.2000"));
        w->bt_ValidSelect()->click();
        // SourceView is true while the tree, the map and the writers work from the selection and
        // not from the whole set.
        QVERIFY(w->SourceView);
        QVERIFY(w->bt_Selection()->isVisible() && !w->bt_ValidSelect()->isVisible());
        QCOMPARE(treeTexts(w), QStringList({QStringLiteral("A(1):Alpha One"), QStringLiteral("CTR(1):Control \"Zone\"")}));
        // The limit follows the selection: Alpha One's 304 m is now the highest floor.
        QCOMPARE(w->tx_Limite()->text(), QStringLiteral("304"));
        QVERIFY(!readBytes(openAirLib().Fichier_Carte).contains("Delta"));

        // Cancelling a new rectangle keeps the selection; the export writes the selection only.
        w->bt_Selection()->click();
        w->bt_AnnulSelect()->click();
        QVERIFY(w->SourceView);
        // The name given has no extension; the export adds .txt.
        h.answers << QDir(h.work).filePath(QStringLiteral("Airspace/picked"));
        w->bt_Export()->click();
        const QString picked = QDir(h.work).filePath(QStringLiteral("Airspace/picked.txt"));
        QCOMPARE(zoneNames(picked), QStringList({QStringLiteral("Alpha One"), QStringLiteral("Control \"Zone\"")}));

        // An unreadable title changes nothing; opening the file again ends the selection.
        w->bt_Selection()->click();
        // A title that is not four numbers gives no rectangle. SourceView, true since the first
        // selection, is false after this click.
        w->HTMLViewer1_TitleChanged(QStringLiteral("Leaflet"));
        w->bt_ValidSelect()->click();
        QVERIFY(!w->SourceView);
        w->Open_Dbz(h.setFile);
        QVERIFY(!w->SourceView);
        QCOMPARE(treeTexts(w).size(), 3);
    }

    void exportWritesTheKeptZones()
    {
        Home h;
        W_OpenGeo *w = h.openSet();
        classNode(w, QStringLiteral("D"))->setCheckState(0, Qt::Unchecked);
        // Two reasons keep zones out here: Delta is unchecked, and Alpha Two's floor of 2500 m is
        // above the limit. The other two have floors of 304 m and the surface.
        w->tx_Limite()->setText(QStringLiteral("1000"));
        const QString folder = QDir(h.work).filePath(QStringLiteral("Airspace"));
        // A stale database beside the target goes with the export.
        QDir().mkpath(folder);
        writeFile(QDir(folder).filePath(QStringLiteral("zones.dbz")), "old");
        // Three ways to name the target: with no extension, which gives .txt, with .fsa, and with
        // .air, which the filter does not offer but which is kept as typed.
        h.answers << QDir(folder).filePath(QStringLiteral("zones")) << QDir(folder).filePath(QStringLiteral("zones.fsa"))
                  << QDir(folder).filePath(QStringLiteral("zones.air"));
        for (int i = 0; i < 3; ++i)
            w->bt_Export()->click();
        QCOMPARE(h.asked.front().folder, folder);
        QCOMPARE(h.asked.front().filter, QStringLiteral("txt (*.txt);;fsa (*.fsa)"));
        QVERIFY(h.asked.front().save);
        const QStringList kept{QStringLiteral("Alpha One"), QStringLiteral("Control \"Zone\"")};
        for (const char *name : {"zones.txt", "zones.fsa", "zones.air"})
            QCOMPARE(zoneNames(QDir(folder).filePath(QLatin1String(name))), kept);
        // A database beside the target would belong to the earlier content of a file of that name,
        // so the export removes it.
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("zones.dbz"))));
        QVERIFY(readBytes(QDir(folder).filePath(QStringLiteral("zones.txt"))).contains("GENERE AVEC VANTIL"));
        QVERIFY(h.t.dialogs->calls.isEmpty());

        // Nothing under the limit: nothing written, row 321.
        w->tx_Limite()->setText(QStringLiteral("0"));
        // A floor at the surface still passes a limit of 0, so the control zone must be unchecked
        // as well for nothing to be left.
        classNode(w, QStringLiteral("CTR"))->setCheckState(0, Qt::Unchecked);
        h.answers << QDir(folder).filePath(QStringLiteral("nothing.txt"));
        w->bt_Export()->click();
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("nothing.txt"))));
        // The sole message of the whole test, so the three exports before it were silent.
        QCOMPARE(h.t.dialogs->messages(), QStringList{h.t.app.T(321)});
    }

    void mergeAppendsTheOtherFileAndDecodesTheResult()
    {
        Home h;
        W_OpenGeo *w = h.openSet();
        // Hidden zones are not merged: Delta must be missing from the result.
        classNode(w, QStringLiteral("D"))->setCheckState(0, Qt::Unchecked);
        const QString folder = QDir(h.work).filePath(QStringLiteral("Airspace"));
        const QString added = QDir(h.sets).filePath(QStringLiteral("wave.txt"));
        writeFile(added, AddedText);
        const QString merged = QDir(folder).filePath(QStringLiteral("merged"));

        // Refused at the second question: nothing written.
        h.t.dialogs->yesNoAnswers = {true, false};
        h.answers << added;
        w->bt_Fusion()->click();
        QVERIFY(!QFileInfo::exists(merged));

        // A file without zones: row 526.
        const QString none = QDir(h.sets).filePath(QStringLiteral("none.txt"));
        writeFile(none, "* nothing\r\n");
        // One yes is enough here: the chosen file has no zones and the merge ends with a message
        // before any further question.
        h.t.dialogs->yesNoAnswers = {true};
        h.answers << none;
        w->bt_Fusion()->click();
        QCOMPARE(h.t.dialogs->messages().last(), h.t.app.T(526));

        // Written under the bare name, shown at once.
        h.t.dialogs->yesNoAnswers = {true, true, true};
        // The file dialogs are asked twice, first for the file to add and then for the target.
        h.answers << added << merged;
        w->bt_Fusion()->click();
        QCOMPARE(zoneNames(merged), QStringList({QStringLiteral("Alpha One"), QStringLiteral("Alpha Two"),
                                                 QStringLiteral("Control \"Zone\""), QStringLiteral("Wave")}));
        // A comment is no zone, so finding it shows that the text of the added file is appended as
        // it stands and not written anew from its parsed zones.
        QVERIFY(readBytes(merged).contains("* added file\r\n"));
        QCOMPARE(h.t.dialogs->calls.last().message,
                 h.t.app.T(539) + QStringLiteral(" wave.txt\r\n") + h.t.app.T(540) + QStringLiteral(" ?"));
        // The merged file is opened by the merge itself and decoded by a job, so the test waits
        // for the class that only the added file has.
        QTRY_VERIFY_WITH_TIMEOUT(classNode(w, QStringLiteral("W(")), 15000);
        QCOMPARE(w->CurrOpenFile, QStringLiteral("merged"));
        QCOMPARE(w->CurrDbz, QDir(folder).filePath(QStringLiteral("merged.dbz")));
        // Classes A, CTR and W: the new one has come in and D, whose only zone was hidden, has
        // gone.
        QCOMPARE(treeTexts(w).size(), 3);
    }

    void drawingHandsShapesToTheDialog()
    {
        Home h;
        W_OpenGeo *w = h.openSet();
        w->bt_Draw()->click();
        // Drawing takes the place of the set: the tree and the panels that work on it are hidden
        // until a file is opened again.
        QVERIFY(w->Rect_Draw()->isVisible() && w->Bt_Draw_Rec()->isVisible());
        QVERIFY(!w->TreeView1()->isVisible() && !w->Rect_Haut()->isVisible() && !w->Rect_GPS()->isVisible());

        // The page's own title before recording, and one without shapes while recording, open
        // nothing.
        w->HTMLViewer1_TitleChanged(QStringLiteral("Leaflet"));
        w->Bt_Draw_Rec()->click();
        // Draw_Recup is set from the click on record. From then on the next title that holds
        // shapes is taken as the drawing.
        QVERIFY(w->Draw_Recup);
        w->HTMLViewer1_TitleChanged(QStringLiteral("45.1000, 5.9000, 45.3000, 6.2000"));
        QVERIFY(!W_OpenDraw::ifOpen());
        // This title opens the dialog without another click on record, so the bounds title before
        // it did not end the wait. Raw strings keep the quotes of the JSON readable.
        w->HTMLViewer1_TitleChanged(QStringLiteral(R"([{"lat":45.5,"lng":6.5},{"lat":45.6,"lng":6.5},{"lat":45.6,"lng":6.6}])"
                                                   R"(%{"lat":45.2,"lng":6.2} 2500)"));
        W_OpenDraw *d = W_OpenDraw::ifOpen();
        QVERIFY(d);
        QCOMPARE(d->Lsz()->rowCount(), 2);
        QCOMPARE(d->Lsz()->item(0, 0)->text(), QStringLiteral("Polygone0"));
        QCOMPARE(d->Lsz()->item(1, 0)->text(), QStringLiteral("Cercle1"));
        // A new row starts with class CTR and with "..." in the limits, which marks them as still
        // to be filled in.
        QCOMPARE(d->rowClass(1), QStringLiteral("CTR"));
        QCOMPARE(d->Lsz()->item(1, 2)->text(), QStringLiteral("..."));
        QCOMPARE(d->Bt_OK()->text(), h.t.app.T(32));

        // A new hand-over refills the open dialog.
        w->Bt_Draw_Rec()->click();
        w->HTMLViewer1_TitleChanged(QStringLiteral(R"({"lat":45.2,"lng":6.2} 500)"));
        // The same dialog object is used again: its two old rows are replaced by the one new
        // shape, and the numbering starts again at 0.
        QCOMPARE(W_OpenDraw::ifOpen(), d);
        QCOMPARE(d->Lsz()->rowCount(), 1);
        QCOMPARE(d->Lsz()->item(0, 0)->text(), QStringLiteral("Cercle0"));

        // Opening a file leaves the drawing.
        w->Open_Dbz(h.setFile);
        QVERIFY(!w->Draw_Recup && !w->Rect_Draw()->isVisible() && w->TreeView1()->isVisible());
    }

    // The floor is read as the whole number at the start of the text: "1500.9" gives 1500, "2000m"
    // gives 2000, and "abc" gives 0 and still counts as filled in. The untouched "..." and a blank
    // cell make the row incomplete, as does a blank name.
    void drawnZoneRowsAreChecked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("metres");
        QTest::newRow("untouched") << "Zone" << "..." << false << 0;
        QTest::newRow("blank name") << "   " << "100" << false << 100;
        QTest::newRow("padded name") << " Zone " << "100" << true << 100;
        QTest::newRow("zero") << "Zone" << "0" << true << 0;
        QTest::newRow("letters") << "Zone" << "abc" << true << 0;
        QTest::newRow("fraction") << "Zone" << "1500.9" << true << 1500;
        QTest::newRow("negative") << "Zone" << "-20" << true << -20;
        QTest::newRow("unit") << "Zone" << "2000m" << true << 2000;
        QTest::newRow("empty") << "Zone" << "  " << false << 0;
    }

    void drawnZoneRowsAreChecked()
    {
        QFETCH(QString, name);
        QFETCH(QString, floor);
        QFETCH(bool, complete);
        QFETCH(int, metres);
        // Row i of the dialog fills zone i, so the list must already hold one zone for the one row
        // checked.
        QList<ZA> zones(1);
        zones[0].Name = QStringLiteral("Polygone0");
        // The cells of a row in order: name, class, floor, ceiling.
        QCOMPARE(Verif_Lsz({{name, QStringLiteral("TMZ"), floor, QStringLiteral("2000")}}, zones), complete);
        // The values are stored even when the row is incomplete: the row with a blank name still
        // has its floor of 100 in the zone.
        QCOMPARE(zones[0].Floor, metres);
        QCOMPARE(zones[0].Classe, QStringLiteral("TMZ"));
        QCOMPARE(zones[0].Ceiling, 2000);
        // Blanks are ignored when the name is tested for content, but a name that has some is kept
        // with its blanks. A blank one leaves the name given by the drawing.
        QCOMPARE(zones[0].Name, name.trimmed().isEmpty() ? QStringLiteral("Polygone0") : name);
    }

    // The dialog's file: feet, AH before AL, the geometry as drawn, read back by the parser.
    void drawnZonesSavedAndReadBack()
    {
        Home h;
        OpenAirLib &lib = openAirLib();
        // The text the page would have sent. With it in place, Decodage_Dessin fills the dialog
        // without the airspace window being open.
        lib.Texte_Page = QStringLiteral(R"([{"lat":45.5,"lng":6.5},{"lat":45.6,"lng":6.5},{"lat":45.6,"lng":6.6}])"
                                        R"(%{"lat":45.2,"lng":6.2} 2500)");
        lib.Decodage_Dessin();
        W_OpenDraw *d = W_OpenDraw::instance();
        QCOMPARE(d->Lsz()->rowCount(), 2);
        d->Lsz()->item(0, 0)->setText(QStringLiteral("Zone A"));
        d->setRowClass(0, QStringLiteral("TMZ"));
        d->Lsz()->item(0, 2)->setText(QStringLiteral("1000"));
        d->Lsz()->item(0, 3)->setText(QStringLiteral("2000"));
        // The second row keeps its name and class as proposed. A floor of 0 counts as filled in,
        // and a negative ceiling is accepted.
        d->Lsz()->item(1, 2)->setText(QStringLiteral("0"));
        d->Lsz()->item(1, 3)->setText(QStringLiteral("-20"));
        const QString folder = QDir(h.work).filePath(QStringLiteral("Airspace"));
        QDir().mkpath(folder);
        // As with the export, a database left beside the target must go when the file is written.
        writeFile(QDir(folder).filePath(QStringLiteral("drawn.dbz")), "old");
        h.answers << QDir(folder).filePath(QStringLiteral("drawn"));
        d->Bt_OK()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!W_OpenDraw::ifOpen());
        QCOMPARE(h.asked.front().folder, folder);
        const QByteArray bytes = readBytes(QDir(folder).filePath(QStringLiteral("drawn.txt")));
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("drawn.dbz"))));
        QVERIFY(bytes.startsWith("** TEST VANTIL "));
        // The dialog's metres are written as whole feet: 2000 / 0.3048 is 6561.68, cut to 6561,
        // and 1000 / 0.3048 is 3280.84, cut to 3280.
        QVERIFY(bytes.contains("AC TMZ\r\nAN Zone A\r\nAH 6561\r\nAL 3280\r\nDP 45:30:00 N 006:30:00 E\r\n"));
        QVERIFY(bytes.contains("\r\n\r\n** TEST VANTIL")); // a polygon's block ends with an empty line
        // -20 m is -65.6 ft; the cut goes towards zero and gives -65.
        QVERIFY(bytes.endsWith("AC CTR\r\nAN Cercle1\r\nAH -65\r\nAL 0\r\nV X=45:12:00 N 006:12:00 E\r\nDC 1.35\r\n\n"));
        const OpenAirReading back = readOpenAir(QString::fromUtf8(bytes));
        QCOMPARE(back.zones.size(), 2);
        QCOMPARE(back.zones[0].Classe, QStringLiteral("TMZ"));
        // 3280 ft is 999.74 m and 6561 ft is 1999.79 m, each cut to whole metres, so the limits
        // come back one metre lower than typed.
        QCOMPARE(back.zones[0].Floor, 999); // feet truncated on the way out and back
        QCOMPARE(back.zones[0].Ceiling, 1999);
        QCOMPARE(back.zones[0].DP_Coord.size(), 3);
        QCOMPARE(back.zones[1].Name, QStringLiteral("Cercle1"));
        // The radius went out rounded to two decimals, so 1.35 × 1852 = 2500.2 m comes back and
        // not 2500.
        QCOMPARE(back.zones[1].Radius, 2500.2); // 1.35 NM

        // An incomplete row: row 162, nothing written, the dialog closed.
        lib.Decodage_Dessin();
        // The new rows still hold "..." in their limits, so the row check fails before a file name
        // is asked for: the number of requests stays at 1.
        W_OpenDraw::instance()->Bt_OK()->click();
        QCOMPARE(h.t.dialogs->messages(), QStringList{h.t.app.T(162)});
        QCOMPARE(h.asked.size(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!W_OpenDraw::ifOpen());
    }

    void skytraxxCopy()
    {
        Home h;
        W_OpenGeo *w = h.openSet();
        const QString sky = h.t.home.path(QStringLiteral("sky"));
        const QString staged = QDir(h.work).filePath(QStringLiteral("Airspace/alps.txt"));
        // Three of the folders the instrument is known by. AIRSPACES is left out at first, so the
        // volume is not taken for one.
        for (const char *d : {"FIRMWARE", "SYSTEM", "SETUP"})
            QDir().mkpath(QDir(sky).filePath(QLatin1String(d)));
        // 3900000 kB is accepted as the instrument's size once the folders are complete, while the
        // 8000000 kB used further down are refused.
        setVolumeProvider(std::make_unique<FolderVolumes>(QStringList{sky}, 3900000));

        w->bt_Skytraxx()->click();
        QVERIFY(w->Rect_SkyCopy()->isVisible());
        // Escape empties the name but leaves the panel open.
        QTest::keyClick(w->tx_Sky_fName(), Qt::Key_Escape);
        QVERIFY(w->tx_Sky_fName()->text().isEmpty() && w->Rect_SkyCopy()->isVisible());
        // A name of blanks counts as none: the click does nothing and gives no message.
        w->tx_Sky_fName()->setText(QStringLiteral("   "));
        w->bt_Sky_Go()->click();
        QVERIFY(h.t.dialogs->calls.isEmpty());

        // No AIRSPACES folder: no instrument, but the staged file is there.
        w->tx_Sky_fName()->setText(QStringLiteral(" alps "));
        w->bt_Sky_Go()->click();
        QCOMPARE(h.t.dialogs->messages(), QStringList{h.t.app.T(522)});
        // The file is written to the work folder under the trimmed name before the instrument is
        // looked for, with all four zones since the limit is still 2500.
        QCOMPARE(zoneNames(staged).size(), 4);

        QDir().mkpath(QDir(sky).filePath(QStringLiteral("AIRSPACES")));
        writeFile(QDir(sky).filePath(QStringLiteral("AIRSPACES/alps.txt")), "old");
        // Under 400 m only Alpha One and the control zone are left. They also show that the copy
        // replaces the older file on the instrument.
        w->tx_Limite()->setText(QStringLiteral("400"));
        w->bt_Sky_Go()->click();
        QCOMPARE(h.t.dialogs->messages().last(), h.t.app.T(521));
        QCOMPARE(w->fSky_OA_Name, QStringLiteral("alps.txt"));
        QCOMPARE(zoneNames(QDir(sky).filePath(QStringLiteral("AIRSPACES/alps.txt"))),
                 QStringList({QStringLiteral("Alpha One"), QStringLiteral("Control \"Zone\"")}));

        // A volume too large for the instrument is not one; separators stay inside the folder.
        setVolumeProvider(std::make_unique<FolderVolumes>(QStringList{sky}, 8000000));
        w->tx_Sky_fName()->setText(QStringLiteral("../up"));
        w->bt_Sky_Go()->click();
        QCOMPARE(h.t.dialogs->messages().last(), h.t.app.T(522));
        // The slash became an underscore, so the file stays in Airspace and does not land in the
        // folder above. It is there although no instrument was found.
        QVERIFY(QFileInfo::exists(QDir(h.work).filePath(QStringLiteral("Airspace/.._up.txt"))));
    }

    void reversaleCopy()
    {
        Home h;
        W_OpenGeo *w = h.openSet();
        const QString card = h.t.home.path(QStringLiteral("card"));
        const QString other = h.t.home.path(QStringLiteral("other"));
        QDir().mkpath(card);
        QDir().mkpath(other);
        // This file marks the volume as the instrument's card. The second folder has none and must
        // be passed over.
        writeFile(QDir(card).filePath(QStringLiteral("PARAM.VGP")), "x");
        setVolumeProvider(std::make_unique<FolderVolumes>(QStringList{card, other}, 1900001));
        // A converter standing in for the card's: two files beside its input, whose first
        // argument must be that input.
        const QString converter = h.t.home.path(QStringLiteral("Reverbin"));
        // The script checks what it is given and tells a fault by its exit code: 9 for a wrong
        // number of arguments, 8 for a missing input, 7 for an input without Alpha One. It writes
        // to its second argument, the folder.
        writeFile(converter, "#!/bin/sh\n[ \"$#\" = 2 ] || exit 9\n[ -f \"$1\" ] || exit 8\n"
                             "grep -q 'Alpha One' \"$1\" || exit 7\n"
                             "printf data > \"$2/FRDATA.bin\"\nprintf index > \"$2/FRIDX.bin\"\n");
        QFile::setPermissions(converter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        openAirLib().reverbinCandidates = {converter};

        // A card without its airspace folder.
        w->bt_Reversale()->click();
        QCOMPARE(h.t.dialogs->messages(), QStringList{h.t.app.T(524)});
        // The card's folder is checked before anything is prepared, so no converter input has been
        // written.
        QVERIFY(!QFileInfo::exists(QDir(h.work).filePath(QStringLiteral("Airspace/Reverbin.txt"))));

        QDir().mkpath(QDir(card).filePath(QStringLiteral("AIRSP")));
        writeFile(QDir(card).filePath(QStringLiteral("AIRSP/FRDATA.bin")), "old");
        w->bt_Reversale()->click();
        QCOMPARE(h.t.dialogs->messages().last(), h.t.app.T(521));
        QCOMPARE(readBytes(QDir(card).filePath(QStringLiteral("AIRSP/FRDATA.bin"))), QByteArray("data"));
        QCOMPARE(readBytes(QDir(card).filePath(QStringLiteral("AIRSP/FRIDX.bin"))), QByteArray("index"));
        // The converter's input is left in the work folder and holds the whole set, as nothing is
        // hidden or above the limit.
        QCOMPARE(zoneNames(QDir(h.work).filePath(QStringLiteral("Airspace/Reverbin.txt"))).size(), 4);

        // A converter that writes nothing: the files of the run before never reach the card.
        writeFile(converter, "#!/bin/sh\nexit 0\n");
        writeFile(QDir(card).filePath(QStringLiteral("AIRSP/FRDATA.bin")), "card");
        // This run gives no message either, so the number of calls before it is kept for
        // comparison.
        const qsizetype before = h.t.dialogs->calls.size();
        w->bt_Reversale()->click();
        QCOMPARE(h.t.dialogs->calls.size(), before);
        // The work folder had received "data" from the run before. Finding "card" here shows that
        // these older files were not copied.
        QCOMPARE(readBytes(QDir(card).filePath(QStringLiteral("AIRSP/FRDATA.bin"))), QByteArray("card"));

        // A converter whose two files do not both fit on the card: neither replaces the card's,
        // no temporary is left, and the pilot is told the card holds the earlier airspace.
        {
            const QString small = h.t.home.path(QStringLiteral("small"));
            // The size of the volume is limited to 64k so that a real write error can occur. Where
            // no such volume can be made, mounted is false and the block is passed over with a
            // warning.
            SmallVolume volume(small, "64k");
            if (volume.mounted) {
                setVolumeProvider(std::make_unique<FolderVolumes>(QStringList{small}, 1900001));
                writeFile(QDir(small).filePath(QStringLiteral("PARAM.VGP")), "x");
                QDir().mkpath(QDir(small).filePath(QStringLiteral("AIRSP")));
                const QString data = QDir(small).filePath(QStringLiteral("AIRSP/FRDATA.bin"));
                const QString index = QDir(small).filePath(QStringLiteral("AIRSP/FRIDX.bin"));
                writeFile(data, "old data");
                writeFile(index, "old index");
                // Each file of 30000 bytes is smaller than the volume, but 60000 of its 65536
                // bytes leave too little for the old files and the file system. A failure can thus
                // come after the first file has found room, the case in which a half-changed card
                // must be avoided.
                writeFile(converter, "#!/bin/sh\nhead -c 30000 /dev/zero > \"$2/FRDATA.bin\"\n"
                                     "head -c 30000 /dev/zero > \"$2/FRIDX.bin\"\n");
                w->bt_Reversale()->click();
                // The message has a %1 that is filled in when it is shown, so only the fixed text
                // before it is compared.
                QVERIFY(h.t.dialogs->messages().last().startsWith(
                    h.t.app.T(OwnText::reversaleCardUnchanged).section(QStringLiteral("%1"), 0, 0)));
                QCOMPARE(readBytes(data), QByteArray("old data"));
                QCOMPARE(readBytes(index), QByteArray("old index"));
                // The exact list of files also shows that no temporary file was left on the card.
                QCOMPARE(QDir(QDir(small).filePath(QStringLiteral("AIRSP"))).entryList(QDir::Files),
                         (QStringList{"FRDATA.bin", "FRIDX.bin"}));
                // Small files fit: both replaced.
                writeFile(converter, "#!/bin/sh\nprintf data > \"$2/FRDATA.bin\"\nprintf index > \"$2/FRIDX.bin\"\n");
                w->bt_Reversale()->click();
                QCOMPARE(h.t.dialogs->messages().last(), h.t.app.T(521));
                QCOMPARE(readBytes(data), QByteArray("data"));
                QCOMPARE(readBytes(index), QByteArray("index"));
                QCOMPARE(QDir(QDir(small).filePath(QStringLiteral("AIRSP"))).entryList(QDir::Files),
                         (QStringList{"FRDATA.bin", "FRIDX.bin"}));
            } else {
                qWarning("no small volume here: the card that fills up is not tried");
            }
            // The small volume goes away at the end of this block, so the ordinary card is put
            // back as the volume in use before the next steps.
            setVolumeProvider(std::make_unique<FolderVolumes>(QStringList{card, other}, 1900001));
        }

        // Nothing the converter can draw (its exit 3): the card is not touched, and the pilot
        // is told why.
        writeFile(converter, "#!/bin/sh\nexit 3\n");
        writeFile(QDir(card).filePath(QStringLiteral("AIRSP/FRDATA.bin")), "card");
        w->bt_Reversale()->click();
        QCOMPARE(h.t.dialogs->messages().last(), h.t.app.T(OwnText::reversaleNothingToDraw));
        QCOMPARE(readBytes(QDir(card).filePath(QStringLiteral("AIRSP/FRDATA.bin"))), QByteArray("card"));

        // No card: row 522 before anything is written.
        setVolumeProvider(std::make_unique<FolderVolumes>(QStringList{other}));
        // The input left by the earlier runs is removed first; otherwise its absence below could
        // not show that nothing was written.
        QFile::remove(QDir(h.work).filePath(QStringLiteral("Airspace/Reverbin.txt")));
        w->bt_Reversale()->click();
        QCOMPARE(h.t.dialogs->messages().last(), h.t.app.T(522));
        QVERIFY(!QFileInfo::exists(QDir(h.work).filePath(QStringLiteral("Airspace/Reverbin.txt"))));
    }
};

// Built like the other web test's main: the scheme is registered before the application object
// exists. A full QApplication is needed because the tests show widgets and send them keys.
int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestAirspaceWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_airspace_window.moc"
