/*
 * Checks that PictureStore finds a picture by file name in one folder, keeps what it has loaded
 * and tries again what it could not load, then that the App accessors do the same with the
 * resources folder. The stored test pictures are made by encoded() and written under names that
 * each case picks, so name and content can disagree. The last test walks the list in
 * VANTIL_PROJECT_PICTURES and reads the folder behind VANTIL_RESOURCES_DIR, which must be filled
 * before it runs.
 */
#include "app/App.h"
#include "app/PictureStore.h"
#include "app/ProjectPictures.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <set>

namespace {

// The format is passed to save() because a QBuffer has no file name to take it from; this also
// lets a caller store PNG bytes under a .gif name.
QByteArray encoded(QColor colour, const char *format)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data;
}
} // namespace

// A test data column can only hold a type that Qt's metatype system knows; the accessor column
// below needs this.
Q_DECLARE_METATYPE(std::function<QImage(App &)>)

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void failedLoadIsTriedAgain_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("firstContent");
        QTest::newRow("no file") << false << QByteArray();
        QTest::newRow("empty file") << true << QByteArray();
        // The signature is that of a GIF but only text follows, so a check of the first bytes
        // alone would accept it.
        QTest::newRow("not a picture") << true << QByteArray("GIF89a but nothing more");
    }
    void failedLoadIsTriedAgain()
    {
        QFETCH(bool, present);
        QFETCH(QByteArray, firstContent);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Led_Green.png"));
        if (present)
            writeFile(path, firstContent);
        PictureStore store(dir.path());

        QVERIFY(store.picture(QStringLiteral("Led_Green.png")).isNull());
        QVERIFY(store.picture(QStringLiteral("Led_Green.png")).isNull());

        // The store is the one that has already failed twice, so success here needs a new look at
        // the disk.
        writeFile(path, encoded(Qt::green, "PNG"));
        const QImage image = store.picture(QStringLiteral("Led_Green.png"));
        QVERIFY(!image.isNull());
        QCOMPARE(image.pixelColor(3, 3), QColor(Qt::green));
    }

    void loadedPictureIsSharedAndNeverReadAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Exit22.gif"));
        writeFile(path, encoded(Qt::red, "PNG"));
        PictureStore store(dir.path());

        const QImage first = store.picture(QStringLiteral("Exit22.gif"));
        QVERIFY(!first.isNull());
        // Another picture on disk, then none: the store must not look again.
        writeFile(path, encoded(Qt::blue, "PNG"));
        const QImage second = store.picture(QStringLiteral("Exit22.gif"));
        QVERIFY(QFile::remove(path));
        const QImage third = store.picture(QStringLiteral("Exit22.gif"));

        // Copies of a QImage that share their pixels have the same cacheKey(), while decoding
        // again would give a new one, so equal keys show there was no second load.
        QCOMPARE(second.cacheKey(), first.cacheKey());
        QCOMPARE(third.cacheKey(), first.cacheKey());
        QCOMPARE(third.pixelColor(0, 0), QColor(Qt::red));
        // Each file has a slot of its own.
        QVERIFY(store.picture(QStringLiteral("Exit22.png")).isNull());
    }

    void namesAreMatchedAsWritten_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("same name") << "Led_Green.png" << "Led_Green.png" << true;
        // Stored and asked names differ by case alone from here on, and that must be enough for a
        // miss.
        QTest::newRow("lower-case file") << "led_green.png" << "Led_Green.png" << false;
        QTest::newRow("upper-case extension") << "Led_Green.PNG" << "Led_Green.png" << false;
        QTest::newRow("lower-case name asked") << "Fl_xc.png" << "fl_xc.png" << false;
    }
    void namesAreMatchedAsWritten()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        QTemporaryDir dir;
        writeFile(dir.filePath(stored), encoded(Qt::green, "PNG"));
        QCOMPARE(!PictureStore(dir.path()).picture(asked).isNull(), found);
    }

    void contentDecidesTheFormat()
    {
        QTemporaryDir dir;
        // Name and content disagree in both files: a loader that went by the extension would fail
        // on them.
        writeFile(dir.filePath(QStringLiteral("fr.gif")), encoded(Qt::blue, "PNG"));
        writeFile(dir.filePath(QStringLiteral("Refresh.png")), encoded(Qt::white, "BMP"));
        PictureStore store(dir.path());
        QVERIFY(!store.picture(QStringLiteral("fr.gif")).isNull());
        QVERIFY(!store.picture(QStringLiteral("Refresh.png")).isNull());
    }

    void accessorsReadTheResourcesFolderOfTheApplication()
    {
        QVERIFY(PictureStore().picture(QStringLiteral("Exit22.gif")).isNull()); // no application

        TestApp t;
        // Asked before the file exists, so the accessor too must not hold on to the null result.
        QVERIFY(t.app.Exit22().isNull());
        writeFile(QDir(t.app.paths.resources).filePath(QStringLiteral("Exit22.gif")), encoded(Qt::red, "PNG"));
        const QImage image = t.app.Exit22();
        QVERIFY(!image.isNull());
        QCOMPARE(t.app.Exit22().cacheKey(), image.cacheKey());
        QVERIFY(t.app.Led_red().isNull());

        // A folder set after start-up is the one searched for pictures not loaded yet.
        QTemporaryDir other;
        writeFile(other.filePath(QStringLiteral("Led_red.png")), encoded(Qt::red, "PNG"));
        t.app.paths.resources = other.path();
        // This picture was null a few lines above; Exit22 is not in the new folder at all, so it
        // can only come from memory.
        QVERIFY(!t.app.Led_red().isNull());
        QCOMPARE(t.app.Exit22().cacheKey(), image.cacheKey());
    }

    // The pictures rendered by the build, each reached through its accessor.
    void everyPictureIsBuilt_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<std::function<QImage(App &)>>("accessor");
