// The download window with an instrument mounted as a volume, and the Syride window: volume
// trees laid out in temporary folders, flights listed NEW or OLD, the ticked ones stored, and
// the Syride's flight folders archived.
#include "app/Openers.h"
#include "flight/MainListHooks.h"
#include "flight/W_TraceOrdi.h"
#include "instruments/InstrumentWindows.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/W_ComGPS.h"
#include "instruments/W_Syride.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookFixture.h"
#include "main/W_Main.h"
#include "instruments/SerialLink.h"
#include "support/SimulatedInstrument.h"
#include "support/SyntheticFlight.h"
#include "track/TraceIGC.h"

#include <QComboBox>
#include <QLabel>
#include <QtEndian>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A volume provider whose roots are a fixed list, so the search for a mounted instrument looks
// only at the temporary folders a test names and not at the drives of the machine.
class ListedVolumes : public VolumeProvider
{
public:
    explicit ListedVolumes(QStringList list) : list(std::move(list)) {}
    QStringList roots() const override { return list; }
    QStringList list;
};

// Creates the missing parent folders first, so a test can lay out a tree by naming its files. A
// failed or short write ends the whole program through qFatal, since a later comparison of lists
// would hide the real cause.
void makeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A synthetic flight of `day` (ddmmyy) starting at `hour`:`minute` UTC.
QByteArray flight(const char *day, int hour, int minute = 0)
{
    SyntheticFlight s;
    // Seconds after midnight: 13:30 gives 13 * 3600 + 30 * 60 = 48600.
    s.startUtc = hour * 3600 + minute * 60;
    // The date is changed in the finished text, which works only while the synthetic flight
    // carries the header HFDTE140715. If that header changed, replace() would find nothing and the
    // flights would silently share one date.
    return s.igc().toLatin1().replace("HFDTE140715", QByteArray("HFDTE") + day);
}

// Takes the start from TraceIGC's own decoding instead of formatting it here, so a row inserted by
// hand carries exactly the text the decoder gives for that flight.
QString sqlStart(const QByteArray &igc)
{
    TraceIGC t;
    t.ficIGC = QString::fromLatin1(igc);
    t.Decode_IGC(true);
    return t.Date_Vol_SQL;
}

// Frames a payload as the id twice, one length byte, the payload and a checksum. The length has a
// single byte, so a payload may hold at most 255 bytes.
QByteArray packet(unsigned char id, const QByteArray &payload)
{
    QByteArray p;
    p.append(char(id)).append(char(id)).append(char(payload.size())).append(payload);
    // The checksum starts from the length and takes in each payload byte by XOR; the id bytes stay
    // out of it. For the six bytes 80 03 00 01 00 01 it runs 06, 86, 85, 85, 84, 84, 85, so 85 is
    // appended.
    unsigned char sum = static_cast<unsigned char>(payload.size());
    for (char c : payload)
        sum ^= static_cast<unsigned char>(c);
    return p.append(char(sum));
}

// A Flymaster flight of 14 July 2015 from `start` seconds after midnight UTC: 301 fixes.
SimulatedInstrument::Flight packetFlight(int start)
{
    SimulatedInstrument::Flight f;
    const QDateTime at = QDateTime(QDate(2015, 7, 14), QTime(0, 0), Qt::UTC).addSecs(start);
    // Rebuilt from date and time alone, which drops the UTC mark but keeps the same clock digits.
    f.start = QDateTime(at.date(), at.time());
    f.seconds = 300;
    // The fields below fill bytes 1 to 16 and byte 0 stays zero. qToLittleEndian writes through a
    // bare pointer without a bounds check, so the 17 bytes must exist beforehand.
    QByteArray key(17, '\0');
    qToLittleEndian<qint32>(2750000, key.data() + 1);
    qToLittleEndian<qint32>(-360000, key.data() + 5);
    qToLittleEndian<qint16>(1000, key.data() + 9);
    qToLittleEndian<qint16>(8990, key.data() + 11);
    // The time is counted in seconds from 1 January 2000 UTC. A start at 09:00 on 14 July 2015 is
    // 5673 days and 32400 seconds later, 490179600, which fits 32 bits.
    qToLittleEndian<qint32>(qint32(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC).secsTo(at)), key.data() + 13);
    f.packets << packet(0xA1, key);
    // Each packet repeats a six-byte record ten times, 60 bytes in all. Thirty packets give 300
    // records, and with the position in the first packet that makes the 301 fixes.
    for (int p = 0; p < 30; ++p)
        f.packets << packet(0xA2, QByteArray::fromHex("800300010001").repeated(10));
    return f;
}

