// The download window against a simulated instrument on a pseudo-terminal, through a real
// serial port: identification of each model, the flight list marked NEW and OLD against the
// logbook, ticked flights downloaded in order into the logbook, refused answers and their
// retry, a failed insertion, the single-flight view, and silent or unplugged instruments.
#include "app/Openers.h"
#include "app/OwnTexts.h"
#include "flight/MainListHooks.h"
#include "instruments/SerialLink.h"
#include "instruments/W_ComGPS.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookFixture.h"
#include "main/W_Main.h"
#include "support/SimulatedInstrument.h"
#include "support/SyntheticFlight.h"
#include "track/TraceIGC.h"

#include <QtTest>

#include <QClipboard>

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtEndian>
#include <QTableWidget>
#include <QToolButton>

namespace {
using Model = SimulatedInstrument::Model;

// A flight of 14 July 2015 starting at `hour`:`minute` UTC, with what an instrument lists for
// it. The logbook tells flights of a day apart by their start minute, never by the hour.
SimulatedInstrument::Flight flightAt(int hour, int minute)
{
    // The start is set in seconds after midnight UTC: 12:20 is 12 x 3600 + 20 x 60 = 44400.
    SyntheticFlight synthetic;
    synthetic.startUtc = hour * 3600 + minute * 60;
    const QString igc = synthetic.igc();
    TraceIGC t;
    t.ficIGC = igc;
    // The start and duration the instrument lists are taken from decoding the very text it sends
    // later, so the list and the logbook entry made from that text agree.
    t.Decode_IGC(true);
    // The function returns a value, and QCOMPARE or QVERIFY would leave it with a bare return.
    // qFatal ends the run instead.
    if (!t.Decodage)
        qFatal("the synthetic flight does not decode");
    const QDateTime start = QDateTime::fromString(t.Date_Vol_SQL, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The last, empty member is the packet list: these flights are sent as IGC text.
    return {start, t.Duree_Vol, igc.toLatin1(), {}};
}

// Frames a payload as id, id, length, payload, checksum. The checksum is the XOR of the length and
// the payload bytes, and the length has to fit in one byte.
QByteArray packet(unsigned char id, const QByteArray &payload)
{
    QByteArray p;
    p.append(char(id)).append(char(id)).append(char(payload.size())).append(payload);
    unsigned char sum = static_cast<unsigned char>(payload.size());
    for (char c : payload)
        sum ^= static_cast<unsigned char>(c);
    return p.append(char(sum));
}

// The program with a logbook, its texts and instrument list, a window and an instrument.
struct Rig
{
    // Prepares the program before a window exists: texts, language, instrument list and ports are
    // all in place when a test opens one.
    explicit Rig(Model model, int flights = 0) : instrument(model)
    {
        App &a = f.app();
        a.Ini_Langues();
        a.Lang = 1;
        a.Ini_GPSList();
        a.internetAvailable = true;
        // The pseudo-terminal is added by hand so that the window's port list offers it.
        extraSerialPorts() = {instrument.portPath()};
        // The flights start at 9:00, 12:20 and 15:40. The minutes differ on purpose, because two
        // flights of the day with the same start minute would count as one.
        for (int i = 0; i < flights; ++i)
            instrument.flights.append(flightAt(9 + 3 * i, 20 * i));
        // Counts the calls that would refresh the main list. The function holds `this`, so the
        // destructor has to take it out again.
        mainListHooks().yearsChanged = [this] { ++yearRefreshes; };
    }
    ~Rig()
    {
        // The window goes first, while the instrument and the program it works with still exist;
        // members are destroyed only after this body. Deleting a null pointer does nothing, so a
        // test that left no window open is fine.
        delete W_ComGPS::ifOpen();
        extraSerialPorts().clear();
        // The hooks and the opener outlive the Rig, and their functions refer to it or to a local
        // of the test. Left in place, they would be called on dead objects in the next test.
        mainListHooks().yearsChanged = nullptr;
        Openers::remove(TrackPreviewOpener);
    }

    // Stores the instrument's flight `i` as the logbook's own insertion does.
    void store(int i)
    {
        TraceIGC t;
        t.ficIGC = QString::fromLatin1(instrument.flights[i].igc);
        t.Decode_IGC(true);
        t.sEngin = t.sVoile;
        // A failing QCOMPARE only leaves this helper; the calling test goes on and is still marked
        // as failed.
        QCOMPARE(Insere_Vol(t), InsertResult::Inserted);
    }
    int storedFlights() { return int(f.rows(QStringLiteral("SELECT V_ID FROM Vol")).size()); }

    // The caller's request, the instrument, then the simulated port as the pilot picks it.
    W_ComGPS *open(int code, const QString &request = QStringLiteral("lvol"))
    {
        // The usual instrument has to be set before the window opens, which selects it in its
        // list.
        f.app().MonGPS = code;
        W_ComGPS *w = W_ComGPS::openWithRequest(request);
        const int port = w->PopSerial()->findText(instrument.portPath());
        // With no usual instrument the port list stays hidden. The window is then returned as it
        // is, with no port picked and nothing sent.
        if (port < 0 || !w->PopSerial()->isVisible())
            return w;
        // Picking the port is what starts the exchange; the answers arrive later, through the
        // event loop.
        w->PopSerial()->setCurrentIndex(port);
        return w;
    }

    // One text per row, the mark followed by + when the row is ticked: "NEW+" is a new flight to
    // be downloaded, "OLD" one already stored and not ticked.
    QStringList marks(W_ComGPS *w) const
    {
        QStringList out;
        for (int row = 0; row < w->Lsb_Vols()->rowCount(); ++row)
            out << w->Lsb_Vols()->item(row, W_ComGPS::MarkColumn)->text()
                       + (w->Lsb_Vols()->item(row, W_ComGPS::NumberColumn)->checkState() == Qt::Checked ? QStringLiteral("+")
                                                                                                        : QString());
        return out;
    }

    // Declared first, the fixture is built before the instrument and destroyed after it.
    LogbookFixture f;
    SimulatedInstrument instrument;
    int yearRefreshes = 0;
};

// Measures the content alone, without the window frame, to compare with the ClosedHeight and
// ListHeight of the window.
int contentHeight(W_ComGPS *w)
{
    return w->centralWidget()->height();
}
} // namespace

// Lets the enum be the type of a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(SimulatedInstrument::Model)

class TestDownloadWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensSmallWithTheInstrumentList()
    {
        Rig r(Model::Flytec6020);
        W_ComGPS *w = W_ComGPS::instance();
        QCOMPARE(w, W_ComGPS::instance());
        QCOMPARE(w->windowTitle(), QStringLiteral("GPS"));
        QCOMPARE(contentHeight(w), W_ComGPS::ClosedHeight);
        QCOMPARE(w->PopGPS()->count(), 15);
        // Nothing is chosen as long as no request has come in; -1 is the combo box's value for
        // that.
        QCOMPARE(w->PopGPS()->currentIndex(), -1);
        // Of the codes 1 to 14 only 10 is disabled.
        const auto *model = qobject_cast<QStandardItemModel *>(w->PopGPS()->model());
        for (int code = 1; code < 15; ++code)
            QCOMPARE(model->item(code)->isEnabled(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}).contains(code));
        QCOMPARE(w->pb_Maj()->text(), QStringLiteral("Udpate logbbok"));
        QCOMPARE(w->pb_Vol_Sec()->toolTip(), f_text(255));
        QVERIFY(w->PopSerial()->findText(r.instrument.portPath()) >= 0);
        QVERIFY(w->PopSerial()->isHidden());

