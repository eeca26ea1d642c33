// The photo windows offscreen with real photos and the real metadata tool: the geotagging window
// through its four steps against a real flight, down to the flight's photo map; the photo
// explorer's list, tags, map hand-back, GPS deletion and copy; the picture viewer.
#include "PhotoFixtures.h"
#include "app/App.h"
#include "app/OwnTexts.h"
#include "jobs/JobRunner.h"
#include "photos/PhotoEntries.h"
#include "photos/PhotoFiles.h"
#include "photos/PhotoLists.h"
#include "photos/PhotoWidgets.h"
#include "photos/W_ImgExif.h"
#include "photos/W_ImgFull.h"
#include "photos/W_ImgSelect.h"
#include "support/SmallVolume.h"
#include "support/TestApp.h"
#include "tools/W_Html.h"
#include "tools/W_HtmlFull.h"
#include "support/TestData.h"
#include "track/Position.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {
// Builds the flight the windows work on, decoded from the same trace the tool test uses. The
// result is shared, because the application keeps it in Thread_Trace while the test still reads
// its times.
std::shared_ptr<TraceIGC> realFlight()
{
    auto t = std::make_shared<TraceIGC>();
    QFile f(testDataPath(QStringLiteral("igc/tri.igc")));
    if (f.open(QIODevice::ReadOnly))
        t->ficIGC = QString::fromLatin1(f.readAll());
    t->Decode_IGC(true);
    // The zone the decoder's local times are in, whatever zone database this run has.
    const int m = t->GMTOffset;
    // Sign, hours and minutes are built apart so that negative offsets come out right: 120 gives
    // GMT+02:00 and -210 gives GMT-03:30. The tagging takes its zone from this text.
    t->GMTName = QStringLiteral("GMT%1%2:%3")
                     .arg(m < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                     .arg(qAbs(m) / 60, 2, 10, QLatin1Char('0'))
                     .arg(qAbs(m) % 60, 2, 10, QLatin1Char('0'));
    return t;
}

// Returns the flight's time plus some seconds as the clock reading a camera would store. The sum
// is made in UTC, so no summer-time change of the machine can shift it, and the digits are then
// put in a date without that label.
QDateTime local(const CivilTime &t, int addSeconds)
{
    const QDateTime d = QDateTime::fromSecsSinceEpoch(t.seconds() + addSeconds, Qt::UTC);
    return QDateTime(d.date(), d.time());
}

// Waits up to a minute with the event loop running, which the job needs to report back. It asks
// for both signs, no job running and the finished flag set, and returns false if they do not come.
bool waitForJob()
{
    return QTest::qWaitFor([] { return !JobRunner::running() && app().Thread_Fin.load(); }, 60000);
}
} // namespace

