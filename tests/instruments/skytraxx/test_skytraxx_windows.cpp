// The Skytraxx windows offscreen on volumes laid out in temporary folders: the reading under the
// wait window and its completion, the flight window (years, rows NEW/OLD, insertion, deletion,
// context actions), the settings window (record to controls and back, filters, ranges, Apply,
// ".cfg" copies) and the two waypoint windows.
#include "app/OwnTexts.h"
#include "common/ErrorProvider.h"
#include "flight/MainListHooks.h"
#include "instruments/W_ComGPS.h"
#include "instruments/skytraxx/Sky_Acces.h"
#include "instruments/skytraxx/SkyReading.h"
#include "instruments/skytraxx/SkyWaypoints.h"
#include "instruments/skytraxx/SkytraxxEntries.h"
#include "instruments/skytraxx/W_SkyParam.h"
#include "instruments/skytraxx/W_SkyRwayp.h"
#include "instruments/skytraxx/W_SkyWwayp.h"
#include "instruments/skytraxx/W_Skytraax.h"
#include "jobs/JobRunner.h"
#include "jobs/W_Wait2.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookFixture.h"
#include "SkyVolumes.h"
#include "support/SyntheticFlight.h"
#include "track/TraceIGC.h"
#include "waypoints/CompeGpsFile.h"
#include "waypoints/WaypointFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// A synthetic flight of `day` (ddmmyy) starting at `hour`:`minute` UTC from a take-off place.
QByteArray flight(const char *day, int hour, int minute = 0, double latitude = 45.8)
{
    SyntheticFlight s;
    // Seconds since midnight: 10:12 gives 36000 + 720 = 36720.
    s.startUtc = hour * 3600 + minute * 60;
    s.latitude = latitude;
    // The synthetic text is dated 140715, and the day is changed by replacing that exact header.
    // If the generator's default date changed, the replacement would find nothing and the flights
    // would silently share one day.
    return s.igc().toLatin1().replace("HFDTE140715", QByteArray("HFDTE") + day);
}

// The application, a temporary instrument root and the counters for one test. Windows, hooks and
// the volume provider are global, so the destructor has to undo what the constructor and the test
// have set.
struct Rig
{
    Rig()
    {
        App &a = f.app();
        a.Ini_Langues();
        a.Lang = 1;
        a.Ini_GPSList();
        a.internetAvailable = true;
        // This hook and the beep below capture the Rig itself. Both are replaced in the
        // destructor, since a call after that would use a dead object.
        mainListHooks().yearsChanged = [this] { ++yearRefreshes; };
        registerSkytraxx();
        root = dir.filePath(QStringLiteral("SKY"));
        W_SkyParam::beep = [this] { ++beeps; };
    }
    ~Rig()
    {
        // Windows go first, while the reading they show still exists; deleting a null pointer is
        // harmless when one is not open. Jobs then get up to 5 seconds to end before the reading
        // and the volume provider are taken away. The temporary folder, being a member, disappears
        // after this body.
        delete W_SkyParam::ifOpen();
        delete W_Skytraax::ifOpen();
        delete W_SkyWwayp::ifOpen();
        delete W_SkyRwayp::ifOpen();
        delete W_ComGPS::ifOpen();
        delete W_Wait2::ifOpen();
        JobRunner::waitForJobs(5000);
        f.app().Thread_Sky.reset();
        setVolumeProvider(nullptr);
        mainListHooks().yearsChanged = nullptr;
        skyWaypointManager() = {};
        W_SkyParam::beep = [] { QApplication::beep(); };
    }
    // A Skytraxx 2 with settings files and the flights of 2015, read as the job reads it.
    void skytraxx2(bool settings = true)
    {
        makeSkytraxx2(root, {QStringLiteral("2015"), QStringLiteral("2014")});
        if (settings) {
            Sky_Param p;
            // 3650 is deliberately off the slider's steps, so the settings window has to snap it.
            // Contrast, below, has no control and must come through an Apply unchanged.
            p.VarioMaxToneFreq = 3650;
            p.TonePitch = 700;
            p.ToneDistance = 3;
            p.Integralzeit = 20;
            p.Trackinterval = 5;
            p.VarioDamping = 5;
            p.Contrast = 44;
            makeFile(root + QStringLiteral("/SETUP/setupdata.txt"), Make_Setup(p));
            makeFile(root + QStringLiteral("/SETUP/igcheader.txt"), SampleHeader);
            makeFile(root + QStringLiteral("/SYSTEM/system.txt"), SampleSystem);
        }
        // The volume is announced last, once its folders and files are in place.
        installVolumes({{root, 2000000}});
    }
    void read(Sky_Carnet::Model model = Sky_Carnet::Model::Skytraxx2)
    {
        // Reads at once on the calling thread, without the job or the wait window, so a test can
        // open the flight window on the next statement.
        f.app().Thread_Sky = Sky_Carnet::read(model, 2015);
    }
    // Flattens the flight table to one string per row, such as "01 d.igc NEW+": row text, file
    // name, status, and a plus when ticked. Path, status and tick are all held by the item in
    // column 0.
    QStringList rows(QTableWidget *list) const
    {
        QStringList out;
        for (int row = 0; row < list->rowCount(); ++row) {
            const QTableWidgetItem *box = list->item(row, 0);
            out << box->text() + u' ' + QFileInfo(box->data(W_Skytraax::PathRole).toString()).fileName() + u' '
                       + box->data(W_Skytraax::StatusRole).toString()
                       + (box->checkState() == Qt::Checked ? QStringLiteral("+") : QString());
        }
        return out;
    }
    QString setup(const char *name) const { return root + QStringLiteral("/SETUP/") + QLatin1String(name); }
    QStringList messages() const { return f.messages(); }
    // Returned by reference so that a test can queue the yes or no before the click that raises
    // the question.
    QList<bool> &answers() { return f.t.dialogs->yesNoAnswers; }

