// The track preview as the pilot opens it from the File menu: real IGC and GPX files read under
// the wait window into the preview, its map built once, its command tabs, and its mail form.
#include "shell/CompletionRegistration.h"
#include "app/Openers.h"
#include "main/W_Main.h"
#include "support/FakeHttpServer.h"
#include "app/MenuBar1.h"
#include "app/RecentFiles.h"
#include "common/ErrorProvider.h"
#include "common/RunTempFolder.h"
#include "flight/W_HTMLVisu.h"
#include "flight/W_TraceOrdi.h"
#include "jobs/JobRunner.h"
#include "jobs/TrackReading.h"
#include "maps/MapView.h"
#include "maps/PageText.h"
#include "support/SmtpRelayProcess.h"
#include "support/TestApp.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {
// Latin-1 turns each byte into one character, so the text keeps the file's bytes whatever its
// encoding. A file that can't be opened gives an empty string.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

QStringList figureValues(W_HTMLVisu *view)
{
    // Column 1 holds the values. The tests look for a figure anywhere in the list, so they do not
    // depend on the order of the rows.
    QStringList values;
    for (int r = 0; r < view->figures()->rowCount(); ++r)
        values << view->figures()->item(r, 1)->text();
    return values;
}
} // namespace

// Each test gets a fresh TestApp from init. The windows are not held here but found through
// ifOpen, which gives null while there is none. A preview is reached in two ways: preview() reads
// a file and waits for the window, while showTrackPreview opens at once on the track already in
// Thread_Trace.
class TestTrackPreview : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // Reads the file as the File menu's entries do and waits for the preview.
    W_TraceOrdi *preview(const QString &path)
    {
        // The kind of reading comes from the file's ending, so tri.igc is read as IGC.
        const QString kind = QFileInfo(path).suffix().toUpper();
        // A reading that did not start opens no window, and waiting for one would take the full 30
        // s.
        if (!startTrackReading(kind, readText(path), path))
            return nullptr;
        // The reading goes on after startTrackReading has returned; qWaitFor keeps the event loop
        // running so that it can finish and open the window.
        if (!QTest::qWaitFor([] { return W_TraceOrdi::ifOpen() != nullptr; }, 30000))
            return nullptr;
        return W_TraceOrdi::ifOpen();
    }

