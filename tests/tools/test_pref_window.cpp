/*
 * Drives the preferences window through its own controls and actions against temporary logbooks,
 * with scripted answers standing in for message boxes and folder choosers. Each test builds a
 * fixture, prepares settings and logbook files, opens the window and then compares three things:
 * what the window shows, what the application object holds and what is on disk. The check that
 * normally follows opening runs on a timer; most tests stop it and call it by hand where they need
 * it, while the tests about opening let it run or act before it can. Moving logbooks goes on after
 * its call has returned, so those tests wait for a window to disappear before they look at the
 * result.
 */
#include "ToolsFixture.h"

#include "app/Openers.h"
#include "app/Outils_Prefs.h"
#include "app/OwnTexts.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait.h"
#include "main/W_Main.h"
#include "support/FakeHttpServer.h"
#include "support/SmallVolume.h"
#include "tools/PrefsSteps.h"
#include "tools/W_Newlog.h"
#include "tools/W_Pref.h"

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

namespace {
// The fixture with the main window and the preferences window; the windows go first.
struct PrefFixture : ToolsFixture
{
    // The GPS list is set up before any test can create the preferences window, whose GPS choice
    // is checked by index.
    PrefFixture()
    {
        app().Ini_GPSList();
        main = W_Main::instance();
    }
    // This body runs before the base class is torn down, so the windows go while the application
    // object still exists. Jobs get up to five seconds to finish first, since one still running
    // may need these windows. Deleting the null that ifOpen() gives for a window that is not there
    // does nothing.
    ~PrefFixture()
    {
        JobRunner::waitForJobs(5000);
        delete W_Wait::ifOpen();
        delete W_Newlog::ifOpen();
        delete W_Pref::ifOpen();
        delete W_Main::ifOpen();
    }
    // The window as an opener gets it, its check after opening held back.
    W_Pref *pref()
    {
        W_Pref *w = W_Pref::instance();
        // Tests that need the check call Lance_Verif() themselves, so it happens at a known point
        // and not whenever the event loop next turns.
        w->Timer1()->stop();
        w->show();
        return w;
    }
    // Reads the main window's year list from top to bottom. The tests expect the newest year first
    // and the a.T(177) entry last, so a logbook made with 2 flights gives 2011, 2010 and that
    // entry.
    QStringList mainYears() const
    {
        QStringList years;
        for (int i = 0; i < main->PopupYear()->count(); ++i)
            years << main->PopupYear()->itemText(i);
        return years;
    }
    QString shown(const QString &folder) const { return QDir::toNativeSeparators(folder); }
    W_Main *main;
};

// Lists the buttons in the fixed order of the loop, so expected rows must use that order as well.
// isHidden() is asked because it reports a button that was itself hidden, whereas isVisible()
// would also be false when just a parent is off screen.
QStringList visibleButtons(W_Pref *w)
{
    QStringList shown;
    for (QPushButton *b : {w->pb_SelectFolderdb(), w->pb_CreaCarnet(), w->pb_Movedb()})
        if (!b->isHidden())
            shown << b->objectName();
    return shown;
}

// Gives an empty list when the file cannot be opened; callers that then use value() compare
// against an empty text instead of reading out of range.
QStringList settingsLines(const App &a)
{
    QFile f(a.paths.settingsFile());
    return f.open(QIODevice::ReadOnly) ? settingsFileLines(f.readAll()) : QStringList();
}
} // namespace

