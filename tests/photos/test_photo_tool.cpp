// The metadata tool: its answers read into photo records (captured outputs), and real runs of
// exiftool on JPEG photos made here: geotagging against real flights, a position written and
// read back, GPS tags deleted, and a tool that is missing, failing or hanging.
#include "photos/ExifTool.h"
#include "photos/GeotagClock.h"
#include "photos/PhotoLists.h"
#include "PhotoFixtures.h"
#include "support/TestApp.h"
#include "support/TestData.h"
#include "track/Position.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Outils_Photo;

namespace {

// What "exiftool -c %.6f -gpslatitude -gpslongitude -gpsaltitude -datetimeoriginal -createdate
// -filemodifydate -fileOrder DateTimeOriginal <folder>" printed, with folder names that hold the
// tool's own words.
const char *const PositionListing =
    "======== /home/p/GPS: Latitude/GPS Altitude : 1.jpg\n"
    "GPS Latitude                    : 6.151533 S\n"
    "GPS Longitude                   : 37.621950 W\n"
    "GPS Altitude                    : 482.9 m Above Sea Level\n"
    "Create Date                     : 2017:11:01 10:36:15+02:00\n"
    "======== /home/p/GPS: Latitude/GPS Altitude : 2.jpg\n"
    "GPS Latitude                    : 45.307783 N\n"
    "GPS Longitude                   : 5.891633 E\n"
    "Create Date                     : 2019:06:15 13:58:06\n"
    "======== /home/p/GPS: Latitude/no position.jpg\n"
    "Create Date                     : 2019:06:15 13:59:00\n"
    "======== /home/p/GPS: Latitude/only latitude.jpg\n"
    "GPS Latitude                    : 12.5 S\n"
    "======== /home/p/GPS: Latitude/negative.jpg\n"
    "GPS Latitude                    : -12.5 S\n"
    "GPS Longitude                   : 3.25 O\n"
    "GPS Altitude                    : 12 m Below Sea Level\n"
    "Create Date                     : 2019:06\n"
    "======== /home/p/corrected.jpg\n"
    "GPS Latitude                    : 45.5 N\n"
    "GPS Longitude                   : 6.5 E\n"
    "Date/Time Original              : 2019:06:15 14:02:00\n"
    "Create Date                     : 2019:06:15 11:02:00\n"
    "File Modification Date/Time     : 2023:01:02 10:00:00+01:00\n"
    "    1 directories scanned\n"
    "    6 image files read\n";

} // namespace

