// The KML options window: its defaults and captions, the mapping of every control to the
// writer, the output file's choice and refusal, the scoring that comes first, and the end of a
// request, which closes the window.
#include "export/KmlRequest.h"
#include "export/W_Kml.h"
#include "flight/W_Score.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait.h"
#include "jobs/W_Wait2.h"
#include "kml/Kml.h"
#include "kml/KmlEntries.h"
#include "mail/W_Mail.h"
#include "support/KmzArchive.h"
#include "support/TestApp.h"
#include "support/TestData.h"
#include "track/TrackFixtures.h"
#include "track/TraceIGC.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>

namespace {

// Builds a flight of 60 points, five seconds apart. The last point lies 59 * 5 = 295 seconds after
// the start, which the duration and the landing time below must match.
std::shared_ptr<TraceIGC> flight()
{
    auto t = trackWithEnv();
    const CivilTime start = CivilTime::fromFields(2015, 7, 14, 12, 0, 0);
    for (int i = 0; i < 60; ++i) {
        auto p = std::make_shared<PointIGC>();
        p->dHeure = start.addSecs(i * 5);
        p->Latitude = 45.0 + i * 0.0005;
        p->Longitude = 6.0 + i * 0.0003;
        // The two altitudes differ by 10 at each point, so the barometric and GPS values can be
        // told apart.
        p->AltiBaro = 1000 + i;
        p->AltiGPS = 1010 + i;
        p->Vitesse = 25;
        t->Tb_Good_Points.push_back(p);
    }
    // Both lists share the same point objects, so a change to a point through one list shows in
    // the other.
    t->Tb_Tot_Points = t->Tb_Good_Points;
    t->Duree_Vol = 295;
    // The outer spaces are deliberate test data: the window's label shows them, while the
    // suggested file name drops them.
    t->sPilote = QStringLiteral(" Jo B. Pilot ");
    t->sDuree_Vol = QStringLiteral("0h4mn");
    t->Date_Vol = start;
    t->Date_Vol_SQL = QStringLiteral("2015-07-14 12:00:00");
    t->DT_Deco = start;
    t->DT_Attero = start.addSecs(295);
    const auto &first = t->Tb_Good_Points.front();
    const auto &last = t->Tb_Good_Points.back();
    // The altitude rises by 1 at each point, so the lowest point is the first and the highest the
    // last. Speed is constant, so the same two points serve for its extremes.
    t->Alt_Mini_Baro = t->Alt_Mini_GPS = t->Vit_Mini = t->Vario_Mini = first;
    t->Alt_Maxi_Baro = t->Alt_Maxi_GPS = t->Vit_Max = t->Vario_Max = last;
    return t;
}

// Every option of a writer the window can set, by name.
QMap<QString, QVariant> optionsOf(const Kml &k, const App &a)
{
    // The track is compared by address, so the writer must hold the very same object. The mail
    // choice is read from the application, as it is not stored in the writer.
    return {{"KmlTrace", QVariant::fromValue(static_cast<void *>(k.KmlTrace.get()))},
            {"GraphAltiBaro", k.GraphAltiBaro},
            {"Appli_Reduc", k.Appli_Reduc},
            {"Kml_GE_Launch", k.Kml_GE_Launch},
            {"T_Deg_Alti", k.T_Deg_Alti},
            {"T_Deg_Vario", k.T_Deg_Vario},
            {"T_Deg_Speed", k.T_Deg_Speed},
            {"T_CFD", k.T_CFD},
            {"T_Thermique", k.T_Thermique},
            {"T_Replay", k.T_Replay},
            {"T_Simple", k.T_Simple},
            {"Kml_Rec", k.Kml_Rec},
            {"Kml_Path", k.Kml_Path},
            {"Thread_Kml_Mail", a.Thread_Kml_Mail},
            {"camDessus", k.camDessus},
            {"camTimer", k.camTimer},
            {"camRecul", k.camRecul},
            {"camIncli", k.camIncli},
            {"camStep", k.camStep},
            {"Kml_Debug", k.Kml_Debug}};
}

using Change = std::function<void(W_Kml &)>;

} // namespace
// QtTest needs this to carry the type in a data column. It specialises a Qt template, so it has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)

class TestKmlWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    // Because this folder is empty, a scoring run ends in an error, which
    // scoringFailureIsShownInTheScoreWindow relies on.
    QTemporaryDir library; // no scorer in it

    void waitForJob() { QTRY_VERIFY_WITH_TIMEOUT(!JobRunner::running(), 30000); }

private slots:
    // Runs before each data row as well as each plain test, so they start with a fresh application
    // and a fresh flight, and may damage the flight freely.
    void init()
    {
        t = std::make_unique<TestApp>();
        t->app.Ini_Langues();
        // The captions and messages compared in the tests are the English ones.
        t->app.Lang = 1;
        t->app.paths.library = library.path();
        t->app.Thread_Trace = flight();
        registerKml();
        registerKmlWindow();
        // The chooser is static and outlives a test, and some tests install one that refers to
        // their own local variables. Replacing it here keeps such a chooser from being called
        // later. The empty answer stands for a cancelled dialog, and no real dialog opens.
        W_Kml::saveChooser = [](QWidget *, const QString &, const QString &, const QString &, const QString &) { return QString(); };
    }
    void cleanup()
    {
        // Running jobs get time to end before the windows and the application are destroyed.
        JobRunner::waitForJobs(10000);
        // Deleting one window may delete another that it owns. The guarded pointers turn null in
        // that case, and deleting null does nothing.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<W_Kml *>(w) || qobject_cast<W_Score *>(w) || qobject_cast<W_Mail *>(w) || qobject_cast<W_Wait *>(w) || qobject_cast<W_Wait2 *>(w))
                windows << w;
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        // The application goes last, after the windows.
        t.reset();
    }

    // A new window: the flight's labels, the English captions, the defaults of every control.
    void defaultsAndCaptions()
    {
        // The date label is expected with the day first, as the British locale writes it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        openKmlWindow();
        W_Kml *w = W_Kml::ifOpen();
        QVERIFY(w);
        QCOMPARE(w->size(), QSize(468, 538));
        QVERIFY(w->windowTitle().isEmpty());
        QCOMPARE(w->lbPilote->text(), QStringLiteral(" Jo B. Pilot "));
        QCOMPARE(w->lbDate->text(), QStringLiteral("14/07/2015"));
        QCOMPARE(w->lbDuree->text(), QStringLiteral("0h4mn"));
        QCOMPARE(w->rd_AltGPS->text(), QStringLiteral("GPS El"));
        QCOMPARE(w->Ch_Trace_Thermique->text(), QStringLiteral("Thermals"));
        QCOMPARE(w->bt_Valid->text(), QStringLiteral("Generate"));
        QCOMPARE(w->Ch_Trace_Replay->text(), QStringLiteral("Replay"));
        QCOMPARE((QStringList{w->Label9->text(), w->Label10->text(), w->Label11->text(), w->Label12->text()}),
                 (QStringList{"s", "m", "m", QString::fromUtf8("°")}));

        QVERIFY(w->rd_AltGPS->isChecked() && !w->rd_AltBaro->isChecked());
        // Eight boxes start ticked and three clear. The object name in the failure message tells
        // which one is wrong.
        for (QCheckBox *ticked : {w->Ch_Reduc, w->Ch_Trace_Simple, w->Ch_Trace_Thermique, w->Ch_Trace_Replay, w->Ch_Trace_Deg_Alti,
                                  w->Ch_Trace_Deg_Speed, w->Ch_Trace_Deg_Vario, w->Ch_Run_GE})
            QVERIFY2(ticked->isChecked(), qPrintable(ticked->objectName()));
        for (QCheckBox *clear : {w->Ch_Trace_CFD, w->Ch_Save_Kml, w->Ch_Mail})
            QVERIFY2(!clear->isChecked(), qPrintable(clear->objectName()));
        QCOMPARE((QStringList{w->txCamStep->text(), w->txCamDessus->text(), w->txCamTimer->text(), w->txCamRecul->text(),
                              w->txCamIncli->text()}),
                 (QStringList{"120", "50", "5", "100", "70"}));
        QVERIFY(w->lbKml_Path->isHidden());
        // In a Qt dialog the Enter key presses a default or auto-default button, so typing Enter
        // in a field must not start or cancel a request.
        QVERIFY(!w->bt_Valid->isDefault() && !w->bt_Valid->autoDefault() && !w->bt_Cancel->autoDefault());

        // Defaults as the writer gets them.
        const auto k = kmlFromChoices(w->choices(), t->app.Thread_Trace);
        QCOMPARE((QList<int>{k->camStep, k->camDessus, k->camTimer, k->camRecul, k->camIncli}), (QList<int>{120, 50, 5, 100, 70}));
        // Kml_Debug is on here although no row of the table below changes it.
        QVERIFY(!k->GraphAltiBaro && k->T_Replay && !k->T_CFD && !k->Kml_Rec && k->Kml_GE_Launch && k->Kml_Debug);
        // Functions that follow run with the C locale instead of the British one.
        QLocale::setDefault(QLocale::c());
    }

    // Each control changes its own option of the writer and nothing else.
    void eachControlMapsToItsOption_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QVariant>("value");
        // No window exists while the table is built, so a row stores a pointer to the member, and
        // the change is applied later to the window of the test.
        const auto untick = [](QCheckBox *W_Kml::*box) { return Change([box](W_Kml &w) { (w.*box)->setChecked(false); }); };
        const auto tick = [](QCheckBox *W_Kml::*box) { return Change([box](W_Kml &w) { (w.*box)->setChecked(true); }); };
        const auto type = [](QLineEdit *W_Kml::*field, const char *text) {
            return Change([field, text](W_Kml &w) { (w.*field)->setText(QLatin1String(text)); });
        };
        // This control is a radio button, so the helpers for check boxes do not fit.
        QTest::newRow("baro") << Change([](W_Kml &w) { w.rd_AltBaro->setChecked(true); }) << "GraphAltiBaro" << QVariant(true);
        QTest::newRow("reduction") << untick(&W_Kml::Ch_Reduc) << "Appli_Reduc" << QVariant(false);
        QTest::newRow("viewer") << untick(&W_Kml::Ch_Run_GE) << "Kml_GE_Launch" << QVariant(false);
        QTest::newRow("altitude colours") << untick(&W_Kml::Ch_Trace_Deg_Alti) << "T_Deg_Alti" << QVariant(false);
        QTest::newRow("climb colours") << untick(&W_Kml::Ch_Trace_Deg_Vario) << "T_Deg_Vario" << QVariant(false);
        QTest::newRow("speed colours") << untick(&W_Kml::Ch_Trace_Deg_Speed) << "T_Deg_Speed" << QVariant(false);
        QTest::newRow("score") << tick(&W_Kml::Ch_Trace_CFD) << "T_CFD" << QVariant(true);
        QTest::newRow("thermals") << untick(&W_Kml::Ch_Trace_Thermique) << "T_Thermique" << QVariant(false);
        QTest::newRow("replay") << untick(&W_Kml::Ch_Trace_Replay) << "T_Replay" << QVariant(false);
        QTest::newRow("mail") << tick(&W_Kml::Ch_Mail) << "Thread_Kml_Mail" << QVariant(true);
        // Numbers are cut toward zero: 7.9 gives 7 and -2.5 gives -2. An empty field or plain
        // letters give 0, and "30 s" gives its leading 30.
        QTest::newRow("above 7.9") << type(&W_Kml::txCamDessus, "7.9") << "camDessus" << QVariant(7);
        QTest::newRow("timer -2.5") << type(&W_Kml::txCamTimer, "-2.5") << "camTimer" << QVariant(-2);
        QTest::newRow("range empty") << type(&W_Kml::txCamRecul, "") << "camRecul" << QVariant(0);
        QTest::newRow("tilt abc") << type(&W_Kml::txCamIncli, "abc") << "camIncli" << QVariant(0);
        QTest::newRow("step 30 s") << type(&W_Kml::txCamStep, "30 s") << "camStep" << QVariant(30);
    }
    void eachControlMapsToItsOption()
    {
        QFETCH(Change, change);
        QFETCH(QString, option);
        QFETCH(QVariant, value);
        openKmlWindow();
        W_Kml *w = W_Kml::ifOpen();
        // The plain track's box governs nothing.
        w->Ch_Trace_Simple->setChecked(false);
        const auto before = kmlFromChoices(w->choices(), t->app.Thread_Trace);
        // The mail choice lives in the application, so it has to be set for both snapshots.
        t->app.Thread_Kml_Mail = w->choices().mail;
        // The lambda is called at once, because the mail flag it reads is overwritten below. It
        // takes the options as they were and replaces the one under test.
        const auto expected = [&] {
            auto m = optionsOf(*before, t->app);
            m[option] = value;
            return m;
        }();
        change(*w);
        // Through the window's own request, without its job: the writer it stores.
        const auto after = kmlFromChoices(w->choices(), t->app.Thread_Trace);
        t->app.Thread_Kml_Mail = w->choices().mail;
        // Compares the whole map, so a control that also changes a second option fails.
        QCOMPARE(optionsOf(*after, t->app), expected);
    }

    // The save dialog: its title, the suggested name, the ".kmz" ending, the path shown; a cancel in a
    // fresh window changes nothing; saving asked without a file is refused with row 380.
    void outputFile()
    {
        QTemporaryDir dir;
        t->app.Wpath = dir.path();
        struct Ask
        {
            QString title, folder, name, filter;
        };
        QList<Ask> asked;
        // The answers are used in this order: a cancel, an ending in capitals, and a folder whose
        // own name ends in .kml. A dialog opened too early would shift them and break the checks
        // below.
        QStringList answers{QString(), dir.filePath("flight.KML"), dir.filePath("folder.kml/x.kmz")};
        W_Kml::saveChooser = [&](QWidget *, const QString &title, const QString &folder, const QString &name, const QString &filter) {
            asked.append({title, folder, name, filter});
            return answers.takeFirst();
        };
        openKmlWindow();
        W_Kml *w = W_Kml::ifOpen();

        // Saving asked without a file: the message, no job, no writer.
        w->Ch_Save_Kml->setChecked(true);
        w->bt_Valid->click();
        QCOMPARE(t->dialogs->messages(), QStringList{QStringLiteral("You must choose the location of output file")});
        // The refusal happens before a writer is created or a wait window opens, and the options
        // window stays.
        QVERIFY(!t->app.Thread_Kml);
        QVERIFY(!W_Wait::ifOpen());
        QCOMPARE(W_Kml::ifOpen(), w);
        // Cleared again so that the next checks can show what the folder button does to the box by
        // itself.
        w->Ch_Save_Kml->setChecked(false);

        w->bvFolder->click(); // cancelled
        QVERIFY(w->Kml_Path.isEmpty());
        QVERIFY(!w->Ch_Save_Kml->isChecked());
        QVERIFY(w->lbKml_Path->isHidden());
        // The outer spaces are trimmed, and then the dot and the space after B each become an
        // underscore, hence the double one. The take-off time follows with its separators
        // replaced.
        QCOMPARE(asked[0].name, QStringLiteral("Jo_B__Pilot_2015_07_14_12_00_00"));
        QCOMPARE(asked[0].folder, dir.path());
        QCOMPARE(asked[0].title, QStringLiteral("Export Google Earth file"));
        QCOMPARE(asked[0].filter, QStringLiteral("KMZ (*.kmz)"));

        w->bvFolder->click();
        // The ending is recognised in capitals too, and is replaced rather than extended.
        QCOMPARE(w->Kml_Path, dir.filePath("flight.kmz"));
        // Choosing a file ticks the save box, which was clear before.
        QVERIFY(w->Ch_Save_Kml->isChecked());
        QVERIFY(!w->lbKml_Path->isHidden());
        // The full path is in the tooltip. The label itself is checked just for its ending.
        QCOMPARE(w->lbKml_Path->toolTip(), w->Kml_Path);
        QVERIFY(w->lbKml_Path->text().endsWith(QStringLiteral("flight.kmz")));
        w->bvFolder->click();
        // The .kml in the folder's name stays, since the ending of the file name alone is
        // replaced.
        QCOMPARE(w->Kml_Path, dir.filePath("folder.kml/x.kmz"));

        // The globe button again: the path is forgotten, the tick and the label stay, and the
        // request is refused until a file is chosen again.
        openKmlWindow();
        // The pointer from before is still valid, because opening again reuses the open window
        // instead of creating a second one.
        QVERIFY(w->Kml_Path.isEmpty());
        QVERIFY(w->Ch_Save_Kml->isChecked());
        w->bt_Valid->click();
        // The count includes the first refusal, so this click added exactly one message.
        QCOMPARE(t->dialogs->messages().size(), 2);
        QVERIFY(!t->app.Thread_Kml);
    }

    // A request without scoring: the writer of the window's choices, the job under the wait
    // window, the document written where chosen, and the window closed by the job's step.
    void requestWritesTheDocumentAndClosesTheWindow()
    {
        QTemporaryDir dir;
        t->app.Wpath = dir.path();
        W_Kml::saveChooser = [&](QWidget *, const QString &, const QString &, const QString &, const QString &) {
            return dir.filePath("out");
        };
        openKmlWindow();
        // The job deletes the window when it ends, and the guarded pointer then turns null, which
        // is what the wait below looks for.
        QPointer<W_Kml> w = W_Kml::ifOpen();
        w->txCamStep->setText("60");
        w->Ch_Trace_Thermique->setChecked(false);
        w->Ch_Trace_CFD->setChecked(true);
        t->app.Thread_Trace->ScoreJSON = QStringLiteral("{\"kept\": true}"); // already scored: no scorer
        w->Ch_Trace_CFD->setChecked(false);
        w->bvFolder->click();
        w->bt_Valid->click();
        // The second wait window belongs to scoring, which this request does not ask for.
        QVERIFY(!W_Wait2::ifOpen());
        QVERIFY(t->app.Thread_Kml);
        // The writer holds the application's own track and not a copy.
        QCOMPARE(t->app.Thread_Kml->KmlTrace, t->app.Thread_Trace);
        QCOMPARE(t->app.Thread_Kml->camStep, 60);
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 30000);
        // The window closes after a failed run too, so success has to be checked separately, with
        // the stored message shown on failure.
        QVERIFY2(!t->app.Thread_Bad_Kml, qPrintable(t->app.Thread_Bad_Kml_Msg));
        const QString document = kmzDocument(dir.filePath("out.kmz"));
        QVERIFY(document.contains("<name>Compteurs</name>"));
        // The viewer box is ticked by default, so the finished file is also handed to the system
        // to open. The chosen name "out" has gained its .kmz ending.
        QCOMPARE(t->urlOpener->opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath("out.kmz"))});
        // Saved by choice: the pilot is told where.
        QCOMPARE(t->dialogs->messages().last(),
                 "The Google Earth file has been saved here:\n" + QDir::toNativeSeparators(dir.filePath("out.kmz")));
    }

    // Mail asked: the mail window opens with the written document and its covering text; a
    // later request with the mail box clear opens none.
    void mailedRequest()
    {
        openKmlWindow();
        QPointer<W_Kml> w = W_Kml::ifOpen();
        w->Ch_Trace_Thermique->setChecked(false);
        w->Ch_Mail->setChecked(true);
        // With the viewer box clear nothing may be opened, which is checked after the run.
        w->Ch_Run_GE->setChecked(false);
        w->bt_Valid->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 30000);
        QVERIFY2(!t->app.Thread_Bad_Kml, qPrintable(t->app.Thread_Bad_Kml_Msg));
        W_Mail *mail = W_Mail::ifOpen();
        QVERIFY(mail);
        // No file was chosen here, so the attachment is the document at the path the application
        // recorded for the run.
        QCOMPARE(mail->Fichier, t->app.Thread_Kml_Fic);
        QVERIFY(QFileInfo(mail->Fichier).isFile());
        QVERIFY(t->urlOpener->opened.isEmpty());
        // Removed so that the last check of this test speaks for the second request alone.
        delete mail;

        openKmlWindow();
        w = W_Kml::ifOpen();
        w->Ch_Trace_Thermique->setChecked(false);
        w->bt_Valid->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 30000);
        // The flag was true after the first request, so the second must have written its own
        // choice over it.
        QVERIFY(!t->app.Thread_Kml_Mail);
        QVERIFY(!W_Mail::ifOpen());
    }

    // A run that fails closes the window all the same and opens the mail window with the report.
    void failedRunClosesTheWindowToo()
    {
        // A single remaining point is too little for the writer and makes the run fail. The flight
        // is built anew for each test, so the damage stays here.
        t->app.Thread_Trace->Tb_Good_Points.resize(1);
        openKmlWindow();
        QPointer<W_Kml> w = W_Kml::ifOpen();
        w->bt_Valid->click();
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 30000);
        // The window closing does not tell success from failure; this flag does. The viewer is not
        // started, though its box is ticked.
        QVERIFY(t->app.Thread_Bad_Kml);
        QVERIFY(W_Mail::ifOpen());
        QVERIFY(t->urlOpener->opened.isEmpty());
    }

    // A score kept in the logbook (its answer only, no scorer points yet): the document carries
    // the score folder without running the scorer; a kept answer that is no score is shown in the
    // score window and starts nothing.
    void keptScoreGoesIntoTheDocument()
    {
        auto track = trackWithEnv();
        QFile igc(testDataPath(QStringLiteral("igc/flat-ffvl-26.37.igc")));
        QVERIFY(igc.open(QIODevice::ReadOnly));
        track->ficIGC = QString::fromLatin1(igc.readAll());
        track->Decode_IGC(true);
        QVERIFY(track->Decodage);
        QFile answer(QStringLiteral(KML_GOLDEN_DIR "/flat-ffvl-26.37.score.json"));
        QVERIFY(answer.open(QIODevice::ReadOnly));
        track->ScoreJSON = QString::fromUtf8(answer.readAll());
        // Makes sure the scorer's points are still missing, so that finding them after the run
        // proves that the request derived them from the kept answer.
        QVERIFY(track->Tb_Calcul.empty());
        t->app.Thread_Trace = track;

        openKmlWindow();
        QPointer<W_Kml> w = W_Kml::ifOpen();
        w->Ch_Trace_CFD->setChecked(true);
        w->bt_Valid->click();
        // No scoring wait window means that the kept answer was used instead of a new run.
        QVERIFY(!W_Wait2::ifOpen());
        QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 30000);
        QVERIFY2(!t->app.Thread_Bad_Kml, qPrintable(t->app.Thread_Bad_Kml_Msg));
        QVERIFY(!track->Tb_Calcul.empty());
        QVERIFY(!track->Score_League.isEmpty());
        QCOMPARE(t->urlOpener->opened.size(), 1);
        // The league's name in the document shows that the score section was really written.
        QVERIFY(kmzDocument(t->urlOpener->opened.last().toLocalFile()).contains(track->Score_League));

        // The kept answer is not empty, so it is not scored again, but it is no score either.
        track->ScoreJSON = QStringLiteral("Error : unable to run points");
        openKmlWindow();
        w = W_Kml::ifOpen();
        w->Ch_Trace_CFD->setChecked(true);
        // The writer of the first request is still stored. It is cleared so that the check below
        // shows whether a new one was created.
        t->app.Thread_Kml.reset();
        w->bt_Valid->click();
        QVERIFY(W_Score::ifOpen());
        QCOMPARE(W_Score::ifOpen()->Tx_JSON()->toPlainText(), track->ScoreJSON);
        QVERIFY(!t->app.Thread_Kml);
        // Unlike a run that fails, a refused score leaves the options window open.
        QVERIFY(!w.isNull());
    }

    // The score section for a flight without score: the scorer runs first under the second
    // wait window; its failure is shown in the score window, titled with row 588, and the
    // options window stays open with no document started.
    void scoringFailureIsShownInTheScoreWindow()
    {
        openKmlWindow();
        QPointer<W_Kml> w = W_Kml::ifOpen();
        w->Ch_Trace_CFD->setChecked(true);
        w->bt_Valid->click();
        QVERIFY(W_Wait2::ifOpen());
        // The operation name shows which step the wait window stands for: scoring, before the
        // document is started.
        QCOMPARE(W_Wait2::ifOpen()->operation(), QStringLiteral("Kml_Scoring2"));
        QTRY_VERIFY_WITH_TIMEOUT(W_Score::ifOpen(), 30000);
        W_Score *score = W_Score::ifOpen();
        QCOMPARE(score->windowTitle(), QStringLiteral("Answer of Points module is incorrect"));
        // The failure text is stored in the same field as a real score, and the score window shows
        // that field unchanged.
        QVERIFY(t->app.Thread_Trace->ScoreJSON.startsWith(QStringLiteral("Error : ")));
        QCOMPARE(score->Tx_JSON()->toPlainText(), t->app.Thread_Trace->ScoreJSON);
        QVERIFY(!w.isNull());
        QVERIFY(!t->app.Thread_Kml);
        // Waits for this window to close, as it may still be open when the score window appears.
        QTRY_VERIFY(!W_Wait2::ifOpen());
        QVERIFY(!W_Wait::ifOpen());
        // The score window as laid out: its text area keeps its place when resized.
        QCOMPARE(score->Tx_JSON()->geometry(), QRect(20, 12, 560, 306));
        // The same rectangle is expected after enlarging the window, so the text area has a fixed
        // place and does not stretch.
        score->resize(900, 700);
        QCOMPARE(score->Tx_JSON()->geometry(), QRect(20, 12, 560, 306));
    }

    void cancelClosesAndWritesNothing()
    {
        openKmlWindow();
        QPointer<W_Kml> w = W_Kml::ifOpen();
        w->bt_Cancel->click();
        // The window may be deleted later by the event loop rather than during the click, so the
        // check waits for it.
        QTRY_VERIFY(w.isNull());
        QVERIFY(!t->app.Thread_Kml);
        // The next opening starts from the defaults.
        openKmlWindow();
        QVERIFY(!W_Kml::ifOpen()->Ch_Mail->isChecked());
    }

    void names_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        // An ending of .kml or .kmz is replaced whatever its case, and a name without one gains
        // .kmz. Just the last ending counts, so "b.kmz.txt" becomes "b.kmz.txt.kmz".
        QTest::newRow("with .kml") << "/a/b.kml" << "/a/b.kmz";
        QTest::newRow("without") << "/a/b" << "/a/b.kmz";
        QTest::newRow("kmz") << "/a/b.KMZ" << "/a/b.kmz";
        QTest::newRow("other ending") << "/a/b.kmz.txt" << "/a/b.kmz.txt.kmz";
        QTest::newRow("folder named .kml") << "/a.kml/b" << "/a.kml/b.kmz";
    }
    void names()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QCOMPARE(kmlPathForChoice(chosen), path);
    }

    void suggestedNames_data()
    {
        QTest::addColumn<QString>("pilot");
        QTest::addColumn<QString>("name");
        // The outer spaces are dropped and the inner one becomes an underscore, while hyphens and
        // accented letters stay.
        QTest::newRow("plain") << " Jean-Christophe Dupont " << "Jean-Christophe_Dupont_2015_07_14_12_00_00";
        QTest::newRow("initials") << "Jo B. Pilot" << "Jo_B__Pilot_2015_07_14_12_00_00";
        QTest::newRow("accents kept") << "Éloïse" << "Éloïse_2015_07_14_12_00_00";
        // Each replaced character gives its own underscore, and runs are not merged: the two dots
        // and the slash in front become three. No separator is left that could lead into another
        // folder.
        QTest::newRow("folder separators") << "../etc/x\\y" << "___etc_x_y_2015_07_14_12_00_00";
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc\x01") << "a_b_c__2015_07_14_12_00_00";
        // The five characters after c give five underscores, and the one before the date makes
        // six.
        QTest::newRow("reserved characters") << "a:b*c?\"<>|" << "a_b_c______2015_07_14_12_00_00";
    }
    void suggestedNames()
    {
        QFETCH(QString, pilot);
        QFETCH(QString, name);
        QCOMPARE(suggestedKmlName(pilot, QStringLiteral("2015-07-14 12:00:00")), name);
    }
};

// These tests create widgets, so they need the full application object and not the windowless one.
QTEST_MAIN(TestKmlWindow)
#include "test_kml_window.moc"
