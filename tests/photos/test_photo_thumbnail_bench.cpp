// Thumbnails of a folder of 200 generated 12-megapixel photos, read as the thumbnail job does:
// the metadata tool lists the folder by capture time, then the thumbnails are made several at
// a time. The goal on this machine is under 10 s for the whole job; the order must be the
// tool's.
#include "PhotoFixtures.h"
#include "app/App.h"
#include "photos/PhotoFiles.h"
#include "photos/PhotoJobs.h"
#include "support/TestApp.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentMap>

namespace {
const QColor Colours[] = {QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220), QColor(230, 230, 30)};

// A 4000 x 3000 photo with texture, so that its file is the size of a real one.
QByteArray photoBytes(int kind)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    image.fill(Colours[kind]);
    QPainter g(&image);
    QRandomGenerator random(kind + 1);
    for (int i = 0; i < 4000; ++i) {
        const QColor c = Colours[kind].darker(100 + int(random.bounded(30)));
        g.fillRect(int(random.bounded(4000)), int(random.bounded(3000)), 20 + int(random.bounded(200)),
                   2 + int(random.bounded(40)), c);
    }
    g.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}
} // namespace

class TestPhotoThumbnailBench : public QObject
{
    Q_OBJECT

private slots:
    void twoHundredTwelveMegapixelPhotos()
    {
        TestApp t;
        QVERIFY(Outils_Photo::Exiftool_Present());
        QTemporaryDir dir;
        const QList<int> kinds{0, 1, 2, 3};
        const QList<QByteArray> photos = QtConcurrent::blockingMapped(kinds, photoBytes);
        // Names out of time order, so that the order comes from the capture times.
        for (int i = 0; i < 200; ++i) {
            QFile f(dir.filePath(QStringLiteral("IMG_%1.jpg").arg((i * 37) % 200, 3, 10, QLatin1Char('0'))));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(photos[i % 4]) > 0);
        }
        // Capture time i seconds after noon for the photo written i-th: one run of the tool
        // for the whole folder, from each file's name.
        QStringList set;
        for (int i = 0; i < 200; ++i) {
            const QString name = dir.filePath(QStringLiteral("IMG_%1.jpg").arg((i * 37) % 200, 3, 10, QLatin1Char('0')));
            set << QStringLiteral("-createdate=2019:07:14 12:%1:%2").arg(i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'))
                << QStringLiteral("-datetimeoriginal=2019:07:14 12:%1:%2").arg(i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'))
                << QStringLiteral("-overwrite_original") << name << QStringLiteral("-execute");
        }
        set.removeLast();
        QCOMPARE(Outils_Photo::run(set, 600000).exitCode, 0);
        qint64 bytes = 0;
        for (const QFileInfo &f : QDir(dir.path()).entryInfoList(QDir::Files))
            bytes += f.size();
        qInfo("200 photos of 4000 x 3000, %.1f MB in all", bytes / 1e6);

        t.app.Images_Vig_Folder = dir.path();
        QElapsedTimer clock;
        clock.start();
        Vignette_Tb job;
        job.Event_Run();
        const qint64 whole = clock.elapsed();

        const auto &list = t.app.Images_Tb;
        QCOMPARE(int(list.size()), 200);
        for (int i = 0; i < 200; ++i) {
            QCOMPARE(list[i]->dDate.time(), QTime(12, i / 60, i % 60));
            QCOMPARE(list[i]->Thumbnail.size(), QSize(172, 115));
            const QColor c = list[i]->Thumbnail.pixelColor(2, 2);
            const QColor want = Colours[i % 4];
            QVERIFY2(qAbs(c.red() - want.red()) + qAbs(c.green() - want.green()) + qAbs(c.blue() - want.blue()) < 120,
                     qPrintable(QStringLiteral("row %1 holds another photo").arg(i)));
        }
        // The thumbnails alone, on the same list.
        clock.restart();
        auto again = list;
        makeThumbnails(again);
        const qint64 thumbs = clock.elapsed();
        qInfo("the thumbnail job: %lld ms (the tool's listing and the thumbnails); the thumbnails alone: %lld ms",
              whole, thumbs);
        QVERIFY2(whole < 10000, "the thumbnail job of 200 photos took 10 s or more");
    }
};

QTEST_GUILESS_MAIN(TestPhotoThumbnailBench)
#include "test_photo_thumbnail_bench.moc"
