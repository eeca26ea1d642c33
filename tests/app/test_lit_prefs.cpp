/*
 * Runs the whole start of the program with its real main and preferences windows. Most tests write
 * a settings file and perhaps a logbook into the test home, then call StartupWindows::open and
 * look at the windows, the recorded messages and the application's state. The outcomes covered are
 * a first run, a normal start, and a start where a folder, the logbook or the settings file is
 * unusable and the preferences open instead. Files must be in place before open, because that is
 * when they are read.
 */
#include "StartupWindows.h"

#include "main/FlightListWidget.h"
#include "maps/MapView.h"
#include "app/Openers.h"
#include "app/Outils_Prefs.h"
#include "logbook/LogbookSchema.h"
#include "support/TestFiles.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSqlQuery>
#include <QTabWidget>

namespace {
// A settings file of `count` lines in English with the given lines set (numbered from 1).
void writeSettings(App &a, int count, const QMap<int, QString> &set)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << set.value(n, n == 6 ? QStringLiteral("1") : QString());
    writeFile(a.paths.settingsFile(), (lines.join(u'\n') + u'\n').toUtf8());
}

// Creates the folder as well, so a test can use this for a work folder that doesn't exist yet.
void makeLogbookWithOneFlight(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // The handle and the query must end with this block, before the connection is removed
        // below.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QString::fromLatin1(LogbookSql::CreateVol)));
        QVERIFY(q.exec(QString::fromLatin1(LogbookSql::CreateSite)));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Vol (V_Date) VALUES ('2015-07-14 13:05:22')")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
}

// The three panels that are hidden when the start finds no usable logbook.
QList<QWidget *> panels(W_Main *w)
{
    return {w->Lst_Vol(), w->MapViewer(), w->wPanel()};
}

// Nothing registers the totals here, so they stay hidden with the panels shown or not.
QList<QWidget *> totals(W_Main *w)
{
    return {w->Lst_Carnet(), w->Lst_Voiles(), w->CanChart(), w->gpRd()};
}

// isHidden tells whether a control itself was hidden, even while its window has not been shown.
// isVisible would be false for all controls then and prove nothing.
bool allHidden(W_Main *w)
{
    for (QWidget *p : panels(w) + totals(w))
        if (!p->isHidden())
            return false;
    return true;
}

// Holds for the state after a good start: the three panels are not hidden, but the totals are.
bool noneHidden(W_Main *w)
{
    for (QWidget *p : panels(w))
        if (p->isHidden())
            return false;
    for (QWidget *p : totals(w))
        if (!p->isHidden())
            return false;
    return true;
}

QStringList comboItems(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
} // namespace

