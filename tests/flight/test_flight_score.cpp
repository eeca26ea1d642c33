// Scoring from the flight view with our scorer on a real logbook flight, the score overlay and
// its panel, and the contest declaration against a service on 127.0.0.1.
#include "shell/CompletionRegistration.h"
#include "app/MenuBar1.h"
#include "app/OwnTexts.h"
#include "flight/W_FFVL.h"
#include "flight/W_HTMLVisu.h"
#include "flight/W_Score.h"
#include "jobs/JobRunner.h"
#include "logbook/LogbookSchema.h"
#include "maps/MapView.h"
#include "support/FakeHttpServer.h"
#include "support/ProgramHome.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextEdit>
#include <QScreen>
#include <QUrlQuery>
#include <QtTest>

namespace {
// A score of the federation's league on tri.igc's first fixes, as the scorer writes it.
const char *const FrScore = R"({"drawScore":{"scoreLeague":"FR","scoreShape":"FAI Triangle","scoreDistance":20.5,)"
                              R"("scorePoints":28.7},"drawPoints":[[45.1,6.1,0],[45.2,6.2,1],[45.3,6.1,2],[45.2,6.0,3],[45.1,6.1,4]],)"
                              R"("drawTexts":[["5.1 km",45,6],["5.2 km",45,6],["5.3 km",45,6],["0.1 km",45,6]],)"
                              R"("drawLines":[[[45.1,6.1],[45.2,6.2]],[[45.2,6.2],[45.3,6.1]]]})";

// federationDeclaration serves this reply and looks for parts of it in the answer window: DUPONT,
// 25.18 and "late.". The url under cfd is the address it expects to be opened when bt_Final is
// clicked.
const char *const Accepted = R"({"result":"OK","nom":"DUPONT","prenom":"Jean","track":{"result":"OK",)"
                              R"("IGC_NBPOINTS":1495,"IGC_FILENAME":"f.igc","IGC_VALICHECK":"0"},"cfd":{"url":"https://cfd.example.org/v/1",)"
                              R"("optim":{"distance":25.18,"multiplier":1.4,"score":35.26,"name":"FAI"}},"messages":{"error":["late."]}})";
} // namespace

// Qt Test runs init before and cleanup after each slot, on one and the same object of this class.
// The windows under test are single instances reached through instance() and ifOpen(), so a test
// must not leave one behind for the next; cleanup deletes them. The two helpers put a track in
// Thread_Trace and return a loaded view: openLogbookFlight with a database row and no score,
// viewWithFrScore with a ready score and no row.
class TestFlightScore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    // Written by openLogbookFlight alone and not reset by init, so stored() means something only
    // in a test that has opened the logbook flight first.
    qint64 flightId = 0;

    // The logbook of one real flight, loaded as the main window loads it.
    W_HTMLVisu *openLogbookFlight()
    {
        const QString work = programWorkFolder(*t);
        storeRealFlights(work, {QStringLiteral("tri.igc")});
        t->app.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        // Any result but 2 gives the caller a null view to check. QVERIFY can't be used here,
        // because it leaves the function with a plain return and this one returns a pointer.
        if (Ouvre_Carnet(t->app.db, work, QStringLiteral("Vantil.db")) != 2)
            return nullptr;
        QSqlQuery q(t->app.db);
        if (!q.exec(QStringLiteral("SELECT V_ID, V_IGC FROM Vol")) || !q.next())
            return nullptr;
        flightId = q.value(0).toLongLong();
        auto track = std::make_shared<TraceIGC>();
        track->ficIGC = q.value(1).toString();
        track->Decode_IGC(true);
        // Ties the track to its database row, which stored() reads back after scoring.
        // viewWithFrScore leaves this unset, as its flight is in no logbook.
        track->db_Id_Vol = QString::number(flightId);
        // The view takes no track as an argument, so the track has to be in the application object
        // before Ini_Champs and Load_Carte run.
        t->app.Thread_Trace = track;
        W_HTMLVisu *view = W_HTMLVisu::instance();
        view->Ini_Champs();
        view->Load_Carte();
        return view;
    }

    // Returns the league row and the score text as the database holds them, read afresh on every
    // call. When there is no row, value() gives invalid variants, which read as league 0 and an
    // empty score.
    QPair<QVariant, QString> stored()
    {
        QSqlQuery q(t->app.db);
        q.exec(QStringLiteral("SELECT V_League, V_Score FROM Vol WHERE V_ID = ") + QString::number(flightId));
        q.next();
        return {q.value(0), q.value(1).toString()};
    }

    // A view showing tri.igc (not from the logbook) with the federation's score drawn.
    W_HTMLVisu *viewWithFrScore()
    {
        auto track = std::make_shared<TraceIGC>();
        QFile f(testDataPath(QStringLiteral("igc/tri.igc")));
        f.open(QIODevice::ReadOnly);
        track->ficIGC = QString::fromLatin1(f.readAll());
        track->Decode_IGC(true);
        track->Score_Tb_Calcul();
        // With the score already on the track when the view loads, the drawing and declaration
        // tests don't have to run the scorer.
        track->ScoreJSON = QString::fromLatin1(FrScore);
        track->Score_Idx_League = 0;
        t->app.Thread_Trace = track;
        W_HTMLVisu *view = W_HTMLVisu::instance();
        view->Ini_Champs();
        view->Load_Carte();
        return view;
    }