private slots:
    void init()
    {
        // Fixed, so that number and date texts do not depend on the machine the tests run on.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        t = std::make_unique<TestApp>();
        t->app.Ini_Langues();
        // Language 1 is English, which lets the tests compare tab texts as words.
        t->app.Lang = 1;
        t->app.Ini_GPSList();
        MenuBar1::instance();
        // Registers the program's openers, among them the viewer entry that one of the tests
        // replaces for a while.
        registerCompletionSteps();
        t->app.Seuil_Aberrants = 1000000;
    }
    void cleanup()
    {
        // The order matters: running jobs end first, then the windows go, and the application they
        // work with goes last. ifOpen may give null here, and deleting null does nothing.
        JobRunner::waitForJobs(5000);
        delete W_TraceOrdi::ifOpen();
        delete W_HTMLVisu::ifOpen();
        t.reset();
    }

    void realFilesOpenIntoThePreview_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("IGC") << "igc/tri.igc";
        QTest::newRow("GPX") << "gpx/marcourt-trk-1.1.gpx";
    }
    void realFilesOpenIntoThePreview()
    {
        QFETCH(QString, file);
        t->app.internetAvailable = true;
        t->hostResolver->answer = true;
        // An older entry goes in first, so the check of recentTrack shows that the opened file
        // took its place.
        Ajoute_Recent_Trace(QStringLiteral("/tracks/earlier.igc"));
        const QString path = testDataPath(file);
        W_TraceOrdi *w = preview(path);
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(t->app.LastTrace, QFileInfo(path).absoluteFilePath());
        QCOMPARE(t->app.recentTrack, QFileInfo(path).absoluteFilePath());
        QCOMPARE(w->wPanel()->currentIndex(), 0);
        QCOMPARE(w->wPanel()->tabText(0), QStringLiteral("Map"));
        QCOMPARE(w->wPanel()->tabText(2), QStringLiteral("VisuGPS"));

        // The map page of the track, built once.
        const std::shared_ptr<TraceIGC> track = t->app.Thread_Trace;
        QVERIFY(track && track->Decodage);
        QCOMPARE(w->mapBuilds(), 1);
        QVERIFY(!w->mapPage().isEmpty());
        // The latitude of the first good point ties the page to this track and not just to some
        // map.
        QVERIFY(w->mapPage().contains(plainNumber(track->Tb_Good_Points.front()->Latitude)));
        QVERIFY(!w->MapViewer()->isHidden());

        // The details tab fills the flight view with the track's figures and comes back to the
        // map; switching tabs builds no page.
        w->wPanel()->setCurrentIndex(1);
        // The details tab works as a command: choosing it opens the flight view, and the preview
        // is back on tab 0 when the call returns.
        QCOMPARE(w->wPanel()->currentIndex(), 0);
        W_HTMLVisu *view = W_HTMLVisu::ifOpen();
        QVERIFY(view);
        QVERIFY(figureValues(view).contains(QString::number(track->NbPoints)));
        QVERIFY(figureValues(view).contains(track->sDuree_Vol));
        // Tab 3 is the mail form inside the preview; going there and back must not build the map
        // again.
        w->wPanel()->setCurrentIndex(3);
        w->wPanel()->setCurrentIndex(0);
        QCOMPARE(w->mapBuilds(), 1);

        // A second track while the preview is open brings it to the front as it was.
        const QString other = testDataPath(QStringLiteral("igc/fai.igc"));
        QVERIFY(startTrackReading(QStringLiteral("IGC"), readText(other), other));
        // Thread_Trace takes the second track although the preview keeps the first, so its origin
        // tells when the reading is done.
        QTRY_COMPARE_WITH_TIMEOUT(t->app.Thread_Trace->fOrigine, other, 30000);
        // Lets the rest of the job finish; without it the checks below could pass before the
        // preview had a chance to change.
        JobRunner::waitForJobs(5000);
        QCOMPARE(W_TraceOrdi::ifOpen(), w);
        QCOMPARE(w->mapBuilds(), 1);
        // LastTrace still names the first file, the one the preview shows.
        QCOMPARE(t->app.LastTrace, QFileInfo(path).absoluteFilePath());
    }

    void offlineThePreviewDrawsItsMapAndTheTexts_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("de") << 0 << QStringList{"Karte", "Details", "VisuGPS", "Mail"};
        QTest::newRow("en") << 1 << QStringList{"Map", "Details", "VisuGPS", "Mail"};
        QTest::newRow("fr") << 2 << QStringList{"Carte", "Détails", "VisuGPS", "Mail"};
    }
    void offlineThePreviewDrawsItsMapAndTheTexts()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, tabs);
        t->app.Lang = lang;
        t->app.MailPilote = QStringLiteral("pilot@club.fr");
        // A flight of an instrument: no file behind it.
        auto track = std::make_shared<TraceIGC>();
        // The track is decoded from its text, without startTrackReading, so no file path goes with
        // it.
        track->ficIGC = readText(testDataPath(QStringLiteral("igc/tri.igc")));
        track->Decode_IGC(true);
        QVERIFY(track->Decodage);
        t->app.Thread_Trace = track;
        Ajoute_Recent_Trace(QStringLiteral("/tracks/earlier.igc"));
        // Set beforehand so that both outcomes show: LastTrace is cleared for a track without a
        // file, while recentTrack keeps the last real file.
        t->app.LastTrace = QStringLiteral("/tracks/earlier.igc");
        showTrackPreview();
        W_TraceOrdi *w = W_TraceOrdi::ifOpen();
        QVERIFY(w);
        // The page's libraries ship with the program: the map is built without a network.
        QCOMPARE(w->mapBuilds(), 1);
        QVERIFY(!w->MapViewer()->isHidden());
        QVERIFY(w->mapPage().contains(plainNumber(track->Tb_Good_Points.front()->Latitude)));
        QStringList shown;
        for (int i = 0; i < 4; ++i)
            shown << w->wPanel()->tabText(i);
        QCOMPARE(shown, tabs);
        QCOMPARE(w->tx_Mail_From()->text(), QStringLiteral("pilot@club.fr"));
        QVERIFY(t->app.LastTrace.isEmpty());
        QCOMPARE(t->app.recentTrack, QStringLiteral("/tracks/earlier.igc"));
    }

    void viewerTabChecksTheServersFirst()
    {
        FakeHttpServer server;
        // A site passes the check when its answer has a body tag. This answer has none, and the
        // viewer's is in capitals to show that letter case does not count.
        server.route("/Visu/", QByteArray("plain text, no page"));
        server.route("/viewer", QByteArray("<html><BODY>viewer</BODY></html>"));
        t->app.ServerURL = server.url(QStringLiteral("/Visu/")).toString();
        t->app.VisuURL = server.url(QStringLiteral("/viewer?track=")).toString();
        // The name changes when a copy is made for upload, so it must still read the same after
        // the failed checks.
        t->app.UploadIGC = QStringLiteral("earlier.igc");
        auto track = std::make_shared<TraceIGC>();
        track->ficIGC = readText(testDataPath(QStringLiteral("igc/tri.igc")));
        track->Decode_IGC(true);
        t->app.Thread_Trace = track;
        showTrackPreview();
        W_TraceOrdi *w = W_TraceOrdi::ifOpen();
        QVERIFY(w);

        // The program's site answers no page: the message, the viewer's site not asked, no copy.
        // Offline the message says that first.
        t->app.internetAvailable = false;
        w->wPanel()->setCurrentIndex(2);
        // The message comes after the server's answer, hence the comparison that waits. Offline it
        // joins texts 382 and 503 on two lines; online it is 503 alone.
        QTRY_COMPARE(t->dialogs->messages(), QStringList{t->app.T(382) + "\n" + t->app.T(503)});
        t->dialogs->calls.clear();
        t->app.internetAvailable = true;
        w->wPanel()->setCurrentIndex(2);
        QCOMPARE(w->wPanel()->currentIndex(), 0);
        QVERIFY(t->dialogs->messages().isEmpty()); // the window goes on while the servers are asked
        QTRY_COMPARE(t->dialogs->messages(), QStringList{t->app.T(503)});
        // Two attempts made one request each, to the program's site. More would mean that the
        // viewer's site had been asked as well.
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(t->app.UploadIGC, QStringLiteral("earlier.igc"));

        // Both answer with a body (in capitals too): the copy of the track's text goes up.
        server.route("/Visu/", QByteArray("<html><body>folder</body></html>"));
        // The viewer entry is replaced by one that records the summary it is given, so no real
        // viewer opens. It holds a reference to this local list, which is why the real entry is
        // registered again at the end.
        QStringList opened;
        Openers::add(MainOpeners::VisuGPS, Openers::Opener([&opened](const QString &summary) {
            opened << summary;
            return true;
        }));
        w->wPanel()->setCurrentIndex(2);
        QCOMPARE(w->wPanel()->currentIndex(), 0);
        QTRY_COMPARE(opened.size(), 1);
        // UploadIGC now holds the path of the copy, whose content must equal the track's text.
        QFile copy(t->app.UploadIGC);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(copy.readAll()), track->ficIGC);
        QVERIFY(opened.first().contains(t->app.T(391) + QStringLiteral(" : ") + QString::number(track->NbPoints)));
        registerCompletionSteps(); // the real viewer entry again
    }

    void helpOpensTheDetailsPage()
    {
        t->app.urlSite = QStringLiteral("https://www.vantil.example.org");
        t->app.Ini_Aide();
        // No decoding is needed here: an empty track marked as decoded is enough for the preview
        // to open.
        t->app.Thread_Trace = std::make_shared<TraceIGC>();
        t->app.Thread_Trace->Decodage = true;
        showTrackPreview();
        W_TraceOrdi *w = W_TraceOrdi::ifOpen();
        QVERIFY(w);
        MenuBar1::instance().item(QStringLiteral("AideIndexgénéral"))->trigger();
        // Whether the new window is already active depends on the desktop, so a second try follows
        // after activating it explicitly.
        if (t->urlOpener->opened.isEmpty()) {
            // The front window serves the menu; make sure the preview is it.
            w->activateWindow();
            QApplication::setActiveWindow(w);
            MenuBar1::instance().item(QStringLiteral("AideIndexgénéral"))->trigger();
        }
        QVERIFY(!t->urlOpener->opened.isEmpty());
        // The menu entry opens the page of the window in front, and for the preview that is page
        // 10.
        QCOMPARE(t->urlOpener->opened.last().toString(), t->app.helpPage(10));
    }

    void mailFormChecksAndFills()
    {
        t->app.ContactAddress = QStringLiteral("contact@vantil.example.org");
        auto track = std::make_shared<TraceIGC>();
        track->ficIGC = readText(testDataPath(QStringLiteral("igc/tri.igc")));
        track->Decode_IGC(true);
        t->app.Thread_Trace = track;
        showTrackPreview();
        W_TraceOrdi *w = W_TraceOrdi::ifOpen();
        QVERIFY(w);

        // Both addresses refused: only the sender's sign.
        w->tx_Mail_From()->setText(QStringLiteral("pilot@club"));
        // Neither domain has an ending after a dot. The checks stop at the first failure, so the
        // recipient gets no sign while the sender is still wrong.
        w->tx_Mail_To()->setPlainText(QStringLiteral("friend@club"));
        w->bt_Mail_Send()->click();
        QVERIFY(w->ErrorProvider1()->signFor(w->tx_Mail_From()));
        QVERIFY(!w->ErrorProvider1()->signFor(w->tx_Mail_To()));
        w->tx_Mail_From()->setText(QStringLiteral("pilot@club.fr"));
        // Changing the address clears its sign at once, without another attempt to send.
        QVERIFY(!w->ErrorProvider1()->signFor(w->tx_Mail_From()));
        w->bt_Mail_Send()->click();
        QCOMPARE(w->ErrorProvider1()->GetMessage(w->tx_Mail_To()), t->app.T(274));

        // An empty body: the message, and the track files written all the same.
        const QDir temp(runTempFolder());
        // A file left from an earlier run would let the check below pass without anything being
        // written.
        QFile::remove(temp.filePath(QStringLiteral("trace.igc")));
        w->tx_Mail_To()->setPlainText(QStringLiteral("friend@club.fr"));
        w->bt_Mail_Send()->click();
        // This is the one message so far: the refused addresses were shown as signs beside their
        // fields and not as dialogs.
        QCOMPARE(t->dialogs->messages(), QStringList{t->app.T(275)});
        QVERIFY(temp.exists(QStringLiteral("trace.igc")));
        QVERIFY(temp.exists(QStringLiteral("trace.gpx")));
        // The sender is kept as the pilot's address even though the mail did not go out.
        QCOMPARE(t->app.MailPilote, QStringLiteral("pilot@club.fr"));

        // The support request fills the form and marks the sender.
        w->ch_Mail_Trace()->setChecked(false);
        w->bt_Support()->click();
        QCOMPARE(w->tx_Mail_To()->toPlainText(), QStringLiteral("contact@vantil.example.org"));
        QCOMPARE(w->tx_Mail_Subject()->text(), t->app.T(409));
        QVERIFY(w->tx_Mail_Body()->toPlainText().endsWith(t->app.T(557) + QStringLiteral("\n")));
        // The field is marked although a well-formed address had been entered in it before.
        QCOMPARE(w->ErrorProvider1()->GetMessage(w->tx_Mail_From()), t->app.T(276));
        w->bt_Mail_Cancel()->click();
        // Cancel empties the addresses, while the box unticked above is still unticked.
        QVERIFY(w->tx_Mail_To()->toPlainText().isEmpty());
        QVERIFY(w->tx_Mail_From()->text().isEmpty());
        QVERIFY(!w->ch_Mail_Trace()->isChecked());
    }

    void mailGoesOutWithTheTrackFiles()
    {
        if (!SmtpRelayProcess::available())
            QSKIP("the system's python3-aiosmtpd is not installed");
        SmtpRelayProcess::Options plain;
        // The relay runs without TLS, so the test needs no certificate.
        plain.tls = false;
        SmtpRelayProcess relay(plain);
        QVERIFY(relay.started());
        t->app.MailRelayHost = QStringLiteral("127.0.0.1");
        t->app.MailRelayPort = relay.port();
        auto track = std::make_shared<TraceIGC>();
        track->ficIGC = readText(testDataPath(QStringLiteral("igc/tri.igc")));
        track->Decode_IGC(true);
        t->app.Thread_Trace = track;
        showTrackPreview();
        W_TraceOrdi *w = W_TraceOrdi::ifOpen();
        w->tx_Mail_From()->setText(QStringLiteral("pilot@club.fr"));
        w->tx_Mail_To()->setPlainText(QStringLiteral("friend@club.fr"));
        w->tx_Mail_Cc()->setPlainText(QStringLiteral("a@club.fr, b@club.fr"));
        w->tx_Mail_Body()->setPlainText(QStringLiteral("Look"));
        w->bt_Mail_Send()->click();
        // The click returns while the sending is still going on, so the bar is visible here and
        // hidden again once the closing message has been shown.
        QVERIFY(!w->ProgressBar1()->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(t->dialogs->messages(), QStringList{t->app.T(278)}, 30000);
        QVERIFY(w->ProgressBar1()->isHidden());
        // The sender comes first, then the recipients: the copy field is split at its comma, and
        // both of its addresses receive the mail.
        QCOMPARE(relay.envelope(1), (QStringList{"pilot@club.fr", "friend@club.fr", "a@club.fr", "b@club.fr"}));
        const QJsonObject mail = relay.parsed(1);
        // The program puts a line of its own with the sender's address before the text, followed
        // by an empty line.
        QVERIFY(mail.value("body").toString().startsWith(t->app.T(277) + QStringLiteral(" pilot@club.fr\n\nLook")));
        QStringList names;
        for (const QJsonValue &a : mail.value("attachments").toArray())
            names << a["name"].toString();
        // Two files go out although the track was given as IGC text alone; the GPX file is written
        // from the decoded track.
        QCOMPARE(names, (QStringList{"trace.igc", "trace.gpx"}));
    }
};

// These tests open real widgets, so they need a full QApplication.
QTEST_MAIN(TestTrackPreview)
#include "test_track_preview.moc"