// Sets up the application for one test and undoes the global registrations afterwards. The
// windows, hooks, openers and volume provider are shared by the whole program, so whatever stayed
// behind would reach the next test.
struct Rig
{
    Rig()
    {
        App &a = f.app();
        a.Ini_Langues();
        a.Lang = 1;
        a.Ini_GPSList();
        a.internetAvailable = true;
        // The hook holds a pointer to this Rig, which is why the destructor must clear it before
        // the counter is gone.
        mainListHooks().yearsChanged = [this] { ++yearRefreshes; };
        GPS_Usb::folders() = {};
    }
    ~Rig()
    {
        // The destructor's body runs before the member f is destroyed, so the windows go while the
        // application they work with still exists. Deleting a window that is not open does
        // nothing, as ifOpen() is then null.
        delete W_ComGPS::ifOpen();
        delete W_Syride::ifOpen();
        delete W_TraceOrdi::ifOpen();
        Openers::remove(TrackPreviewOpener);
        setVolumeProvider(nullptr);
        mainListHooks().yearsChanged = nullptr;
        Openers::remove(MainOpeners::Syride);
    }
    // Turns each row into one text of number, file name and mark, with "+" for a ticked row, as in
    // "01 A.IGC NEW+". A reference without a folder passes through fileName() whole, so serial
    // flights read "1000 HFDTE140715 NEW+". The cells read here must exist, because item() returns
    // null for an empty one.
    QStringList rows(QTableWidget *list, int pathColumn) const
    {
        QStringList out;
        for (int row = 0; row < list->rowCount(); ++row)
            out << list->item(row, 0)->text() + u' ' + QFileInfo(list->item(row, pathColumn)->text()).fileName() + u' '
                       + list->item(row, W_ComGPS::MarkColumn)->text()
                       + (list->item(row, 0)->checkState() == Qt::Checked ? QStringLiteral("+") : QString());
        return out;
    }
    int stored() { return int(f.rows(QStringLiteral("SELECT V_ID FROM Vol")).size()); }

    LogbookFixture f;
    int yearRefreshes = 0;
};

} // namespace