// The first tests feed captured text to the parsers, the later ones run a real program on photos
// made in temporary folders. The tool's candidate list is shared between the tests, so a test that
// replaces it relies on cleanup to put it back. Times read from photos are compared as wall-clock
// digits labelled UTC, which keeps the results independent of the machine's zone.
class TestPhotoTool : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, even when a check failed
    // halfway. An empty list does not disable the tool: the geotag tests run after it and still
    // need Exiftool_Present() to be true.
    void cleanup() { setCandidates({}); }

    // Six file headers must give four records. The file without any position and the one with only
    // a latitude are dropped, because a record needs both coordinates.
    void positionListIsReadFileByFile()
    {
        // The paths contain "GPS Altitude :" themselves, so a parser that searched for labels
        // anywhere in a line would take a header for a value. Headers have to be recognised before
        // tags.
        const auto list = Exif_Decode_GPS(QString::fromUtf8(PositionListing));
        QCOMPARE(int(list.size()), 4);
        QCOMPARE(list[0]->sPath, QStringLiteral("/home/p/GPS: Latitude/GPS Altitude : 1.jpg"));
        // The sign comes from the letter: 6.151533 S becomes -6.151533, and 37.621950 W on the
        // next line becomes -37.62195.
        QCOMPARE(list[0]->Latitude, -6.151533);
        QCOMPARE(list[0]->Longitude, -37.62195);
        // Altitude is a whole number cut off, not rounded: 482.9 m gives 482.
        QCOMPARE(list[0]->Altitude, 482);
        // The +02:00 in the listing is dropped and not applied. 10:36:15+02:00 stays 10:36:15
        // labelled UTC, where a conversion would give 08:36:15.
        QCOMPARE(list[0]->dDate, QDateTime(QDate(2017, 11, 1), QTime(10, 36, 15), Qt::UTC));
        QCOMPARE(list[1]->Latitude, 45.307783);
        QCOMPARE(list[1]->Longitude, 5.891633);
        // A photo with coordinates but no altitude line is still listed, with altitude 0.
        QCOMPARE(list[1]->Altitude, 0);
        QCOMPARE(list[1]->dDate, QDateTime(QDate(2019, 6, 15), QTime(13, 58, 6), Qt::UTC));
        // A value already negative stays south; "O" is west; below sea level is negative; an
        // incomplete date gives none.
        QCOMPARE(list[2]->Latitude, -12.5);
        QCOMPARE(list[2]->Longitude, -3.25);
        QCOMPARE(list[2]->Altitude, -12);
        // The listing holds only "2019:06" here. The record keeps its position and gets an invalid
        // date instead of being dropped.
        QVERIFY(!list[2]->dDate.isValid());
        QVERIFY(list[2]->Thumbnail.isNull());
        // The capture time a pilot corrected wins over the creation date and the file's date.
        QCOMPARE(list[3]->dDate, QDateTime(QDate(2019, 6, 15), QTime(14, 2, 0), Qt::UTC));
    }

    // Unlike the position list, this one keeps photos without coordinates and drops only what has
    // no usable date or is no picture. Of six headers, undated.jpg and notes.txt disappear, which
    // leaves x.jpg, day only.jpg, edited.jpg and no tags.jpg at indexes 0 to 3.
    void dateListKeepsEveryDatedFile()
    {
        // Each block covers one case of the date choice. "no tags.jpg" has a capture time of
        // zeros, which must count as absent and let the file's date through; notes.txt has the
        // same file date, so only its MIME type can keep it out.
        const QString out = QStringLiteral("======== /a/GPS Latitude : x.jpg\n"
                                           "MIME Type                       : image/jpeg\n"
                                           "Create Date                     : 2019:07:14 12:34:56\n"
                                           "======== /a/undated.jpg\n"
                                           "======== /a/day only.jpg\n"
                                           "Create Date                     : 2019:07:14\n"
                                           "======== /a/edited.jpg\n"
                                           "MIME Type                       : image/jpeg\n"
                                           "Date/Time Original              : 2019:07:14 13:00:00\n"
                                           "File Modification Date/Time     : 2023:01:02 10:00:00+01:00\n"
                                           "======== /a/no tags.jpg\n"
                                           "MIME Type                       : image/jpeg\n"
                                           "Date/Time Original              : 0000:00:00 00:00:00\n"
                                           "File Modification Date/Time     : 2019:07:14 13:30:00+02:00\n"
                                           "======== /a/notes.txt\n"
                                           "MIME Type                       : text/plain\n"
                                           "File Modification Date/Time     : 2019:07:14 13:30:00+02:00\n"
                                           "    6 image files read\n");
        const auto list = Exif_Decode_Dates(out);
        QCOMPARE(int(list.size()), 4);
        QCOMPARE(list[0]->sPath, QStringLiteral("/a/GPS Latitude : x.jpg"));
        QCOMPARE(list[0]->dDate, QDateTime(QDate(2019, 7, 14), QTime(12, 34, 56), Qt::UTC));
        // QCOMPARE compares doubles by relative difference, so an expected 0.0 accepts nothing but
        // an exact zero: the coordinates of a photo without position have to be set, not left to
        // chance.
        QCOMPARE(list[0]->Latitude, 0.0);
        // A date without a time counts as midnight of that day, whereas the year and month alone
        // in the position listing give no date.
        QCOMPARE(list[1]->dDate, QDateTime(QDate(2019, 7, 14), QTime(0, 0), Qt::UTC));
        QVERIFY(list[1]->Thumbnail.isNull()); // no such file: listed without thumbnail
        // No creation date: the capture time; no valid capture time either: the file's own
        // wall-clock date; a file that is no picture is no photo.
        QCOMPARE(list[2]->dDate, QDateTime(QDate(2019, 7, 14), QTime(13, 0), Qt::UTC));
        QCOMPARE(list[3]->sPath, QStringLiteral("/a/no tags.jpg"));
        // Taken from 13:30:00+02:00 with the zone cut off. A conversion to UTC would give 11:30.
        QCOMPARE(list[3]->dDate, QDateTime(QDate(2019, 7, 14), QTime(13, 30), Qt::UTC));
        QVERIFY(Exif_Decode_Dates(QString()).empty());
    }

    // Each row pairs a one-photo listing with the expected string of latitude, longitude, altitude
    // and date, separated by asterisks. A missing altitude becomes 0 and a missing date leaves the
    // last field empty, but a missing coordinate empties the whole string.
    void onePhotosSummary_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("summary");
        const QString head = QStringLiteral("File Name                       : GPS: a.jpg\n"
                                            "File Modification Date/Time     : 2019:08:14 12:34:56+02:00\n");
        // The GPS group prints the bare value after its reference; the composite tags, last,
        // carry the letter.
        QTest::newRow("north east") << head + QStringLiteral("GPS Latitude Ref                : North\n"
                                                             "GPS Latitude                    : 45.875000\n"
                                                             "GPS Altitude                    : 1234.9 m\n"
                                                             "GPS Latitude                    : 45.875000 N\n"
                                                             "GPS Longitude                   : 6.172500 E\n")
                                    << QStringLiteral("45.875*6.1725*1234*2019-08-14 12:34:56");
        // Lower-case letters count as well, and "O" means west, so both numbers turn negative.
        // Without altitude and date the string ends in "0*".
        QTest::newRow("south west, lower case") << QStringLiteral("GPS Latitude                    : 45.875 s\n"
                                                                  "GPS Longitude                   : 6.1725 O\n")
                                                << QStringLiteral("-45.875*-6.1725*0*");
        // Only the number at the start of the value is read: 45 deg 52' 30.00" gives 45, not
        // 45.875. This form therefore loses the minutes, and callers that need the full position
        // ask the tool for decimal degrees with "-c %.6f".
        QTest::newRow("degrees, minutes, seconds") << QStringLiteral("GPS Latitude  : 45 deg 52' 30.00\"\n"
                                                                     "GPS Longitude : 6 deg 10' 21.00\"\n")
                                                   << QStringLiteral("45*6*0*");
        // The reference line also starts with "GPS Altitude" but has no number. It must not be
        // taken for the altitude, which comes from the last line as -412.
        QTest::newRow("below sea level") << QStringLiteral("GPS Altitude Ref                : Below Sea Level\n"
                                                           "GPS Latitude                    : 31.5 N\n"
                                                           "GPS Longitude                   : 35.5 E\n"
                                                           "GPS Altitude                    : 412 m Below Sea Level\n")
                                         << QStringLiteral("31.5*35.5*-412*");
        // The listing has a name, a date and a latitude, yet the result is empty: no partial
        // summary is given.
        QTest::newRow("no longitude") << head + QStringLiteral("GPS Latitude : 45.875 N\n") << QString();
        QTest::newRow("nothing") << QString() << QString();
    }
    // The whole string is compared, so trimmed zeros (45.875000 to 45.875), the cut altitude
    // (1234.9 to 1234) and the dashes in the date are all part of the expected format.
    void onePhotosSummary()
    {
        QFETCH(QString, listing);
        QFETCH(QString, summary);
        QCOMPARE(Parse_GPS(listing), summary);
    }

    // The form without colons needs its zone to be recognised, although the zone is then dropped
    // from the result: 123456+0200 stays 12:34:56.
    void compactDate()
    {
        QCOMPARE(Exif_Parse_Date(QStringLiteral("20190814 123456+0200")),
                 QDateTime(QDate(2019, 8, 14), QTime(12, 34, 56), Qt::UTC));
        // The same digits without a zone are refused with an invalid date, not read as a guess.
        QVERIFY(!Exif_Parse_Date(QStringLiteral("20190814 123456")).isValid());
    }

    // Checks the arguments without running the tool. The whole list is compared, so a change in
    // their order shows up here as well.
    void commandLines()
    {
        // Only the signed hours and minutes survive; the "GMT" in front and the " *" behind are
        // cut. A text with no zone in it, such as "Error 1", gives an empty suffix.
        QCOMPARE(zoneSuffix(QStringLiteral("GMT+02:00 *")), QStringLiteral("+02:00"));
        QCOMPARE(zoneSuffix(QStringLiteral("GMT-03:00")), QStringLiteral("-03:00"));
        QCOMPARE(zoneSuffix(QStringLiteral("Error 1")), QString());
        // With an empty clock correction no -geosync argument appears. The three -geotime
        // assignments run from the weakest date to the strongest, since a later one replaces an
        // earlier one: file date, creation date, capture time. Each first strips a zone already in
        // the value, so 10:00:00+01:00 becomes 10:00:00+02:00 and the flight's zone alone counts.
        // GeoMaxExtSecs=0 stops the tool from placing photos taken before or after the track.
        const QStringList plain = geotagArguments(QStringLiteral("/f/trace.igc"), QStringLiteral("/p q"), QString(),
                                                  QStringLiteral("GMT+02:00 *"), QStringLiteral("/t/errors"));
        QCOMPARE(plain, (QStringList{QStringLiteral("-geotag"), QStringLiteral("/f/trace.igc"), QStringLiteral("-api"),
                                     QStringLiteral("GeoMaxExtSecs=0"),
                                     QStringLiteral("-geotime<${filemodifydate;s/[-+]\\d\\d:\\d\\d$//}+02:00"),
                                     QStringLiteral("-geotime<${createdate;s/[-+]\\d\\d:\\d\\d$//}+02:00"),
                                     QStringLiteral("-geotime<${datetimeoriginal;s/[-+]\\d\\d:\\d\\d$//}+02:00"),
                                     QStringLiteral("/p q"), QStringLiteral("-overwrite_original"), QStringLiteral("-efile!"),
                                     QStringLiteral("/t/errors")}));
        // A correction is passed on with its sign. Minus five minutes belongs to a camera that
        // runs five minutes ahead.
        QVERIFY(geotagArguments(QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("-00:05:00"), QString())
                    .contains(QStringLiteral("-geosync=-00:05:00")));
    }

    // A geotag run against a real flight with a camera clock that is off: the position written
    // is the track's at the photo's corrected time, read back the same; the photo outside the
    // flight is neither changed into a tagged one nor copied, and the sources stay.
    void geotagAgainstRealFlights_data()
    {
        // The expected values come straight from the quoted B records. In the first, 133115 is
        // 13:31:15 UTC, so 10:31:15 at three hours behind, and 0609092S is 6 degrees 9.092 minutes
        // south, or -6.151533. In the second, 115906 at two hours ahead is 13:59:06, and 4518467N
        // is 45 + 18.467 / 60.
        QTest::addColumn<QString>("igc");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("gpsLocal"); // the fix's time in the flight's zone
        // Positive when the camera shows a later time than the GPS, negative when it lags.
        QTest::addColumn<int>("cameraAhead");    // seconds
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("alt");
        // B1331150609092S03737317W...00482
        QTest::newRow("south west, camera 5 min ahead")
            << QStringLiteral("line.igc") << QStringLiteral("GMT-03:00")
            << QDateTime(QDate(2017, 11, 1), QTime(10, 31, 15)) << 300 << -(6 + 9.092 / 60) << -(37 + 37.317 / 60) << 482;
        // B1159064518467N00553498EA0098000980
        QTest::newRow("north east, camera 1 min behind, summer time")
            << QStringLiteral("tri.igc") << QStringLiteral("GMT+02:00 *")
            << QDateTime(QDate(2019, 6, 15), QTime(13, 59, 6)) << -60 << 45 + 18.467 / 60 << 5 + 53.498 / 60 << 980;
    }
    // One folder plays the camera, the other the flight. The run tags photos in the camera folder
    // and copies the tagged ones next to the trace; both folders are then read back to see what
    // changed and what did not.
    void geotagAgainstRealFlights()
    {
        QFETCH(QString, igc);
        QFETCH(QString, zone);
        QFETCH(QDateTime, gpsLocal);
        QFETCH(int, cameraAhead);
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, alt);
        TestApp t;
        QVERIFY(Exiftool_Present());
        QTemporaryDir camera;
        QTemporaryDir flight;
        // The run writes into the folder that holds the trace, so it gets a copy and the test data
        // stays as it is.
        QVERIFY(QFile::copy(testDataPath(QStringLiteral("igc/") + igc), flight.filePath(QStringLiteral("trace.igc"))));
        // The time the camera showed at that GPS moment: 10:31:15 plus 300 seconds is 10:36:15 in
        // the first row.
        const QDateTime shot = gpsLocal.addSecs(cameraAhead);
        QVERIFY(makePhoto(camera.filePath(QStringLiteral("in flight.jpg")), {64, 48}, Qt::red, shot));
        // Two days after the track, so no position can be found for it and it must not be copied.
        QVERIFY(makePhoto(camera.filePath(QStringLiteral("at home.jpg")), {64, 48}, Qt::blue, shot.addDays(2)));
        // A phone photo of another day, with its own position, copied from the phone just now.
        const QString phone = camera.filePath(QStringLiteral("phone.jpg"));
        // Made without a date argument, so its file date is now; the capture time three days
        // before the flight is written next and has to win over it.
        QVERIFY(makePhoto(phone, {48, 64}, Qt::yellow));
        // The latitude and longitude tags hold unsigned values, so the reference letters have to
        // be written with them.
        QCOMPARE(run({QStringLiteral("-datetimeoriginal=") + shot.addDays(-3).toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")),
                      QStringLiteral("-gpslatitude=10.5"), QStringLiteral("-gpslatituderef=N"), QStringLiteral("-gpslongitude=20.5"),
                      QStringLiteral("-gpslongituderef=E"), QStringLiteral("-overwrite_original"), phone},
                     WriteTimeoutMs).exitCode,
                 0);

        // The window's clocks: the camera showed `shot` when the GPS showed gpsLocal.
        const ClockOffset o = clockOffset(QDateTime(shot.date(), shot.time(), Qt::UTC),
                                          QDateTime(gpsLocal.date(), gpsLocal.time(), Qt::UTC));
        // The correction moves the photo's time onto the GPS clock, and the zone then turns that
        // local time into the UTC of the trace. If either were missing, the position would be
        // another one or none.
        const GeotagOutcome outcome = Exif_Geotag(flight.filePath(QStringLiteral("trace.igc")), camera.path(),
                                                  correctionText(o), zone, flight.path());
        // Photos that lie outside the track do not make the run a failure.
        QCOMPARE(outcome.tool.exitCode, 0);
        QCOMPARE(outcome.failures, QStringList());
        // The paths are those of the copies in the flight folder, not those of the sources.
        QCOMPARE(outcome.copied, QStringList{flight.filePath(QStringLiteral("in flight.jpg"))});

        QCOMPARE(QDir(camera.path()).entryList(QDir::Files).size(), 3); // nothing removed, no backups
        // Only the photo this run tagged: not the phone's photo of another day.
        QCOMPARE(QDir(flight.path()).entryList({QStringLiteral("*.jpg")}, QDir::Files),
                 QStringList{QStringLiteral("in flight.jpg")});
        PhotoList back;
        Exif_Lit_GPS(flight.path(), back);
        QCOMPARE(Exiftool_Erreur(), 0);
        QCOMPARE(int(back.size()), 1);
        // The position passes through the tags and a listing with six decimals, so it cannot be
        // compared exactly. 2e-6 degrees is about 20 cm of latitude.
        QVERIFY(qAbs(back[0]->Latitude - lat) < 2e-6);
        QVERIFY(qAbs(back[0]->Longitude - lon) < 2e-6);
        QCOMPARE(back[0]->Altitude, alt);
        // The photo keeps the time its camera showed. The correction serves only to find the place
        // in the track and is not written into the date.
        QCOMPARE(back[0]->dDate, QDateTime(shot.date(), shot.time(), Qt::UTC));
        // The source in the camera folder carries the same position; the other photo none.
        PhotoList sources;
        Exif_Lit_GPS(camera.path(), sources);
        // The folder holds three photos, but the one taken at home has no position and so does not
        // appear in this list.
        QCOMPARE(int(sources.size()), 2);
        // In capture order: the phone's photo, days before, with its own position untouched.
        QVERIFY(sources[0]->sPath.endsWith(QStringLiteral("phone.jpg")));
        // Its own coordinates outlast a run over the whole folder, because its date matches no
        // part of the track.
        QCOMPARE(sources[0]->Latitude, 10.5);
        QVERIFY(sources[1]->sPath.endsWith(QStringLiteral("in flight.jpg")));
        QVERIFY(qAbs(sources[1]->Latitude - lat) < 2e-6);

        // Deleting the GPS tags of the folder removes the position.
        const ToolRun del = run({QStringLiteral("-gps:all="), flight.path(), QStringLiteral("-overwrite_original")},
                                DeleteFolderTimeoutMs);
        QCOMPARE(del.exitCode, 0);
        PhotoList after;
        Exif_Lit_GPS(flight.path(), after);
        QVERIFY(after.empty());
        PhotoList dated;
        Exif_Lit_Dates(flight.path(), dated);
        QCOMPARE(int(dated.size()), 1); // the photo itself is still there, with its date
        // The photo is 64 by 48, and keeping that ratio would give 172 by 129. The landscape
        // thumbnail has the fixed size of 172 by 115 instead, and small pictures are enlarged to
        // it.
        QCOMPARE(dated[0]->Thumbnail.size(), QSize(172, 115));
    }

    // One date of a photo, in the list and in tagging: the capture time (a corrected one wins
    // over a wrong creation date), else the creation date, else the file's date. Each photo is
    // listed at the fix's time and tagged at the fix's place (tri.igc, flight two hours ahead of
    // UTC: B1159064518467N00553498EA0098000980 at 13:59:06 local).
    void oneDateInTheListAndInTagging_data()
    {
        // The second column tells the test to give the file itself the flight's time. It is true
        // only in the row without tags, so in the others a wrong use of the file's date is
        // noticed.
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("fileDate");
        const QString fix = QStringLiteral("2019:06:15 13:59:06");
        // The creation date is three hours off. If either the list or the tagging preferred it,
        // the listed time or the position would differ from the expected one.
        QTest::newRow("capture time corrected, creation date not")
            << QStringList{"-datetimeoriginal=" + fix, QStringLiteral("-createdate=2019:06:15 10:59:06")} << false;
        QTest::newRow("edited: capture time only") << QStringList{"-datetimeoriginal=" + fix} << false;
        QTest::newRow("creation date only") << QStringList{"-createdate=" + fix} << false;
        QTest::newRow("no date: the file's") << QStringList{} << true;
    }
    // Lists the photo first and tags it second, so that both paths see the same file with the same
    // dates. The two date choices are made separately, one by the parser and one by the tool's
    // arguments, and have to agree.
    void oneDateInTheListAndInTagging()
    {
        QFETCH(QStringList, tags);
        QFETCH(bool, fileDate);
        TestApp t;
        QVERIFY(Exiftool_Present());
        QTemporaryDir camera;
        QTemporaryDir flight;
        QVERIFY(QFile::copy(testDataPath(QStringLiteral("igc/tri.igc")), flight.filePath(QStringLiteral("trace.igc"))));
        const QString photo = camera.filePath(QStringLiteral("p.jpg"));
        // Made without a date, so the tags of the row, or else the file's date, are all it has.
        QVERIFY(makePhoto(photo, {40, 30}, Qt::red));
        if (!tags.isEmpty())
            QCOMPARE(run(tags + QStringList{QStringLiteral("-overwrite_original"), photo}, WriteTimeoutMs).exitCode, 0);
        // This has to follow the tag run, because rewriting the photo gives it a new modification
        // time. setFileTime also needs an open file.
        QFile file(photo);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file's date is far from the flight unless it is the photo's only date.
        const QDateTime fileTime = fileDate ? QDateTime(QDate(2019, 6, 15), QTime(13, 59, 6), Qt::LocalTime)
                                            : QDateTime(QDate(2021, 1, 1), QTime(12, 0), Qt::LocalTime);
        // The time was built in the machine's local zone because the tool prints file dates as
        // local wall clock plus offset. With the offset dropped, 13:59:06 comes out the same in
        // any zone.
        QVERIFY(file.setFileTime(fileTime, QFileDevice::FileModificationTime));
        file.close();

        PhotoList listed;
        Exif_Lit_Dates(camera.path(), listed);
        QCOMPARE(int(listed.size()), 1);
        QCOMPARE(listed[0]->dDate, QDateTime(QDate(2019, 6, 15), QTime(13, 59, 6), Qt::UTC));

        // The camera clock is right in this test, hence the empty correction.
        const GeotagOutcome outcome = Exif_Geotag(flight.filePath(QStringLiteral("trace.igc")), camera.path(), QString(),
                                                  QStringLiteral("GMT+02:00 *"), flight.path());
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.copied.size(), 1);
        PhotoList back;
        Exif_Lit_GPS(flight.path(), back);
        QCOMPARE(int(back.size()), 1);
        // The B record again: 45 + 18.467 / 60 is 45.307783 and 5 + 53.498 / 60 is 5.891633.
        QVERIFY(qAbs(back[0]->Latitude - (45 + 18.467 / 60)) < 2e-6);
        QVERIFY(qAbs(back[0]->Longitude - (5 + 53.498 / 60)) < 2e-6);
        QCOMPARE(back[0]->Altitude, 980);
    }

    // The rows cover both signs of each coordinate and of the altitude, since sign and reference
    // are stored apart in the tags and could be lost one without the other.
    void positionWrittenAndReadBack_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<int>("alt");
        QTest::newRow("south west") << -12.3456 << -1.5 << 812;
        QTest::newRow("north east") << 45.875 << 6.1725 << 1234;
        QTest::newRow("below sea level") << 31.5 << 35.5 << -412;
    }
    // Writes one position with Exif_Ecrit_GPS and reads it through both paths, the folder list and
    // the one-photo summary.
    void positionWrittenAndReadBack()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(int, alt);
        TestApp t;
        QTemporaryDir dir;
        // The name contains "GPS: " on purpose, so the reading has to tell a file name from a tag
        // here too.
        const QString photo = dir.filePath(QStringLiteral("GPS: photo.jpg"));
        QVERIFY(makePhoto(photo, {32, 32}, Qt::green, QDateTime(QDate(2019, 8, 14), QTime(12, 0))));
        Position p;
        p.Latitude = lat;
        p.Longitude = lon;
        p.Altitude = alt;
        // Position carries the sign and the letter side by side, and the two have to agree. Zero
        // would fall to S and W here, but no row uses it.
        p.Hemisphere = lat > 0 ? QStringLiteral("N") : QStringLiteral("S");
        p.Meridien = lon > 0 ? QStringLiteral("E") : QStringLiteral("W");
        // The function answers with text, and a failed run is recognised by "Error" at its start.
        QVERIFY(!Exif_Ecrit_GPS(photo, p).startsWith(QStringLiteral("Error")));
        PhotoList back;
        Exif_Lit_GPS(dir.path(), back);
        QCOMPARE(int(back.size()), 1);
        QCOMPARE(back[0]->sPath, photo);
        QVERIFY(qAbs(back[0]->Latitude - lat) < 1e-6);
        QVERIFY(qAbs(back[0]->Longitude - lon) < 1e-6);
        QCOMPARE(back[0]->Altitude, alt);
        // The one-photo listing of the photo window reads the same position.
        const ToolRun shown = run({QStringLiteral("-c"), QStringLiteral("%.6f"), photo}, DisplayTimeoutMs);
        QCOMPARE(shown.exitCode, 0);
        // Only the beginning is compared, since the date follows. QString::number gives six
        // significant digits, enough for -12.3456 or 6.1725; a new row with more, such as
        // 45.307783, would turn into 45.3078 and no longer match.
        QVERIFY(Parse_GPS(shown.output).startsWith(QString::number(lat) + QLatin1Char('*') + QString::number(lon)
                                                   + QLatin1Char('*') + QString::number(alt) + QLatin1Char('*')));
        // The photo alone: writing the position left no backup copy beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    // Replaces the tool by a path that does not exist and then by small shell scripts, and checks
    // that each kind of failure keeps its own code: -2 without a tool, the tool's own exit code,
    // and -1 after a timeout.
    void missingFailingAndHangingTools()
    {
        TestApp t;
        QTemporaryDir dir;
        setCandidates({dir.filePath(QStringLiteral("none"))});
        QVERIFY(!Exiftool_Present());
        QVERIFY(Exiftool_Chemin().isEmpty());
        // With no program to start, run returns at once with a code that resultText turns into the
        // "Error" text callers look for.
        QCOMPARE(resultText(run({QStringLiteral("x")}, 1000)), QStringLiteral("Error -2"));

        // Writes an executable script into the temporary folder and returns its path. It is closed
        // before use, because Linux refuses to execute a file that is still open for writing.
        auto script = [&](const QString &name, const QByteArray &body) {
            const QString path = dir.filePath(name);
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("#!/bin/sh\n" + body + "\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return path;
        };
        // Called without arguments it exits with 1, which makes the presence check fail. With
        // arguments it prints a file header and exits with 2, so there is output that must not be
        // used.
        const QString failing = script(QStringLiteral("failing"), "[ $# -eq 0 ] && exit 1\necho '======== x'\nexit 2");
        setCandidates({failing});
        QVERIFY(!Exiftool_Present());
        // The path is given although the tool does not work: being found and being usable are
        // separate answers.
        QCOMPARE(Exiftool_Chemin(), failing);
        // One empty entry serves as a marker. A failed read has to leave the caller's list alone,
        // neither cleared nor added to.
        PhotoList list(1);
        Exif_Lit_GPS(dir.path(), list);
        QCOMPARE(Exiftool_Erreur(), 2);
        QCOMPARE(int(list.size()), 1); // untouched
        Exif_Lit_Dates(QString(), list);
        // The code of the previous read is still there, since an empty folder name returns before
        // anything is started.
        QCOMPARE(Exiftool_Erreur(), 2); // no folder: no run

        // It answers the presence check immediately and then sleeps for 30 seconds when given
        // arguments.
        setCandidates({script(QStringLiteral("hanging"), "[ $# -eq 0 ] && exit 0\nsleep 30")});
        QVERIFY(Exiftool_Present());
        QElapsedTimer clock;
        clock.start();
        const ToolRun r = run({QStringLiteral("a")}, 300);
        QCOMPARE(r.exitCode, -1);
        // Far below the script's 30 seconds, which proves that run did not wait for its end, and
        // far above the 300 ms limit, which leaves room for a slow machine.
        QVERIFY(clock.elapsed() < 5000);
    }
};

// There is only a core application here, so tests in this class cannot create widgets or pixmaps.
QTEST_GUILESS_MAIN(TestPhotoTool)
#include "test_photo_tool.moc"