private slots:
    void init()
    {
        // Numbers are compared as text, so the decimal sign must not depend on the machine: 20.5
        // with two decimals has to read "20.50", not "20,50".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        t = std::make_unique<TestApp>();
        t->app.Ini_Langues();
        // The language is fixed because federationDeclaration compares one message with its
        // English words; other texts are looked up through T() and follow the language.
        t->app.Lang = 1;
        t->app.Ini_GPSList();
        MenuBar1::instance();
        registerCompletionSteps();
        t->app.paths.library = QStringLiteral(VANTIL_LIBRARY_DIR);
        t->app.paths.resources = QStringLiteral(VANTIL_RESOURCES); // its web folder is the map view's
        t->app.Hote_Geocodage = QStringLiteral("http://127.0.0.1:9"); // nobody answers there
        t->app.Wpath = programWorkFolder(*t);
        // These two switches stand for being online. scoreShowsWithoutTheMapPage turns both off
        // and later on again.
        t->hostResolver->answer = true;
        t->app.internetAvailable = true;
    }
    void cleanup()
    {
        // Jobs get up to ten seconds to end before the windows and the TestApp go, so that none is
        // still running while they are destroyed.
        JobRunner::waitForJobs(10000);
        // ifOpen() gives null when the window isn't there, and deleting null does nothing, so the
        // same cleanup serves tests that opened no window.
        delete W_FFVL::ifOpen();
        delete W_Score::ifOpen();
        delete W_HTMLVisu::ifOpen();
        t->app.db.close();
        t.reset();
        // This comes after t.reset() because the application object holds a copy of the
        // connection, and Qt warns when a connection is removed while still in use. Removing it
        // lets the next test add the default connection again.
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    }

    void scoringAFlightStoresAndDrawsIt()
    {
        W_HTMLVisu *view = openLogbookFlight();
        QVERIFY(view);
        QVERIFY(!view->HTML_NoScore.isEmpty());
        // The league is picked by row because its name occurs twice in the list. The checks below
        // expect the name "XC" on the track but the number 14 in the database, which tells the two
        // rows apart.
        view->PopLeague()->setCurrentIndex(14); // the second "XC"
        QVERIFY(view->Bv_Score()->isEnabled());
        view->Bv_Score()->click();
        // Waits for either outcome, the score panel or the error window, so a failed scoring ends
        // the wait at once instead of after two minutes. The next line then fails with the
        // scorer's text as its message.
        QTRY_VERIFY_WITH_TIMEOUT(!view->RectScore()->isHidden() || W_Score::ifOpen(), 120000);
        QVERIFY2(!W_Score::ifOpen(), qPrintable(t->app.Thread_Trace->ScoreJSON));

        // Holding the pointer keeps the scored track alive after Thread_Trace is given another one
        // further down.
        const std::shared_ptr<TraceIGC> track = t->app.Thread_Trace;
        QCOMPARE(track->Score_Type, QStringLiteral("XC"));
        QCOMPARE(stored().first.toInt(), 14);
        QCOMPARE(stored().second, track->ScoreJSON);
        // The overlay: the route's legs and turnpoints on the page, the panel and the report.
        QVERIFY(view->HTML_Page != view->HTML_NoScore);
        QVERIFY(view->HTML_Page.contains(QStringLiteral("Line0")));
        QVERIFY(view->HTML_Page.contains(QStringLiteral("LayerBal.addLayer(markerBal)")));
        QCOMPARE(view->dLeague()->text(), QStringLiteral("World XContest"));
        QVERIFY(view->dRouteKm()->text().endsWith(QStringLiteral(" km")));
        QVERIFY(view->sReportScore.contains(QStringLiteral("BD : ")));
        QVERIFY(view->sReportScore.contains(QStringLiteral(" : ")));
        QCOMPARE(view->Curr_League, QStringLiteral("XC"));
        // The chosen league is the one already scored, so there is nothing to score again until
        // another row is picked.
        QVERIFY(!view->Bv_Score()->isEnabled());
        QVERIFY(!view->Bv_Report()->isHidden());
        QVERIFY(!view->Bv_Declaration()->isHidden());
        // With VANTIL_SCREENSHOT=<folder> (under xvfb-run, QT_QPA_PLATFORM=xcb), a picture of the
        // view with its overlay once the page has drawn.
        if (const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT"); !folder.isEmpty()) {
            view->resize(1200, 800);
            // grabWindow(0) takes the whole screen, so the view must be in front of other windows.
            // The wait that follows keeps events running while the page draws.
            view->raise();
            view->activateWindow();
            QTest::qWait(4000);
            QDir().mkpath(folder);
            view->screen()->grabWindow(0).save(QDir(folder).filePath(QStringLiteral("flight view with score.png")));
        }
        // Another league enables the button again; back to the scored one leaves it enabled.
        view->PopLeague()->setCurrentIndex(1);
        QVERIFY(view->Bv_Score()->isEnabled());

        // Shown again from the logbook, the stored score is drawn on row 14.
        const QPair<QVariant, QString> kept = stored();
        // The new track gets only the flight's text and the stored pair, so whatever the view
        // shows next can't come from the scoring run above.
        auto again = std::make_shared<TraceIGC>();
        again->ficIGC = track->ficIGC;
        again->Decode_IGC(true);
        again->Score_Idx_League = kept.first.toInt();
        again->ScoreJSON = kept.second;
        again->Score_Tb_Calcul();
        t->app.Thread_Trace = again;
        view->Ini_Champs();
        view->Load_Carte();
        QCOMPARE(view->PopLeague()->currentIndex(), 14);
        QVERIFY(!view->Bv_Score()->isEnabled());
    }

    // Offline the scorer still scores a flight that is not in the logbook: the panel shows
    // the score whether or not a map page is there, and the score's layers are drawn once the
    // page comes, the report holding the score once.
    void scoreShowsWithoutTheMapPage()
    {
        t->hostResolver->answer = false;
        t->app.internetAvailable = false;
        auto track = std::make_shared<TraceIGC>();
        QFile f(testDataPath(QStringLiteral("igc/tri.igc")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        track->ficIGC = QString::fromLatin1(f.readAll());
        track->Decode_IGC(true);
        t->app.Thread_Trace = track;
        W_HTMLVisu *view = W_HTMLVisu::instance();
        view->Ini_Champs();
        view->Load_Carte();
        QVERIFY(view->RectScore()->isHidden());
        view->Bv_Score()->click();
        // As in the logbook test, the error window also ends the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!view->RectScore()->isHidden() || W_Score::ifOpen(), 120000);
        QVERIFY2(!W_Score::ifOpen(), qPrintable(track->ScoreJSON));
        QVERIFY(track->ScoreJSON.contains(QStringLiteral("drawScore")));
        // The scorer's own distance, as the panel writes it.
        const double km = QJsonDocument::fromJson(track->ScoreJSON.toUtf8())
                              .object()[QStringLiteral("drawScore")].toObject()[QStringLiteral("scoreDistance")].toDouble();
        // A missing key would read as 0, and the comparison of texts below would then prove
        // little; this makes sure a real distance was found.
        QVERIFY(km > 5);
        // Only the start is compared, so the unit after the number doesn't matter: a distance of
        // 20.5 would have to begin with "20.50".
        QVERIFY2(view->dRouteKm()->text().startsWith(QLocale().toString(km, 'f', 2)), qPrintable(view->dRouteKm()->text()));
        QVERIFY(!view->Bv_Report()->isHidden());
        // A copy taken before the map page comes, so that a second writing of the score into the
        // report would show up as a difference.
        const QString report = view->sReportScore;
        QVERIFY(report.contains(QStringLiteral("BD : ")));

        // Back online, the page comes with the score's layers over it.
        t->hostResolver->answer = true;
        t->app.internetAvailable = true;
        view->Load_Carte();
        QTRY_VERIFY_WITH_TIMEOUT(view->HTML_Page.contains(QStringLiteral("Line0")), 20000);
        QVERIFY(view->HTML_Page != view->HTML_NoScore);
        QCOMPARE(view->sReportScore, report);
        QVERIFY(!view->RectScore()->isHidden());
    }

    void aScorerErrorIsShownAndNothingStored()
    {
        W_HTMLVisu *view = openLogbookFlight();
        QVERIFY(view);
        // init points this at the real library folder. A folder that doesn't exist makes the
        // scorer fail, whatever the flight.
        t->app.paths.library = t->home.path(QStringLiteral("no-library"));
        view->Bv_Score()->click();
        QTRY_VERIFY_WITH_TIMEOUT(W_Score::ifOpen(), 60000);
        QCOMPARE(W_Score::ifOpen()->windowTitle(), t->app.T(588));
        QCOMPARE(W_Score::ifOpen()->Tx_JSON()->toPlainText(), t->app.Thread_Trace->ScoreJSON);
        // On failure ScoreJSON holds a plain message instead of an object; the absence of a brace
        // tells the two apart.
        QVERIFY(!t->app.Thread_Trace->ScoreJSON.contains(u'{'));
        QVERIFY(stored().second.isEmpty());
        QVERIFY(view->RectScore()->isHidden());
        QVERIFY(view->Bv_Score()->isEnabled());
    }

    void aMalformedScoreLeavesTheViewUsable()
    {
        W_HTMLVisu *view = viewWithFrScore();
        // The score has a league but no distance, and its drawPoints holds the bare number 1 where
        // FrScore has arrays of three values.
        t->app.Thread_Trace->ScoreJSON = QStringLiteral("{\"drawScore\":{\"scoreLeague\":\"FR\"},\"drawPoints\":[1]}");
        const QString before = view->HTML_Page;
        QVERIFY(!view->Add_Score());
        QVERIFY(W_Score::ifOpen());
        // The page drawn from the good score must stay exactly as it was, with no half-made layers
        // added.
        QCOMPARE(view->HTML_Page, before);
        QVERIFY(view->Bv_Score()->isEnabled() || !view->RectScore()->isHidden());
    }

    void otherLeaguesExportTheFileThenOpenTheirPage()
    {
        W_HTMLVisu *view = viewWithFrScore();
        QVERIFY(!view->Bv_Declaration()->isHidden());
        const QString folder = t->home.path(QStringLiteral("contest"));
        QDir().mkpath(folder);
        t->app.Contest_Path = folder;
        t->app.Contest_URL = QStringLiteral("https://contest.example.org/claim");
        // Row 2 is not the federation's row 0, so the click exports the flight and opens a page
        // instead of posting a form.
        view->PopLeague()->setCurrentIndex(2);
        view->Bv_Declaration()->click();
        const QString file = QDir(folder).filePath(t->app.Thread_Trace->SuggNomTrace() + QStringLiteral(".igc"));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), t->app.Thread_Trace->ficIGC);
        QCOMPARE(t->urlOpener->opened, QList<QUrl>{QUrl(t->app.Contest_URL)});

        // A file that cannot be written (a folder holds its name): the copy error, and no page.
        QVERIFY(QFile::remove(file));
        // A folder of the same name can't be opened as a file by any user, so the failure doesn't
        // depend on the rights the test runs with.
        QVERIFY(QDir().mkpath(file));
        view->Bv_Declaration()->click();
        QCOMPARE(t->dialogs->messages(), QStringList{t->app.T(455)});
        // Still the one page from the first click.
        QCOMPARE(t->urlOpener->opened.size(), 1);
    }

    void federationDeclaration()
    {
        FakeHttpServer server;
        // A static setting that outlives the view, and cleanup doesn't restore it, so each test
        // that declares to the federation sets its own.
        W_HTMLVisu::cfdServiceBase() = server.url(QStringLiteral("/")).toString();
        // Short enough for the silent case below to time out well within the five seconds allowed
        // for each case.
        W_HTMLVisu::cfdTimeoutMs() = 1000;
        W_HTMLVisu *view = viewWithFrScore();
        QCOMPARE(view->Curr_League, QStringLiteral("FR"));
        view->PopLeague()->setCurrentIndex(0);

        // No login: the message, and no request.
        t->app.Id_Pilote = QStringLiteral("jean.dupont");
        view->Bv_Declaration()->click();
        QCOMPARE(t->dialogs->messages(), QStringList{QStringLiteral("Incorrect credentials [Configuration]")});
        QVERIFY(server.requests().isEmpty());

        // The password comes from the credential store.
        t->credentials->write(CredentialEntry::ContestPassword, QStringLiteral("p&ss word"));
        server.route("/cfdAPI", FakeHttpServer::Response{200, QByteArray(Accepted), "application/json"});
        view->Bv_Declaration()->click();
        QTRY_VERIFY(W_FFVL::ifOpen());
        const FakeHttpServer::Request sent = server.requests().constLast();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.target, QByteArray("/cfdAPI"));
        // QUrlQuery doesn't turn a plus sign into a space, so the comparison of the password also
        // requires the space to be sent percent-encoded.
        const QUrlQuery form(QString::fromLatin1(sent.body));
        QCOMPARE(form.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral("jean.dupont"));
        QCOMPARE(form.queryItemValue(QStringLiteral("pass"), QUrl::FullyDecoded), QStringLiteral("p&ss word"));
        QCOMPARE(form.queryItemValue(QStringLiteral("track"), QUrl::FullyDecoded), t->app.Thread_Trace->ficIGC);
        W_FFVL *answer = W_FFVL::ifOpen();
        QCOMPARE(answer->dNom()->text(), QStringLiteral("DUPONT"));
        QCOMPARE(answer->dSignature()->text(), t->app.T(240));
        QCOMPARE(answer->dDistance()->text(), QStringLiteral("25.18"));
        QCOMPARE(answer->tx_Erreurs()->toPlainText(), QStringLiteral("late."));
        QVERIFY(!answer->bt_Final()->isHidden());
        answer->bt_Final()->click();
        QCOMPARE(t->urlOpener->opened, QList<QUrl>{QUrl(QStringLiteral("https://cfd.example.org/v/1"))});
        // Polled, because the window may go only once the event loop has run after the click.
        QTRY_VERIFY(!W_FFVL::ifOpen());

        // Refusals, pages that are no answer, and a silent service.
        const struct
        {
            FakeHttpServer::Response response;
            // The exact dialogs expected. An empty list means that the case must end without a
            // message box.
            QStringList messages;
        } cases[] = {
            {{200, R"({"result":"KO","nom":"DUPONT"})"}, {t->app.T(672)}},
            {{200, R"({"result":"OK","nom":""})"}, {t->app.T(672)}},
            {{200, R"({"result":"OK"})"}, {}},
            {{500, "<html><body>Error</body></html>", "text/html"}, {}},
            {{200, ""}, {}},
            {{200, "", "text/plain", FakeHttpServer::Mode::Silent}, {}},
        };
        for (const auto &c : cases) {
            // Forgets the dialogs of earlier cases, so the comparison below sees only those of
            // this one.
            t->dialogs->calls.clear();
            const qsizetype before = server.requests().size();
            server.route("/cfdAPI", c.response);
            view->Bv_Declaration()->click();
            // declaring() stays true while a request is out; the results are looked at only after
            // it has ended, by an answer or by the timeout.
            QTRY_VERIFY_WITH_TIMEOUT(!view->declaring(), 5000);
            // Exactly one more request: the click did reach the service, and a failure was not
            // followed by another try.
            QCOMPARE(server.requests().size(), before + 1);
            QCOMPARE(t->dialogs->messages(), c.messages);
            QVERIFY(!W_FFVL::ifOpen());
            QVERIFY(view->Bv_Declaration()->isEnabled());
        }

        // A score of another league drawn: "FR" declares nothing.
        t->app.Thread_Trace->ScoreJSON.replace(QStringLiteral("\"FR\""), QStringLiteral("\"CH\""));
        QVERIFY(view->Add_Score());
        view->PopLeague()->setCurrentIndex(0);
        const qsizetype before = server.requests().size();
        view->Bv_Declaration()->click();
        QVERIFY(!view->declaring());
        // Row 0 is chosen while the drawn score belongs to "CH", so the click must not send
        // anything.
        QCOMPARE(server.requests().size(), before);
    }

    void plainHttpElsewhereGetsNoPassword()
    {
        W_HTMLVisu::cfdServiceBase() = QStringLiteral("http://cfd.example.org");
        W_HTMLVisu *view = viewWithFrScore();
        t->app.Id_Pilote = QStringLiteral("jean");
        // Name and password are both given, so a missing login can't be the reason for the
        // refusal.
        t->app.Id_Pass = QStringLiteral("secret");
        view->PopLeague()->setCurrentIndex(0);
        view->Bv_Declaration()->click();
        QVERIFY(!view->declaring());
        QCOMPARE(t->dialogs->messages().size(), 1);
        // Comparing the start alone leaves room for more text after the fixed words.
        QVERIFY(t->dialogs->messages().first().startsWith(t->app.T(OwnText::contestServiceNotSecure)));
    }
};

// Makes the application object that the widgets need and runs the private slots. The moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFlightScore)
#include "test_flight_score.moc"