// The preferences window: opening, closing, the logbook recovery path, saving and the tools.
class TestPrefWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerPrefsSteps(); }

    // The settings and stored passwords are put in place before the window is created, and its
    // controls are then compared with them. The second half changes the language in the window and
    // leaves through Cancel, which must not touch a.Lang.
    void openStepShowsTheSettingsAndTheLanguageChoiceWaitsForConfirm()
    {
        PrefFixture f;
        App &a = f.app();
        a.Lang = 2;
        a.MonGPS = 3;
        // No default map is held as -1 and appears as a text entry of the list.
        // passwordsGoToTheStoreOnly() checks the way back, where the first row is stored as -1.
        a.Default_Map = -1;
        a.Integration = 15;
        a.db_Name = QStringLiteral("Vantil.db");
        a.credentials->write(CredentialEntry::RelayPassword, "relay secret");
        a.credentials->write(CredentialEntry::ContestPassword, "contest secret");
        W_Pref *w = f.pref();
        QStringList tabs;
        for (int i = 0; i < w->TabPanel1()->count(); ++i)
            tabs << w->TabPanel1()->tabText(i);
        QCOMPARE(tabs, (QStringList{"Dossiers", "Utilisateur", "Carte", "Divers", "Internet", "Courriel"}));
        QCOMPARE(w->TabPanel1()->currentIndex(), 0);
        QCOMPARE(w->PopGPS()->currentIndex(), 3);
        QCOMPARE(w->PopCarte()->currentText(), a.LangRef(511, 2));
        QCOMPARE(w->controls().tx_Integration->text(), QStringLiteral("15"));
        QCOMPARE(w->controls().tx_MailPass->text(), QStringLiteral("relay secret"));
        QCOMPARE(w->controls().tx_Pass->text(), QStringLiteral("contest secret"));
        QCOMPARE(w->controls().tx_Pass->echoMode(), QLineEdit::Password);
        QVERIFY(!w->controls().tx_urlSite->isEnabled());
        // With no default button, Enter typed into a field cannot confirm or cancel by that route.
        QVERIFY(!w->bt_Valid()->isDefault() && !w->bt_Cancel()->isDefault());

        // The user's first choice counts: the window turns English and says so in English.
        w->Pop_Langue()->setCurrentIndex(1);
        // Changing the index from code does not emit activated(), which Qt sends for a choice made
        // by the user, so the test sends it itself.
        emit w->Pop_Langue()->activated(1);
        QCOMPARE(w->TabPanel1()->tabText(0), QStringLiteral("Folders"));
        // The language is passed explicitly because a.Lang is still 2 at this point, although the
        // window already speaks language 1.
        QCOMPARE(f.messages(), QStringList{a.LangRef(648, 1)});
        QCOMPARE(a.Lang, 2);
        w->bt_Cancel_Action(); // not applied
        QCOMPARE(a.Lang, 2);
    }

    // Opens the window without f.pref(), so the timer stays armed, and tries to close before the
    // event loop has had a turn. The refusal therefore cannot depend on the check having found
    // something missing.
    void closingNeedsALogbook()
    {
        PrefFixture f;
        App &a = f.app();
        W_Pref *w = W_Pref::instance();
        w->show();
        QVERIFY(!w->close()); // before the check has run
        QCOMPARE(f.messages(), QStringList{a.T(500)});
        // Escape is a second way out of a window and has to be refused like close().
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(w->isVisible());
    }

    // Messages are given as text numbers, because the application that turns them into words is
    // created only when the test itself runs.
    void checkAfterOpeningFindsWhatIsMissing_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("messages"); // rows
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("no logbook folder") << "no folder" << QStringList{"488"} << QStringList{"pb_SelectFolderdb"};
        QTest::newRow("no logbook in it") << "empty" << QStringList{"498"}
                                          << QStringList{"pb_SelectFolderdb", "pb_CreaCarnet"};
        QTest::newRow("not the current one") << "other" << QStringList{"500"}
                                             << QStringList{"pb_SelectFolderdb", "pb_CreaCarnet"};
        // A current logbook that cannot be opened leaves none of the three buttons on offer.
        QTest::newRow("broken logbook") << "broken" << QStringList{"37"}
                                        << QStringList{};
        // The move button appears in this row alone: there has to be an open current logbook to
        // move.
        QTest::newRow("all there") << "ok" << QStringList{}
                                   << QStringList{"pb_SelectFolderdb", "pb_CreaCarnet", "pb_Movedb"};
    }
    void checkAfterOpeningFindsWhatIsMissing()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, buttons);
        PrefFixture f;
        App &a = f.app();
        a.db_Name = QStringLiteral("Vantil.db");
        // The folder "gone" is not created, so the application points at a path that does not
        // exist.
        if (situation == "no folder")
            a.WpathDb = f.t.home.path("gone");
        // A logbook is present, but db_Name still asks for Vantil.db, which gives a different
        // message from an empty folder.
        if (situation == "other")
            ToolsFixture::makeLogbook(f.inLogbooks("other.db"), 1);
        if (situation == "broken")
            writeFile(f.inLogbooks("Vantil.db"), "not a database at all, just bytes");
        if (situation == "ok")
            ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 2);
        W_Pref *w = W_Pref::instance();
        w->show();
        // The timer is left running here, so the outcome has to be waited for. The "all there" row
        // brings no message, which is why the folder button becoming visible also ends the wait.
        QTRY_VERIFY(!f.messages().isEmpty() || w->pb_SelectFolderdb()->isVisible());
        QStringList expected;
        for (const QString &row : messages)
            expected << a.T(row.toInt());
        QCOMPARE(f.messages(), expected);
        QCOMPARE(visibleButtons(w), buttons);
        if (situation == "ok") {
            QVERIFY(a.db.isOpen());
            // The second bracket is 1 when the current logbook is there and 0 when it is missing,
            // as the "empty" row shows below.
            QCOMPARE(w->stFolderDb()->text(), "[Vantil.db][1]" + f.shown(a.WpathDb));
            QCOMPARE(f.mainYears(), (QStringList{"2011", "2010", a.T(177)}));
            // The same call is refused in closingNeedsALogbook(); an open logbook is what makes
            // the difference.
            QVERIFY(w->close());
        }
        if (situation == "empty")
            QCOMPARE(w->stFolderDb()->text(), "[Vantil.db][0]" + f.shown(a.WpathDb));
    }

    // The three logbooks differ on purpose: one flight, three flights and a file that is no
    // database. The flight count thus tells which one is really open, independently of the name
    // the window shows.
    void switchShowsTheNewLogbookAndAFailedOneKeepsTheOld()
    {
        PrefFixture f;
        App &a = f.app();
        ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 1);
        ToolsFixture::makeLogbook(f.inLogbooks("three.db"), 3);
        writeFile(f.inLogbooks("z.db"), "not a database at all, just bytes");
        QVERIFY(f.open("Vantil.db"));
        W_Pref *w = f.pref();
        // The open logbook's count shows from the start, not the layout's text.
        QCOMPARE(w->stNbVols()->text(), a.T(39) + " 1");
        w->Lance_Verif();
        QCOMPARE(w->Pop_db()->currentText(), QStringLiteral("Vantil.db"));

        // Setting the current text has to be enough to switch; no activated() signal is sent for
        // this list.
        w->Pop_db()->setCurrentText("three.db");
        QCOMPARE(a.db_Name, QStringLiteral("three.db"));
        QCOMPARE(w->stNbVols()->text(), a.T(39) + " 3");
        QCOMPARE(w->stFolderDb()->text(), "[three.db] " + f.shown(a.WpathDb));
        QCOMPARE(f.mainYears(), (QStringList{"2012", "2011", "2010", a.T(177)}));

        w->Pop_db()->setCurrentText("z.db");
        // After the failed switch the name, the flight count and the list's selection must all be
        // back at three.db. The count is read through the open database, so it also proves that
        // the old connection works again.
        QCOMPARE(f.messages(), QStringList{a.T(37)});
        QCOMPARE(a.db_Name, QStringLiteral("three.db"));
        QCOMPARE(Compte_Vols(), 3);
        QCOMPARE(w->Pop_db()->currentText(), QStringLiteral("three.db"));
    }

    // Goes through the name dialog with two names refused silently, one that is already taken and
    // one that is accepted. A refusal has to keep the dialog open and leave the current logbook
    // alone.
    void newLogbookIsCreatedAndOpenedOrRefused()
    {
        PrefFixture f;
        App &a = f.app();
        ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 2);
        writeFile(f.inLogbooks("taken.db"), "keep");
        QVERIFY(f.open("Vantil.db"));
        W_Pref *w = f.pref();
        w->Lance_Verif();
        int siteListOpened = 0;
        // The function refers to a local counter, so it is taken out again further down before
        // that counter goes out of scope.
        Openers::add(MainOpeners::SitesWeb, std::function<void()>([&] { ++siteListOpened; }));

        W_Newlog *dialog = W_Newlog::instance();
        dialog->start();
        QVERIFY(!w->isVisible());
        // Neither a blank name nor one starting with a dot gives a message: the list compared
        // after the next attempt holds a.T(38) alone.
        for (const char *refused : {"   ", ".hidden"}) {
            dialog->tx_Carnet()->setText(QLatin1String(refused));
            dialog->bt_Valid_Action();
            QVERIFY(dialog->isVisible());
        }
        // The extension is added before the search for an existing file, so "taken" collides with
        // taken.db.
        dialog->tx_Carnet()->setText("taken");
        dialog->bt_Valid_Action();
        QCOMPARE(f.messages(), QStringList{a.T(38)});
        QVERIFY(dialog->isVisible());
        QCOMPARE(a.db_Name, QStringLiteral("Vantil.db"));
        QCOMPARE(Compte_Vols(), 2);

        // Blanks inside a name become underscores and the extension is added: "Mon carnet" turns
        // into Mon_carnet.db.
        dialog->tx_Carnet()->setText("Mon carnet");
        dialog->bt_Valid_Action();
        QVERIFY(QFileInfo(f.inLogbooks("Mon_carnet.db")).isFile());
        QCOMPARE(a.db_Name, QStringLiteral("Mon_carnet.db"));
        QCOMPARE(Compte_Vols(), 0);
        QCOMPARE(w->Pop_db()->currentText(), QStringLiteral("Mon_carnet.db"));
        QCOMPARE(w->stNbVols()->text(), a.T(39) + " 0");
        QCOMPARE(siteListOpened, 1);
        Openers::remove(MainOpeners::SitesWeb);
        QVERIFY(!w->isVisible());
        // A logbook without flights has no years to offer, so the main window hides the list.
        QVERIFY(f.main->PopupYear()->isHidden());
        QFile kept(f.inLogbooks("taken.db"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep"));
    }

    // Covers two refusals and then a move that succeeds. The refusals must leave the logbook open,
    // whereas the successful move has to end with it open in the new folder.
    void moveCarriesEveryLogbookAndReopensTheCurrentOne()
    {
        PrefFixture f;
        App &a = f.app();
        ToolsFixture::makeLogbook(f.inLogbooks("a.db"), 1);
        ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 2);
        const QString destination = f.t.home.path("moved");
        QDir().mkpath(destination);
        QVERIFY(f.open("Vantil.db"));
        W_Pref *w = f.pref();
        w->Lance_Verif();

        // Refused before anything closes: the same folder, then a refused confirmation.
        f.t.folders->answers = {a.WpathDb, destination};
        // One answer is enough for both calls: choosing the current folder is refused before any
        // question, so the "no" goes to the second call.
        f.t.dialogs->yesNoAnswers = {false};
        w->Deplace_Carnet();
        w->Deplace_Carnet();
        QCOMPARE(f.messages(), (QStringList{a.T(485), a.T(489)}));
        QVERIFY(a.db.isOpen());
        QCOMPARE(Compte_Vols(), 2);

        // Forgets the earlier messages so that the positions counted below belong to this move:
        // entry 0 is the question and entry 1 the closing message.
        f.t.dialogs->calls.clear();
        f.t.folders->answers = {destination};
        f.t.dialogs->yesNoAnswers = {true};
        w->Deplace_Carnet();
        QTRY_VERIFY_WITH_TIMEOUT(!W_Pref::ifOpen(), 5000); // the end step closes it
        QCOMPARE(f.messages().value(1), QStringLiteral("Transfert carnet de vol terminé\nProcéder si besoin à "
                                                       "l'opération d'assignation sur les autres ordinateurs"));
        QVERIFY(QFileInfo(destination + "/a.db").isFile());
        QVERIFY(QFileInfo(destination + "/Vantil.db").isFile());
        // The original must be gone, which tells a move from a copy.
        QVERIFY(!QFileInfo::exists(f.t.home.path("logbooks/Vantil.db")));
        QCOMPARE(a.WpathDb, destination);
        QVERIFY(a.db.isOpen());
        QCOMPARE(Compte_Vols(), 2);
    }

    // The destination fills up while the second logbook is copied: the move is taken back, the
    // error names that file and the current logbook opens again where it was.
    void moveOntoAFullVolumeReopensTheLogbookWhereItWas()
    {
        PrefFixture f;
        App &a = f.app();
        ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 2);
        ToolsFixture::makeLogbook(f.inLogbooks("big.db"), 1);
        {
            // The connection has its own name so that the application's connection is left alone.
            // It lives in an inner block because removeDatabase() below needs every database and
            // query object using it to be gone.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "grow");
            db.setDatabaseName(f.inLogbooks("big.db"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE Filler (x BLOB)"));
            // 300000 bytes are more than twice what the 128k volume can hold, so big.db cannot fit
            // whatever else has been copied.
            QVERIFY(q.exec("INSERT INTO Filler VALUES (randomblob(300000))"));
        }
        QSqlDatabase::removeDatabase("grow");
        const QString logbooks = a.WpathDb;
        SmallVolume volume(f.t.home.path("stick"), "128k");
        // Mounting depends on the machine, so the test is skipped where it is not possible instead
        // of failing.
        if (!volume.mounted)
            QSKIP("no file system can be mounted here");
        QVERIFY(f.open("Vantil.db"));
        W_Pref *w = f.pref();
        w->Lance_Verif();
        f.t.dialogs->calls.clear();

        f.t.folders->answers = {volume.path};
        f.t.dialogs->yesNoAnswers = {true};
        w->Deplace_Carnet();
        // The wait window is the sign that the job is still at work; the preferences window does
        // not serve here, as it closes when a move succeeds.
        QTRY_VERIFY_WITH_TIMEOUT(!W_Wait::ifOpen(), 5000);
        const QString told = f.messages().value(1);
        // Only the beginning is compared, up to the file's name and line break; what follows it is
        // left open.
        QVERIFY2(told.startsWith(a.T(OwnText::logbookFilesNotMoved) + "\nbig.db\n"), qPrintable(told));
        // Hidden entries are listed too, so a leftover partial or temporary file would also be
        // noticed.
        QCOMPARE(QDir(volume.path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(a.WpathDb, logbooks);
        QVERIFY(a.db.isOpen());
        // Checks the path of the database actually opened, because a.WpathDb alone could be right
        // while the connection points elsewhere.
        QCOMPARE(QFileInfo(a.db.databaseName()).absolutePath(), logbooks);
        QCOMPARE(Compte_Vols(), 2);
        QVERIFY(QFileInfo(f.inLogbooks("big.db")).isFile());
    }

    // One file of the same name in the destination stops the whole move. No yes/no answer is
    // prepared and the refusal is the single message, so it comes before the confirmation
    // question.
    void moveNeverOverwritesAFile()
    {
        PrefFixture f;
        App &a = f.app();
        ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 2);
        const QString destination = f.t.home.path("moved");
        QDir().mkpath(destination);
        writeFile(destination + "/Vantil.db", "someone else's");
        QVERIFY(f.open("Vantil.db"));
        W_Pref *w = f.pref();
        f.t.folders->answers = {destination};
        w->Deplace_Carnet();
        // The refusal text is the general one followed by the name of the file in the way.
        QCOMPARE(f.messages(), QStringList{a.T(485) + "\nVantil.db"});
        QVERIFY(a.db.isOpen());
        QCOMPARE(Compte_Vols(), 2);
    }

    void choosingTheLogbookFolder_data()
    {
        QTest::addColumn<QString>("folder"); // "" cancels
        QTest::addColumn<QString>("line");   // the logbook line, with <path> for the folder
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("refused");
        QTest::newRow("cancelled") << "" << "" << QStringList{} << true;
        // With no logbook in the folder the line shows a count, "[0 .db]", in place of a logbook
        // name and its mark.
        QTest::newRow("no logbook there") << "empty" << "[0 .db] <path>"
                                          << QStringList{"pb_SelectFolderdb", "pb_CreaCarnet"} << false;
        QTest::newRow("holds the current one") << "copy" << "[Vantil.db][1] <path>"
                                               << QStringList{"pb_SelectFolderdb", "pb_CreaCarnet", "pb_Movedb"} << false;
    }
    void choosingTheLogbookFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, line);
        QFETCH(QStringList, buttons);
        QFETCH(bool, refused);
        PrefFixture f;
        App &a = f.app();
        ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 2);
        QVERIFY(f.open("Vantil.db"));
        const QString before = a.WpathDb;
        // An empty path is how the folder chooser reports that the user cancelled.
        const QString chosen = folder.isEmpty() ? QString() : f.t.home.path(folder);
        if (!chosen.isEmpty())
            QDir().mkpath(chosen);
        // Five flights here against two in the open logbook, although both files are called
        // Vantil.db: the count at the end shows which of them is open.
        if (folder == "copy")
            ToolsFixture::makeLogbook(chosen + "/Vantil.db", 5);
        W_Pref *w = f.pref();
        f.t.folders->answers = {chosen};
        w->pb_SelectFolderdb_Action();
        QCOMPARE(f.messages(), refused ? QStringList{a.T(485)} : QStringList{});
        QCOMPARE(a.WpathDb, refused ? before : chosen);
        if (refused)
            return;
        QCOMPARE(w->stFolderDb()->text(), QString(line).replace("<path>", f.shown(chosen)));
        QCOMPARE(visibleButtons(w), buttons);
        QCOMPARE(Compte_Vols(), folder == "copy" ? 5 : 2); // an empty folder keeps the open logbook
    }

    // The line column counts from 1, as one would in the settings file; the test subtracts 1 to
    // index the list.
    void confirmStoresEachSetting_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("written");
        // A decimal comma is accepted from the user but written as a point.
        QTest::newRow("latitude comma") << "tx_Lat" << "45,5" << 3 << "45.5";
        QTest::newRow("longitude") << "tx_Long" << "-3.25" << 4 << "-3.25";
        QTest::newRow("pilot") << "tx_Pilote" << "Zoé" << 7 << "Zoé";
        QTest::newRow("glider") << "tx_Voile" << "Rush 4" << 8 << "Rush 4";
        QTest::newRow("upload") << "tx_VisuUpload" << "https://u.test/" << 15 << "https://u.test/";
        QTest::newRow("site") << "tx_urlSite" << "https://s.test" << 17 << "https://s.test";
        // The fraction is cut off and not rounded: 12.7 is written as 12.
        QTest::newRow("threshold fraction") << "tx_Aberrants" << "12.7" << 23 << "12";
        QTest::newRow("threshold negative") << "tx_Aberrants" << "-3" << 23 << "-3";
        QTest::newRow("integration") << "tx_Integration" << "25" << 27 << "25";
        // The result is held between 0 and 99: the smallest 32-bit integer ends at 0, and
        // 99999999999, which does not fit 32 bits at all, ends at 99 in the next row.
        QTest::newRow("integration INT_MIN") << "tx_Integration" << "-2147483648" << 27 << "0";
        QTest::newRow("integration huge") << "tx_Integration" << "99999999999" << 27 << "99";
        QTest::newRow("pilot mail") << "tx_MailPilote" << "p@x.test" << 29 << "p@x.test";
        QTest::newRow("contest login") << "tx_identif" << "4711" << 32 << "4711";
        // The mail page: the relay, its port (the usual one for a number that is no port) and
        // account, and where support requests go; blanks pasted around a value go.
        QTest::newRow("relay host") << "tx_MailHost" << " smtp.club.fr " << 37 << "smtp.club.fr";
        QTest::newRow("relay port") << "tx_MailPort" << "587" << 38 << "587";
        // Ports end at 65535, so 70000 cannot be one.
        QTest::newRow("relay port out of range") << "tx_MailPort" << "70000" << 38 << "26";
        QTest::newRow("relay account") << "tx_MailAccount" << "pilot@club.fr " << 40 << "pilot@club.fr";
        QTest::newRow("support mailbox") << "tx_SupportMailbox" << "help@vantil.test" << 41 << "help@vantil.test";
        QTest::newRow("contact address") << "tx_ContactAddress" << "contact@vantil.test" << 42 << "contact@vantil.test";
        QTest::newRow("support page") << "tx_SupportPage" << "https://vantil.test/support.php" << 43
                                      << "https://vantil.test/support.php";
    }
    // Types one value, confirms and reads the settings file back, so each row covers the way from
    // control to disk. The logbook is opened and checked first because the window does not let
    // itself be closed without one.
    void confirmStoresEachSetting()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(int, line);
        QFETCH(QString, written);
        PrefFixture f;
        ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 0);
        QVERIFY(f.open("Vantil.db"));
        W_Pref *w = f.pref();
        w->Lance_Verif();
        // Finds the field by its object name, so the control column has to match those names
        // exactly; an unknown name would give a null pointer.
        w->findChild<QLineEdit *>(control)->setText(typed);
        w->bt_Valid_Action();
        // Confirming may delete the window or just hide it; either counts as closed.
        QVERIFY(!W_Pref::ifOpen() || !W_Pref::ifOpen()->isVisible());
        QCOMPARE(settingsLines(f.app()).value(line - 1), written);
    }

    // Both passwords must arrive in the credential store and appear nowhere in the settings file.
    // The file is searched as a whole, not just at the two lines that are expected to be empty.
    void passwordsGoToTheStoreOnly()
    {
        PrefFixture f;
        App &a = f.app();
        ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 0);
        QVERIFY(f.open("Vantil.db"));
        W_Pref *w = f.pref();
        w->Lance_Verif();
        w->controls().tx_MailPass->setText("relay-7");
        w->controls().tx_Pass->setText("contest-9");
        w->PopGPS()->setCurrentIndex(0);
        w->PopCarte()->setCurrentIndex(0);
        w->bt_Valid_Action();
        QCOMPARE(f.t.credentials->read(CredentialEntry::RelayPassword).value, QStringLiteral("relay-7"));
        QCOMPARE(f.t.credentials->read(CredentialEntry::ContestPassword).value, QStringLiteral("contest-9"));
        const QStringList lines = settingsLines(a);
        // The file keeps its full number of lines with the two left blank, since settings are
        // found by line position.
        QCOMPARE(lines.size(), SettingsLineCount);
        QCOMPARE(lines.at(18), QString());
        QCOMPARE(lines.at(32), QString());
        QVERIFY(!lines.join('\n').contains("relay-7") && !lines.join('\n').contains("contest-9"));
        // The GPS row is stored as its index, whereas the first row of the map list stands for no
        // map and is stored as -1.
        QCOMPARE(a.MonGPS, 0);
        QCOMPARE(a.Default_Map, -1);
    }

    // Walks one window through several wrong entries. Validation stops at the first bad field, and
    // nothing is stored until both are good, so FinderLat must keep 45.863 throughout.
    void coordinatesAreCheckedAsNumbersLatitudeFirst()
    {
        PrefFixture f;
        App &a = f.app();
        a.FinderLat = "45.863";
        W_Pref *w = f.pref();
        // Beyond the pole: refused, nothing stored.
        w->tx_Lat()->setText("90.005");
        w->tx_Long()->setText("6");
        w->bt_Valid_Action();
        QCOMPARE(w->errorMessage(w->tx_Lat()), a.T(560));
        QCOMPARE(a.FinderLat, QStringLiteral("45.863"));
        // setText() goes around the key filter, so letters can reach the check on confirming.
        w->tx_Lat()->setText("abc");
        w->tx_Long()->setText("200");
        w->bt_Valid_Action();
        QVERIFY(w->isVisible());
        QCOMPARE(w->errorMessage(w->tx_Lat()), a.T(560));
        // 200 is out of range as well, but the latitude is judged first and the longitude gets no
        // sign yet.
        QCOMPARE(w->errorMessage(w->tx_Long()), QString());
        QCOMPARE(a.FinderLat, QStringLiteral("45.863"));
        w->tx_Lat()->setText("45,5");
        QCOMPARE(w->errorMessage(w->tx_Lat()), QString()); // any edit clears the signs
        w->bt_Valid_Action();
        // With the latitude now good, the check gets as far as the longitude of 200. The valid
        // 45,5 is still not stored, because the pair is taken together.
        QCOMPARE(w->errorMessage(w->tx_Long()), a.T(560));
        QCOMPARE(a.FinderLat, QStringLiteral("45.863"));

        // The key filter lets digits and separators through and drops the rest.
        w->tx_Lat()->clear();
        QTest::keyClicks(w->tx_Lat(), "4a5 ,-");
        // The letter and the blank are dropped one key at a time. The filter does not judge the
        // whole text, so "45,-" remains although it is no number.
        QCOMPARE(w->tx_Lat()->text(), QStringLiteral("45,-"));
    }

    // The page column decides between the messages "OK" and "Oups"; the clipboard column is
    // checked separately, since an answer can be copied without counting as a page.
    void addressTestJudgesThePageAndCopiesTheAnswer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("page");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("upper-case body") << "/page" << true << "<HTML><BODY>hello</BODY></HTML>";
        // The verdict rests on the content and not on the status: a 404 answer that has a body
        // still gives "OK".
        QTest::newRow("error page with a body") << "/missing" << true << "<html><body>Not Found</body></html>";
        QTest::newRow("plain text") << "/plain" << false << "just text";
        // An address that is not a web address yields nothing to copy, and the clipboard ends up
        // empty.
        QTest::newRow("not a web address") << "file" << false << "";
    }
    void addressTestJudgesThePageAndCopiesTheAnswer()
    {
        QFETCH(QString, path);
        QFETCH(bool, page);
        QFETCH(QString, clipboard);
        PrefFixture f;
        FakeHttpServer server;
        server.route("/page", QByteArray("<HTML><BODY>hello</BODY></HTML>"));
        server.route("/plain", QByteArray("just text"));
        server.route("/missing", FakeHttpServer::Response{404, "<html><body>Not Found</body></html>"});
        W_Pref *w = f.pref();
        QLineEdit *site = w->controls().tx_urlSite;
        site->setText(path == "file" ? QUrl::fromLocalFile(f.app().paths.settingsFile()).toString()
                                     : server.url(path).toString());
        // A known text beforehand shows whether the test of the address really replaced or cleared
        // the clipboard.
        QGuiApplication::clipboard()->setText("before");
        // The results are compared right after this call, so it has to return only when the answer
        // has been dealt with.
        w->testAddress(site);
        QCOMPARE(f.messages(), QStringList{page ? "OK" : "Oups"});
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    // The league and the import folder take effect without the window being confirmed. The test
    // therefore leaves with close() and finds both values still in the application.
    void leagueAndFolderToolsActAtOnce()
    {
        PrefFixture f;
        App &a = f.app();
        ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 0);
        QVERIFY(f.open("Vantil.db"));
        W_Pref *w = f.pref();
        w->Lance_Verif();
        w->PopLeague()->setCurrentIndex(5);
        w->PopLeague_Change();
        QCOMPARE(a.NumLeague, 5);
        // The note beside the league list depends on the choice: it is empty for row 5 and shows
        // a.T(576) for row 1.
        QCOMPARE(w->dLeague()->text(), QString());
        w->PopLeague()->setCurrentIndex(1);
        w->PopLeague_Change();
        QCOMPARE(w->dLeague()->text(), a.T(576));

        const QString import = f.t.home.path("import here");
        QDir().mkpath(import);
        f.t.folders->answers = {import};
        w->bv_Import_Action();
        QCOMPARE(f.t.folders->asked.first().prompt, a.T(35));
        QCOMPARE(f.t.folders->asked.first().button, a.T(21));
        QVERIFY(w->close());
        QCOMPARE(a.Wimport, import); // kept although the window was not confirmed
        QCOMPARE(a.NumLeague, 1);
    }

    // Quitting ends every event loop started later in this process, so this comes last.
    void cancelWithoutWorkFolderOffersToQuitEvenWithoutALogbook()
    {
        PrefFixture f;
        App &a = f.app();
        W_Pref *w = f.pref();
        // Cleared only after the window has opened, so that Cancel is what meets the missing work
        // folder.
        a.Wpath.clear();
        // One answer is prepared for two questions; the second Cancel gets the reply the fake
        // gives when its list is used up, which acts as a "no".
        f.t.dialogs->yesNoAnswers = {true};
        w->bt_Cancel_Action(); // "Oui": back to the window
        QVERIFY(w->isVisible());
        QVERIFY(!a.quitting);
        w->bt_Cancel_Action(); // "Non": the program stops although no logbook is chosen
        QVERIFY(a.quitting);
        QCOMPARE(f.t.dialogs->calls.last().title, a.T(40));
        // Once the program is quitting, the rule that a logbook is needed no longer holds the
        // window open.
        QVERIFY(w->close());
    }
};

// Widgets and the clipboard need a full QApplication. Qt Test runs the slots in the order they are
// declared, so the quitting test keeps its place at the end.
QTEST_MAIN(TestPrefWindow)
#include "test_pref_window.moc"
