// The main window's photo tab on a logbook: the flight's own photo chosen, stored, shown and
// removed; the photo button preparing the flight's photo folder and opening the geotagging
// window, or, once the folder holds photos, listing them for the map.
#include "PhotoFixtures.h"
#include "app/Openers.h"
#include "jobs/JobRunner.h"
#include "main/FlightFixture.h"
#include "main/FlightListWidget.h"
#include "main/W_Main.h"
#include "photos/PhotoEntries.h"
#include "photos/W_ImgSelect.h"
#include "track/TraceIGC.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Each test opens the main window on its own logbook fixture and presses its buttons through
// Openers::open. W_Main is a single shared instance, so a test deletes it at its end, while its
// fixture still exists, and the next one starts with a new window.
class TestFlightPhotoTab : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the registration is in place when the
    // tests go through Openers::open.
    void initTestCase() { registerPhotos(); }

    void flightPhotoChosenStoredAndRemoved()
    {
        FlightFixture f;
        const qint64 id = f.addRow(QStringLiteral("2015-06-01 12:00:00"), FlightFixture::track(36000));
        W_Main *w = W_Main::instance();
        w->show();
        w->refillYears();
        w->Lst_Vol()->selectOnly(0);
        QVERIFY(w->wPanel()->currentIndex() != 2);
        QVERIFY(w->Bv_Img_Del()->isHidden());

        QTemporaryDir dir;
        const QString chosen = dir.filePath(QStringLiteral("summit.jpg"));
        QVERIFY(makePhoto(chosen, {2304, 800}, QColor(10, 120, 200)));
        QString askedIn;
        setFlightPhotoChooser([&](const QString &start) {
            askedIn = start;
            return chosen;
        });
        QVERIFY(Openers::open(MainOpeners::ImgFind));
        QCOMPARE(askedIn, f.app().Wpath);
        const QString stored = f.value(QStringLiteral("V_Photos"), id).toString();
        // The column holds the JPEG file as base64 text. The buffer below reads these bytes in
        // place, so they must outlive it.
        QByteArray jpeg = QByteArray::fromBase64(stored.toLatin1());
        QBuffer b(&jpeg);
        QImageReader r(&b);
        QCOMPARE(r.format(), QByteArray("jpeg"));
        const QSize canvas = w->Canvas1()->size();
        QVERIFY(r.size().width() <= canvas.width() && r.size().height() <= canvas.height());
        // 2304 / 800 is 2.88. Stored sizes are whole pixels, so the shape may be slightly off: 576
        // x 201 would give 2.866.
        QVERIFY(qAbs(double(r.size().width()) / r.size().height() - 2304.0 / 800) < 0.05);
        QCOMPARE(w->wPanel()->currentIndex(), 2);
        QCOMPARE(w->PictCanvas.size(), r.size());
        QVERIFY(!w->Bv_Img_Del()->isHidden());

        // Answering no must leave the stored photo as it was; the same press answered yes removes
        // it.
        f.t.dialogs->yesNoAnswers = {false};
        QVERIFY(Openers::open(MainOpeners::ImgDel));
        QCOMPARE(f.value(QStringLiteral("V_Photos"), id).toString(), stored);
        f.t.dialogs->yesNoAnswers = {true};
        QVERIFY(Openers::open(MainOpeners::ImgDel));
        const QVariant removed = f.value(QStringLiteral("V_Photos"), id);
        // Removal writes an empty text rather than NULL, so both the null flag and the content are
        // checked.
        QVERIFY(!removed.isNull());
        QCOMPARE(removed.toString(), QString());
        QVERIFY(w->PictCanvas.isNull());
        QCOMPARE(w->wPanel()->currentIndex(), 0);
        QVERIFY(w->Bv_Img_Del()->isHidden());

        // Not a picture: said so, the logbook unchanged.
        QFile junk(dir.filePath(QStringLiteral("junk.jpg")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("no picture");
        junk.close();
        setFlightPhotoChooser([&](const QString &) { return junk.fileName(); });
        f.t.dialogs->calls.clear();
        QVERIFY(Openers::open(MainOpeners::ImgFind));
        QCOMPARE(f.t.dialogs->calls.size(), 1);
        QCOMPARE(f.value(QStringLiteral("V_Photos"), id).toString(), QString());
        // The choosers set above hold references to locals of this test, so the last one is
        // dropped before those locals go out of scope.
        setFlightPhotoChooser({});
        delete W_Main::ifOpen();
    }

    void photoButtonPreparesTheFlightsFolder()
    {
        FlightFixture f;
        f.app().Ini_Langues();
        // The language is fixed because the label is compared with the words "Take off" below.
        f.app().Lang = 1;
        f.addRow(QStringLiteral("2015-06-01 12:00:00"), FlightFixture::track(36000));
        W_Main *w = W_Main::instance();
        w->show();
        w->refillYears();
        w->Lst_Vol()->selectOnly(0);
        QVERIFY(w->CurrTrace);

        QVERIFY(Openers::open(MainOpeners::Photo));
        const QString folder = QDir(f.app().Wpath).filePath(QStringLiteral("Photos/") + w->CurrTrace->SuggNomTrace());
        QVERIFY(QFile::exists(folder + QStringLiteral("/trace.igc")));
        QCOMPARE(f.app().Images_Folder, folder);
        // The geotagging side works on the very trace object the main window holds, not on a copy.
        QCOMPARE(f.app().Thread_Trace, w->CurrTrace);
        W_ImgSelect *select = W_ImgSelect::ifOpen();
        QVERIFY(select && select->isVisible());
        QCOMPARE(select->width(), 435);
        QVERIFY(select->LbTrace()->text().contains(QStringLiteral("Take off")));
        // Closed here so that the last check can prove that the second press opens no geotagging
        // window.
        select->close();

        // Once the folder holds a photo, the button lists them: this one has no position.
        QVERIFY(makePhoto(folder + QStringLiteral("/IMG_1.JPG"), {30, 20}, Qt::red));
        w->Lst_Vol()->selectOnly(0);
        QVERIFY(Openers::open(MainOpeners::Photo));
        // The listing may finish after open has returned. qWaitFor keeps the event loop running
        // meanwhile, for 30 s at most.
        QVERIFY(QTest::qWaitFor([&] { return !f.t.dialogs->calls.isEmpty(); }, 30000));
        QCOMPARE(f.t.dialogs->messages(), QStringList{f.app().T(413)});
        QVERIFY(!W_ImgSelect::ifOpen());
        delete W_Main::ifOpen();
    }
};

// QTEST_MAIN creates a full application object, which the widgets of these tests need.
QTEST_MAIN(TestFlightPhotoTab)
#include "test_flight_photo_tab.moc"
