// Waypoints between the manager and instruments: the serial ones through the download window
// and a simulated instrument on a pseudo-terminal, and those mounted as volumes through the USB
// reader and writer windows over a volume provider of the test's own.
#include "app/Openers.h"
#include "common/ErrorProvider.h"
#include "common/LeadingNumber.h"
#include "instruments/SerialLink.h"
#include "instruments/SerialRequests.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/W_ComGPS.h"
#include "logbook/LogbookFixture.h"
#include "support/SimulatedInstrument.h"
#include "support/TestData.h"
#include "waypoints/W_Balises_Full.h"
#include "waypoints/W_Balises_R_USB.h"
#include "waypoints/W_Balises_W_USB.h"
#include "waypoints/WaypointEntries.h"

#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
using Model = SimulatedInstrument::Model;

// The second waypoint lies south and west, so signs and hemisphere letters are tested too. The
// short names end in the altitude divided by ten: 1250 gives 125 and 500 gives 050.
const WaypointRows Listed = {
    {QStringLiteral("DEC125"), QStringLiteral("1250"), QStringLiteral("DECO EST"), QStringLiteral("45.8123"),
     QStringLiteral("6.2432")},
    {QStringLiteral("ATT050"), QStringLiteral("500"), QStringLiteral("Atterro"), QStringLiteral("-33.5"),
     QStringLiteral("-70.25")},
};

// Stands in for the system's drives: the USB windows search the folders given here, so a temporary
// folder can play the instrument.
class FixedVolumes : public VolumeProvider
{
public:
    explicit FixedVolumes(QStringList r) : list(std::move(r)) {}
    QStringList roots() const override { return list; }
    QStringList list;
};

// The program with its texts and instrument list, the manager's entries and an empty manager.
struct Rig
{
    // The texts, the language and the instrument list are set on the application first, so that
    // the manager made afterwards finds them in place.
    Rig()
    {
        App &a = f.app();
        a.Ini_Langues();
        a.Lang = 1;
        a.Ini_GPSList();
        a.internetAvailable = false; // no map page: no web engine in these tests
        f.t.hostResolver->silent = true;
        registerWaypointManager();
        manager = W_Balises_Full::instance();
        manager->Traduction();
    }
    // The windows, ports, volume provider and openers are reached through static functions and
    // would outlive the test, so they are taken down here for the next Rig to start afresh.
    ~Rig()
    {
        // All four pointers are read before the first delete, so none of these windows may delete
        // another as it goes. One that is not open gives null, on which delete does nothing.
        for (QWidget *w : std::initializer_list<QWidget *>{W_ComGPS::ifOpen(), W_Balises_R_USB::ifOpen(),
                                                           W_Balises_W_USB::ifOpen(), W_Balises_Full::ifOpen()})
            delete w;
        extraSerialPorts().clear();
        setVolumeProvider(nullptr);
        for (const QString &name : {WaypointOpeners::Answer, WaypointOpeners::ReadVolume, WaypointOpeners::WriteVolume,
                                    QStringLiteral("W_Balises_Full")})
            Openers::remove(name);
    }

    // The manager's button, then the simulated port as the pilot picks it.
    void press(QPushButton *button, SimulatedInstrument &instrument, int code)
    {
        // The port and the instrument code are set before the click, because the click opens the
        // window that uses them.
        extraSerialPorts() = {instrument.portPath()};
        f.app().MonGPS = code;
        button->click();
        W_ComGPS *w = W_ComGPS::ifOpen();
        QVERIFY(w);
        const int port = w->PopSerial()->findText(instrument.portPath());
        // A failed check in this helper leaves press() but not the calling test, which then goes
        // on and fails at its own wait.
        QVERIFY(port >= 0);
        w->PopSerial()->setCurrentIndex(port);
    }

    // Picks the sentences with the given prefix, in the order received, from everything the
    // instrument was sent.
    QStringList waypointCommands(const SimulatedInstrument &instrument, const QString &prefix) const
    {
        QStringList out;
        for (const QString &c : instrument.commands)
            if (c.startsWith(prefix))
                out.append(c);
        return out;
    }

    // As a member it is destroyed after the destructor's body, so the application still exists
    // while the windows are deleted.
    LogbookFixture f;
    W_Balises_Full *manager = nullptr;
};
} // namespace