class TestLitPrefs : public QObject
{
    Q_OBJECT

private slots:
    void firstRunSetsUpTheWorkFolderAndOpensTheSiteList_data()
    {
        QTest::addColumn<bool>("siteListOffered");
        QTest::newRow("site list offered") << true;
        QTest::newRow("site list not built") << false;
    }
    // Without a settings file the start asks for the language, lays out the folders and creates
    // the logbook. Opening the site list must wait for the main window, and it must work whether
    // or not an opener is registered.
    void firstRunSetsUpTheWorkFolderAndOpensTheSiteList()
    {
        QFETCH(bool, siteListOffered);
        StartupWindows s;
        App &a = s.t.app;
        // A value left over from another window, to see that it is cleared before the site list
        // opens.
        a.Fen_Origine = QStringLiteral("W_Site");
        QStringList siteListOpenedFrom;
        // The opener notes the origin at the moment of the call. It refers to local variables, so
        // it has to be removed again before the test ends.
        if (siteListOffered)
            Openers::add(MainOpeners::SitesWeb, std::function<void()>([&] { siteListOpenedFrom << a.Fen_Origine; }));
        const QString work = s.t.home.path("Documents/Vantil");
        W_Main *w = s.open(2);
        // The site list comes once the main window is shown, so that it lies in front.
        QTest::qWait(20);
        QVERIFY(siteListOpenedFrom.isEmpty());
        a.Fen_Origine = QStringLiteral("W_Site");
        w->show();
        // With an opener the test waits until the call comes. Without one there is nothing to wait
        // for, so a short pause gives a wrong opening time to happen.
        if (siteListOffered)
            QTRY_COMPARE(siteListOpenedFrom.size(), 1);
        else
            QTest::qWait(20);
        Openers::remove(MainOpeners::SitesWeb);

        QVERIFY(s.languageAsked);
        QCOMPARE(a.Lang, 2);
        QVERIFY(QFileInfo(work).isDir());
        QVERIFY(QFileInfo(work + "/Import").isDir());
        QVERIFY(QFileInfo(work + "/Vantil.db").isFile());
        QFile prf(a.paths.settingsFile());
        QVERIFY(prf.open(QIODevice::ReadOnly));
        QCOMPARE(settingsFileLines(prf.readAll()),
                 QStringList({work, "Vantil.db", "45.863", "6.1725", work + "/Import", "2"}));
        QVERIFY(a.db.isOpen());
        QCOMPARE(a.db.databaseName(), work + "/Vantil.db");
        // Opened once, from no window; without it nothing opens in its place.
        QCOMPARE(siteListOpenedFrom, siteListOffered ? QStringList{QString()} : QStringList{});
        // The origin is cleared just when the list is opened; with no opener it is still "W_Site".
        QCOMPARE(a.Fen_Origine.isEmpty(), siteListOffered);
        QVERIFY(!W_Pref::ifOpen());
        QVERIFY(w->PopupYear()->isHidden()); // a new logbook has no flight
        QVERIFY(s.t.dialogs->calls.isEmpty());
    }

    void missingPiecesHidePanelsAndOpenThePreferences_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QList<int>>("rows"); // message rows; 483 is the logbook name and row 483