// std::function takes a pointer to a member function and calls it on the App passed to it, so
// accessors of one signature fit in one column.
#define VANTIL_PICTURE_ROW(name, file)                                                             \
    QTest::newRow(file) << QStringLiteral(file) << std::function<QImage(App &)>(&App::name);
        VANTIL_PROJECT_PICTURES(VANTIL_PICTURE_ROW)
#undef VANTIL_PICTURE_ROW
    }
    void everyPictureIsBuilt()
    {
        QFETCH(QString, file);
        QFETCH(std::function<QImage(App &)>, accessor);
        const QDir built(QStringLiteral(VANTIL_RESOURCES_DIR));
        QVERIFY2(built.entryList(QDir::Files).contains(file), qPrintable(file + " is missing"));

        QImageReader reader(built.filePath(file));
        // Here name and content must agree: PNG bytes in a file called x.gif would give "png"
        // against "gif".
        QCOMPARE(QString::fromLatin1(reader.format()), QFileInfo(file).suffix());
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QVERIFY(image.width() >= 16 && image.width() <= 128);
        QVERIFY(image.height() >= 11 && image.height() <= 128);

        // Something is drawn: visible pixels of more than one colour.
        std::set<QRgb> colours;
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        // Fully transparent pixels are left out, since they can differ in value without anything
        // showing. A single opaque colour on a transparent ground gives one value and fails.
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(argb.pixel(x, y)) > 0)
                    colours.insert(argb.pixel(x, y));
        QVERIFY2(colours.size() >= 2, "blank picture");

        TestApp t;
        t.app.paths.resources = built.path();
        const QImage fromAccessor = accessor(t.app);
        QCOMPARE(fromAccessor.size(), image.size());
        // QImage equality also looks at the pixel format, so both sides are compared as ARGB32.
        QCOMPARE(fromAccessor.convertToFormat(QImage::Format_ARGB32), argb);
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
