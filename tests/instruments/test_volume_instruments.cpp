// Instruments that mount as volumes: the marker detectors over volume roots laid out in
// temporary folders, the start date read from an IGC header, the flight list of a volume's
// flight folder and the Syride's scan and archiving.
#include "instruments/IgcHeaderDate.h"
#include "instruments/SyrideFlights.h"
#include "instruments/VolumeFlights.h"
#include "instruments/VolumeInstruments.h"
#include "logbook/FlightInsert.h"
#include "logbook/LogbookFixture.h"
#include "support/TestData.h"
#include "track/TraceIGC.h"

#include <QTemporaryDir>
#include <QtTest>

#include <QFileInfo>

namespace {

// Replaces the machine's real mounts by a fixed list, so that the detectors see just the folders a
// test has laid out, in the order given.
class ListedVolumes : public VolumeProvider
{
public:
    explicit ListedVolumes(QStringList list) : list(std::move(list)) {}
    QStringList roots() const override { return list; }
    QStringList list;
};

// The provider is global and takes ownership of the new list, so each call replaces the previous
// set of volumes; call it before the detector it is meant for.
void useVolumes(const QStringList &roots)
{
    setVolumeProvider(std::make_unique<ListedVolumes>(roots));
}

// Creates the missing parent folders and overwrites an existing file, which some tests rely on to
// change a file between two reads. A failure aborts the run through qFatal, because a QVERIFY in a
// helper would only leave the helper and let the test go on.
void makeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A volume root holding the given markers: a name ending in "/" is a folder.
QString volume(QTemporaryDir &dir, const QString &name, const QStringList &markers)
{
    // Each name makes its own root inside the temporary folder, so one test can hold several
    // volumes; an empty marker list leaves a bare root.
    const QString root = dir.filePath(name);
    QDir().mkpath(root);
    for (const QString &m : markers) {
        if (m.endsWith(u'/'))
            QDir().mkpath(root + u'/' + m);
        else
            makeFile(root + u'/' + m);
    }
    return root;
}

// A small IGC file: a date line and B records starting at `time` (hhmmss) at 45°39.123'N
// 6°12.345'E, one a second.
QByteArray igc(const QByteArray &dateLine, const QByteArray &time, int fixes = 3, const QByteArray &eol = "\r\n")
{
    // Header lines come before the fixes as in a real file, and a count of zero gives a file with
    // headers alone.
    QByteArray out = "AXXXTEST" + eol + dateLine + eol + "HFPLTPILOT:TEST PILOT" + eol + "HFGTYGLIDERTYPE:ALPHA" + eol;
    // The time is parsed so that seconds carry over properly: "102345" with three fixes gives
    // B102345, B102346 and B102347. Each B record has the standard 35 characters.
    const QTime start = QTime::fromString(QString::fromLatin1(time), QStringLiteral("HHmmss"));
    for (int i = 0; i < fixes; ++i)
        out += "B" + start.addSecs(i).toString(QStringLiteral("HHmmss")).toLatin1() + "4539123N00612345EA0100001000"
               + eol;
    return out;
}

// A time zone database that cannot be opened leaves the start times in UTC, which lets the tests
// compare them with the digits written in the file.
const QString NoZones = QStringLiteral("/nonexistent/timezone.db");

} // namespace