// The transfers run for real through the event loop, so results that arrive later are awaited with
// a time limit instead of being read at once. Tests that run a transfer make a Rig of their own
// and start from an empty manager.
class TestWaypointTransfers : public QObject
{
    Q_OBJECT

private slots:
    void sendsTheListInEachNamingMode_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("naming");
        QTest::addColumn<QStringList>("expected");
        // The model chooses the simulated instrument, the code is the program's number for it, and
        // naming is the index in the manager's name list. Coordinates go out as degrees and
        // minutes: 0.8123 x 60 = 48.738, hence 4548.738, and -33.5 becomes 3330.000,S.
        QTest::newRow("6020, long names") << int(Model::Flytec6020) << 1 << 0
            << QStringList{Ajoute_Checksum(QStringLiteral("$PBRWPR,4548.738,N,00614.592,E,,DECO EST         ,1250*")),
                           Ajoute_Checksum(QStringLiteral("$PBRWPR,3330.000,S,07015.000,W,,Atterro          ,0500*"))};
        QTest::newRow("6020, short names") << int(Model::Flytec6020) << 1 << 1
            << QStringList{Ajoute_Checksum(QStringLiteral("$PBRWPR,4548.738,N,00614.592,E,,DEC125           ,1250*")),
                           Ajoute_Checksum(QStringLiteral("$PBRWPR,3330.000,S,07015.000,W,,ATT050           ,0500*"))};
        // The mixed name is the short name, a blank and the description, filled to 16 characters:
        // 6 + 1 + 8 for DEC125 DECO EST, then one blank. These lines have semicolons and no
        // checksum.
        QTest::newRow("6015, mixed names") << int(Model::Flytec6015) << 2 << 2
            << QStringList{QStringLiteral("DEC125 DECO EST ;N  45'48.738;E 006'14.592;  1250;   400"),
                           QStringLiteral("ATT050 Atterro  ;S  33'30.000;W 070'15.000;   500;   400")};
        // The name field is 16 wide here, against 17 for the 6020.
        QTest::newRow("Flymaster, long names") << int(Model::FlymasterOld) << 4 << 0
            << QStringList{Ajoute_Checksum(QStringLiteral("$PFMWPR,4548.738,N,00614.592,E,,DECO EST        ,1250*")),
                           Ajoute_Checksum(QStringLiteral("$PFMWPR,3330.000,S,07015.000,W,,Atterro         ,0500*"))};
    }
    void sendsTheListInEachNamingMode()
    {
        QFETCH(int, model);
        QFETCH(int, code);
        QFETCH(int, naming);
        QFETCH(QStringList, expected);
        Rig r;
        SimulatedInstrument instrument{Model(model)};
        r.manager->showList(Listed);
        r.manager->PopupNom()->setCurrentIndex(naming);
        r.press(r.manager->PushButton1(), instrument, code);
        QVERIFY(QTest::qWaitFor([] { return !W_ComGPS::ifOpen(); }, 15000)); // the window closes once all went
        // The prefix stays empty for the 6015, whose waypoint lines the simulated instrument keeps
        // in a list of their own.
        const QString prefix = model == int(Model::Flytec6020) ? QStringLiteral("$PBRWPR,")
                             : model == int(Model::FlymasterOld) ? QStringLiteral("$PFMWPR,")
                                                                 : QString();
        // The window may close while the last bytes are still on their way through the
        // pseudo-terminal, so the comparison is repeated until it holds or times out.
        if (prefix.isEmpty())
            QTRY_COMPARE(instrument.waypointLines6015, expected);
        else
            QTRY_COMPARE(r.waypointCommands(instrument, prefix), expected);
        // The closing sentence must be the last thing received: a waypoint sent after it would
        // fail here.
        if (model == int(Model::FlymasterOld))
            QTRY_VERIFY(instrument.received.endsWith(" $PFMSNP,\n\n"));
        QCOMPARE(r.manager->rows(), Listed); // a send leaves the list as it was
    }

    void a6015ThatIsFullEndsTheTransfer()
    {
        Rig r;
        SimulatedInstrument instrument(Model::Flytec6015);
        // There is room for one of the four rows sent below. The first is stored and the second
        // refused, after which the last two must not be tried.
        instrument.waypointRoom = 1;
        r.manager->showList(Listed + Listed);
        r.press(r.manager->PushButton1(), instrument, 2);
        QVERIFY(QTest::qWaitFor([] { return !W_ComGPS::ifOpen(); }, 15000));
        QCOMPARE(instrument.waypointLines6015.size(), 1);
        QCOMPARE(instrument.commands.count(QStringLiteral("ACT_32_00")), 2); // the refused one, then no more
    }

    void nothingIsSentFromAnEmptyList()
    {
        Rig r;
        r.manager->PushButton1()->click();
        // No wait is needed: where there is something to send, the window is already open when
        // click() returns.
        QVERIFY(!W_ComGPS::ifOpen());
    }

    void aReadFillsTheList_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("sent");
        // The three instruments send the same two waypoints, so one set of checks serves them all.
        // Only the 6020's sentences carry a short name beside the description.
        QTest::newRow("6020") << int(Model::Flytec6020) << 1
            << QStringList{QStringLiteral("$PBRWPS,4548.738,N,00614.592,E,DEC125,DECO EST         ,1250*"),
                           QStringLiteral("$PBRWPS,3330.000,S,07015.000,W,ATT050,Atterro          ,0500*")};
        QTest::newRow("6015") << int(Model::Flytec6015) << 2
            << QStringList{QStringLiteral("DECO EST        ;N  45'48.738;E 006'14.592;  1250;   400"),
                           QStringLiteral("Atterro         ;S  33'30.000;W 070'15.000;   500;   400")};
        // The two sentences differ in form on purpose: one has zero-filled numbers of fixed width,
        // the other bare ones. Both are in decimal degrees, not in degrees and minutes.
        QTest::newRow("Flymaster") << int(Model::FlymasterOld) << 4
            << QStringList{QStringLiteral("$PFMWPL,45.812300,N,006.243200,E,01250,DECO EST*"),
                           QStringLiteral("$PFMWPL,33.5,S,70.25,W,500,Atterro*")};
    }
    void aReadFillsTheList()
    {
        QFETCH(int, model);
        QFETCH(int, code);
        QFETCH(QStringList, sent);
        Rig r;
        SimulatedInstrument instrument{Model(model)};
        // Set before the button is pressed, since the instrument is asked as soon as the port is
        // picked.
        instrument.waypoints = sent;
        // What the list held before goes: a read replaces it.
        r.manager->showList({{QStringLiteral("OLD"), QStringLiteral("1"), QStringLiteral("Old"), QStringLiteral("1"),
                              QStringLiteral("1")}});
        r.press(r.manager->PushButton2(), instrument, code);
        // The list starts with one row, so a count of 2 also proves the replacement: appending
        // would give 3.
        QTRY_COMPARE_WITH_TIMEOUT(r.manager->rowCount(), 2, 15000);
        QTRY_VERIFY(!W_ComGPS::ifOpen());
        QCOMPARE(r.manager->cell(0, W_Balises_Full::DescColumn).trimmed(), QStringLiteral("DECO EST"));
        QCOMPARE(r.manager->cell(1, W_Balises_Full::DescColumn).trimmed(), QStringLiteral("Atterro"));
        QCOMPARE(leadingInt(r.manager->cell(0, W_Balises_Full::AltColumn)), 1250);
        // Minutes with three decimals are exact to about 0.00002 degrees, so the coordinates are
        // compared within a tolerance and not as text.
        QVERIFY(std::fabs(leadingNumber(r.manager->cell(0, W_Balises_Full::LatColumn)) - 45.8123) < 1e-4);
        // West is negative in the list, so adding 70.25 must bring the value close to zero.
        QVERIFY(std::fabs(leadingNumber(r.manager->cell(1, W_Balises_Full::LonColumn)) + 70.25) < 1e-4);
        // The marker numbers follow the rows and start at 0.
        for (int row = 0; row < 2; ++row)
            QCOMPARE(r.manager->cell(row, W_Balises_Full::MarkerColumn), QString::number(row));
        QCOMPARE(r.manager->Nb_gMarkers, 2);
        QVERIFY(r.f.messages().isEmpty());
    }

    void anAnswerOfNoKnownFormChangesNothing()
    {
        Rig r;
        r.manager->showList(Listed);
        // An empty answer, a sentence without its leading dollar sign and plain text. The opener
        // is called directly, so no instrument is needed.
        for (const char *answer : {"", "PFMWPL,45.2,N,6.1,E,85,Lac", "no waypoints here"}) {
            // Opening reports success even when the answer cannot be used, so the unchanged rows
            // are what shows the refusal.
            QVERIFY(Openers::open(WaypointOpeners::Answer, QString::fromLatin1(answer)));
            QCOMPARE(r.manager->rows(), Listed);
        }
        // Both marks: the 6020's sentences win over the 6015's separator.
        QVERIFY(Openers::open(WaypointOpeners::Answer,
                              QStringLiteral("$PBRWPS,4548.738,N,00614.592,E,A;B,DECO;EST,1250*00\r\n")));
        QCOMPARE(r.manager->rowCount(), 1);
        // The semicolon stays part of the description, which shows that it was not taken as a
        // separator.
        QCOMPARE(r.manager->cell(0, W_Balises_Full::DescColumn), QStringLiteral("DECO;EST"));
    }

    void theCompanionReadsAndWritesWaypoints()
    {
#ifndef VANTIL_LIBRARY_DIR
        // Skipped and not passed, so the report shows that nothing was checked.
        QSKIP("the companion program is not built here");
#else
        Rig r;
        SimulatedInstrument instrument(Model::FlymasterOld);
        instrument.waypoints = {QStringLiteral("$PFMWPL,45.812300,N,006.243200,E,01250,DECO EST*"),
                                QStringLiteral("$PFMWPL,33.5,S,70.25,W,500,Atterro*")};
        extraSerialPorts() = {instrument.portPath()};
        // The library folder must exist before the link is made, because linking does not create
        // folders.
        QDir().mkpath(r.f.app().paths.library);
        QVERIFY(QFile::link(QStringLiteral(VANTIL_LIBRARY_DIR "/avionics"),
                            QDir(r.f.app().paths.library).filePath(QStringLiteral("avionics"))));
        // With the port already remembered there is nothing to pick in the window, so press() is
        // not used here.
        r.f.app().SerialCom = instrument.portPath();
        r.f.app().MonGPS = W_ComGPS::CompanionCode;

        // The remembered port is asked at once: the list goes through the exchange file.
        r.manager->showList(Listed);
        r.manager->PushButton1()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!W_ComGPS::ifOpen(), 20000);
        // The leading blank belongs to the sentence that closes a Flymaster transfer.
        QVERIFY(instrument.commands.contains(QStringLiteral(" $PFMSNP,")));
        QCOMPARE(instrument.commands.filter(QStringLiteral("$PFMWPR,")),
                 (QStringList{Ajoute_Checksum(QStringLiteral("$PFMWPR,4548.738,N,00614.592,E,,DECO EST        ,1250*")),
                              Ajoute_Checksum(QStringLiteral("$PFMWPR,3330.000,S,07015.000,W,,Atterro         ,0500*"))}));

        // The list is emptied first, so the two rows awaited below can only come from the reading.
        r.manager->showList({});
        r.manager->PushButton2()->click();
        QTRY_COMPARE_WITH_TIMEOUT(r.manager->rowCount(), 2, 20000);
        QTRY_VERIFY(!W_ComGPS::ifOpen());
        // The sentence holds no short name, so one is built from the description and the altitude:
        // Att from Atterro, then 050 from 500. The case is kept, hence Att050 where the list sent
        // had ATT050.
        QCOMPARE(r.manager->rows()[1], (WaypointRow{QStringLiteral("Att050"), QStringLiteral("500"),
                                                     QStringLiteral("Atterro"), QStringLiteral("-33.5"),
                                                     QStringLiteral("-70.25")}));
        QVERIFY(r.f.messages().isEmpty());