        // A closed window comes back fresh.
        w->TimerLong = 4;
        w->Tb_Vol_Load.append(GPS_Vol{});
        w->close();
        // The window is deleted some time after close(), so the test runs the event loop until it
        // is gone. Asking for the instance too early could return the old one.
        QTRY_VERIFY(!W_ComGPS::ifOpen());
        w = W_ComGPS::instance();
        QCOMPARE(w->TimerLong, 1);
        QVERIFY(w->Tb_Vol_Load.isEmpty());
        QCOMPARE(contentHeight(w), W_ComGPS::ClosedHeight);
    }

    void noUsualInstrumentWaitsForTheChoice()
    {
        Rig r(Model::Flytec6020);
        // Code 0 selects the first entry, and the helper returns before picking a port because the
        // port list is hidden.
        W_ComGPS *w = r.open(0);
        QCOMPARE(w->PopGPS()->currentIndex(), 0);
        QCOMPARE(w->GPS_Question, QStringLiteral("lvol"));
        QVERIFY(w->PopSerial()->isHidden());
        // Gives the event loop time to deliver a command, so that the empty list below means none
        // was sent.
        QTest::qWait(50);
        QVERIFY(r.instrument.commands.isEmpty());
    }

    // `commands` is the exact exchange expected, identification and then list. `portKept` tells
    // whether the port is remembered afterwards in SerialCom, which is not so for the older
    // Flymaster.
    void eachModelIsIdentifiedAndListed_data()
    {
        QTest::addColumn<Model>("model");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("portKept");
        // The digits after * are the XOR of the characters between $ and *: 21 for "PBRSNP,", 74
        // for "PBRTL,".
        QTest::newRow("6030") << Model::Flytec6020 << 1 << QStringList{"$PBRSNP,*21", "$PBRTL,*74"} << true;
        QTest::newRow("6015") << Model::Flytec6015 << 2 << QStringList{"ACT_BD_00", "ACT_20_00"} << true;
        QTest::newRow("IQ-Basic") << Model::IqBasic << 2 << QStringList{"ACT_BD_00", "ACT_20_00"} << true;
        QTest::newRow("older Flymaster") << Model::FlymasterOld << 4 << QStringList{"$PBRSNP,*21", "$PFMDNL,LST,*56"}
                                         << false;
    }
    void eachModelIsIdentifiedAndListed()
    {
        QFETCH(Model, model);
        QFETCH(int, code);
        QFETCH(QStringList, commands);
        QFETCH(bool, portKept);
        Rig r(model, 2);
        // Emptied so that a port found here at the end can only come from this exchange.
        r.f.app().SerialCom.clear();
        W_ComGPS *w = r.open(code);
        QTRY_COMPARE_WITH_TIMEOUT(w->Lsb_Vols()->rowCount(), 2, 3000);
        QCOMPARE(r.instrument.commands, commands);
        QVERIFY(w->CanLed()->isVisible());
        // Once identified, the instrument adds its family to the question: Fly for code 4, 620 for
        // code 1 and 615 for code 2. Later tests wait for this value to know that a download loop
        // has ended.
        QCOMPARE(w->GPS_Question, w->GPS_Question_First + (code == 4 ? "Fly" : code == 1 ? "620" : "615"));
        QCOMPARE(r.f.app().SerialCom, portKept ? r.instrument.portPath() : QString());
        QCOMPARE(r.marks(w), (QStringList{"NEW+", "NEW+"}));
        QCOMPARE(w->nb_Maj, 2);
        QCOMPARE(contentHeight(w), W_ComGPS::ListHeight);
        // The end mark reached the answer: the list came at once, not by the time-out.
        QVERIFY(w->sRep.endsWith(QChar(17)));
        // The duration is shown as a clock time counted from midnight, so this comparison holds
        // for flights shorter than 24 hours.
        QCOMPARE(w->Lsb_Vols()->item(1, W_ComGPS::DurationColumn)->text(),
                 QTime(0, 0).addSecs(r.instrument.flights[1].seconds).toString(QStringLiteral("HH:mm:ss")));
        // The older Flymaster names its flights itself. The row keeps that number beside the
        // visible text, 1001 for the second flight.
        if (model == Model::FlymasterOld) {
            QCOMPARE(w->Lsb_Vols()->item(1, W_ComGPS::NumberColumn)->data(Qt::UserRole).toString(), QStringLiteral("1001"));
        }
        QVERIFY(w->pb_Maj()->isEnabled());
    }

    void theRememberedPortIsAskedAtOnceForTheFlymaster()
    {
        Rig r(Model::FlymasterOld, 1);
        // The port is remembered before the window opens, and the helper is not used because it
        // would pick the port itself. Here the window has to begin on its own.
        r.f.app().SerialCom = r.instrument.portPath();
        r.f.app().MonGPS = 4;
        W_ComGPS *w = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        QCOMPARE(r.f.app().SerialIdx, w->PopSerial()->findText(r.instrument.portPath()));
        QTRY_COMPARE_WITH_TIMEOUT(w->Lsb_Vols()->rowCount(), 1, 3000);
        QCOMPARE(r.instrument.commands.first(), QStringLiteral("$PBRSNP,*21"));
    }

    void tickedFlightsDownloadInOrderIntoTheLogbook()
    {
        Rig r(Model::Flytec6020, 3);
        // Stored before the window opens, since the marks are set when the list arrives. Flight 0
        // then shows as OLD and is not ticked.
        r.store(0);
        W_ComGPS *w = r.open(1);
        QTRY_COMPARE_WITH_TIMEOUT(w->Lsb_Vols()->rowCount(), 3, 3000);
        QCOMPARE(r.marks(w), (QStringList{"OLD", "NEW+", "NEW+"}));
        QCOMPARE(w->nb_Maj, 2);

        w->pb_Maj()->click();
        // While a flight is on its way the buttons cannot queue another.
        QVERIFY(!w->pb_Maj()->isEnabled());
        QVERIFY(!w->pb_Vol_Sec()->isEnabled());
        // Back to the question of the list: the loop is over, and the checks below see its final
        // state.
        QTRY_COMPARE_WITH_TIMEOUT(w->GPS_Question, QStringLiteral("lvol620"), 10000);
        QVERIFY(w->Tb_Vol_Load.isEmpty());
        // The first two commands are the identification and the list. The rest are requests by row
        // number, 01 and 02; row 00 is not ticked and not asked for.
        QCOMPARE(r.instrument.commands.mid(2), (QStringList{"$PBRTR,01*6B", "$PBRTR,02*68"}));
        QCOMPARE(r.storedFlights(), 3);
        QCOMPARE(r.marks(w), (QStringList{"OLD", "OLD", "OLD"}));
        // The main list is refreshed once for the whole loop, not once per flight.
        QCOMPARE(r.yearRefreshes, 1);
        QCOMPARE(w->GPS_Retour()->text(), r.f.app().T(49));
        QVERIFY(w->ProgressBar1()->isHidden());
        QVERIFY(w->pb_Maj()->isEnabled());
        QVERIFY(r.f.messages().isEmpty());
    }

    void olderFlymasterFlightsComeAsPacketsIntoTheLogbook()
    {
        // No IGC flights are asked of the Rig, because this instrument sends its flights as
        // packets built below.
        Rig r(Model::FlymasterOld);
        // Two flights of 30 one-second fixes each, one packet sent damaged and asked again.
        for (const int start : {9 * 3600, 13 * 3600 + 20 * 60}) {
            SimulatedInstrument::Flight f;
            const QDateTime at = QDateTime(QDate(2015, 7, 14), QTime(0, 0), Qt::UTC).addSecs(start);
            // Keeps the clock reading and drops the UTC mark, so the listed time is not shifted by
            // the local zone.
            f.start = QDateTime(at.date(), at.time());
            f.seconds = 30;
            QByteArray key(17, '\0');
            qToLittleEndian<qint32>(2750000, key.data() + 1);
            qToLittleEndian<qint32>(-360000, key.data() + 5);
            qToLittleEndian<qint16>(1000, key.data() + 9);
            qToLittleEndian<qint16>(8990, key.data() + 11);
            qToLittleEndian<qint32>(qint32(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).secsTo(at)), key.data() + 13);
            QByteArray header(61, '\0'); // no pilot: the default pilot stands in
            qToLittleEndian<qint32>(9876, header.data() + 4);
            // The key position comes before the steps that start from it.
            f.packets << packet(0xA0, header) << packet(0xA1, key);
            // Three packets, each with ten six-byte groups, give 30 fixes after the key.
            for (int p = 0; p < 3; ++p)
                f.packets << packet(0xA2, QByteArray::fromHex("800300010001").repeated(10));
            r.instrument.flights << f;
        }
        // The same packet is damaged in each flight, hence two refusals for two flights.
        r.instrument.damagedPackets = {2};
        r.f.app().Def_Pilote = QStringLiteral("JEAN");
        W_ComGPS *w = r.open(4);
        QTRY_COMPARE_WITH_TIMEOUT(w->Lsb_Vols()->rowCount(), 2, 3000);
        QVERIFY(w->pb_Maj()->isEnabled());
        w->pb_Maj()->click();
        // The second flight is in the logbook slightly before the loop has finished, so the
        // question is waited for as well before the marks are read.
        QTRY_COMPARE_WITH_TIMEOUT(r.storedFlights(), 2, 10000);
        QTRY_COMPARE(w->GPS_Question, QStringLiteral("lvolFly"));
        QCOMPARE(r.marks(w), (QStringList{"OLD", "OLD"}));
        QCOMPARE(r.instrument.naks, 2);
        QVERIFY(r.f.messages().isEmpty());
        // Sorted by date, the first row is the flight of 9:00.
        const QList<QVariantList> stored = r.f.rows(QStringLiteral("SELECT V_IGC FROM Vol ORDER BY V_Date"));
        QVERIFY(stored[0][0].toString().contains(QStringLiteral("HFPLTPILOT:JEAN\r\n")));
        // The fix of the key packet and 3 x 10 steps.
        QCOMPARE(stored[0][0].toString().count(QStringLiteral("\r\nB")), 31);
    }

    void aRefusedFlightIsAskedAgainOrLeftTicked()
    {
        Rig r(Model::Flytec6020, 2);
        const QByteArray good = r.instrument.flights[1].igc;
        // The text is cut just before its last LXSY line, so the flight arrives but is refused.
        // The full text is kept in `good` for the second half of the test.
        r.instrument.flights[1].igc = good.left(good.lastIndexOf("LXSY")); // no security record
        // The answers are used up in order, one for each refusal.
        r.f.t.dialogs->yesNoAnswers = {true, false};
        W_ComGPS *w = r.open(1);
        QTRY_COMPARE_WITH_TIMEOUT(w->Lsb_Vols()->rowCount(), 2, 3000);
        // Emptied so that the text found there afterwards must have been put there by this
        // download.
        QGuiApplication::clipboard()->clear();
        w->pb_Maj()->click();
        // Yes: the same flight again with a longer wait; No: the loop stops there.
        QTRY_COMPARE_WITH_TIMEOUT(r.f.t.dialogs->calls.size(), 2, 10000);
        QTRY_COMPARE(w->GPS_Question, QStringLiteral("lvol620"));
        QCOMPARE(r.f.messages(), (QStringList{r.f.app().T(83), r.f.app().T(83)}));
        // Flight 00 goes through at the first request; 01 is asked once, and once more after the
        // Yes.
        QCOMPARE(r.instrument.commands.mid(2), (QStringList{"$PBRTR,00*6A", "$PBRTR,01*6B", "$PBRTR,01*6B"}));
        // TimerLong goes from 1 to 2 with the retry and is still 2 after the No. The successful
        // download further down brings it back to 1.
        QCOMPARE(w->TimerLong, 2);
        // The refused answer is left on the clipboard as it came from the line, including the
        // control character 19 at its start.
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QChar(19)));
        QCOMPARE(r.marks(w), (QStringList{"OLD", "NEW+"}));
        QCOMPARE(r.storedFlights(), 1);
        QCOMPARE(r.yearRefreshes, 1); // the flight stored before the stop shows in the main list

        // The update again asks only for the flight still ticked.
        r.instrument.flights[1].igc = good;
        // Row 0 turned OLD and lost its tick, so this click leads to a single request, 01.
        w->pb_Maj()->click();
        QTRY_COMPARE_WITH_TIMEOUT(r.storedFlights(), 2, 10000);
        QTRY_COMPARE(w->GPS_Question, QStringLiteral("lvol620"));
        QCOMPARE(r.instrument.commands.last(), QStringLiteral("$PBRTR,01*6B"));
        QCOMPARE(w->TimerLong, 1);
        QCOMPARE(r.marks(w), (QStringList{"OLD", "OLD"}));
    }

    void aFailedInsertionLeavesItsRowNew()
    {
        Rig r(Model::Flytec6020, 2);
        W_ComGPS *w = r.open(1);
        QTRY_COMPARE_WITH_TIMEOUT(w->Lsb_Vols()->rowCount(), 2, 3000);
        // The trigger makes the database refuse any new row in Vol with this text. Reading still
        // works, so the fault hits the insertion and not the listing.
        r.f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Vol BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        w->pb_Maj()->click();
        QTRY_COMPARE_WITH_TIMEOUT(r.f.messages().size(), 1, 10000);
        QTRY_COMPARE(w->GPS_Question, QStringLiteral("lvol620"));
        QVERIFY2(r.f.messages().first().contains(QStringLiteral("disk full")), qPrintable(r.f.messages().first()));
        QCOMPARE(r.marks(w), (QStringList{"NEW+", "NEW+"}));
        QCOMPARE(r.instrument.commands.size(), 3); // the loop stopped at the first flight
        // Both flights are still waiting in the list. On success it is empty at the end, as the
        // ordered download shows.
        QCOMPARE(w->Tb_Vol_Load.size(), 2);
        QCOMPARE(r.storedFlights(), 0);
    }

    void theSingleFlightViewShowsWithoutStoring()
    {
        Rig r(Model::Flytec6015, 2);
        int previews = 0;
        // Stands in for the preview window and only counts how often it would open.
        Openers::add(TrackPreviewOpener, std::function<void()>([&previews] { ++previews; }));
        W_ComGPS *w = r.open(2);
        QTRY_COMPARE_WITH_TIMEOUT(w->Lsb_Vols()->rowCount(), 2, 3000);

        // With no row selected the pilot gets a message and nothing is queued.
        w->pb_Vol_Sec()->click();
        QCOMPARE(r.f.messages(), QStringList{r.f.app().T(254)});
        QVERIFY(w->Tb_Vol_Load.isEmpty());

        w->Lsb_Vols()->selectRow(1);
        w->pb_Vol_Sec()->click();
        // The preview opens only after the whole flight has arrived and been decoded, so it is
        // waited for.
        QTRY_COMPARE_WITH_TIMEOUT(previews, 1, 10000);
        QCOMPARE(r.instrument.commands.last(), QStringLiteral("ACT_21_01"));
        QCOMPARE(w->GPS_Question, QStringLiteral("lvol615"));
        // The decoded flight is handed to the preview through Thread_Trace; the pointer is tested
        // before it is used.
        QVERIFY(r.f.app().Thread_Trace && r.f.app().Thread_Trace->Decodage);
        QCOMPARE(r.f.app().Thread_Trace->ficIGC.left(5), QStringLiteral("AXSY0"));
        QCOMPARE(r.storedFlights(), 0);
        QCOMPARE(r.marks(w), (QStringList{"NEW+", "NEW+"}));

        // Offline, the flight is shown all the same: its map needs no network.
        r.f.app().internetAvailable = false;
        w->pb_Vol_Sec()->click();
        QTRY_COMPARE_WITH_TIMEOUT(previews, 2, 10000);
        // Still only the message from the click without a selection: being offline adds none.
        QCOMPARE(r.f.messages().size(), 1);
    }

    void aSilentInstrumentEndsInTheRetryState()
    {
        Rig r(Model::Flytec6020);
        // Set before the port is picked, so not even the identification gets an answer.
        r.instrument.silent = true;
        QElapsedTimer clock;
        clock.start();
        W_ComGPS *w = r.open(1);
        QTRY_VERIFY_WITH_TIMEOUT(w->bv_Retry()->isVisible(), 3000);
        // The wait for an identification is much shorter than the 7 s allowed for the list.
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(!w->Serial1().isOpen());
        QVERIFY(w->CanLed()->isVisible());
        // No suffix was added, since no instrument was identified. A failure after the
        // identification leaves lvol620 instead, as the next tests show.
        QCOMPARE(w->GPS_Question, QStringLiteral("lvol"));
        QCOMPARE(r.instrument.commands, QStringList{"$PBRSNP,*21"});
        QCOMPARE(w->Lsb_Vols()->rowCount(), 0);

        // Retry: the port list again, with no port chosen; the instrument answers this time.
        r.instrument.silent = false;
        w->bv_Retry()->click();
        QVERIFY(w->bv_Retry()->isHidden());
        // A combo box signals only a change of index. Going back to -1 lets the pilot pick the
        // same port again and have it start a new exchange.
        QCOMPARE(w->PopSerial()->currentIndex(), -1);
        QVERIFY(w->lb_Port()->isVisible());
        w->PopSerial()->setCurrentIndex(w->PopSerial()->findText(r.instrument.portPath()));
        // The list request is sent only after an answer to the identification, so seeing it proves
        // that the retry worked.
        QTRY_VERIFY_WITH_TIMEOUT(r.instrument.commands.contains(QStringLiteral("$PBRTL,*74")), 3000);
    }

    void anInstrumentSilentAfterItsIdentificationEndsInTheRetryState()
    {
        Rig r(Model::Flytec6020, 1);
        // The instrument falls silent on the list request alone; the identification before it is
        // still answered.
        QObject::connect(&r.instrument, &SimulatedInstrument::commandReceived, [&r](const QString &command) {
            r.instrument.silent = command.startsWith(QLatin1String("$PBRTL"));
        });
        W_ComGPS *w = r.open(1);
        QTRY_VERIFY_WITH_TIMEOUT(w->bv_Retry()->isVisible(), 9000); // the list's time-out is 7 s
        QVERIFY(!w->Serial1().isOpen());
        QCOMPARE(w->Lsb_Vols()->rowCount(), 0);
        QCOMPARE(w->GPS_Question, QStringLiteral("lvol620"));
    }

    // An instrument that answers the list request and never stops: the answer is cut off
    // past its cap, long before the list's 7 s time-out, the pilot is told, and the port let go.
    void anInstrumentThatNeverStopsSendingIsCutOff()
    {
        Rig r(Model::Flytec6020, 1);
        // The flood starts with the list request, so the identification passes as usual.
        QObject::connect(&r.instrument, &SimulatedInstrument::commandReceived, [&r](const QString &command) {
            r.instrument.endless = command.startsWith(QLatin1String("$PBRTL"));
        });
        QElapsedTimer clock;
        clock.start();
        W_ComGPS *w = r.open(1);
        QTRY_VERIFY_WITH_TIMEOUT(w->bv_Retry()->isVisible(), 9000);
        // Ending before 6.5 s rules out the 7 s time-out: the size of the answer must have ended
        // it. The elapsed time is printed if the check fails.
        QVERIFY2(clock.elapsed() < 6500, QByteArray::number(clock.elapsed()));
        QCOMPARE(r.f.messages(), QStringList{r.f.app().T(OwnText::instrumentAnswerTooLong)});
        // More than the cap was really sent, so the cut did not come too early.
        QVERIFY(r.instrument.sentBytes > AnswerCapBytes);
        QVERIFY(!w->Serial1().isOpen());
        QCOMPARE(w->Lsb_Vols()->rowCount(), 0);
        QCOMPARE(w->GPS_Question, QStringLiteral("lvol620"));
    }

    void choosingAnotherInstrumentEndsTheExchange()
    {
        Rig r(Model::Flytec6020, 1);
        W_ComGPS *w = r.open(1);
        QTRY_COMPARE_WITH_TIMEOUT(w->Lsb_Vols()->rowCount(), 1, 3000);
        // Silenced after the list has arrived, so the request for the flight stays unanswered and
        // the exchange is still open when the choice changes.
        r.instrument.silent = true;
        w->pb_Maj()->click();
        // Identification, list and flight request make three commands. Waiting for the third makes
        // sure that there is an exchange to end.
        QTRY_COMPARE(r.instrument.commands.size(), 3);
        w->PopGPS()->setCurrentIndex(2);
        // Checked without waiting: the change of instrument has to end the exchange at once, not
        // at a time-out.
        QVERIFY(!w->engine().waiting());
        QCOMPARE(w->GPS_Question, QStringLiteral("lvol620"));
        QVERIFY(w->pb_Maj()->isEnabled());
    }

    void anUnpluggedInstrumentEndsInTheRetryState()
    {
        Rig r(Model::Flytec6020, 1);
        W_ComGPS *w = r.open(1);
        QTRY_COMPARE_WITH_TIMEOUT(w->Lsb_Vols()->rowCount(), 1, 3000);
        // With no answer coming, the download is still open when the line is lost.
        r.instrument.silent = true;
        w->pb_Maj()->click();
        QTRY_COMPARE(r.instrument.commands.size(), 3);
        r.instrument.hangUp();
        // The loss is shown within 3 s, and with the retry button rather than a dialog.
        QTRY_VERIFY_WITH_TIMEOUT(w->bv_Retry()->isVisible(), 3000);
        QVERIFY(!w->Serial1().isOpen());
        QCOMPARE(w->GPS_Retour()->text(), r.f.app().T(OwnText::instrumentLineLost));
        QCOMPARE(w->GPS_Question, QStringLiteral("lvol620"));
        QVERIFY(w->pb_Maj()->isEnabled());
    }

    void aPortThatCannotOpenShowsWhy()
    {
        Rig r(Model::Flytec6020);
        // Replaces the simulated port with a path that does not exist. The Rig's open() looks for
        // the simulated port, so the window is opened and the port picked directly.
        extraSerialPorts() = {QStringLiteral("/dev/no-such-port")};
        r.f.app().MonGPS = 1;
        W_ComGPS *w = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        w->PopSerial()->setCurrentIndex(w->PopSerial()->findText(QStringLiteral("/dev/no-such-port")));
        // The message is there as soon as the port is picked, with no wait: opening fails inside
        // that call.
        QCOMPARE(r.f.messages().size(), 1);
        // Only the beginning is compared, because the rest depends on the error reported by the
        // system.
        QVERIFY(r.f.messages().first().startsWith(r.f.app().T(82) + QStringLiteral(" [Error : ")));
        QVERIFY(w->bv_Retry()->isVisible());
        QCOMPARE(w->GPS_Question, QStringLiteral("lvol"));
    }

private:
    // Reads a text through the global app(), so a Rig has to be alive when it is called.
    static QString f_text(int row) { return app().T(row); }
};

// The window needs widgets, so this test gets a full application object and not the one without a
// display used by the other instrument tests.
QTEST_MAIN(TestDownloadWindow)
#include "test_download_window.moc"