        QTest::newRow("work folder deleted") << "work folder deleted" << false << QList<int>{};
        QTest::newRow("logbook folder missing") << "logbook folder missing" << false << QList<int>{483};
        QTest::newRow("logbook file missing") << "logbook file missing" << false << QList<int>{483};
        QTest::newRow("logbook unusable") << "logbook unusable" << false << QList<int>{37, 483};
        QTest::newRow("six lines") << "six lines" << true << QList<int>{};
    }

    // The start begins from settings with existing folders, and each setup then changes one part.
    // An open logbook goes with visible panels and no preferences window; a closed one goes with
    // hidden panels and the preferences in front.
    void missingPiecesHidePanelsAndOpenThePreferences()
    {
        QFETCH(QString, setup);
        QFETCH(bool, opened);
        QFETCH(QList<int>, rows);

        StartupWindows s;
        App &a = s.t.app;
        const QString work = s.t.home.path("Documents/Vantil");
        const QString logbooks = s.t.home.path("logbooks");
        QVERIFY(QDir().mkpath(work));
        QVERIFY(QDir().mkpath(logbooks));
        QMap<int, QString> lines{{1, work}, {2, "club.db"}, {14, logbooks}};
        int count = 35;
        // "logbook file missing" needs no branch, since no logbook has been written at this point.
        // Here the logbook itself is fine, yet it must stay closed because the work folder is
        // gone.
        if (setup == u"work folder deleted") {
            lines[1] = s.t.home.path("gone");
            makeLogbookWithOneFlight(logbooks + "/club.db");
        } else if (setup == u"logbook folder missing") {
            lines[14] = s.t.home.path("unmounted volume");
        } else if (setup == u"logbook unusable") {
            writeFile(logbooks + "/club.db", "these bytes are no database");
        } else if (setup == u"six lines") {
            count = 6;
            makeLogbookWithOneFlight(work + "/club.db");
        }
        writeSettings(a, count, lines);

        W_Main *w = s.open();
        QVERIFY(!s.languageAsked);
        QStringList expected;
        for (int row : rows)
            expected << (row == 483 ? QStringLiteral("club.db ") + a.T(483) : a.T(row));
        QCOMPARE(s.t.dialogs->messages(), expected);
        QCOMPARE(a.db.isOpen(), opened);
        QCOMPARE(bool(W_Pref::ifOpen()), !opened);
        if (opened) {
            QVERIFY(noneHidden(w));
            // One flight from 2015 gives one year, followed by text 177.
            QCOMPARE(comboItems(w->PopupYear()), QStringList({"2015", a.T(177)}));
            QCOMPARE(a.WpathDb, work);
        } else {
            QVERIFY(allHidden(w));
            QVERIFY(W_Pref::ifOpen()->isVisible());
        }
    }

    // A folder in the file's place makes reading fail. This must not pass for a first run: no
    // language question, no new work folder, and whatever stands at the path is left there.
    void unreadableSettingsFileIsReportedAndNotReplaced()
    {
        StartupWindows s;
        App &a = s.t.app;
        const QString prf = a.paths.settingsFile();
        QVERIFY(QDir().mkpath(prf + "/inside"));
        W_Main *w = s.open();

        QVERIFY(!s.languageAsked);
        QCOMPARE(s.t.dialogs->calls.size(), 1);
        QVERIFY(s.t.dialogs->messages().first().startsWith(a.T(321) + " : " + prf));
        QVERIFY(QFileInfo(prf + "/inside").isDir());
        QVERIFY(!QFile::exists(s.t.home.path("Documents/Vantil")));
        // Nothing could be read, so the window has the same size as after a first run.
        QCOMPARE(QSize(a.Main_Width, a.Main_Height), QSize(900, 681));
        QVERIFY(allHidden(w));
        QVERIFY(W_Pref::ifOpen());
    }

    // The width decides: 902 leaves the window where it is and 903 moves it at the same height.
    void windowIsPlacedAndSized_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("moved");

        QTest::newRow("902 stays") << 902 << 681 << false;
        QTest::newRow("903 moves") << 903 << 681 << true;
        QTest::newRow("larger than the screen") << 2000 << 1500 << true;
    }

    void windowIsPlacedAndSized()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, moved);

        StartupWindows s;
        App &a = s.t.app;
        const QString work = s.t.home.path("Documents/Vantil");
        makeLogbookWithOneFlight(work + "/Vantil.db");
        writeSettings(a, 35, {{1, work}, {2, "Vantil.db"}, {12, QStringLiteral("%1*%2").arg(width).arg(height)}, {14, work}});
        // The main window is placed before the start, at a spot that differs from the corner used
        // for moved windows, so that both outcomes can be told apart.
        W_Main *w = W_Main::instance();
        const QPoint before(300, 200);
        w->move(before);
        s.open();

        const QPoint corner = QGuiApplication::primaryScreen()->availableGeometry().topLeft();
        QCOMPARE(w->pos(), moved ? corner + QPoint(10, 25) : before);
        QCOMPARE(w->contentSize(), QSize(width, height));
    }

    void shortWindowGetsTheCompactLayout_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<QRect>>("places"); // Lst_Vol, wPanel, Lst_Voiles, CanChart, gpRd

        // Each place is x, y, width and height. In the compact layout the list ends at 57 + 128 =
        // 185 and the panel starts at 187; the panel and gpRd both end at 530. At height 550 they
        // both end at 540.
        QTest::newRow("549 compact") << 549
                                     << QList<QRect>{{20, 57, 576, 128}, {20, 187, 576, 343}, {620, 289, 260, 80},
                                                     {620, 376, 260, 116}, {620, 500, 260, 30}};
        // The layout's places, the bottom-locked controls following the shorter window.
        QTest::newRow("550 normal") << 550
                                    << QList<QRect>{{20, 57, 576, 228}, {20, 287, 576, 253}, {620, 289, 260, 150},
                                                    {620, 316, 260, 186}, {620, 510, 260, 30}};
    }

    void shortWindowGetsTheCompactLayout()
    {
        QFETCH(int, height);
        QFETCH(QList<QRect>, places);

        StartupWindows s;
        App &a = s.t.app;
        const QString work = s.t.home.path("Documents/Vantil");
        makeLogbookWithOneFlight(work + "/Vantil.db");
        writeSettings(a, 35, {{1, work}, {2, "Vantil.db"}, {12, QStringLiteral("900*%1").arg(height)}, {14, work}});
        W_Main *w = s.open();
        // The order must match the order of the places in the data rows, as the two lists are
        // compared by position.
        const QList<QWidget *> controls{w->Lst_Vol(), w->wPanel(), w->Lst_Voiles(), w->CanChart(), w->gpRd()};
        for (int i = 0; i < controls.size(); ++i)
            QCOMPARE(controls.at(i)->geometry(), places.at(i));

        // Shown and made taller, the compact places follow the edge locks from where they are.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->setContentSize(900, height + 100);
        // wPanel is locked to both top and bottom and grows, while gpRd keeps its height and moves
        // down. From 549 the panel goes from 343 to 443 high and gpRd from y 500 to 600.
        QCOMPARE(w->wPanel()->geometry(), places.at(1).adjusted(0, 0, 0, 100));
        QCOMPARE(w->gpRd()->geometry(), places.at(4).translated(0, 100));
    }

    // The way back from a missing work folder: a bad choice is refused, a good one opens the
    // logbook at once, and confirming writes the new folder to the settings file.
    void preferencesWindowLeadsBackToTheLogbook()
    {
        StartupWindows s;
        App &a = s.t.app;
        const QString work = s.t.home.path("Documents/Vantil");
        makeLogbookWithOneFlight(work + "/club.db");
        writeSettings(a, 35, {{1, s.t.home.path("gone")}, {2, "club.db"}, {14, work}});
        // A folder whose name holds a line break would shift every later settings line.
        const QString broken = s.t.home.path("two\nlines");
        QVERIFY(QDir().mkpath(broken));
        s.t.folders->answers = {broken};
        s.open();
        W_Pref *pref = W_Pref::ifOpen();
        QVERIFY(pref);
        // The check after opening says the work folder is missing and asks for one.
        QTRY_COMPARE(s.t.folders->asked.size(), 1);
        // The first message reports the missing folder, the second refuses the name with the line
        // break. After the refusal no work folder is set, and the label says so.
        QCOMPARE(s.t.dialogs->messages(), (QStringList{a.T(40) + "\n" + a.T(253), a.T(485)}));
        QCOMPARE(pref->stFolderActuel()->text(), a.T(253));
        QCOMPARE(a.Wpath, QString());

        // The logbook's folder was right from the start, so a valid work folder is all that is
        // needed for it to open.
        s.t.folders->answers = {work};
        pref->Def_Dossier_Travail();
        QCOMPARE(a.Wpath, work);
        QVERIFY(a.db.isOpen());
        QCOMPARE(pref->Pop_db()->currentText(), QStringLiteral("club.db"));
        QCOMPARE(pref->stFolderDb()->text(), "[club.db][1]" + QDir::toNativeSeparators(work));

        pref->bt_Valid_Action();
        QVERIFY(!W_Pref::ifOpen() || !W_Pref::ifOpen()->isVisible());
        QFile prf(a.paths.settingsFile());
        QVERIFY(prf.open(QIODevice::ReadOnly));
        QCOMPARE(settingsFileLines(prf.readAll()).value(0), work);
    }

    void internetFlagFollowsTheLookUp_data()
    {
        QTest::addColumn<bool>("resolves");
        QTest::newRow("online") << true;
        QTest::newRow("offline") << false;
    }

    // The settings hold nothing but the language, so the look-up must not depend on a work folder.
    // It is asked once, and the check box and the flag must both show its answer.
    void internetFlagFollowsTheLookUp()
    {
        QFETCH(bool, resolves);
        StartupWindows s;
        App &a = s.t.app;
        writeSettings(a, 35, {});
        s.t.hostResolver->answer = resolves;
        W_Main *w = s.open();
        QCOMPARE(s.t.hostResolver->asked, QStringList{a.internetCheckHost});
        QCOMPARE(w->Chkb_Internet()->isChecked(), resolves);
        QCOMPARE(a.internetAvailable, resolves);
        QVERIFY(w->Chkb_Internet()->isEnabled()); // a click checks again
    }
};

// Widgets need a full QApplication, which this macro creates; the guiless variant would not do.
QTEST_MAIN(TestLitPrefs)
#include "test_lit_prefs.moc"
