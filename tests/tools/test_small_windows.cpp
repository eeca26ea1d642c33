/*
 * Drives the small tool windows through their accessors and action methods, then checks what
 * reached the App settings, the logbook and the fakes for dialogs, host look-up, browser and web
 * server. Each window has one current instance, made by instance() and found by ifOpen(), so a
 * closed one must really be deleted before the next can start afresh. A WindowsFixture in each
 * test sets up the surroundings and deletes the windows at the end. Fakes and settings have to be
 * in place before the window or download that reads them starts.
 */
#include "TestSigner.h"
#include "ToolsFixture.h"

#include "app/OwnTexts.h"
#include "common/Outils_Web.h"
#include "main/W_Main.h"
#include "support/FakeHttpServer.h"
#include "tools/InstallerDownload.h"
#include "tools/W_About.h"
#include "tools/W_Langue.h"
#include "tools/W_Notif.h"
#include "tools/W_Pilote.h"
#include "tools/W_SQL.h"
#include "tools/W_Update.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

namespace {
// Windows that closed are deleted later; the next accessor call must make a new one.
void flushDeletes()
{
    // Deferred deletes wait for an event loop, and a test method has none of its own running, so
    // they are sent by hand. The null receiver means the events of every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Adds to ToolsFixture the removal of the windows a test opened, and helpers for the signing key
// and the logbook's contents.
struct WindowsFixture : ToolsFixture
{
    ~WindowsFixture()
    {
        // This body runs before the base class is destroyed, so the windows go while everything
        // the base holds still exists. Deleting a null pointer does nothing, so windows that a
        // test never opened need no check.
        delete W_SQL::ifOpen();
        delete W_Pilote::ifOpen();
        delete W_About::ifOpen();
        delete W_Update::ifOpen();
        delete W_Notif::ifOpen();
        delete W_Langue::ifOpen();
        delete W_Main::ifOpen();
    }
    // A key file configured, so that a downloaded installer could be checked.
    void configureSigningKey()
    {
        // These three bytes only make the key count as configured. The test that needs a signature
        // to pass takes the keyring from Signer instead.
        app().installerKeyring = t.home.path(QStringLiteral("signing-key.gpg"));
        QFile key(app().installerKeyring);
        // A failed QVERIFY would only leave this helper and let the test go on without a key, so
        // qFatal stops the whole run.
        if (!key.open(QIODevice::WriteOnly) || key.write("key") != 3)
            qFatal("cannot write the key file");
    }
    QList<QVariant> gliders()
    {
        QList<QVariant> names;
        QSqlQuery q(app().db);
        // The order by V_ID makes the list comparable entry by entry. If the query fails, next()
        // returns false and the list stays empty.
        q.exec("SELECT V_Engin FROM Vol ORDER BY V_ID");
        while (q.next())
            names << q.value(0);
        return names;
    }
};
} // namespace

// The SQL console, the pilot dialog, the about box with the installer download, the news
// window and the language choice.
class TestSmallWindows : public QObject
{
    Q_OBJECT

private slots:
    void sqlConsoleRunsOneConfirmedStatement_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("message"); // "done", "db" (the database's message) or none
        // The prepared answer is yes, so an unchanged logbook can only come from the blank text
        // and not from a refusal.
        QTest::newRow("blank") << " \n\t " << true << false << "";
        QTest::newRow("no") << "UPDATE Vol SET V_Engin = 'Zeno'" << false << false << "";
        QTest::newRow("update") << "\n  UPDATE Vol SET V_Engin = 'Zeno'  \n" << true << true << "done";
        QTest::newRow("syntax error") << "UPDATE Vol SET V_Engin = " << true << false << "db";
        // The expected gliders stay "Rush", so the first statement must not take effect either
        // when a second one follows it.
        QTest::newRow("two statements") << "UPDATE Vol SET V_Engin = 'Zeno'; UPDATE Vol SET V_Engin = 'X'" << true
                                        << false << "db";
    }
    void sqlConsoleRunsOneConfirmedStatement()
    {
        QFETCH(QString, typed);
        QFETCH(bool, yes);
        QFETCH(bool, changed);
        QFETCH(QString, message);
        WindowsFixture f;
        App &a = f.app();
        // The logbook gets two flights, both with the glider "Rush", which is why the expected
        // lists below have two entries.
        ToolsFixture::makeLogbook(f.inLogbooks("Vantil.db"), 2);
        QVERIFY(f.open("Vantil.db"));
        // The main window must exist before the statement runs, because its year list is checked
        // afterwards.
        W_Main *main = W_Main::instance();
        // The answer is stored beforehand because the question comes up inside Bt_OK_Action(),
        // which does not return until it is answered.
        f.t.dialogs->yesNoAnswers = {yes};
        W_SQL *w = W_SQL::instance();
        w->show();
        w->tx_Req()->setPlainText(typed);
        w->Bt_OK_Action();
        // A closed window may still exist until its deferred delete is handled, so both gone and
        // hidden count as closed.
        QVERIFY(!W_SQL::ifOpen() || !W_SQL::ifOpen()->isVisible());
        const QList<QVariant> expected = changed ? QList<QVariant>{"Zeno", "Zeno"} : QList<QVariant>{"Rush", "Rush"};
        QCOMPARE(f.gliders(), expected);
        const QStringList messages = f.messages();
        QCOMPARE(f.t.dialogs->calls.isEmpty(), typed.trimmed().isEmpty()); // blank: not even asked
        if (message == "done") {
            QCOMPARE(messages.last(), a.T(562));
            QCOMPARE(main->PopupYear()->count(), 3); // the list was built again
        } else if (message == "db") {
            QCOMPARE(messages.size(), 2);
            // The wording belongs to the database, so the test only asks that the last message is
            // neither the success text nor empty.
            QVERIFY(messages.last() != a.T(562) && !messages.last().isEmpty());
        } else {
            QVERIFY(messages.size() <= 1);
        }
    }