#endif
    }

    void theUsbReaderListsAndReadsAFile()
    {
        Rig r;
        QTemporaryDir volume;
        const QDir root(volume.path());
        // Creating the sub-folder creates Waypoints along with it.
        for (const char *folder : {"Flights", "Settings", "Waypoints/sub"})
            QVERIFY(root.mkpath(QLatin1String(folder)));
        QFile::copy(testDataPath(QStringLiteral("waypoints/simple.cup")), root.filePath(QStringLiteral("Waypoints/ALPES.cup")));
        // One has the extension of a waypoint file but not its content, the other neither. Both
        // must still be listed, as the window does not filter by name.
        for (const char *name : {"Waypoints/._ALPES.cup", "Waypoints/notes.txt"}) {
            QFile f(root.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("nothing of a waypoint file\n");
        }
        // Set before the button is pressed, because the click looks for the instrument's volume at
        // once.
        setVolumeProvider(std::make_unique<FixedVolumes>(QStringList{volume.path()}));
        r.f.app().MonGPS = 7;
        r.manager->showList(Listed);
        r.manager->PushButton2()->click();
        W_Balises_R_USB *reader = W_Balises_R_USB::ifOpen();
        QVERIFY(reader);
        QStringList names;
        for (int row = 0; row < reader->Lsb_Wayp()->count(); ++row)
            names.append(reader->Lsb_Wayp()->item(row)->text());
        // Sorted so that the check does not depend on the order in which the folder is listed.
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("._ALPES.cup"), QStringLiteral("ALPES.cup"),
                                     QStringLiteral("notes.txt"), QStringLiteral("sub")}));

        // A file of no waypoint format: both windows close and the list stays.
        reader->Lsb_Wayp_CellClick(rowOf(reader, "notes.txt"));
        QTRY_VERIFY(!W_Balises_R_USB::ifOpen());
        QVERIFY(!W_ComGPS::ifOpen());
        QCOMPARE(r.manager->rows(), Listed);
        // The refused file is reported once.
        QCOMPARE(r.f.messages().size(), 1);

        // The CUP file fills the list and becomes the current file.
        r.manager->PushButton2()->click();
        // The earlier window has closed and its pointer is dead, so the new one is asked for.
        reader = W_Balises_R_USB::ifOpen();
        QVERIFY(reader);
        reader->Lsb_Wayp_CellClick(rowOf(reader, "ALPES.cup"));
        QTRY_VERIFY(!W_Balises_R_USB::ifOpen());
        // The file's eight waypoints replace the two of the list and are not added to them.
        QCOMPARE(r.manager->rowCount(), 8);
        QCOMPARE(r.manager->cell(0, W_Balises_Full::DescColumn), QStringLiteral("Meiersberg"));
        // Despite its name, this holds the path of the file itself.
        QCOMPARE(r.manager->FolderBalises, root.filePath(QStringLiteral("Waypoints/ALPES.cup")));

        // A sub-folder is not read: both windows stay for another choice.
        r.manager->PushButton2()->click();
        reader = W_Balises_R_USB::ifOpen();
        reader->Lsb_Wayp_CellClick(rowOf(reader, "sub"));
        // The windows are left open at the end of the test, and the destructor of Rig deletes
        // them.
        QVERIFY(W_Balises_R_USB::ifOpen());
        QCOMPARE(r.manager->rowCount(), 8);
    }

    void theUsbWriterWritesInTheInstrumentsFormat_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<bool>("becomesCurrent");
        // Two of the formats share the extension wpt, so the first line tells which one was
        // written. Only the Element's file becomes the manager's current file.
        QTest::newRow("Oudie") << 7 << "Waypoints" << "ALPES.cup" << "Title,Code,Country" << false;
        QTest::newRow("Element") << 8 << "waypoints" << "ALPES.wpt" << "OziExplorer" << true;
        QTest::newRow("C Pilot Evo") << 14 << "waypoints" << "ALPES.wpt" << "G  WGS 84" << false;
    }
    void theUsbWriterWritesInTheInstrumentsFormat()
    {
        QFETCH(int, code);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(QString, firstLine);
        QFETCH(bool, becomesCurrent);
        Rig r;
        QTemporaryDir volume;
        const QDir root(volume.path());
        // The folders on the volume differ with the instrument, down to the case of their names.
        // The waypoint folder is added to them below.
        const QStringList layout = code == 7 ? QStringList{QStringLiteral("Flights"), QStringLiteral("Settings")}
                                 : code == 14 ? QStringList{QStringLiteral("tracks"), QStringLiteral("displays")}
                                              : QStringList{QStringLiteral("flights"), QStringLiteral("config")};
        for (const QString &f : layout + QStringList{folder})
            QVERIFY(root.mkpath(f));
        setVolumeProvider(std::make_unique<FixedVolumes>(QStringList{volume.path()}));
        r.f.app().MonGPS = code;
        r.manager->showList(Listed);
        // A path that need not exist: it serves to show whether writing replaces the current file.
        r.manager->FolderBalises = QStringLiteral("/somewhere/list.gpx");
        r.manager->PushButton1()->click();
        W_Balises_W_USB *writer = W_Balises_W_USB::ifOpen();
        QVERIFY(writer);
        // The code travels from the application through the opener to the writer window, which
        // picks the format by it.
        QCOMPARE(writer->idGPS, code);

        // No name, then a name leading out of the folder: refused beside the field.
        for (const char *typed : {"   ", "../X"}) {
            writer->txNomFic()->setText(QLatin1String(typed));
            writer->pb_Wpt()->click();
            QVERIFY(writer->ErrorProvider1()->signFor(writer->txNomFic()));
            // A refused name must leave the download window open too, so that the pilot can
            // correct it.
            QVERIFY(W_ComGPS::ifOpen());
        }
        // From the waypoint folder, ../X would land in the root of the volume. file.mid(5) drops
        // ALPES and leaves the extension, so X.cup or X.wpt is looked for there.
        QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("X") + file.mid(5))));
        writer->txNomFic()->setText(QStringLiteral("  alpes "));
        // Letters are raised while typing but blanks stay in the field. They are trimmed when the
        // file is written, which gives ALPES.
        QCOMPARE(writer->txNomFic()->text(), QStringLiteral("  ALPES "));
        QVERIFY(!writer->ErrorProvider1()->signFor(writer->txNomFic())); // typing clears the sign
        writer->txNomFic()->setText(QStringLiteral("ABCDEFGHIJKLMN"));
        // The field holds 12 characters at most, so the last two of these 14 are cut.
        QCOMPARE(writer->txNomFic()->text().size(), 12);
        // Entered again because the long name has taken its place.
        writer->txNomFic()->setText(QStringLiteral("  alpes "));
        writer->pb_Wpt()->click();
        QTRY_VERIFY(!W_Balises_W_USB::ifOpen());
        QVERIFY(!W_ComGPS::ifOpen());
        QFile written(root.filePath(folder + QLatin1Char('/') + file));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readLine().startsWith(firstLine.toLatin1()));
        QCOMPARE(r.manager->FolderBalises,
                 becomesCurrent ? written.fileName() : QStringLiteral("/somewhere/list.gpx"));
    }

    void theUsbWriterRefusesAnEmptyList()
    {
        Rig r;
        QTemporaryDir volume;
        const QDir root(volume.path());
        for (const char *f : {"flights", "config", "waypoints"})
            QVERIFY(root.mkpath(QLatin1String(f)));
        setVolumeProvider(std::make_unique<FixedVolumes>(QStringList{volume.path()}));
        // The window is opened directly, since the manager's button opens nothing for an empty
        // list. The text is the JSON the opener expects: the target folder and the instrument's
        // code.
        QVERIFY(Openers::open(WaypointOpeners::WriteVolume,
                              QStringLiteral("{\"folder\":\"%1\",\"idGPS\":12}").arg(root.filePath(QStringLiteral("waypoints")))));
        W_Balises_W_USB *writer = W_Balises_W_USB::ifOpen();
        writer->txNomFic()->setText(QStringLiteral("ALPES"));
        writer->pb_Wpt()->click();
        QCOMPARE(r.f.messages(), QStringList{r.f.app().T(591)});
        QVERIFY(W_Balises_W_USB::ifOpen());
        // The refusal comes before the file is created, so not even an empty one is left.
        QVERIFY(QDir(root.filePath(QStringLiteral("waypoints"))).isEmpty());
    }

private:
    // Compares the whole text and its case. It returns -1 for a name that is not listed, which the
    // callers pass on unchecked, so a misspelt name shows as a failure in a later check.
    static int rowOf(W_Balises_R_USB *reader, const char *name)
    {
        for (int row = 0; row < reader->Lsb_Wayp()->count(); ++row)
            if (reader->Lsb_Wayp()->item(row)->text() == QLatin1String(name))
                return row;
        return -1;
    }
};

// These tests create widgets, so they need the main function that sets up a full application and
// not the one without a GUI.
QTEST_MAIN(TestWaypointTransfers)
#include "test_waypoint_transfers.moc"