// Each test builds its own TestApp, whose scripted folder and dialog answers stand in for the
// user, and calls the windows' action methods directly. The windows are reached through instance()
// and ifOpen(), so one left open would be seen by the next test; each test closes or deletes what
// it opened.
class TestPhotoWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerPhotos(); }

    // Three photos are placed so that the clock offset changes which ones belong to the flight. As
    // the camera shows them, b is at take-off + 180 s, a at take-off + 360 s and c at landing +
    // 240 s. Less the 300 s the camera is ahead, b falls 120 s before take-off, a 60 s after it
    // and c 60 s before landing.
    void geotaggingAFlightsPhotos()
    {
        TestApp t;
        t.app.Ini_Langues();
        // Set because the label texts below are compared in English.
        t.app.Lang = 1;
        QVERIFY(Outils_Photo::Exiftool_Present());
        const auto flight = realFlight();
        // Both times are dereferenced when the photos are made, so a flight without them has to
        // stop the test here.
        QVERIFY(flight->DT_Deco && flight->DT_Attero);
        QTemporaryDir work;
        QTemporaryDir camera;
        t.app.Wpath = work.path();
        // Returns 0 on success and puts the flight's photo folder into Images_Folder, where the
        // tagging later copies the photos.
        QCOMPARE(Dossier_Photos_Vol(work.path(), flight->SuggNomTrace(), flight->ficIGC, t.app.Images_Folder), 0);
        t.app.Thread_Trace = flight;
        // The camera runs 5 minutes ahead of the GPS.
        QVERIFY(makePhoto(camera.filePath(QStringLiteral("b.jpg")), {300, 200}, Qt::red, local(*flight->DT_Deco, 180)));
        QVERIFY(makePhoto(camera.filePath(QStringLiteral("a.jpg")), {200, 300}, Qt::green, local(*flight->DT_Deco, 360)));
        QVERIFY(makePhoto(camera.filePath(QStringLiteral("c.jpg")), {300, 300}, Qt::blue, local(*flight->DT_Attero, 240)));

        W_ImgSelect *w = W_ImgSelect::instance();
        w->resize(435, w->height());
        w->setFlightLine(flightLine());
        w->Traduction();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->LsbImg()->geometry().left() >= w->width()); // the list is outside the narrow window
        // Thumbnails and tagging need a folder first, while the clock can be set at any time.
        QVERIFY(!w->Bv_Vign()->isEnabled() && !w->Bv_GeoTag()->isEnabled() && w->Bv_Clock()->isEnabled());
        // Both clocks start out equal, so the offset is zero until an arrow is pressed.
        QCOMPARE(w->tx_tGPS()->text(), w->tx_tAppareil()->text());
        QCOMPARE(w->Lb_Decalage()->text(), QStringLiteral("Gap camera - GPS    0h00"));
        QVERIFY(w->LbTrace()->text().contains(QStringLiteral("  Take off ")));

        // The answer the folder dialog will give when the next action asks for one.
        t.folders->answers = {camera.path()};
        w->Bv_Folder_Action();
        QVERIFY(w->Lb_Folder()->isVisible() && w->Bv_Vign()->isEnabled() && w->Bv_GeoTag()->isEnabled());
        w->Bv_Vign_Action();
        QVERIFY(waitForJob());
        // The rows may arrive after the job has ended, so the count is polled. They are in capture
        // order: b, a, c.
        QTRY_COMPARE(w->LsbImg()->rowCount(), 3);
        QCOMPARE(w->width(), 815);
        QVERIFY(w->LsbImg()->geometry().right() < w->width());
        // Without an offset b is inside the flight, c after it.
        QVERIFY(w->photoInFlight(0) && w->photoInFlight(1) && !w->photoInFlight(2));
        // Row 1 is a.jpg, and 200 by 300 shows that the viewer loaded the full picture and not the
        // thumbnail.
        w->Load_Full_Img(1);
        QVERIFY(W_ImgFull::ifOpen());
        QCOMPARE(W_ImgFull::ifOpen()->CurrentPicture.size(), QSize(200, 300));
        W_ImgFull::ifOpen()->close();

        // Each press moves the camera's clock by one minute, so five make 300 seconds.
        for (int i = 0; i < 5; ++i)
            w->UpDownArrows2_Up();
        QCOMPARE(w->DecSecondes, 300);
        QCOMPARE(w->Lb_Decalage()->text(), QStringLiteral("Gap camera - GPS   + 0h05"));
        w->Bv_Clock_Action();
        // The selection goes to the first photo inside the flight, which is a.
        QCOMPARE(w->LsbImg()->selectedRow(), 1); // b is now before take-off
        // c has changed sides as well: 240 s after landing less 300 s is one minute before it.
        QVERIFY(!w->photoInFlight(0) && w->photoInFlight(2));
        const QString shot = QStringLiteral("/tmp/shots-photos");
        // Pictures of the window are saved only on request through the environment; no check
        // depends on them.
        if (qEnvironmentVariableIsSet("VANTIL_SCREENSHOT")) {
            QDir().mkpath(shot);
            w->grab().save(shot + QStringLiteral("/geotagging.png"));
        }

        w->Bv_GeoTag_Action();
        // The sign is turned round: the window shows how far the camera is ahead, the tool gets
        // what has to be added to the photo's time.
        QCOMPARE(t.app.Images_Decalage, QStringLiteral("-00:05:00"));
        QCOMPARE(t.app.Images_UTC, flight->GMTName);
        // Exif_Geo, then Img_Slide_Select: the photo map, drawn offline too.
        QVERIFY(QTest::qWaitFor([&] { return W_HtmlFull::ifOpen() && W_HtmlFull::ifOpen()->isVisible(); }, 60000));
        QVERIFY(t.dialogs->messages().isEmpty());
        // The map window is deleted by hand so that it does not outlive the test's application.
        delete W_HtmlFull::ifOpen();
        QCOMPARE(Liste_Photos(t.app.Images_Folder), 2);
        QVERIFY(!QFile::exists(QDir(t.app.Images_Folder).filePath(QStringLiteral("b.jpg"))));
        QCOMPARE(int(t.app.Images_Tb.size()), 2);
        for (const auto &p : t.app.Images_Tb) {
            // A rough check that the photos lie in the area of this flight; exact positions are
            // tested with the tool itself.
            QVERIFY(qAbs(p->Latitude - 45.3) < 0.1 && qAbs(p->Longitude - 5.9) < 0.1);
        }
        // After a successful run the window closes by itself, possibly a little later, hence the
        // polling.
        QTRY_VERIFY(!W_ImgSelect::ifOpen());
        QCOMPARE(QDir(camera.path()).entryList(QDir::Files).size(), 3); // the camera's photos stay
    }

    // A full flight folder: the photo is tagged but cannot be copied; the window names it with
    // the system's reason, and the photo left there by an earlier run does not pass the run for
    // a successful one.
    void fullFlightFolderNamesThePhoto()
    {
        TestApp t;
        t.app.Ini_Langues();
        t.app.Lang = 1;
        QVERIFY(Outils_Photo::Exiftool_Present());
        QTemporaryDir work;
        QTemporaryDir camera;
        // Declared after the temporary folder it is mounted in, so it is destroyed before that
        // folder is removed. Mounting can be impossible on some machines, and the test is then
        // skipped.
        SmallVolume volume(work.filePath(QStringLiteral("flight")), "256k");
        if (!volume.mounted)
            QSKIP("no small file system can be mounted here");
        const auto flight = realFlight();
        t.app.Thread_Trace = flight;
        t.app.Images_Folder = volume.path;
        // The trace and the earlier photo have to go in before the volume is filled.
        QVERIFY(QFile::copy(testDataPath(QStringLiteral("igc/tri.igc")), QDir(volume.path).filePath(QStringLiteral("trace.igc"))));
        QVERIFY(makePhoto(QDir(volume.path).filePath(QStringLiteral("earlier.jpg")), {16, 16}, Qt::gray));
        {
            // Filled to the last block.
            QFile filler(QDir(volume.path).filePath(QStringLiteral("filler")));
            // Unbuffered, so that a full disk shows in the result of write itself and not only
            // when the file is closed.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            // Ends at the first block that is not written whole. The file is closed at the end of
            // the scope and keeps the space taken.
            while (filler.write(block) == block.size()) {
            }
        }
        QVERIFY(makePhoto(camera.filePath(QStringLiteral("a.jpg")), {200, 300}, Qt::green, local(*flight->DT_Deco, 360)));

        W_ImgSelect *w = W_ImgSelect::instance();
        w->Traduction();
        t.folders->answers = {camera.path()};
        w->Bv_Folder_Action();
        w->Bv_GeoTag_Action();
        QVERIFY(QTest::qWaitFor([&] { return !t.dialogs->calls.isEmpty(); }, 60000));
        // Leaves time for a second message to appear, so that the count of one below means
        // something.
        QTest::qWait(200);
        const QStringList messages = t.dialogs->messages();
        QCOMPARE(messages.size(), 1);
        // One heading, then a line with the photo's name and the reason. The reason comes from the
        // system, so only the word "space" is looked for.
        QVERIFY2(messages[0].startsWith(t.app.T(OwnText::photosNotGeotagged) + QStringLiteral("\na.jpg: ")), qPrintable(messages[0]));
        QVERIFY2(messages[0].contains(QStringLiteral("space"), Qt::CaseInsensitive), qPrintable(messages[0]));
        // The failed copy leaves no partial photo behind.
        QVERIFY(!QFile::exists(QDir(volume.path).filePath(QStringLiteral("a.jpg"))));
        // The source was tagged in place; the window stays for another try.
        PhotoList tagged;
        Outils_Photo::Exif_Lit_GPS(camera.path(), tagged);
        QCOMPARE(int(tagged.size()), 1);
        QVERIFY(W_ImgSelect::ifOpen());
        w->close();
    }

    // The only photo is taken two hours after landing, so the tool runs but places nothing. The
    // user gets a message and the window stays open for another folder or offset.
    void noPhotoInTheFlight()
    {
        TestApp t;
        t.app.Ini_Langues();
        QTemporaryDir work;
        QTemporaryDir camera;
        const auto flight = realFlight();
        QCOMPARE(Dossier_Photos_Vol(work.path(), QStringLiteral("flight"), flight->ficIGC, t.app.Images_Folder), 0);
        t.app.Thread_Trace = flight;
        QVERIFY(makePhoto(camera.filePath(QStringLiteral("late.jpg")), {30, 20}, Qt::red, local(*flight->DT_Attero, 7200)));
        W_ImgSelect *w = W_ImgSelect::instance();
        w->Traduction();
        t.folders->answers = {camera.path()};
        w->Bv_Folder_Action();
        w->Bv_GeoTag_Action();
        // The clock was not touched, so the correction is empty and not a text of zeros.
        QCOMPARE(t.app.Images_Decalage, QString());
        QVERIFY(QTest::qWaitFor([&] { return !t.dialogs->calls.isEmpty(); }, 60000));
        // The expected text is fetched through T(), so this test does not depend on a language.
        QCOMPARE(t.dialogs->messages(), QStringList{t.app.T(420)});
        QVERIFY(W_ImgSelect::ifOpen());
        w->close();
    }

    // Follows one list of three photos through all the explorer's actions, so later steps rely on
    // earlier ones. Row 0 has a position, row 1 has none until the map hands one back, and row 2
    // is too small for the viewer.
    void photoExplorer()
    {
        TestApp t;
        t.app.Ini_Langues();
        t.app.Lang = 1;
        QTemporaryDir work;
        t.app.Wpath = work.path();
        QVERIFY(QDir(work.path()).mkpath(QStringLiteral("Photos/flight")));
        QTemporaryDir folder;
        const QString placed = folder.filePath(QStringLiteral("GPS 1.jpg"));
        const QString bare = folder.filePath(QStringLiteral("GPS 2.jpg"));
        QVERIFY(makePhoto(placed, {400, 300}, Qt::red, QDateTime(QDate(2019, 8, 14), QTime(12, 0))));
        // The capture times are a few minutes apart to settle the row order used by index below.
        QVERIFY(makePhoto(bare, {300, 400}, Qt::blue, QDateTime(QDate(2019, 8, 14), QTime(12, 5))));
        QVERIFY(makePhoto(folder.filePath(QStringLiteral("tiny.jpg")), {10, 10}, Qt::blue,
                          QDateTime(QDate(2019, 8, 14), QTime(12, 9))));
        Position p;
        p.Latitude = 45.875;
        p.Longitude = 6.1725;
        p.Altitude = 1234;
        p.Hemisphere = QStringLiteral("N");
        p.Meridien = QStringLiteral("E");
        QVERIFY(!Outils_Photo::Exif_Ecrit_GPS(placed, p).startsWith(QStringLiteral("Error")));

        t.folders->answers = {folder.path()};
        QVERIFY(OutilsMnu_Photos_Action());
        QVERIFY(waitForJob());
        QTRY_VERIFY(W_ImgExif::ifOpen() && W_ImgExif::ifOpen()->LsbImg()->rowCount() == 3);
        W_ImgExif *w = W_ImgExif::ifOpen();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->Bv_DelAllGPS()->isVisible() && w->Lb_Folder()->isVisible());
        QCOMPARE(w->LsbImg()->selectedRow(), 0);
        QVERIFY(w->tx_Res()->toPlainText().contains(QStringLiteral("Coordinates : 45.875 6.1725 1234m")));
        QCOMPARE(w->ImgLat, QStringLiteral("45.875"));
        // The size follows the picture's orientation: 172 by 115 lying, 115 by 172 standing.
        QCOMPARE(t.app.Images_Tb[0]->Thumbnail.size(), QSize(172, 115));
        QCOMPARE(t.app.Images_Tb[1]->Thumbnail.size(), QSize(115, 172));
        if (qEnvironmentVariableIsSet("VANTIL_SCREENSHOT")) {
            QDir().mkpath(QStringLiteral("/tmp/shots-photos"));
            w->grab().save(QStringLiteral("/tmp/shots-photos/explorer.png"));
        }

        // Showing a photo without position clears the coordinates kept from the one before.
        w->Display_Exif(1);
        QVERIFY(w->ImgLat.isEmpty());
        // From here on they are kept instead: showing row 0 and then row 1 leaves the latitude of
        // row 0 in place, ready for a photo that has none.
        w->Bv_Copie_Action();
        w->Display_Exif(0);
        w->Display_Exif(1);
        QCOMPARE(w->ImgLat, QStringLiteral("45.875")); // kept for the photo without position

        // The copy into a flight's folder asks nothing now, and keeps the source.
        w->LsbImg()->selectRow(1);
        // Replaces the choice of the flight folder. The function receives the Photos folder and
        // returns the one to copy into.
        w->chooseFlightFolder = [&](const QString &photos) {
            return QDir(photos).filePath(QStringLiteral("flight"));
        };
        w->Bv_CopieImg_Action();
        QVERIFY(t.dialogs->calls.isEmpty());
        QVERIFY(w->tx_Res()->toPlainText().endsWith(QStringLiteral("GPS 2.jpg\nCopy made")));
        QVERIFY(QFile::exists(work.filePath(QStringLiteral("Photos/flight/GPS 2.jpg"))) && QFile::exists(bare));

        // The picking map opens offline too; the picked position goes to the photo it was opened for.
        w->Display_Map();
        // The row is remembered when the map opens, because the position comes back later, when
        // another row may be selected.
        QCOMPARE(w->CurrRow, 1);
        QVERIFY(t.dialogs->messages().isEmpty());
        QVERIFY(W_Html::ifOpen());
        delete W_Html::ifOpen();
        Position picked;
        picked.Latitude = -12.3456;
        picked.Longitude = -1.5;
        picked.Altitude = 812;
        picked.Hemisphere = QStringLiteral("S");
        picked.Meridien = QStringLiteral("W");
        // Confirms the question the window asks before it writes into the photo.
        t.dialogs->yesNoAnswers = {true};
        w->Geo_SelPhoto(picked);
        QVERIFY(w->tx_Res()->toPlainText().contains(QStringLiteral("Latitude : -12.3456")));
        PhotoList read;
        Outils_Photo::Exif_Lit_GPS(folder.path(), read);
        QCOMPARE(int(read.size()), 2);
        // bare.jpg's place in the list shows that the position went into the photo the map was
        // opened for, which now appears beside the one placed at the start.
        QCOMPARE(read[1]->sPath, bare);
        QVERIFY(qAbs(read[1]->Latitude + 12.3456) < 1e-6 && qAbs(read[1]->Longitude + 1.5) < 1e-6);
        // Another list meanwhile: nothing is written into whatever photo now sits at that row.
        std::swap(t.app.Images_Tb[0], t.app.Images_Tb[1]);
        // The answer would be yes again, so only the window's own check can stop the write.
        t.dialogs->yesNoAnswers = {true};
        const QString before = w->tx_Res()->toPlainText();
        w->Geo_SelPhoto(p);
        QCOMPARE(w->tx_Res()->toPlainText(), before);
        // Put back, since the following steps select photos by row.
        std::swap(t.app.Images_Tb[0], t.app.Images_Tb[1]);

        // GPS tags deleted from the selected photo.
        w->LsbImg()->selectRow(0);
        w->Bv_DelGPS_Action();
        QVERIFY(w->tx_Res()->toPlainText().contains(QStringLiteral("1 image files updated")));
        // Emptied first, so that the count below comes from this read alone. One position is left,
        // the one picked on the map.
        read.clear();
        Outils_Photo::Exif_Lit_GPS(folder.path(), read);
        QCOMPARE(int(read.size()), 1);

        // The viewer refuses a picture of 10 pixels.
        t.dialogs->calls.clear();
        w->Load_Full_Img(2);
        QCOMPARE(t.dialogs->messages(), QStringList{t.app.T(424)});
        QVERIFY(!W_ImgFull::ifOpen());
        w->Load_Full_Img(7); // no photo behind it: nothing
        // Still the single message from the tiny picture: a row that does not exist is ignored
        // silently.
        QCOMPARE(t.dialogs->calls.size(), 1);
        w->close();
    }
};

// Widgets need a full QApplication, unlike the tests of the tool.
QTEST_MAIN(TestPhotoWindows)
#include "test_photo_windows.moc"