class TestVolumeInstruments : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. The detectors write their
    // results into one shared structure, so without the reset a folder found by one row could
    // satisfy the next.
    void init()
    {
        GPS_Usb::folders() = {};
        GPS_Usb::setFirmwareCheck(nullptr);
    }
    void cleanupTestCase() { setVolumeProvider(nullptr); }

    void eachModelIsDetectedByItsMarkers_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QStringList>("notEnough");
        // In the rows of instruments with a flight folder of their own, that folder must be the
        // first marker, since the test derives the expected path from it. The last column is a
        // near miss that must not be detected.
        QTest::newRow("Reversale") << 5 << QStringList{"PARAM.VGP"} << QStringList{"PARAM.TXT"};
        QTest::newRow("Skytraxx 2") << 6 << QStringList{"SYSTEM/system.txt"} << QStringList{"SYSTEM/"};
        QTest::newRow("Oudie") << 7 << QStringList{"Flights/", "Settings/"} << QStringList{"Flights/"};
        QTest::newRow("Element") << 8 << QStringList{"flights/", "config/"} << QStringList{"config/"};
        QTest::newRow("Sensbox") << 9 << QStringList{"sensbox.cfg"} << QStringList{};
        QTest::newRow("Connect") << 12 << QStringList{"flights/", "config/", "waypoints/"} << QStringList{"flights/"};
        QTest::newRow("Skytraxx 3") << 13 << QStringList{"flights/", "pilot_profiles/"} << QStringList{"pilot_profiles/"};
        QTest::newRow("C Pilot Evo") << 14 << QStringList{"tracks/", "displays/"} << QStringList{"tracks/", "waypoints/"};
    }
    void eachModelIsDetectedByItsMarkers()
    {
        QFETCH(int, code);
        QFETCH(QStringList, markers);
        QFETCH(QStringList, notEnough);
        QTemporaryDir dir;
        // Two complete volumes are needed to see which one is chosen, and the incomplete one
        // stands before them in the list to show that the search does not stop there.
        const QString partial = volume(dir, QStringLiteral("partial"), notEnough);
        const QString first = volume(dir, QStringLiteral("first"), markers);
        const QString second = volume(dir, QStringLiteral("second"), markers);

        useVolumes({});
        QVERIFY(!GPS_Usb::detect(code));
        useVolumes({partial});
        QVERIFY(!GPS_Usb::detect(code));
        QCOMPARE(GPS_Usb::flightFolder(code), QString());

        // A volume without every marker is passed over; the first full one wins.
        useVolumes({partial, first, second});
        QVERIFY(GPS_Usb::detect(code));
        const QString flights = GPS_Usb::flightFolder(code);
        // Code 9 keeps its flights in the root itself. The next group uses the first marker
        // without its slash, so "Flights/" gives the root plus "/Flights". The remaining codes
        // report no flight folder, even 13, which has "flights/" among its markers.
        if (code == 9)
            QCOMPARE(flights, first);
        else if (code == 7 || code == 8 || code == 12 || code == 14)
            QCOMPARE(flights, first + u'/' + markers.first().chopped(1));
        else
            QVERIFY(flights.isEmpty());
        if (code == 12)
            QCOMPARE(GPS_Usb::waypointFolder(code), first + QStringLiteral("/waypoints"));
    }

    // The waypoint folder is optional and its field outlives a detection. If the second detection
    // did not clear it, the path would still point into the first volume, while the flight folder
    // already belongs to the second.
    void waypointFolderIsEmptiedWhenTheNewVolumeHasNone()
    {
        QTemporaryDir dir;
        const QString with = volume(dir, QStringLiteral("a"), {"Flights/", "Settings/", "Waypoints/"});
        const QString without = volume(dir, QStringLiteral("b"), {"Flights/", "Settings/"});
        useVolumes({with});
        QVERIFY(GPS_Usb::Detecte_Oudie());
        QCOMPARE(GPS_Usb::folders().fRepWptsOudie, with + QStringLiteral("/Waypoints"));
        useVolumes({without});
        QVERIFY(GPS_Usb::Detecte_Oudie());
        QCOMPARE(GPS_Usb::folders().fRepVolsOudie, without + QStringLiteral("/Flights"));
        QVERIFY(GPS_Usb::folders().fRepWptsOudie.isEmpty());
        // Element and Connect read the same markers, each into its own folders.
        QVERIFY(GPS_Usb::folders().fRepVolsElement.isEmpty());
    }

    void flynetNeedsItsFirstLineAndChecksTheFirmwareOncePerRun()
    {
        QTemporaryDir dir;
        const QString second = volume(dir, QStringLiteral("second"), {});
        // The revision is acceptable in itself but stands on the second line, so this volume must
        // be refused.
        makeFile(second + QStringLiteral("/CONFIG.TXT"), "Name = x\r\nFirmwareRev = XC 1.2\r\n");
        const QString fn = volume(dir, QStringLiteral("fn"), {});
        // Here the line is in the right place but the revision starts with FN instead of XC.
        makeFile(fn + QStringLiteral("/CONFIG.TXT"), "FirmwareRev = FN 3\r\n");
        const QString lower = volume(dir, QStringLiteral("lower"), {});
        // Both the key and the XC prefix are matched without regard to case.
        makeFile(lower + QStringLiteral("/CONFIG.TXT"), "firmwarerev = xc 2.0\r\nrest\r\n");
        QStringList asked;
        // The callback records every revision it is asked about, which makes the number of checks
        // visible. It refers to a local list, and init() removes it before the next test runs.
        GPS_Usb::setFirmwareCheck([&asked](const QString &revision) {
            asked << revision;
            return QStringLiteral("https://example.invalid/fw");
        });
        useVolumes({second, fn});
        QVERIFY(!GPS_Usb::Detecte_Flynet());
        // Refused volumes must not trigger the firmware check.
        QVERIFY(asked.isEmpty());
        useVolumes({second, fn, lower});
        QVERIFY(GPS_Usb::Detecte_Flynet());
        QCOMPARE(GPS_Usb::folders().fFlynet, lower);
        // The revision is passed on as written after the equals sign, without the surrounding
        // blanks and with its case kept.
        QCOMPARE(asked, QStringList{"xc 2.0"});
        // A second detection succeeds again but asks nothing new, and the address from the first
        // check is still there.
        QVERIFY(GPS_Usb::Detecte_Flynet());
        QCOMPARE(asked.size(), 1);
        QCOMPARE(GPS_Usb::folders().urlFwFlynet, QStringLiteral("https://example.invalid/fw"));
    }

    void syrideNeedsParapenteAndMakesItsArchives()
    {
        QTemporaryDir home;
        QDir().mkpath(home.filePath(QStringLiteral("syride")));
        // This detector takes a home folder instead of searching the volumes. With "syride" alone
        // it must fail and leave the disk as it was; the archive folder appears only once
        // "parapente" is found.
        QVERIFY(!GPS_Usb::Detecte_Syride(home.path()));
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("syride/archives"))));
        QVERIFY(GPS_Usb::folders().fRepSyride.isEmpty());
        QDir().mkpath(home.filePath(QStringLiteral("syride/parapente")));
        QVERIFY(GPS_Usb::Detecte_Syride(home.path()));
        QCOMPARE(GPS_Usb::folders().fRepSyride, home.filePath(QStringLiteral("syride/parapente")));
        QCOMPARE(GPS_Usb::folders().fRepSyrideArch, home.filePath(QStringLiteral("syride/archives")));
        QVERIFY(QFileInfo(GPS_Usb::folders().fRepSyrideArch).isDir());
    }

    void pseudoAndNetworkMountsAreNotLookedAt()
    {
        // The decision rests on the file system type. A plain "fuseblk" is a local block device
        // and counts, while "fuse.sshfs" is a network mount and does not; an empty type is refused
        // too.
        for (const char *type : {"proc", "sysfs", "nfs4", "cifs", "fuse.sshfs", "tmpfs", ""})
            QVERIFY2(!MountedVolumes::counts(type), type);
        for (const char *type : {"ext4", "vfat", "exfat", "btrfs", "fuseblk"})
            QVERIFY2(MountedVolumes::counts(type), type);
    }

    void headerDate_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QDateTime>("start");
        QTest::newRow("plain form, CR LF") << igc("HFDTE160714", "102345")
                                           << QDateTime(QDate(2014, 7, 16), QTime(10, 23, 45));
        // The labelled form carries a flight number after the comma, which must not disturb the
        // six date digits.
        QTest::newRow("labelled form, LF only") << igc("HFDTEDATE:160714,01", "102345", 3, "\n")
                                                << QDateTime(QDate(2014, 7, 16), QTime(10, 23, 45));
        // Both the date tag and the B of every fix are lowered, so neither search may depend on
        // case.
        QTest::newRow("lower case tags") << igc("hfdte160714", "102345").replace("\r\nB", "\r\nb")
                                         << QDateTime(QDate(2014, 7, 16), QTime(10, 23, 45));
        QTest::newRow("no date line: year 2000")
            << igc("HFXXX000000", "102345") << QDateTime(QDate(2000, 1, 1), QTime(10, 23, 45));
        // The short B line has no complete longitude and cannot be the first fix. Reading goes on
        // past it, and the later date line replaces the first: 17 July at 11:00, not 16 July at
        // 09:00.
        QTest::newRow("a 22-character B line is passed over")
            << "HFDTE160714\r\nB0900004539123N0061234\r\n" + igc("HFDTE170714", "110000")
            << QDateTime(QDate(2014, 7, 17), QTime(11, 0));
        // Four digits where six are needed make the line count as no date at all, so the year 2000
        // default applies.
        QTest::newRow("a short date line is skipped") << "HFDTE0101\r\n" + igc("HFXX", "110000")
                                                      << QDateTime(QDate(2000, 1, 1), QTime(11, 0));
        // A date without a fix gives no start, which the test sees as an invalid QDateTime.
        QTest::newRow("no fix") << igc("HFDTE160714", "102345", 0) << QDateTime();
        // Two-digit years are split between centuries: 95 becomes 1995, while 14 in the rows above
        // becomes 2014.
        QTest::newRow("a flight of the 1990s") << igc("HFDTE160795", "102345")
                                               << QDateTime(QDate(1995, 7, 16), QTime(10, 23, 45));
    }
    void headerDate()
    {
        QFETCH(QByteArray, text);
        QFETCH(QDateTime, start);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.igc"));
        makeFile(file, text);
        const IgcFirstFix fix = Date_Entete_IGC(file, NoZones);
        // An absent start is turned into an invalid QDateTime, so that one comparison serves the
        // rows with a fix and the row without.
        QCOMPARE(fix.dHeure.value_or(QDateTime()), start);
        if (start.isValid()) {
            // Minutes are divided by 60: 45 + 39.123 / 60 is 45.65205 and 6 + 12.345 / 60 is
            // 6.20575. Rounding to five decimals keeps floating-point noise out of the comparison.
            QCOMPARE(qRound(fix.Latitude * 1e5), 4565205);
            QCOMPARE(qRound(fix.Longitude * 1e5), 620575);
        } else {
            QCOMPARE(fix.Latitude, 0.0);
        }
        QVERIFY(!Date_Entete_IGC(dir.filePath(QStringLiteral("missing.igc")), NoZones).dHeure);
    }

    void headerDateMovesToTheLocalTimeOfThePlace()
    {
        const QString zones = QStringLiteral(VANTIL_LIBRARY_DIR "/timezone.db");
        if (!QFileInfo::exists(zones))
            QSKIP("this build makes no timezone.db (the sanitizer build)");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.igc"));
        makeFile(file, igc("HFDTE160714", "102345"));
        // The place of the fix lies in France, two hours ahead of UTC in July, so 10:23:45 becomes
        // 12:23:45.
        QCOMPARE(Date_Entete_IGC(file, zones).dHeure.value_or(QDateTime()), QDateTime(QDate(2014, 7, 16), QTime(12, 23, 45)));
        // Just before midnight UTC: the next day.
        makeFile(file, igc("HFDTE160714", "231000"));
        QCOMPARE(Date_Entete_IGC(file, zones).dHeure.value_or(QDateTime()), QDateTime(QDate(2014, 7, 17), QTime(1, 10)));
    }

    void volumeListNumbersSortsAndMarks()
    {
        LogbookFixture f;
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("flights"));
        makeFile(folder + QStringLiteral("/A.IGC"), igc("HFDTE030523", "110100"));
        makeFile(folder + QStringLiteral("/b.igc"), igc("HFDTE120523", "090000"));
        makeFile(folder + QStringLiteral("/c.txt"), igc("HFDTE120523", "090000"));
        // This file has a date but no B record, so it has no start to show; its place in the
        // numbering is 03.
        makeFile(folder + QStringLiteral("/c2.IGC"), "HFDTE120523\r\nHFPLTPILOT:HEADER ONLY\r\n");
        makeFile(folder + QStringLiteral("/d.IGC.bak"), igc("HFDTE030523", "143000"));
        QDir().mkpath(folder + QStringLiteral("/sub"));
        makeFile(folder + QStringLiteral("/sub/e.igc"), igc("HFDTE010623", "090000"));
        // A flight of 3 May at the same place, stored at 10:59: A.IGC's 11:01 is the same start.
        f.exec(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_LatDeco, V_LongDeco) VALUES (?, 3600, ?, ?)"),
               {QStringLiteral("2023-05-03 10:59:00"), 45.65205, 6.20575});

        // Numbers follow the order of the names, A.IGC, b.igc, c2.IGC and d.IGC.bak, before the
        // list is sorted by day. On the same day A.IGC stays ahead of d.IGC.bak, so only the days
        // run backwards.
        const QList<VolumeFlight> flights = List_USB_Vols(folder, f.db(), NoZones);
        QStringList got;
        for (const VolumeFlight &v : flights)
            got << v.numberText() + u' ' + QFileInfo(v.path).fileName() + (v.known ? " OLD" : " NEW");
        // Newest day first; the header-only file keeps its number; c.txt and the sub-folder are not read.
        QCOMPARE(got, (QStringList{"02 b.igc NEW", "01 A.IGC OLD", "04 d.IGC.bak NEW"}));
        // Being listed and being insertable are two different rules: a name that merely contains
        // ".igc" is listed, but the extension at the end decides whether it can be stored, in
        // either case of letters.
        QVERIFY(insertableTrackName(flights[0].path));
        QVERIFY(!insertableTrackName(flights[2].path));
        QVERIFY(insertableTrackName(QStringLiteral("/x/t.Gpx")));
        // An empty folder path gives an empty list rather than the files of the current folder.
        QVERIFY(List_USB_Vols(QString(), f.db(), NoZones).isEmpty());
    }

    // The file starts at 11:01. Only the minutes are compared, as on a clock face: 10:59 is two
    // minutes away and matches, 14:02 is one away and matches, 11:04 is three away and does not.
    // The position may differ by 0.001 degree but not by 0.002.
    void volumeListMatchesTheStartMinuteAroundTheHour_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<bool>("known");
        QTest::newRow("10:59") << "10:59:00" << 45.65205 << true;
        QTest::newRow("14:02, the hour is not compared") << "14:02:00" << 45.65205 << true;
        QTest::newRow("11:04") << "11:04:00" << 45.65205 << false;
        QTest::newRow("0.001 degree away") << "11:01:00" << 45.65305 << true;
        QTest::newRow("0.002 degree away") << "11:01:00" << 45.65405 << false;
    }
    void volumeListMatchesTheStartMinuteAroundTheHour()
    {
        QFETCH(QString, stored);
        QFETCH(double, latitude);
        QFETCH(bool, known);
        LogbookFixture f;
        QTemporaryDir dir;
        makeFile(dir.filePath(QStringLiteral("A.IGC")), igc("HFDTE030523", "110100"));
        // The flight is stored without a UTC offset, which is the case where the hour has to be
        // left out of the comparison.
        f.exec(QStringLiteral("INSERT INTO Vol (V_Date, V_Duree, V_LatDeco, V_LongDeco) VALUES (?, 3600, ?, 6.20575)"),
               {QStringLiteral("2023-05-03 ") + stored, latitude});
        const QList<VolumeFlight> flights = List_USB_Vols(dir.path(), f.db(), NoZones);
        // The count is checked first because a failed QCOMPARE leaves the test, which keeps the
        // next line from reading an element that is not there.
        QCOMPARE(flights.size(), 1);
        QCOMPARE(flights[0].known, known);
    }

    // The logbook holds the first flight of a day from this place, taken off at 11:20 local
    // (09:20 UTC, stored with its offset of +2 h); the volume holds it and the day's next two
    // flights from the same place, at 13:21 and 15:18 local. The files are in UTC.
    void volumeListTellsTheDaysFlightsApart()
    {
        LogbookFixture f;
        QTemporaryDir dir;
        // By minutes alone all three files would match the stored flight: 20, 21 and 18 lie within
        // two minutes of 20. The stored offset puts the logbook's start at 09:20 UTC, so the hours
        // can be compared and only A.IGC remains.
        makeFile(dir.filePath(QStringLiteral("A.IGC")), igc("HFDTE030523", "092030"));
        makeFile(dir.filePath(QStringLiteral("B.IGC")), igc("HFDTE030523", "112100"));
        makeFile(dir.filePath(QStringLiteral("C.IGC")), igc("HFDTE030523", "131800"));
        f.addFlight(QStringLiteral("2023-05-03 11:20:00"), 3600, 45.65205, 6.20575, 120);
        QStringList got;
        for (const VolumeFlight &v : List_USB_Vols(dir.path(), f.db(), NoZones))
            got << QFileInfo(v.path).fileName() + (v.known ? " OLD" : " NEW");
        QCOMPARE(got, (QStringList{"A.IGC OLD", "B.IGC NEW", "C.IGC NEW"}));
    }

    // A real file whose first fix lies 3 degrees from the rest of the track (the IGC format's
    // own example): stored through the full decoding, it is listed as stored, and the list and
    // the logbook agree on it.
    void aFirstFixOutlierDoesNotMakeAStoredFlightNew()
    {
        LogbookFixture f;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("EXAMPLE.IGC"));
        // The example is copied into a folder of its own so that the listing holds this one file
        // and the shared test data stays untouched.
        QVERIFY(QFile::copy(testDataPath(QStringLiteral("igc/example.igc")), file));

        // The take-off read by hand from the file: the first B record (16:02:40 at 54 deg
        // 07.121' N) is 3 degrees off, the second carries the pilot's event mark (E...PEV), which
        // no take-off does; so the third, 16:02:50 UTC at 51 deg 07.134' N, 1 deg 49.283' W.
        const IgcFirstFix fix = Date_Entete_IGC(file, NoZones);
        QCOMPARE(fix.dHeure.value_or(QDateTime()), QDateTime(QDate(2001, 7, 16), QTime(16, 2, 50)));
        // Degrees and minutes are converted here from the values in the file, independently of the
        // reader under test; west longitude is negative.
        QCOMPARE(qRound(fix.Latitude * 1e5), qRound((51 + 7.134 / 60) * 1e5));
        QCOMPARE(qRound(fix.Longitude * 1e5), qRound(-(1 + 49.283 / 60) * 1e5));

        TraceIGC track;
        QFile text(file);
        QVERIFY(text.open(QIODevice::ReadOnly));
        // Latin-1 maps every byte to one character, so no byte of the file can fail to decode.
        track.ficIGC = QString::fromLatin1(text.readAll());
        track.Decode_IGC(true);
        QVERIFY(track.Decodage);
        QCOMPARE(insertFlight(f.db(), track), InsertResult::Inserted);

        const QList<VolumeFlight> listed = List_USB_Vols(dir.path(), f.db(), NoZones);
        QCOMPARE(listed.size(), 1);
        QVERIFY(listed[0].known);
        // The same track must be refused on a second insertion. If the list and the insertion used
        // different take-offs, a flight could be shown as new and then be turned down as a
        // duplicate.
        QCOMPARE(insertFlight(f.db(), track), InsertResult::Duplicate);
    }

    void volumeListNeverFollowsALinkToAFolder()
    {
        LogbookFixture f;
        QTemporaryDir dir;
        makeFile(dir.filePath(QStringLiteral("real.igc")), igc("HFDTE030523", "110100"));
        // The link is named like a flight file and leads back to the folder that holds it, so
        // following it would never end. It takes number 01 but gives no row, while the link to a
        // real file is listed like any other.
        QVERIFY(QFile::link(dir.path(), dir.filePath(QStringLiteral("loop.IGC"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real.igc")), dir.filePath(QStringLiteral("zlink.igc"))));
        const QList<VolumeFlight> flights = List_USB_Vols(dir.path(), f.db(), NoZones);
        QStringList got;
        for (const VolumeFlight &v : flights)
            got << v.numberText() + u' ' + QFileInfo(v.path).fileName();
        QCOMPARE(got, (QStringList{"02 real.igc", "03 zlink.igc"}));
    }

    void syrideScanIsRecursiveSkipsHiddenFilesAndSortsNewestFirst()
    {
        LogbookFixture f;
        QTemporaryDir dir;
        const QString root = dir.filePath(QStringLiteral("parapente"));
        // Twelve fixes are written instead of the usual three, because this test also needs the
        // files to pass as flights when the rows are built.
        makeFile(root + QStringLiteral("/2023/deep/A.IGC"), igc("HFDTE010523", "100000", 12));
        makeFile(root + QStringLiteral("/2024/b.Igc"), igc("HFDTE020724", "140500", 12));
        makeFile(root + QStringLiteral("/2024/c.igc.bak"), "short");
        makeFile(root + QStringLiteral("/2024/d.gpx"), igc("HFDTE020724", "140500", 12));
        makeFile(root + QStringLiteral("/2024/.x.igc"), igc("HFDTE020724", "140500", 12));
        // Hidden folders are entered although hidden files are skipped, so h.igc is expected in
        // the result and .x.igc is not.
        makeFile(root + QStringLiteral("/.hidden/h.igc"), igc("HFDTE020624", "140500", 12));
        // A link back to the root would make the recursion endless if it were followed.
        QVERIFY(QFile::link(root, root + QStringLiteral("/2024/loop")));

        const QStringList files = LoadFolderMBS(root);
        QStringList names;
        for (const QString &file : files)
            names << QFileInfo(file).fileName();
        // The scan returns files in folder order, with .hidden before 2023 and 2024; sorting by
        // date comes later, when the rows are built.
        QCOMPARE(names, (QStringList{"h.igc", "A.IGC", "b.Igc", "c.igc.bak"}));

        // The displayed date follows the default locale, so it is fixed here; on another machine 2
        // July could be written in another order. The setting lasts for the rest of the run.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        const QList<SyrideFlight> rows = Display_Vols(files, f.db());
        QCOMPARE(rows.size(), 3); // the short file gives no row
        QCOMPARE(rows[0].sqlStart.left(10), QStringLiteral("2024-07-02"));
        QCOMPARE(rows[2].sqlStart.left(10), QStringLiteral("2023-05-01"));
        QCOMPARE(rows[0].date, QStringLiteral("02/07/2024"));
        // Row indices start at zero and numbers at one, padded to two digits and simply growing
        // wider from 100 on.
        QCOMPARE(syrideRowNumber(0), QStringLiteral("01"));
        QCOMPARE(syrideRowNumber(99), QStringLiteral("100"));
        QVERIFY(!rows[0].known);
    }

    void archivingMovesEveryFlightFolderAndLeavesLooseFiles()
    {
        QTemporaryDir dir;
        const QString flights = dir.filePath(QStringLiteral("parapente"));
        const QString archive = dir.filePath(QStringLiteral("archives"));
        QDir().mkpath(archive);
        makeFile(flights + QStringLiteral("/A/a.igc"), "a");
        makeFile(flights + QStringLiteral("/B/deeper/b.igc"), "b");
        makeFile(flights + QStringLiteral("/x.igc"), "x");
        // A second archiving of the same folder replaces its files.
        makeFile(archive + QStringLiteral("/A/a.igc"), "old");
        const SyrideArchiving r = Archivage_Vols(flights, archive);
        QCOMPARE(r.outcome, SyrideArchiving::Done);
        // The count is of the folders directly under the flight folder, not of files or nested
        // folders: A and B make two, and "deeper" travels inside B.
        QCOMPARE(r.archived, 2);
        QVERIFY(QFileInfo::exists(archive + QStringLiteral("/B/deeper/b.igc")));
        QFile a(archive + QStringLiteral("/A/a.igc"));
        QVERIFY(a.open(QIODevice::ReadOnly));
        // The new content has replaced "old", so an archive folder that already exists is no
        // obstacle and its file is overwritten.
        QCOMPARE(a.readAll(), QByteArray("a"));
        QVERIFY(!QFileInfo::exists(flights + QStringLiteral("/A")));
        QVERIFY(!QFileInfo::exists(flights + QStringLiteral("/B")));
        // A loose file belongs to no flight folder. It stays where it is, and the second call
        // shows that it does not count as something to archive.
        QVERIFY(QFileInfo::exists(flights + QStringLiteral("/x.igc")));
        // Nothing left to archive.
        QCOMPARE(Archivage_Vols(flights, archive).outcome, SyrideArchiving::NothingToArchive);
    }

    void aCopyFailureStopsTheArchivingAndKeepsTheSource()
    {
        QTemporaryDir dir;
        const QString flights = dir.filePath(QStringLiteral("parapente"));
        const QString archive = dir.filePath(QStringLiteral("archives"));
        QDir().mkpath(archive);
        makeFile(flights + QStringLiteral("/A/a.igc"), "a");
        makeFile(flights + QStringLiteral("/B/b.igc"), "b");
        makeFile(flights + QStringLiteral("/C/c.igc"), "c");
        // A plain file named B prevents the creation of the folder B in the archive, which forces
        // the failure at the second of the three folders.
        makeFile(archive + QStringLiteral("/B"), "a file where the folder must go");
        const SyrideArchiving r = Archivage_Vols(flights, archive);
        QCOMPARE(r.outcome, SyrideArchiving::CopyFailed);
        QCOMPARE(r.failedName, QStringLiteral("B"));
        // Folders are handled one after the other in name order, each source being deleted once
        // its own copy is complete. A is therefore already gone, B is kept because its copy
        // failed, and C has not been started.
        QVERIFY(!QFileInfo::exists(flights + QStringLiteral("/A")));
        QVERIFY(QFileInfo::exists(flights + QStringLiteral("/B/b.igc")));
        QVERIFY(QFileInfo::exists(flights + QStringLiteral("/C/c.igc")));
        QVERIFY(!QFileInfo::exists(archive + QStringLiteral("/C")));
    }

    void archivingCopiesLinksAndDeletesThemWithoutTheirTargets()
    {
        QTemporaryDir dir;
        const QString flights = dir.filePath(QStringLiteral("parapente"));
        const QString archive = dir.filePath(QStringLiteral("archives"));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        QDir().mkpath(archive);
        makeFile(outside + QStringLiteral("/keep.igc"), "k");
        makeFile(flights + QStringLiteral("/A/a.igc"), "a");
        // The link points to a folder outside the flights, so a copy or a deletion that followed
        // it would reach files that are not part of the archiving.
        QVERIFY(QFile::link(outside, flights + QStringLiteral("/A/link")));
        QCOMPARE(Archivage_Vols(flights, archive).outcome, SyrideArchiving::Done);
        // The archive receives a link and not a copy of the folder behind it, and deleting the
        // source removes the link alone, which leaves keep.igc in place.
        QVERIFY(QFileInfo(archive + QStringLiteral("/A/link")).isSymLink());
        QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.igc")));
    }
};

QTEST_GUILESS_MAIN(TestVolumeInstruments)
#include "test_volume_instruments.moc"