    // Declared first, so the application and logbook are built before the other members and
    // destroyed after them.
    LogbookFixture f;
    QTemporaryDir dir;
    QString root;
    int yearRefreshes = 0;
    int beeps = 0;
};

// Sends a key press straight to the widget, whatever has the focus, and without a release. The
// text is empty by default, so a widget that inserts the event's text has nothing to insert.
void press(QWidget *w, Qt::Key key, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
}

} // namespace

// Each test builds its own Rig. The windows are reached through ifOpen() and instance(), so a
// pointer kept by a test is good only until that window closes.
class TestSkytraxxWindows : public QObject
{
    Q_OBJECT

private slots:
    void theReadingJobOpensTheFlightWindow()
    {
        Rig r;
        r.skytraxx2();
        // The file lies in a month folder under the year, while other tests put theirs directly in
        // the year folder. Both places are searched.
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/07/a.igc"), flight("140715", 9));
        QVERIFY(startSkytraxxReading(Skytraxx2Code));
        QCOMPARE(W_Wait2::ifOpen()->lbSkytraxx()->text(), r.f.app().T(497));
        // The true returned above says only that the job has started. The window appears when the
        // job completes, hence the polling with a 10 second limit.
        QTRY_VERIFY_WITH_TIMEOUT(W_Skytraax::ifOpen() && W_Skytraax::ifOpen()->isVisible(), 10000);
        W_Skytraax *w = W_Skytraax::ifOpen();
        QVERIFY(!W_Wait2::ifOpen() || !W_Wait2::ifOpen()->isVisible());
        QCOMPARE(w->PopupYear()->count(), 2);
        QCOMPARE(w->PopupYear()->currentText(), QStringLiteral("2015"));
        QCOMPARE(w->Lsb_igc()->rowCount(), 1);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Skytraxx [")));
        QVERIFY(w->windowTitle().endsWith(QStringLiteral(" s]")));
        // isHidden() reports a widget that was itself hidden, whereas isVisible() would also
        // depend on its window being on screen.
        QVERIFY(!w->bv_Reglages()->isHidden());
        QVERIFY(r.f.app().Thread_Sky->ParamOK);

        // A Skytraxx 3 reading of the same volume finds nothing: text row 465, no new window.
        delete w;
        // The start succeeds here as well. That nothing was found is known when the job ends, and
        // then arrives as a message.
        QVERIFY(startSkytraxxReading(Skytraxx3Code));
        QTRY_VERIFY_WITH_TIMEOUT(r.messages().contains(r.f.app().T(465)), 10000);
        QVERIFY(!W_Skytraax::ifOpen());
    }

    void theDownloadWindowServesBothModels()
    {
        Rig r;
        r.skytraxx2();
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/a.igc"), flight("140715", 9));
        // The chosen instrument is set before the request, because the same request words serve
        // both models.
        r.f.app().MonGPS = Skytraxx2Code;
        W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        QCOMPARE(W_Wait2::ifOpen()->Operation, SkytraxxOperation);
        QTRY_VERIFY_WITH_TIMEOUT(W_Skytraax::ifOpen() && W_Skytraax::ifOpen()->isVisible(), 10000);
        // Holding the first reading keeps it alive, so the later object cannot reuse its address
        // and the pointer comparison below is reliable.
        const std::shared_ptr<Sky_Acces> first = W_Skytraax::ifOpen()->reading();
        QVERIFY(W_ComGPS::ifOpen()); // the download window stays open behind
        // A second reading replaces the object; the open window takes the new one's years.
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/b.igc"), flight("130715", 9));
        W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        QTRY_VERIFY_WITH_TIMEOUT(W_Skytraax::ifOpen()->reading() != first, 10000);
        QCOMPARE(W_Skytraax::ifOpen()->reading(), r.f.app().Thread_Sky);
        QCOMPARE(W_Skytraax::ifOpen()->Lsb_igc()->rowCount(), 2);

        // The waypoint requests open the Skytraxx windows for the chosen model.
        r.f.app().MonGPS = Skytraxx3Code;
        // The folders are laid out for a Skytraxx 3 in the same root, and the writer window must
        // take its model from MonGPS.
        makeSkytraxx3(r.root);
        W_ComGPS::openWithRequest(QStringLiteral("Wwayp"));
        QVERIFY(W_SkyWwayp::ifOpen());
        QCOMPARE(W_SkyWwayp::ifOpen()->model, Skytraxx3Code);
    }

    void aSkytraxx3HasNoSettingsButton()
    {
        Rig r;
        makeSkytraxx3(r.root, {QStringLiteral("2015")});
        // The Skytraxx 3 folder is "flights" in lower case, against "FLIGHTS" on the Skytraxx 2.
        // The difference counts on a case-sensitive file system.
        makeFile(r.root + QStringLiteral("/flights/2015/07/a.igc"), flight("140715", 9));
        installVolumes({{r.root, 4000000}});
        QVERIFY(startSkytraxxReading(Skytraxx3Code));
        QTRY_VERIFY_WITH_TIMEOUT(W_Skytraax::ifOpen() && W_Skytraax::ifOpen()->isVisible(), 10000);
        QVERIFY(W_Skytraax::ifOpen()->bv_Reglages()->isHidden());
        QCOMPARE(W_Skytraax::ifOpen()->Lsb_igc()->rowCount(), 1);
    }

    void flightsAreListedAndInserted()
    {
        Rig r;
        r.skytraxx2();
        // This flight goes both onto the instrument as b.IGC and into the logbook through `twin`,
        // which is what makes its row OLD. The upper case extension checks that the search accepts
        // it.
        const QByteArray stored = flight("140715", 10, 12);
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/07/a.igc"), flight("140715", 14, 3));
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/07/b.IGC"), stored);
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/07/c.igc"), flight("140715", 12, 40));
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/07/d.igc"), flight("150715", 8));
        // Too short to be a flight: it has a date but no track, and it must be missing from the
        // rows below.
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/07/short.igc"), "AXXX\r\nHFDTE140715\r\n");
        TraceIGC twin;
        twin.ficIGC = QString::fromLatin1(stored);
        // The text has to be decoded before the insertion. The flight must also be in the logbook
        // before the window compares the instrument's files with it.
        twin.Decode_IGC(true);
        QCOMPARE(Insere_Vol(twin), InsertResult::Inserted);
        r.read();
        W_Skytraax *w = W_Skytraax::instance();
        // Rows run from the latest start to the earliest: 15 July first, then 14:03, 12:40 and
        // 10:12 on 14 July. New flights arrive ticked and the known one does not.
        QCOMPARE(r.rows(w->Lsb_igc()), (QStringList{"01 d.igc NEW+", "02 a.igc NEW+", "03 c.igc NEW+", "04 b.IGC OLD"}));
        QVERIFY(!w->Lsb_igc()->isHidden());
        QVERIFY(w->lb_Transfert()->isHidden());

        // The instrument loses one ticked file before the insertion: it is named, not hidden.
        QFile::remove(r.root + QStringLiteral("/FLIGHTS/2015/07/c.igc"));
        r.answers() = {true};
        w->pb_Maj()->click();
        // The question counts the ticked rows, so the file that has just vanished is still among
        // the three.
        QCOMPARE(r.f.t.dialogs->calls.first().message, QStringLiteral("3 ") + r.f.app().T(178));
        // One flight was there before and two of the three ticked ones could be read, which makes
        // three.
        QCOMPARE(r.f.rows(QStringLiteral("SELECT V_ID FROM Vol")).size(), 3);
        // The list of years is refreshed once for the whole insertion, not once per flight.
        QCOMPARE(r.yearRefreshes, 1);
        const QString end = r.messages().last();
        QVERIFY(end.startsWith(r.f.app().T(252)));
        QVERIFY(end.contains(QStringLiteral("2 flights entered")));
        QVERIFY(end.contains(QStringLiteral("c.igc")));
        // The rows keep their marks until the next search.
        QCOMPARE(r.rows(w->Lsb_igc()).first(), QStringLiteral("01 d.igc NEW+"));

        // A cancelled confirmation inserts nothing.
        r.answers() = {false};
        w->pb_Maj()->click();
        QCOMPARE(r.f.rows(QStringLiteral("SELECT V_ID FROM Vol")).size(), 3);
    }

    void anEmptyYearSaysSo()
    {
        Rig r;
        r.skytraxx2();
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/a.igc"), flight("140715", 9));
        r.read();
        W_Skytraax *w = W_Skytraax::instance();
        QCOMPARE(w->Lsb_igc()->rowCount(), 1);
        // Index 0 is 2015 and index 1 is 2014, whose folder exists but holds no flight. Changing
        // the index is enough to start the new search.
        w->PopupYear()->setCurrentIndex(1);
        QCOMPARE(r.messages().last(), r.f.app().T(462) + QStringLiteral("2014") + r.f.app().T(463));
        QCOMPARE(w->Lsb_igc()->rowCount(), 0);
        QVERIFY(!w->Lsb_igc()->isHidden());
        QVERIFY(w->lb_Transfert()->isHidden() && w->lb_Transfert1()->isHidden());
    }

    void rowActions()
    {
        Rig r;
        // Without settings files the flights can still be listed, but the reading has no valid
        // record to show.
        r.skytraxx2(false);
        const QString a = r.root + QStringLiteral("/FLIGHTS/2015/a.igc");
        makeFile(a, flight("140715", 9));
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/b.igc"), flight("130715", 9));
        r.read();
        W_Skytraax *w = W_Skytraax::instance();
        // Without settings the button opens nothing.
        w->bv_Reglages()->click();
        QVERIFY(!W_SkyParam::ifOpen());
        // No selection: the map and preview ask for one, the deletion does nothing.
        w->contextAction(QStringLiteral("Deco"));
        QCOMPARE(r.messages().last(), r.f.app().T(254));
        // The number of messages is noted because the deletion must stay silent here, and checking
        // the last message alone could not prove that.
        const qsizetype shown = r.messages().size();
        w->contextAction(QStringLiteral("Del"));
        QCOMPARE(r.messages().size(), shown);
        // Offline: the preview is shown as online, and the deletion asks.
        r.f.app().internetAvailable = false;
        w->Lsb_igc()->selectRow(0);
        const qsizetype before = r.messages().size();
        w->contextAction(QStringLiteral("Visu"));
        QCOMPARE(r.messages().size(), before);
        r.answers() = {true};
        w->contextAction(QStringLiteral("Del"));
        // A ticked row gets a warning line in front of the common question. Row 01 is a.igc, as 14
        // July comes before 13 July in the list.
        QCOMPARE(r.f.t.dialogs->calls.last().message.section(u'\n', 0, 0), r.f.app().T(288));
        QVERIFY(r.f.t.dialogs->calls.last().message.section(u'\n', 1).startsWith(r.f.app().T(63) + QStringLiteral(" 01 [")));
        QVERIFY(r.f.t.dialogs->calls.last().message.endsWith(QStringLiteral("]  ?")));
        QVERIFY(!QFileInfo::exists(a));
        // The remaining flight moves up and is numbered 01 again.
        QCOMPARE(r.rows(w->Lsb_igc()), (QStringList{"01 b.igc NEW+"}));
        // A file that cannot be removed (here a folder has taken its name) is said so, and stays listed.
        const QString b = r.root + QStringLiteral("/FLIGHTS/2015/b.igc");
        QVERIFY(QFile::remove(b));
        // The inner folder keeps the replacement from being empty, so it cannot be removed as an
        // empty directory either.
        QVERIFY(QDir().mkpath(b + QStringLiteral("/inside")));
        w->Lsb_igc()->selectRow(0);
        r.answers() = {true};
        w->contextAction(QStringLiteral("Del"));
        QVERIFY(r.messages().contains(r.f.app().T(OwnText::flightFileNotDeleted) + QLatin1Char('\n') + b));
        QVERIFY(QFileInfo(b).isDir());
        QDir(b).removeRecursively();
        makeFile(b, flight("130715", 9));
        // A new search is needed after the file is put back, because the rows do not follow
        // changes on the disk by themselves.
        w->Cherche_Vols();
        // An unticked row asks the common question only; a No keeps the file.
        w->pb_Unselect_Action();
        w->Lsb_igc()->selectRow(0);
        r.answers() = {false};
        w->contextAction(QStringLiteral("Del"));
        QVERIFY(r.f.t.dialogs->calls.last().message.startsWith(r.f.app().T(63) + QStringLiteral(" 01 [")));
        QCOMPARE(w->Lsb_igc()->rowCount(), 1);
    }

    void settingsWindowShowsAndWritesTheRecord()
    {
        Rig r;
        r.skytraxx2();
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/a.igc"), flight("140715", 9));
        r.read();
        // The test shares the record with the window, which lets it check the values after the
        // window has closed.
        const std::shared_ptr<Sky_Acces> sky = r.f.app().Thread_Sky;
        W_Skytraax::instance()->bv_Reglages()->click();
        W_SkyParam *w = W_SkyParam::ifOpen();
        QVERIFY(w);
        QCOMPARE(w->control<QLabel>("LbSerial")->text(), QStringLiteral("No 00421"));
        QCOMPARE(w->control<QLabel>("LbFirmware")->text(), QStringLiteral("Firmware 2.16 build 7"));
        QCOMPARE(w->control<QLabel>("vLbMaxFreq")->text(), r.f.app().T(469));
        QCOMPARE(w->control<QLabel>("tGPS")->text(), QStringLiteral("GPS"));
        // One row for each offset from -12 to +13.
        QCOMPARE(w->control<QComboBox>("gUTC")->count(), 26);
        // 3650 - 1600 is snapped to 2000 at once.
        QCOMPARE(w->control<QSlider>("sMaxFreq")->value(), 2000);
        QCOMPARE(w->control<QLineEdit>("txMaxFreq")->text(), QStringLiteral("2000"));
        QCOMPARE(w->control<QLineEdit>("txEcartTon")->text(), QStringLiteral("120"));
        // The stored damping of 5 is row 2, since rows start at 3.
        QCOMPARE(w->control<QComboBox>("pmVarioSensib")->currentIndex(), 2);
        QCOMPARE(w->control<QLineEdit>("txPilote")->text(), QStringLiteral("JEAN DUPONT"));
        QCOMPARE(w->control<QLineEdit>("txID")->text(), QStringLiteral("AB1"));
        QVERIFY(w->control<QLabel>("vLbIntegHelp")->isHidden());

        // Sliders snap and write their companions.
        w->control<QSlider>("sEcartTon")->setValue(21);
        QCOMPARE(w->control<QSlider>("sEcartTon")->value(), 40);
        QCOMPARE(w->control<QLineEdit>("txEcartTon")->text(), QStringLiteral("40"));
        w->control<QSlider>("sTonDescente")->setValue(25);
        QCOMPARE(w->control<QLineEdit>("txTonDesc")->text(), QLocale().toString(-2.5, 'f', 2));
        // Header fields turn upper case.
        w->control<QLineEdit>("txVoile")->setText(QStringLiteral("ozone zeno"));
        QCOMPARE(w->control<QLineEdit>("txVoile")->text(), QStringLiteral("OZONE ZENO"));

        w->control<QPushButton>("bt_Valid")->click();
        QCOMPARE(r.messages().last(), r.f.app().T(467));
        // The window may still exist when the click returns, so its closing is waited for.
        QTRY_VERIFY(!W_SkyParam::ifOpen());
        // Taken after Apply, this is the edited record. 3600 is the snapped 2000 plus 1600: merely
        // opening and applying has changed the original 3650.
        Sky_Param expected = sky->Param;
        QCOMPARE(expected.ToneDistance, 1);
        QCOMPARE(expected.VarioMaxToneFreq, 3600);
        QCOMPARE(expected.Sinkton, -2.5);
        QCOMPARE(expected.Contrast, 44); // not shown, written back unchanged
        QCOMPARE(expected.Voile(), QStringLiteral(" OZONE ZENO"));
        // Both files are compared with what the writers make of the record, so the record in
        // memory and the instrument agree after an Apply.
        QCOMPARE(readFile(r.setup("setupdata.txt")), Make_Setup(expected));
        QCOMPARE(readFile(r.setup("igcheader.txt")), Make_Header(expected));

        // The instrument gone: row 468, the window closes, the record keeps the edits.
        QDir(r.root + QStringLiteral("/SETUP")).removeRecursively();
        W_SkyParam::openOn(sky);
        W_SkyParam::ifOpen()->control<QLineEdit>("txClasse")->setText(QStringLiteral("SPORT"));
        W_SkyParam::ifOpen()->control<QPushButton>("bt_Valid")->click();
        QCOMPARE(r.messages().last(), r.f.app().T(468));
        QTRY_VERIFY(!W_SkyParam::ifOpen());
        // The controls are stored in the record before the files are written, so a failed write
        // does not bring the old values back.
        QCOMPARE(sky->Param.Classe_Compet(), QStringLiteral(" SPORT"));
    }

    void settingsWindowFiltersAndRanges()
    {
        Rig r;
        r.skytraxx2();
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/a.igc"), flight("140715", 9));
        r.read();
        W_SkyParam *w = W_SkyParam::openOn(r.f.app().Thread_Sky);
        // Focus moves and key clicks work only in an active window, and the range check depends on
        // losing the focus.
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit *integ = w->control<QLineEdit>("txVarioInteg");
        QCOMPARE(w->CaracNumEntier.size(), 16);
        integ->setFocus();
        QApplication::processEvents();
        QVERIFY(!w->control<QLabel>("vLbIntegHelp")->isHidden());
        integ->clear();
        // The 8 is accepted; the letter, the point and the minus sign are refused with one beep
        // each.
        QTest::keyClicks(integ, QStringLiteral("8a.-"));
        QCOMPARE(integ->text(), QStringLiteral("8"));
        QCOMPARE(r.beeps, 3);
        // A key that is no character is refused with a beep too, which makes four.
        QTest::keyClick(integ, Qt::Key_Up);
        QCOMPARE(r.beeps, 4);
        QTest::keyClicks(integ, QStringLiteral("1"));
        QCOMPARE(integ->text(), QStringLiteral("81"));
        // Leaving it out of range: a beep and the focus comes back.
        w->control<QLineEdit>("txInterPoints")->setFocus(Qt::TabFocusReason);
        // The focus first moves on and is then brought back, so it is waited for. 81 is refused
        // and 80 passes below, which puts the upper limit at 80.
        QTRY_VERIFY(integ->hasFocus());
        QCOMPARE(r.beeps, 5);
        QVERIFY(!w->control<QLabel>("vLbIntegHelp")->isHidden());
        integ->setText(QStringLiteral("80"));
        w->control<QLineEdit>("txInterPoints")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QVERIFY(w->control<QLabel>("vLbIntegHelp")->isHidden());
        QCOMPARE(r.beeps, 5);

        // Return in a header field moves on and inserts nothing; Escape closes nothing.
        QLineEdit *pilot = w->control<QLineEdit>("txPilote");
        pilot->setFocus();
        const QString before = pilot->text();
        press(pilot, Qt::Key_Return);
        QCOMPARE(pilot->text(), before);
        // Escape would normally close a dialog and lose the edits.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(W_SkyParam::ifOpen());
        // The record holds 22 characters, and one goes to the leading space added on storing.
        QCOMPARE(pilot->maxLength(), 21);
    }

    void cfgCopies()
    {
        Rig r;
        r.skytraxx2();
        makeFile(r.root + QStringLiteral("/FLIGHTS/2015/a.igc"), flight("140715", 9));
        r.read();
        const std::shared_ptr<Sky_Acces> sky = r.f.app().Thread_Sky;
        W_SkyParam *w = W_SkyParam::openOn(sky);
        // The choosers are static and shared by all instances. They are put back at the end,
        // because the replacements refer to local variables of this test.
        const W_SkyParam::FileChooser savedOpen = W_SkyParam::openChooser;
        const W_SkyParam::FileChooser savedSave = W_SkyParam::saveChooser;
        QTemporaryDir elsewhere;
        QStringList asked;
        W_SkyParam::saveChooser = [&](QWidget *, const QString &title, const QString &folder, const QString &filter) {
            asked << title << folder << filter;
            return elsewhere.filePath(QStringLiteral("setupdata.txt"));
        };
        w->control<QLineEdit>("txPilote")->setText(QStringLiteral("MARIE"));
        w->control<QToolButton>("bt_Save")->click();
        QCOMPARE(asked, (QStringList{r.f.app().T(322), sky->fRepSetup, QStringLiteral("config/cfg (*.cfg)")}));
        // Written where the dialog said, as a ".cfg" file; the instrument's files are untouched.
        const QString copy = elsewhere.filePath(QStringLiteral("setupdata.txt.cfg"));
        QCOMPARE(readFile(copy), Make_Header(sky->Param));
        // The name chosen was that of the instrument's own setup file. It must still hold setup
        // text and not the header written to the copy.
        QVERIFY(readFile(r.setup("setupdata.txt")).startsWith("Sinkton:"));
        QCOMPARE(r.messages().last(), r.f.app().T(467));
        // Saving a copy leaves the window open, whereas Apply closes it.
        QVERIFY(W_SkyParam::ifOpen());

        // Opening a copy refreshes the header fields; an empty file changes nothing.
        makeFile(elsewhere.filePath(QStringLiteral("b.cfg")),
                 "IDZZ\nHOPLTPILOT: PAUL\nHOGTYGLIDERTYPE: GIN\nHOCCLCOMPETITION CLASS: OPEN\n");
        makeFile(elsewhere.filePath(QStringLiteral("empty.cfg")));
        QString chosen = elsewhere.filePath(QStringLiteral("empty.cfg"));
        // The chooser captures `chosen` by reference, so assigning another path below redirects it
        // without installing a new one.
        W_SkyParam::openChooser = [&](QWidget *, const QString &, const QString &, const QString &) { return chosen; };
        w->control<QToolButton>("bt_Open")->click();
        QCOMPARE(w->control<QLineEdit>("txPilote")->text(), QStringLiteral("MARIE"));
        chosen = elsewhere.filePath(QStringLiteral("b.cfg"));
        w->control<QToolButton>("bt_Open")->click();
        QCOMPARE(w->control<QLineEdit>("txPilote")->text(), QStringLiteral("PAUL"));
        QCOMPARE(w->control<QLineEdit>("txID")->text(), QStringLiteral("ZZ"));
        W_SkyParam::saveChooser = savedSave;
        W_SkyParam::openChooser = savedOpen;
    }

    void waypointWriter()
    {
        Rig r;
        makeSkytraxx2(r.root);
        // With WAYPOINTS removed, the final write also has to create the folder.
        QDir(r.root + QStringLiteral("/WAYPOINTS")).removeRecursively();
        installVolumes({});
        WaypointRows rows;
        // `rows` is captured by reference: empty at first, and filled later in the test without
        // touching the hook.
        skyWaypointManager().rows = [&] { return rows; };
        W_SkyWwayp *w = W_SkyWwayp::instance();
        QCOMPARE(w->Label1()->text(), r.f.app().T(136));
        // A blank name, then one that would leave the folder: signs, nothing else.
        w->txNomFic()->setText(QStringLiteral("   "));
        w->pb_Wpt()->click();
        QCOMPARE(w->ErrorProvider1()->GetMessage(w->txNomFic()), r.f.app().T(589));
        w->txNomFic()->setText(QStringLiteral("../x"));
        // Editing the name takes the sign away at once; the new name is judged at the next click.
        QVERIFY(w->ErrorProvider1()->GetMessage(w->txNomFic()).isEmpty());
        QCOMPARE(w->txNomFic()->text(), QStringLiteral("../X"));
        w->pb_Wpt()->click();
        QCOMPARE(w->ErrorProvider1()->GetMessage(w->txNomFic()), r.f.app().T(OwnText::skytraxxBadFileName));
        QVERIFY(r.messages().isEmpty());
        // No instrument, then an empty list: messages, the window stays.
        w->txNomFic()->setText(QStringLiteral(" ab "));
        w->pb_Wpt()->click();
        QCOMPARE(r.messages().last(), r.f.app().T(590));
        installVolumes({{r.root, 2000000}});
        w->pb_Wpt()->click();
        QCOMPARE(r.messages().last(), r.f.app().T(591));
        QVERIFY(W_SkyWwayp::ifOpen());
        rows = {{QStringLiteral("ANNECY"), QStringLiteral("1200"), QStringLiteral("Forclaz"), QStringLiteral("45.8"),
                 QStringLiteral("6.2")}};
        w->pb_Wpt()->click();
        QTRY_VERIFY(!W_SkyWwayp::ifOpen());
        const QString written = r.root + QStringLiteral("/WAYPOINTS/AB.wpt");
        // The name " ab " has become AB.wpt. The expected text is dated by the application's
        // clock, which the window uses as well.
        QCOMPARE(readFile(written), Ecrit_CompeGPS(rows, r.f.app().clock->now()));
    }

    void waypointReader()
    {
        Rig r;
        installVolumes({});
        // Without an instrument the window gives its message and then closes by itself.
        W_SkyRwayp::instance()->Lit_Wpt();
        QCOMPARE(r.messages().last(), r.f.app().T(465));
        QTRY_VERIFY(!W_SkyRwayp::ifOpen());

        makeSkytraxx2(r.root);
        installVolumes({{r.root, 2000000}});
        const WaypointRows rows{{QStringLiteral("ANNECY"), QStringLiteral("1200"), QStringLiteral("Forclaz"),
                                 QStringLiteral("45.8"), QStringLiteral("6.2")}};
        makeFile(r.root + QStringLiteral("/WAYPOINTS/A.wpt"), Ecrit_CompeGPS(rows, QDateTime::currentDateTime()));
        makeFile(r.root + QStringLiteral("/WAYPOINTS/._A.wpt"), "mac");
        QDir().mkpath(r.root + QStringLiteral("/WAYPOINTS/sub"));
        QStringList loaded;
        // Stands in for the waypoint manager and records the path and the text it is handed.
        skyWaypointManager().load = [&](const QString &path, const QString &text) { loaded << path << text; };
        W_SkyRwayp *w = W_SkyRwayp::instance();
        w->Lit_Wpt();
        QListWidget *list = w->Lsb_Wayp();
        // The list shows the folder as it is, with the "._" companion and the subfolder included.
        // Telling a waypoint file from the rest is left to the click.
        QCOMPARE(list->count(), 3);
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        QCOMPARE(names, (QStringList{"._A.wpt", "A.wpt", "sub"}));
        // A folder is no waypoint file: said so, nothing loaded, the window stays.
        w->Lsb_Wayp_CellClick(2);
        QVERIFY(loaded.isEmpty());
        QVERIFY(W_SkyRwayp::ifOpen());
        // Index 1 is A.wpt. value() below gives an empty string when nothing was loaded, so a
        // failure is reported by the comparison instead of stopping the program.
        w->Lsb_Wayp_CellClick(1);
        QCOMPARE(loaded.value(0), r.root + QStringLiteral("/WAYPOINTS/A.wpt"));
        QVERIFY(Test_CompeGPS(loaded.value(1)));
        QTRY_VERIFY(!W_SkyRwayp::ifOpen());
    }
};

// These tests create widgets, so they need the full application object rather than the one without
// a display.
QTEST_MAIN(TestSkytraxxWindows)
#include "test_skytraxx_windows.moc"