    // No logbook is opened here, so the console must answer with the one message T(37) instead of
    // running the statement.
    void sqlConsoleWithoutLogbookRunsNothing()
    {
        WindowsFixture f;
        W_SQL *w = W_SQL::instance();
        w->tx_Req()->setPlainText("DELETE FROM Vol");
        w->Bt_OK_Action();
        QCOMPARE(f.messages(), QStringList{f.app().T(37)});
    }

    // The dialog takes its fields from the App when it is made, and bt_Valid_Action() writes them
    // back and sets Def_Pilote_Valid. The second half reopens it with a list of gliders and leaves
    // it with Escape, which must write nothing back.
    void pilotDialogFillsAndHandsBack()
    {
        WindowsFixture f;
        App &a = f.app();
        a.Def_Pilote = "Zoé martin";
        a.Def_Voile = "Rush";
        W_Pilote *w = W_Pilote::instance();
        // The name is put in capitals both when it comes from the App and when it is set later,
        // accented letters included.
        QCOMPARE(w->tx_Pilote()->text(), QStringLiteral("ZOÉ MARTIN"));
        QCOMPARE(w->cb_Voiles()->count(), 1); // only the default, not chosen
        QCOMPARE(w->cb_Voiles()->currentText(), QString());
        w->tx_Pilote()->setText("paul");
        QCOMPARE(w->tx_Pilote()->text(), QStringLiteral("PAUL"));
        w->cb_Voiles()->setEditText("Mentor 7");
        w->bt_Valid_Action();
        QCOMPARE(a.Def_Pilote, QStringLiteral("PAUL"));
        QCOMPARE(a.Def_Voile, QStringLiteral("Mentor 7"));
        QVERIFY(a.Def_Pilote_Valid);

        a.Tb_Voiles = QStringList{"Zeno", "Rush"};
        // Without this, instance() could hand back the closed dialog, whose list was filled before
        // Tb_Voiles changed.
        flushDeletes();
        w = W_Pilote::instance();
        QCOMPARE(w->cb_Voiles()->currentText(), QStringLiteral("Zeno")); // the first, not the default
        w->show();
        QTest::keyClick(w, Qt::Key_Escape); // counts as Annuler
        // The flag was true after the first round, so it must have been reset since. The glider
        // shown was "Zeno", yet the default below stays "Mentor 7".
        QVERIFY(!a.Def_Pilote_Valid);
        QCOMPARE(a.Def_Voile, QStringLiteral("Mentor 7"));
    }

