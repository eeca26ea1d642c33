// Photo files: thumbnails of real JPEG files (and of files that are not), the count of a
// folder's photos, the flights' photo folders, the copy into a flight's folder, the clock offset
// of the geotagging window and the flight's own photo in the logbook.
#include "PhotoFixtures.h"
#include "photos/FlightPhoto.h"
#include "photos/GeotagClock.h"
#include "photos/PhotoFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Gives a time in June 2019, on the 15th unless another day is passed. UTC has no daylight saving
// change, so the difference between two such times is exact.
QDateTime at(int h, int m, int s = 0, int day = 15)
{
    return QDateTime(QDate(2019, 6, day), QTime(h, m, s), Qt::UTC);
}
} // namespace

// The class has no fields and its tests share no state. Files go into a QTemporaryDir local to the
// test, which removes them when the test ends.
class TestPhotoFiles : public QObject
{
    Q_OBJECT

private slots:
    // A thumbnail has one of two sizes: 172 x 115 for a photo wider than high, 115 x 172
    // otherwise, so a square counts as portrait. A photo of 7 x 5 is enlarged to the same size.
    void thumbnails_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("thumbnail");
        QTest::newRow("landscape") << QSize(800, 600) << QSize(172, 115);
        QTest::newRow("portrait") << QSize(600, 800) << QSize(115, 172);
        QTest::newRow("square") << QSize(600, 600) << QSize(115, 172);
        QTest::newRow("smaller than eight") << QSize(7, 5) << QSize(172, 115);
    }
    void thumbnails()
    {
        QFETCH(QSize, photo);
        QFETCH(QSize, thumbnail);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.jpg"));
        QVERIFY(makePhoto(path, photo, QColor(200, 40, 40)));
        const QImage t = Charge_Vignette(path);
        QCOMPARE(t.size(), thumbnail);
        const QColor middle = t.pixelColor(t.width() / 2, t.height() / 2);
        // JPEG is lossy, so the colour is compared with a margin. Red near 200 with low green
        // shows that the photo itself fills the middle, not an empty background.
        QVERIFY(qAbs(middle.red() - 200) < 12 && middle.green() < 60); // the photo, stretched
    }

    void unreadableFilesGiveNoThumbnailAndNoCrash()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.jpg"));
        QVERIFY(makePhoto(good, {1600, 1200}, Qt::darkGreen));
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        // Returns the path of the written file. The local QFile closes as the lambda returns, so
        // the bytes are on file before a thumbnail is asked for.
        auto write = [&](const QString &name, const QByteArray &b) {
            QFile f(dir.filePath(name));
            f.open(QIODevice::WriteOnly);
            f.write(b);
            return f.fileName();
        };
        QVERIFY(Charge_Vignette(write(QStringLiteral("text.jpg"), "not a photo at all")).isNull());
        QVERIFY(Charge_Vignette(write(QStringLiteral("empty.jpg"), QByteArray())).isNull());
        QVERIFY(Charge_Vignette(dir.filePath(QStringLiteral("missing.jpg"))).isNull());
        QVERIFY(Charge_Vignette(dir.path()).isNull());
        // A truncated photo: whatever the decoder makes of it, a thumbnail of the right shape or
        // none, never a crash.
        for (int keep : {20, 300, int(bytes.size() / 2)}) {
            // The size is the landscape one because the source is 1600 x 1200. These calls also
            // leave cut20.jpg behind, which the list below reads again.
            const QImage t = Charge_Vignette(write(QStringLiteral("cut%1.jpg").arg(keep), bytes.left(keep)));
            QVERIFY(t.isNull() || t.size() == QSize(172, 115));
        }
        // In a list, each record keeps its place whatever its file holds.
        std::vector<std::shared_ptr<GeoPhoto>> list;
        for (const QString &name : {QStringLiteral("text.jpg"), QStringLiteral("good.jpg"), QStringLiteral("cut20.jpg")}) {
            list.push_back(std::make_shared<GeoPhoto>());
            list.back()->sPath = dir.filePath(name);
        }
        makeThumbnails(list);
        // The unreadable first record must neither stop the work nor shift the results: the good
        // photo's thumbnail belongs to the second record.
        QVERIFY(list[0]->Thumbnail.isNull());
        QCOMPARE(list[1]->Thumbnail.size(), QSize(172, 115));
        QVERIFY(list[2]->Thumbnail.isNull());
    }

    void photosOfAFolder()
    {
        QTemporaryDir dir;
        for (const char *name : {"A.JPG", "b.Jpg", "c.jpeg", "trace.igc", ".hidden.jpg"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("d.jpg")));
        // Three names count: the extension is matched in any letter case and jpeg is accepted too.
        // The trace, the name starting with a dot and the folder called d.jpg are left out. The
        // files are empty, so the names alone decide.
        QCOMPARE(Liste_Photos(dir.path()), 3);
        QCOMPARE(Liste_Photos(dir.filePath(QStringLiteral("none"))), 0);
    }

    // The result is the number of photos already in the flight's folder, or -1 on failure. The
    // folder's path comes back through the last argument, which a failure for want of a work
    // folder leaves untouched.
    void flightPhotoFolder()
    {
        QTemporaryDir work;
        QString images = QStringLiteral("before");
        QCOMPARE(Dossier_Photos_Vol(QString(), QStringLiteral("Pilot_2019_06_15"), QStringLiteral("A"), images), -1);
        QCOMPARE(images, QStringLiteral("before"));

        QCOMPARE(Dossier_Photos_Vol(work.path(), QStringLiteral("Pilot_2019_06_15"), QStringLiteral("AXXX\r\nB1"), images), 0);
        const QString folder = work.filePath(QStringLiteral("Photos/Pilot_2019_06_15"));
        QCOMPARE(images, folder);
        QFile trace(folder + QStringLiteral("/trace.igc"));
        QVERIFY(trace.open(QIODevice::ReadOnly));
        QCOMPARE(trace.readAll(), QByteArray("AXXX\r\nB1"));
        trace.close();
        for (const char *name : {"1.jpg", "2.JPG", "3.jpg"})
            QVERIFY(makePhoto(folder + QLatin1Char('/') + QString::fromLatin1(name), {20, 20}, Qt::gray));
        images.clear();
        // The trace text differs on purpose: an existing trace.igc must keep its first content.
        // Once the file is removed, the next call writes it again and still counts three photos.
        QCOMPARE(Dossier_Photos_Vol(work.path(), QStringLiteral("Pilot_2019_06_15"), QStringLiteral("other"), images), 3);
        QCOMPARE(images, folder);
        QVERIFY(trace.open(QIODevice::ReadOnly));
        QCOMPARE(trace.readAll(), QByteArray("AXXX\r\nB1")); // never rewritten
        trace.close();
        QVERIFY(trace.remove());
        QCOMPARE(Dossier_Photos_Vol(work.path(), QStringLiteral("Pilot_2019_06_15"), QStringLiteral("new"), images), 3);
        QVERIFY(QFile::exists(folder + QStringLiteral("/trace.igc")));

        // A name is one folder inside "Photos", whatever it holds.
        QCOMPARE(Dossier_Photos_Vol(work.path(), QStringLiteral("../../x/y"), QStringLiteral("t"), images), 0);
        // Each slash becomes an underscore, so the name cannot climb out of "Photos". A bare ".."
        // has no slash to replace and would mean the work folder itself, so it is refused with -1.
        QCOMPARE(images, work.filePath(QStringLiteral("Photos/.._.._x_y")));
        QCOMPARE(Dossier_Photos_Vol(work.path(), QStringLiteral(".."), QStringLiteral("t"), images), -1);
    }

    void copyIntoAFlightFolder()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Photos/flight"));
        const QString source = dir.filePath(QStringLiteral("IMG 1.jpg"));
        QVERIFY(makePhoto(source, {40, 30}, Qt::yellow));
        const QString folder = dir.filePath(QStringLiteral("Photos/flight"));
        QFile old(folder + QStringLiteral("/IMG 1.jpg"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older");
        old.close();
        QCOMPARE(copyPhotoInto(source, folder), CopyResult::Copied);
        QVERIFY(QFile::exists(source));
        // The older file held only a few bytes of text, so a readable 40 x 30 picture proves that
        // it was replaced.
        QCOMPARE(QImageReader(folder + QStringLiteral("/IMG 1.jpg")).size(), QSize(40, 30));
        // The photo's own folder: nothing copied, the photo kept.
        QCOMPARE(copyPhotoInto(source, dir.path()), CopyResult::SameFile);
        // Still readable at full size: clearing the target before copying would have destroyed the
        // source, as both are one file here.
        QCOMPARE(QImageReader(source).size(), QSize(40, 30));
        QCOMPARE(copyPhotoInto(dir.filePath(QStringLiteral("gone.jpg")), folder), CopyResult::Missing);
        // A missing target folder gives the same result as a missing photo. The check after it
        // shows that the folder was not created either.
        QCOMPARE(copyPhotoInto(source, dir.filePath(QStringLiteral("Photos/none"))), CopyResult::Missing);
        QCOMPARE(subFolders(dir.filePath(QStringLiteral("Photos"))), QStringList{folder});
    }

    // The offset is camera time minus GPS time, in seconds, and the correction has the opposite
    // sign. With the camera at 13:00 and the GPS at 14:05 the offset is -3900, shown as "- 1h05"
    // and corrected by "+01:05:00". Equal clocks show a minus and need no correction text.
    void clockOffset_data()
    {
        QTest::addColumn<QDateTime>("camera");
        QTest::addColumn<QDateTime>("gps");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("correction");
        QTest::newRow("equal") << at(14, 0) << at(14, 0) << 0 << QStringLiteral("- 0h00") << QString();
        QTest::newRow("camera 5 min behind") << at(14, 0) << at(14, 5) << -300 << QStringLiteral("- 0h05")
                                             << QStringLiteral("+00:05:00");
        QTest::newRow("camera 12 min ahead") << at(14, 12) << at(14, 0) << 720 << QStringLiteral("+ 0h12")
                                             << QStringLiteral("-00:12:00");
        QTest::newRow("1 h 5 behind") << at(13, 0) << at(14, 5) << -3900 << QStringLiteral("- 1h05")
                                      << QStringLiteral("+01:05:00");
        QTest::newRow("12 h 30 ahead") << at(23, 30) << at(11, 0) << 45000 << QStringLiteral("+12h30")
                                       << QStringLiteral("-12:30:00");
        // Hours are not folded into days: from the 15th at 14:00 to the 19th at 18:00 is 4 days
        // and 4 hours, so 100 hours or 360000 seconds.
        QTest::newRow("100 h ahead") << at(18, 0, 0, 19) << at(14, 0) << 360000 << QStringLiteral("+100h00")
                                     << QStringLiteral("-100:00:00");
        QTest::newRow("GPS past midnight") << at(23, 59) << at(0, 0, 0, 16) << -60 << QStringLiteral("- 0h01")
                                           << QStringLiteral("+00:01:00");
    }
    void clockOffset()
    {
        QFETCH(QDateTime, camera);
        QFETCH(QDateTime, gps);
        QFETCH(int, seconds);
        QFETCH(QString, label);
        QFETCH(QString, correction);
        // The leading :: is needed because this slot has the same name and would hide the
        // function.
        const ClockOffset o = ::clockOffset(camera, gps);
        QCOMPARE(o.DecSecondes, seconds);
        QCOMPARE(offsetText(o), label);
        QCOMPARE(correctionText(o), correction);
    }

    // Both limits are excluded: a photo taken at the very second of 12:00 or 14:00 is outside the
    // flight, one second after 12:00 is inside.
    void flightTimeIsStrict()
    {
        const qint64 deco = naiveSeconds(at(12, 0));
        const qint64 attero = naiveSeconds(at(14, 0));
        QVERIFY(!inFlight(at(12, 0), 0, deco, attero));
        QVERIFY(inFlight(at(12, 0, 1), 0, deco, attero));
        QVERIFY(!inFlight(at(14, 0), 0, deco, attero));
        // The camera's offset is taken off first: 14:05 less 360 seconds is 13:59, before the end
        // at 14:00.
        QVERIFY(inFlight(at(14, 5), 360, deco, attero)); // camera 6 min ahead
        QVERIFY(!inFlight(QDateTime(), 0, deco, attero));
    }

    // The canvas is 576 x 345. A photo of 1152 x 400 is halved to 576 x 200 and centred: (345 -
    // 200) / 2 is 72.5, cut to 72. One of 300 x 200 keeps its size and starts at (576 - 300) / 2 =
    // 138.
    void flightPhotoFitsTheCanvas_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("wide") << QSize(1152, 400) << QSize(576, 200) << QPoint(0, 72);
        QTest::newRow("exact shape") << QSize(2304, 1380) << QSize(576, 345) << QPoint(0, 0);
        QTest::newRow("never enlarged") << QSize(300, 200) << QSize(300, 200) << QPoint(138, 72);
    }
    void flightPhotoFitsTheCanvas()
    {
        QFETCH(QSize, photo);
        QFETCH(QSize, stored);
        QFETCH(QPoint, at);
        QImage source(photo, QImage::Format_RGB32);
        source.fill(Qt::cyan);
        CanvasPhoto p;
        QVERIFY(Load_Img_Mini(source, {576, 345}, p));
        QCOMPARE(p.picture.size(), stored);
        QCOMPARE(QPoint(p.x, p.y), at);
        const QString text = photoText(p.picture);
        QVERIFY(!text.contains(QLatin1Char('\n')));
        QByteArray jpeg = QByteArray::fromBase64(text.toLatin1());
        QBuffer b(&jpeg);
        QImageReader r(&b);
        QCOMPARE(r.format(), QByteArray("jpeg"));
        QCOMPARE(r.size(), stored);
        // Reading the stored text back must give the same position, so a photo does not move
        // between being chosen and being shown again.
        const CanvasPhoto shown = Maj_Tab_Photo(text, {576, 345});
        QCOMPARE(QPoint(shown.x, shown.y), at);
    }

    void flightPhotoEdges()
    {
        CanvasPhoto p;
        QImage thin(500, 10, QImage::Format_RGB32);
        thin.fill(Qt::red);
        // A height of 10 is refused although the picture fits the canvas, and the output stays
        // without a picture.
        QVERIFY(!Load_Img_Mini(thin, {576, 345}, p));
        QVERIFY(p.picture.isNull());
        QImage big(800, 601, QImage::Format_RGB32);
        big.fill(Qt::red);
        const CanvasPhoto shown = Maj_Tab_Photo(photoText(big), {576, 345});
        // A stored picture larger than the canvas is centred without being reduced, so its corner
        // is negative: (576 - 800) / 2 is -112 and (345 - 601) / 2 is -128.
        QCOMPARE(QPoint(shown.x, shown.y), QPoint(-112, -128));
        QVERIFY(Maj_Tab_Photo(QStringLiteral("bm90IGEgcGljdHVyZQ=="), {576, 345}).picture.isNull());
        QVERIFY(Maj_Tab_Photo(QString(), {576, 345}).picture.isNull());
    }

    // The viewer's area is 688 x 460. A picture of 1376 x 460 is halved to 688 x 230 and starts at
    // (460 - 230) / 2 = 115. At 11 x 11 the corner 338.5, 224.5 loses its fractions. A side of 10
    // gives an empty rectangle, so 11 is the smallest side drawn.
    void viewerPlacesThePicture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("wide, halved") << QSize(1376, 460) << QRect(0, 115, 688, 230);
        QTest::newRow("portrait, halved") << QSize(460, 920) << QRect(229, 0, 230, 460);
        QTest::newRow("never enlarged") << QSize(400, 300) << QRect(144, 80, 400, 300);
        QTest::newRow("fractions dropped") << QSize(11, 11) << QRect(338, 224, 11, 11);
        QTest::newRow("10 high") << QSize(11, 10) << QRect();
        QTest::newRow("10 wide") << QSize(10, 400) << QRect();
    }
    void viewerPlacesThePicture()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        QCOMPARE(fullPictureRect(picture, {688, 460}), drawn);
    }

    void flightPhotoStored()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("photo"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Vol (V_ID integer primary key, V_Photos Long Text)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO Vol VALUES (7, NULL)")));
        // An empty result means success, otherwise it is an error text. The quote and the SQL
        // words must arrive in the column as plain data, with the table still there.
        QCOMPARE(Db_Img_Mini(db, QStringLiteral("7"), QStringLiteral("abc'; DROP TABLE Vol; --")), QString());
        QVERIFY(q.exec(QStringLiteral("SELECT V_Photos FROM Vol WHERE V_ID = 7")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("abc'; DROP TABLE Vol; --"));
        // Even a null QString has to be stored as an empty text, the state a removed photo has in
        // the logbook.
        QCOMPARE(Db_Img_Mini(db, QStringLiteral("7"), QString()), QString());
        QVERIFY(q.exec(QStringLiteral("SELECT V_Photos IS NULL, V_Photos FROM Vol WHERE V_ID = 7")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0); // the empty text, not NULL
        QVERIFY(q.exec(QStringLiteral("DROP TABLE Vol")));
        // With the table gone the update cannot succeed, so the failure must come back as a text.
        QVERIFY(!Db_Img_Mini(db, QStringLiteral("7"), QStringLiteral("x")).isEmpty());
        q.finish();
        db.close();
    }
};

// QImage and its file formats work without a window system, so a core application is enough here.
QTEST_GUILESS_MAIN(TestPhotoFiles)
#include "test_photo_files.moc"