class TestVolumeWindows : public QObject
{
    Q_OBJECT

private slots:
    void aVolumeInstrumentListsAndStoresItsFlights()
    {
        Rig r;
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("OUDIE"));
        QDir().mkpath(root + QStringLiteral("/Settings"));
        const QByteArray a = flight("120523", 9);
        const QByteArray b = flight("030523", 10);
        const QByteArray c = flight("030523", 13, 30);
        makeFile(root + QStringLiteral("/Flights/A.IGC"), a);
        makeFile(root + QStringLiteral("/Flights/b.igc"), b);
        makeFile(root + QStringLiteral("/Flights/c.igc"), c);
        // Holds a valid flight under another extension, and must be missing from the list: the
        // name decides, not the content.
        makeFile(root + QStringLiteral("/Flights/c.txt"), a);
        makeFile(root + QStringLiteral("/Flights/d.IGC.bak"), flight("010523", 9));
        // The first root does not exist, so the search has to go past it to find the instrument in
        // the second.
        setVolumeProvider(std::make_unique<ListedVolumes>(QStringList{dir.filePath(QStringLiteral("empty")), root}));
        // b is stored; c is stored under its take-off time but somewhere else, so the list
        // calls it NEW and the logbook refuses it as a duplicate.
        TraceIGC stored;
        stored.ficIGC = QString::fromLatin1(b);
        stored.Decode_IGC(true);
        QCOMPARE(Insere_Vol(stored), InsertResult::Inserted);
        // Only the date is taken from c; the position 10, 10 is not c's, which is what keeps the
        // list from recognising the flight.
        r.f.exec(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_LatDeco, V_LongDeco) VALUES (?, 3600, 10, 10)"),
                 {sqlStart(c)});

        r.f.app().MonGPS = 7;
        W_ComGPS *w = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        QVERIFY(w->CanLed()->isVisible());
        // The question changes from "lvol" to "lvolUSB" once the volume is found; without a volume
        // it stays as it was asked.
        QCOMPARE(w->GPS_Question, QStringLiteral("lvolUSB"));
        QCOMPARE(r.rows(w->Lsb_Vols(), W_ComGPS::ReferenceColumn),
                 (QStringList{"01 A.IGC NEW+", "02 b.igc OLD", "03 c.igc NEW+", "04 d.IGC.bak NEW+"}));
        QCOMPARE(w->nb_Maj, 3);
        QVERIFY(w->pb_Maj()->isVisible());
        QVERIFY(w->GPS_Retour()->isHidden());
        QCOMPARE(w->centralWidget()->height(), W_ComGPS::ListHeight);

        w->pb_Maj()->click();
        // The duplicate's message, then the end message; the copy ".bak" stays ticked.
        QCOMPARE(r.f.messages(), (QStringList{"Flight already recorded", r.f.app().T(252)}));
        // c.igc turns OLD although its insertion was refused, since the logbook already has that
        // flight.
        QCOMPARE(r.rows(w->Lsb_Vols(), W_ComGPS::ReferenceColumn),
                 (QStringList{"01 A.IGC OLD", "02 b.igc OLD", "03 c.igc OLD", "04 d.IGC.bak NEW+"}));
        // The three rows are b, the row inserted by hand and A; neither c nor the ".bak" copy
        // added one.
        QCOMPARE(r.stored(), 3);
        // The years are refreshed once for the whole batch, not once per flight.
        QCOMPARE(r.yearRefreshes, 1);
        QCOMPARE(w->GPS_Question, QStringLiteral("lvolUSB"));
        QVERIFY(w->GPS_Retour()->isHidden());
        QVERIFY(w->ProgressBar1()->isHidden());

        // Nothing ticked: still the end message.
        w->pb_Unselect_Action();
        w->pb_Maj()->click();
        QCOMPARE(r.f.messages().last(), r.f.app().T(252));
        QCOMPARE(r.stored(), 3);
    }

    // Checks two kinds of missing instrument, one looked for among the drives and one in the home
    // folder. Both are explained by a line in the window, without a message box.
    void aMissingVolumeShowsTheRedLamp()
    {
        Rig r;
        setVolumeProvider(std::make_unique<ListedVolumes>(QStringList{}));
        r.f.app().MonGPS = 12;
        W_ComGPS *w = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        QVERIFY(w->CanLed()->isVisible());
        QCOMPARE(w->GPS_Question, QStringLiteral("lvol"));
        QCOMPARE(w->Lsb_Vols()->rowCount(), 0);
        QCOMPARE(w->centralWidget()->height(), W_ComGPS::ClosedHeight);
        // One line says what is missing.
        QVERIFY(w->GPS_Retour()->isVisible());
        QCOMPARE(w->GPS_Retour()->text(), QStringLiteral("No Connect is mounted as a drive"));
        // The first window is deleted so that the second request starts from a new one and not
        // from the line already shown.
        delete w;
        r.f.app().MonGPS = 10;
        // The Syride's files are looked for in the home folder. Without the redirection, a syride
        // folder in the real one would change the result.
        r.f.t.home.redirectProcessHome();
        w = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        QCOMPARE(w->GPS_Retour()->text(), QStringLiteral("No Syride folder in your home folder"));
        QVERIFY(r.f.messages().isEmpty());
    }

    // The Syride exchanges no waypoints itself: either request says so and names the way.
    void syrideWaypointRequestsTellTheWay()
    {
        Rig r;
        r.f.t.home.redirectProcessHome();
        // The folder exists here, so a missing folder cannot be the reason the request is turned
        // down.
        QVERIFY(QDir().mkpath(QDir::home().filePath(QStringLiteral("syride/parapente"))));
        r.f.app().MonGPS = 10;
        for (const char *request : {"Rwayp", "Wwayp"}) {
            delete W_ComGPS::ifOpen();
            W_ComGPS::openWithRequest(QLatin1String(request));
            QCOMPARE(r.f.messages().last(), QStringLiteral("Unable to send directly from/to the unit\n"
                                                           "Save/Read in OZI format and use GPSDump"));
        }
        // With the comparison of the last message in the loop, a total of two shows that each
        // request gave exactly one message.
        QCOMPARE(r.f.messages().size(), 2);
    }

    void syrideListsInsertsAndArchives()
    {
        Rig r;
        r.f.t.home.redirectProcessHome();
        const QString parapente = QDir::home().filePath(QStringLiteral("syride/parapente"));
        const QByteArray older = flight("010523", 9);
        makeFile(parapente + QStringLiteral("/2023/a.igc"), older);
        makeFile(parapente + QStringLiteral("/2024/b.IGC"), flight("020724", 12));
        // Lies directly in parapente and not in a year's folder: it is listed like the others, but
        // stays behind when the folders are archived.
        makeFile(parapente + QStringLiteral("/loose.igc"), flight("030724", 12));
        TraceIGC stored;
        stored.ficIGC = QString::fromLatin1(older);
        stored.Decode_IGC(true);
        // Stored before the window opens, so that a.igc is listed as OLD.
        QCOMPARE(Insere_Vol(stored), InsertResult::Inserted);
        // Must come before Openers::open, which can only reach an opener that has been registered.
        registerInstruments();

        Openers::open(MainOpeners::Syride);
        W_Syride *w = W_Syride::ifOpen();
        QVERIFY(w);
        QVERIFY(QFileInfo(QDir::home().filePath(QStringLiteral("syride/archives"))).isDir());
        QTableWidget *list = w->Lsb_igc();
        QCOMPARE(list->rowCount(), 3);
        QStringList got;
        for (int row = 0; row < list->rowCount(); ++row)
            got << list->item(row, 0)->text() + u' '
                       + QFileInfo(list->item(row, 0)->data(W_Syride::PathRole).toString()).fileName() + u' '
                       + list->item(row, 0)->data(W_Syride::StatusRole).toString();
        // The expected order is newest first: 3 July 2024, 2 July 2024, 1 May 2023.
        QCOMPARE(got, (QStringList{"01 loose.igc NEW", "02 b.IGC NEW", "03 a.igc OLD"}));
        QVERIFY(list->isVisible());
        QVERIFY(w->lb_Transfert()->isHidden());
        QCOMPARE(w->pb_Maj()->text(), r.f.app().T(127));

        // Nothing ticked: only the archiving question; No leaves everything.
        w->pb_Unselect_Action();
        w->pb_Maj()->click();
        // No answer has been set in yesNoAnswers yet, and the question then counts as answered
        // with No.
        QCOMPARE(r.f.messages(), QStringList{r.f.app().T(645)});
        QVERIFY(W_Syride::ifOpen());
        QVERIFY(QFileInfo::exists(parapente + QStringLiteral("/2024/b.IGC")));

        // One ticked flight: OK, stored, then the folders move and the window closes.
        list->item(1, 0)->setCheckState(Qt::Checked);
        r.f.t.dialogs->yesNoAnswers = {true};
        // A QPointer turns null when its window is destroyed, so the wait below can watch for the
        // end without touching a dead object. The waiting loop also runs the events that a delayed
        // deletion needs.
        QPointer<W_Syride> alive(w);
        w->pb_Maj()->click();
        QTRY_VERIFY(!alive);
        QCOMPARE(r.stored(), 2);
        QCOMPARE(r.yearRefreshes, 1);
        QVERIFY(QFileInfo::exists(QDir::home().filePath(QStringLiteral("syride/archives/2024/b.IGC"))));
        // a.igc was neither ticked nor new, yet it moves too, because the archiving takes whole
        // folders.
        QVERIFY(QFileInfo::exists(QDir::home().filePath(QStringLiteral("syride/archives/2023/a.igc"))));
        QVERIFY(!QFileInfo::exists(parapente + QStringLiteral("/2024")));
        QVERIFY(QFileInfo::exists(parapente + QStringLiteral("/loose.igc")));
    }

    // A file shown from an instrument's list is the last track afterwards, as a file opened from
    // the File menu is.
    void aPreviewedInstrumentFileBecomesTheLastTrack()
    {
        Rig r;
        r.f.t.home.redirectProcessHome();
        registerTrackPreviewAndScoring();
        registerInstruments();
        const QString syride = QDir::home().filePath(QStringLiteral("syride/parapente/2024/b.IGC"));
        makeFile(syride, flight("020724", 12));
        makeFile(QDir::home().filePath(QStringLiteral("syride/parapente/2024/a.igc")), flight("010724", 12));
        Openers::open(MainOpeners::Syride);
        W_Syride *w = W_Syride::ifOpen();
        QVERIFY(w);
        // No row is selected yet, so the action gives only a message and opens no track window.
        w->contextAction(QStringLiteral("Visu"));
        QCOMPARE(r.f.messages(), QStringList{r.f.app().T(254)});
        QVERIFY(!W_TraceOrdi::ifOpen());
        // Row 0 is b.IGC, whose flight is a day later than that of a.igc.
        w->Lsb_igc()->selectRow(0);
        QCOMPARE(QFileInfo(w->Lsb_igc()->item(0, 0)->data(W_Syride::PathRole).toString()).fileName(),
                 QStringLiteral("b.IGC"));
        w->contextAction(QStringLiteral("Visu"));
        QVERIFY(W_TraceOrdi::ifOpen());
        QCOMPARE(r.f.app().LastTrace, QFileInfo(syride).absoluteFilePath());
        QCOMPARE(r.f.app().recentTrack, QFileInfo(syride).absoluteFilePath());
        // Without this the wait further down would be met by the old track window and prove
        // nothing about the download window's button.
        delete W_TraceOrdi::ifOpen();

        // A volume instrument's file, shown through the download window's button.
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("OUDIE"));
        QDir().mkpath(root + QStringLiteral("/Settings"));
        const QString oudie = root + QStringLiteral("/Flights/c.igc");
        makeFile(oudie, flight("030523", 13));
        setVolumeProvider(std::make_unique<ListedVolumes>(QStringList{root}));
        r.f.app().MonGPS = 7;
        W_ComGPS *g = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        QCOMPARE(g->Lsb_Vols()->rowCount(), 1);
        g->Lsb_Vols()->selectRow(0);
        g->pb_Vol_Sec()->click();
        QTRY_VERIFY(W_TraceOrdi::ifOpen());
        QCOMPARE(r.f.app().LastTrace, QFileInfo(oudie).absoluteFilePath());
        QCOMPARE(g->GPS_Question, QStringLiteral("lvolUSB"));
        // The one message is still that of the action without a selected row; neither preview
        // added another.
        QCOMPARE(r.f.messages().size(), 1);
    }

    void theNewerFlymasterIsServedThroughTheCompanion()
    {
        Rig r;
        SimulatedInstrument instrument(SimulatedInstrument::Model::FlymasterOld);
        // Starts in seconds after midnight: 09:00 is 32400 and 13:20 is 48000.
        instrument.flights = {packetFlight(9 * 3600), packetFlight(13 * 3600 + 20 * 60)};
        // Offers the simulated instrument's port beside the machine's own. The list outlives the
        // Rig, so the test empties it at its end.
        extraSerialPorts() = {instrument.portPath()};
        // The companion program is looked up in the application's library folder, which belongs to
        // this test, so the built one is linked into it. The next test leaves the link out to get
        // the error.
        QVERIFY(QFile::link(QStringLiteral(VANTIL_LIBRARY_DIR "/avionics"),
                            QDir(r.f.app().paths.library).filePath(QStringLiteral("avionics"))));
        r.f.app().SerialCom = instrument.portPath();
        r.f.app().MonGPS = W_ComGPS::CompanionCode;
        W_ComGPS *w = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        // The remembered port is probed at once.
        QCOMPARE(w->GPS_Question, QStringLiteral("lvolFlySD"));
        QCOMPARE(w->GPS_Retour()->text(), QStringLiteral("FLYMASTER B1 NAV S/N 9876 Firmware 1.05"));
        QCOMPARE(r.rows(w->Lsb_Vols(), W_ComGPS::ReferenceColumn),
                 (QStringList{"1000 HFDTE140715 NEW+", "1001 HFDTE140715 NEW+"}));
        w->pb_Maj()->click();
        QCOMPARE(r.f.messages(), QStringList{r.f.app().T(252)});
        QCOMPARE(r.stored(), 2);
        QCOMPARE(r.rows(w->Lsb_Vols(), W_ComGPS::ReferenceColumn),
                 (QStringList{"1000 HFDTE140715 OLD", "1001 HFDTE140715 OLD"}));
        QCOMPARE(w->GPS_Question, QStringLiteral("lvolFlySD"));
        // One download command was sent for each of the two stored flights.
        QCOMPARE(instrument.commands.filter(QStringLiteral("$PFMDNL,100")).size(), 2);

        // A flight the instrument no longer holds: its code's message.
        instrument.flights.removeLast();
        w->Lsb_Vols()->selectRow(1);
        w->pb_Vol_Sec()->click();
        QCOMPARE(r.f.messages().last(), r.f.app().T(654));
        QCOMPARE(w->GPS_Question, QStringLiteral("lvolFlySD"));
        extraSerialPorts().clear();
    }

    // The instrument and its port are the same as before, but no companion is linked into the
    // library folder. The request ends with a message, the lamp stays hidden and the question
    // remains "lvol".
    void aMissingCompanionIsReported()
    {
        Rig r;
        SimulatedInstrument instrument(SimulatedInstrument::Model::FlymasterOld);
        extraSerialPorts() = {instrument.portPath()};
        r.f.app().SerialCom = instrument.portPath();
        r.f.app().MonGPS = W_ComGPS::CompanionCode;
        r.f.app().SerialCom = instrument.portPath();
        W_ComGPS *w = W_ComGPS::openWithRequest(QStringLiteral("lvol"));
        QCOMPARE(r.f.messages(), QStringList{"The companion program avionics was not found."});
        QVERIFY(w->CanLed()->isHidden());
        QCOMPARE(w->GPS_Question, QStringLiteral("lvol"));
        extraSerialPorts().clear();
    }

    void syrideWithoutFilesClosesAtOnce()
    {
        Rig r;
        r.f.t.home.redirectProcessHome();
        // A folder without flights differs from a missing one: the window opens, finds nothing to
        // list and closes without a message.
        QDir().mkpath(QDir::home().filePath(QStringLiteral("syride/parapente/empty")));
        registerInstruments();
        Openers::open(MainOpeners::Syride);
        // Waits through the event loop, as the window may go only after open() has returned.
        QTRY_VERIFY(!W_Syride::ifOpen());
        QVERIFY(r.f.messages().isEmpty());
    }
};

// The windows are real widgets, so a full QApplication is needed here.
QTEST_MAIN(TestVolumeWindows)
#include "test_volume_windows.moc"