    // The download is offered only when its signature can be checked; otherwise the published
    // version and the project's page. An answer that is no version number is no answer.
    void aboutBoxShowsThePublishedVersion_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("signingKey");
        QTest::addColumn<QByteArray>("published");
        QTest::addColumn<QString>("caption"); // rows, then the text: "241", "237 <text>", "247"
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("click"); // what the button does: "ask", "page" or nothing
        // The published version would be newer, but without a connection it must not be asked for.
        // The button stays enabled and does nothing when clicked.
        QTest::newRow("offline") << false << true << QByteArray("9.9.9") << "247" << true << "";
        QTest::newRow("newer, key configured") << true << true << QByteArray("99.0.0") << "241" << true << "ask";
        // The answer ends with a line feed that must not reach the caption.
        QTest::newRow("newer, no key") << true << false << QByteArray("99.0.0\n") << "237 99.0.0" << true << "page";
        QTest::newRow("older") << true << true << QByteArray("0.9.99\n") << "237 0.9.99" << false << "";
        // The caption is the same as offline, but here the button is disabled.
        QTest::newRow("not found") << true << true << QByteArray("<h1>Not Found</h1>") << "247" << false << "";
        QTest::newRow("a picture") << true << false << QByteArray("\x89PNG\r\n\x1a\n", 8) << "247" << false << "";
    }
    void aboutBoxShowsThePublishedVersion()
    {
        QFETCH(bool, online);
        QFETCH(bool, signingKey);
        QFETCH(QByteArray, published);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(QString, click);
        WindowsFixture f;
        App &a = f.app();
        if (signingKey)
            f.configureSigningKey();
        FakeHttpServer server;
        server.route("/download/vantil/version.txt", published);
        // The site address is kept without its final slash, since the paths added to it begin with
        // one.
        a.urlSite = server.url("/").toString().chopped(1);
        // Making the box already starts the look-up, so the answer has to be set before
        // instance().
        f.t.hostResolver->answer = online;
        W_About *w = W_About::instance();
        QCOMPARE(w->lb_Version()->text(), QStringLiteral("%1.%2.%3").arg(a.MajorVersion).arg(a.MinorVersion).arg(a.BugVersion));
        // The answer comes after the box is there.
        if (online)
            QTRY_COMPARE(server.requests().size(), 1);
        // The column holds a text number and possibly a rest: "237 99.0.0" becomes T(237) followed
        // by " 99.0.0", and "241" becomes T(241).
        const QString expected = caption.startsWith("237") ? a.T(237) + caption.mid(3) : a.T(caption.toInt());
        // The server sees the request before the box has handled the reply, so the caption needs
        // its own wait.
        QTRY_COMPARE(w->bv_Maj()->text(), expected);
        QVERIFY(!w->bv_Maj()->isHidden());
        QCOMPARE(w->bv_Maj()->isEnabled(), enabled);
        // Only the new-version state asks ("Non" downloads nothing); without a key the button
        // opens the project's page.
        w->bv_Maj_Action();
        QCOMPARE(f.t.dialogs->calls.size(), click == "ask" ? 1 : 0);
        QCOMPARE(f.t.urlOpener->opened, click == "page" ? QList<QUrl>{QUrl(a.urlSite)} : QList<QUrl>{});
        QVERIFY(!W_Update::ifOpen());
    }

    // The box never waits for the network: it shows at once and takes each answer when it comes.
    void aboutBoxShowsAtOnceAndTakesTheAnswersLater()
    {
        WindowsFixture f;
        App &a = f.app();
        FakeHttpServer server;
        // The delay of 300 ms leaves a time in which the request has arrived but the version has
        // not. The check that the button is still hidden after the request relies on it.
        server.route("/download/vantil/version.txt", {200, "99.0.0", "text/plain", FakeHttpServer::Mode::Delayed, 300});
        a.urlSite = server.url("/").toString().chopped(1);
        f.configureSigningKey();
        // A silent resolver notes the question and keeps it open until answerWaiting() is called,
        // so the test decides when the look-up ends.
        f.t.hostResolver->silent = true;
        QElapsedTimer opening;
        opening.start();
        W_About *w = W_About::instance();
        w->show();
        QVERIFY2(opening.elapsed() < 1000, qPrintable(QString::number(opening.elapsed())));
        QVERIFY(w->isVisible());
        QVERIFY(w->bv_Maj()->isHidden());
        QCOMPARE(f.t.hostResolver->asked, QStringList{a.internetCheckHost});

        f.t.hostResolver->answerWaiting(true);
        // The version is requested only once the host look-up has succeeded.
        QTRY_COMPARE(server.requests().size(), 1);
        QVERIFY(w->bv_Maj()->isHidden());
        QTRY_COMPARE(w->bv_Maj()->text(), a.T(241));
        QVERIFY(w->bv_Maj()->isVisible());
        QVERIFY(w->bv_Maj()->isEnabled());
    }

    // Answers that come after the box closed go nowhere.
    void aboutBoxClosedBeforeTheAnswers_data()
    {
        QTest::addColumn<bool>("hostAnswered");
        QTest::addColumn<int>("mode");
        QTest::newRow("look-up awaited") << false << int(FakeHttpServer::Mode::Normal);
        QTest::newRow("version never comes") << true << int(FakeHttpServer::Mode::Silent);
        QTest::newRow("version comes late") << true << int(FakeHttpServer::Mode::Delayed);
    }
    void aboutBoxClosedBeforeTheAnswers()
    {
        QFETCH(bool, hostAnswered);
        QFETCH(int, mode);
        WindowsFixture f;
        App &a = f.app();
        FakeHttpServer server;
        server.route("/download/vantil/version.txt", {200, "99.0.0", "text/plain", FakeHttpServer::Mode(mode), 200});
        a.urlSite = server.url("/").toString().chopped(1);
        // The marker value shows whether a late answer still writes to the App.
        a.WebVersion = "earlier";
        f.t.hostResolver->silent = !hostAnswered;
        f.t.hostResolver->answer = true;
        W_About *w = W_About::instance();
        w->show();
        QVERIFY(w->isVisible());
        // Waiting for the request makes sure that the box closes while the version is awaited.
        // Closing sooner could repeat the look-up case.
        if (hostAnswered)
            QTRY_COMPARE(server.requests().size(), 1);
        w->close();
        // The box must be really deleted and not just hidden, so that the answers below arrive
        // when their receiver is gone.
        flushDeletes();
        QVERIFY(!W_About::ifOpen());
        // In the row where the look-up is still open, this answers it after the box has gone, and
        // no version request may follow.
        f.t.hostResolver->answerWaiting(true);
        // The wait is longer than the 200 ms delay of the late version, so that answer has time to
        // arrive and do harm if it could.
        QTest::qWait(500);
        QCOMPARE(server.requests().size(), hostAnswered ? 1 : 0);
        QCOMPARE(a.WebVersion, QStringLiteral("earlier"));
        QVERIFY(!W_About::ifOpen());
        QVERIFY(f.t.dialogs->calls.isEmpty());
    }

    void installerThatFailsIsDeletedAndNothingOpens()
    {
        WindowsFixture f;
        App &a = f.app();
        FakeHttpServer server;
        a.urlSite = server.url("/").toString().chopped(1); // the installer path answers 404
        startInstallerDownload();
        W_Update *w = W_Update::ifOpen();
        // The window must be there as soon as startInstallerDownload() returns; the failure comes
        // later, through the event loop.
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), a.T(244));
        QTRY_COMPARE(f.messages().size(), 1);
        // Only the beginning is compared, because details may follow the fixed text.
        QVERIFY(f.messages().first().startsWith(a.T(238)));
        // The download is read through its window, which therefore has to outlive the failure
        // message.
        QVERIFY(!QFileInfo::exists(w->download()->filePath()));
        QVERIFY(f.t.urlOpener->opened.isEmpty());
        QVERIFY(!a.quitting);
        QCOMPARE(server.requests().first().target, QByteArray("/download/vantil/") + Outils_Web::Nom_Installeur.toLatin1());
    }

    void newsWindowRecordsAsItsButtonsSay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("press"); // OK, Next, Cancel, TickCancel, Close
        QTest::addColumn<QString>("recorded");
        const QString news = "0012\n&Titre\nplain <b>x</b>";
        const QString version = "0013\n$Quoi de neuf\nversion 2";
        // LastNotif starts as "0008", so "0008" in the last column means that nothing was
        // recorded. Plain news are recorded by OK, a new version only if the box is ticked before
        // Cancel.
        QTest::newRow("news OK") << news << "OK" << "0012";
        QTest::newRow("news close box") << news << "Close" << "0008";
        QTest::newRow("version cancel") << version << "Cancel" << "0008";
        QTest::newRow("version ticked cancel") << version << "TickCancel" << "0013";
        QTest::newRow("version close box") << version << "Close" << "0008";
    }
    void newsWindowRecordsAsItsButtonsSay()
    {
        QFETCH(QString, text);
        QFETCH(QString, press);
        QFETCH(QString, recorded);
        WindowsFixture f;
        App &a = f.app();
        f.configureSigningKey();
        a.LastNotif = "0008";
        W_Notif *w = W_Notif::instance();
        w->start(text);
        // The kind is taken from the text itself: only the version news contain "Quoi". With a key
        // configured, the two kinds show opposite sets of buttons.
        const bool version = text.contains("Quoi");
        QCOMPARE(w->bt_OK()->isHidden(), version);
        QCOMPARE(w->bt_Next()->isHidden(), !version);
        QCOMPARE(w->ch_Display()->isHidden(), !version);
        if (!version) {
            // Shown as text: the tags stay, only the markers style the lines.
            QCOMPARE(w->tx_Notif()->toPlainText(), QStringLiteral("Titre\nplain <b>x</b>\n"));
            // Qt may hold the bold style in the block's format or in that of its first piece of
            // text, so either place is accepted.
            QVERIFY(w->tx_Notif()->document()->firstBlock().charFormat().fontWeight() == QFont::Bold
                    || w->tx_Notif()->document()->firstBlock().begin().fragment().charFormat().fontWeight() == QFont::Bold);
        }
        if (press == "OK")
            w->bt_OK_Action();
        else if (press == "Cancel")
            w->bt_Cancel_Action();
        else if (press == "TickCancel") {
            w->ch_Display()->setChecked(true);
            w->bt_Cancel_Action();
        } else
            w->close();
        QCOMPARE(a.LastNotif, recorded);
    }

    // With a key configured, Next records the news at once and opens the download window. The
    // server has no installer to give, as only the arrival of a request matters.
    void newsNextRecordsAndStartsTheDownload()
    {
        WindowsFixture f;
        App &a = f.app();
        FakeHttpServer server;
        a.urlSite = server.url("/").toString().chopped(1);
        f.configureSigningKey();
        a.LastNotif = "0008";
        W_Notif *w = W_Notif::instance();
        w->start("0013\nQuoi de neuf\n");
        w->bt_Next_Action();
        QCOMPARE(a.LastNotif, QStringLiteral("0013"));
        QVERIFY(W_Update::ifOpen());
        QTRY_VERIFY(!server.requests().isEmpty());
    }

    // Without a signing key a new version is never offered for download: its news show the
    // project's page instead, and say so when no browser starts.
    void newsOfAVersionWithoutKeyOfferThePage()
    {
        WindowsFixture f;
        App &a = f.app();
        a.urlSite = QStringLiteral("https://www.vantil.example.org");
        a.LastNotif = "0008";
        W_Notif *w = W_Notif::instance();
        w->start("0013\nQuoi de neuf\n");
        QVERIFY(!w->bt_Next()->isHidden());
        QCOMPARE(w->bt_Next()->text(), a.T(OwnText::projectPageButton));
        // Unlike a version with a key, this one shows OK beside Next and has neither Cancel nor
        // the tick box.
        QVERIFY(!w->bt_OK()->isHidden());
        QVERIFY(w->bt_Cancel()->isHidden());
        QVERIFY(w->ch_Display()->isHidden());
        w->bt_Next_Action();
        // Opening the page counts as having seen the news, although nothing is downloaded.
        QCOMPARE(a.LastNotif, QStringLiteral("0013"));
        QVERIFY(!W_Update::ifOpen());
        QCOMPARE(f.t.urlOpener->opened, QList<QUrl>{QUrl(a.urlSite)});
        QVERIFY(f.messages().isEmpty());

        // The same window is used a second time, now with a browser that fails. The message must
        // then carry the address on a line of its own.
        f.t.urlOpener->succeeds = false;
        w->bt_Next_Action();
        QCOMPARE(f.messages(), QStringList{a.T(OwnText::browserNotStarted) + "\nhttps://www.vantil.example.org"});
    }

    void languageWindowTakesTheFirstPickOrKeepsTheSystemOne()
    {
        WindowsFixture f;
        App &a = f.app();
        a.Lang = 1;
        W_Langue *w = W_Langue::instance();
        // With no entry selected, choosing any language, even the first, is a change that the
        // combo box reports.
        QCOMPARE(w->Pop_Langue()->currentIndex(), -1);
        QVERIFY(w->isHidden() || w->isVisible());
        w->show();
        QTest::keyClick(w, Qt::Key_Escape);
        // Escape keeps the language that was set before the window opened.
        QCOMPARE(a.Lang, 1);
        // A new window is needed for the second part, again without a selection.
        flushDeletes();
        w = W_Langue::instance();
        w->show();
        // Setting the index acts as the user's pick: entry 2 must set Lang to 2 and close the
        // window without a further button.
        w->Pop_Langue()->setCurrentIndex(2);
        QCOMPARE(a.Lang, 2);
        QVERIFY(!w->isVisible());
    }

    // Quitting ends every event loop started later in this process, so this comes last.
    void checkedInstallerIsHandedOverAndTheProgramQuits()
    {
        Signer signer;
        if (!signer.ready)
            QSKIP("gpg and gpgv are needed to sign the test package");
        WindowsFixture f;
        App &a = f.app();
        const QByteArray package("a package of the new version");
        FakeHttpServer server;
        server.route("/download/vantil/Vantil.deb", FakeHttpServer::Response{200, package, "application/octet-stream"});
        // The signature covers exactly the bytes served above and is found at the package's
        // address with ".sig" added.
        server.route("/download/vantil/Vantil.deb.sig", signer.sign(package));
        a.urlSite = server.url("/").toString().chopped(1);
        // The keyring has to hold the signer's key before the download starts, or the package
        // could not pass the check.
        a.installerKeyring = signer.keyring();
        startInstallerDownload();
        // Download and signature check run in the event loop and start outside programs, so the
        // wait is longer than Qt's default of 5 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(a.quitting, 20000);
        // No message at all may appear on the way to a successful hand-over.
        QCOMPARE(f.messages(), QStringList());
        QCOMPARE(f.t.urlOpener->opened.size(), 1);
        const QString opened = f.t.urlOpener->opened.first().toLocalFile();
        QFile file(opened);
        // The package must still exist after the program has decided to quit, since whatever opens
        // it reads it later.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), package);
        // The prefix "vantil-installer-" is 17 characters long; what follows it in the folder's
        // name is not checked.
        QCOMPARE(QFileInfo(opened).dir().dirName().left(17), QStringLiteral("vantil-installer-"));
        // Neither the group nor others may read the folder, so masking its permissions with those
        // two bits must leave nothing.
        QCOMPARE(QFileInfo(QFileInfo(opened).path()).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFileDevice::Permissions());
        // The package outlives the download by design of the hand-over, so the test removes the
        // folder itself.
        QFileInfo(opened).dir().removeRecursively();
        // The bar ends at 260, the same full value that the progress calculation is given
        // elsewhere in the tests.
        QCOMPARE(W_Update::ifOpen()->ProgressBar1()->value(), 260);
    }
};

// The windows are widgets, so this main creates a full QApplication.
QTEST_MAIN(TestSmallWindows)
#include "test_small_windows.moc"
