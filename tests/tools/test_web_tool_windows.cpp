#include "ToolsFixture.h"

#include "app/Openers.h"
#include "main/W_Main.h"
#include "maps/MapFixtures.h"
#include "maps/MapView.h"
#include "support/FakeHttpServer.h"
#include "tools/W_Html.h"
#include "tools/W_HtmLang.h"
#include "tools/W_HtmlFull.h"
#include "tools/W_Pref.h"
#include "tools/WebToolWindows.h"
#include "track/Position.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The position picker's hand-back to its callers, the photo map window and the translation
// sheet window. The picker's titles are given here as its web view reports them; its real page
// is driven in test_picker_web.

namespace {
// Runs a check at each note, before it is recorded.
class WatchingDialogs : public RecordingDialogs
{
public:
    void messageOk(const QString &message) override
    {
        if (onMessage)
            onMessage();
        RecordingDialogs::messageOk(message);
    }
    std::function<void()> onMessage;
};
} // namespace

class TestWebToolWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<ToolsFixture> f;

    // The preferences window hidden behind an open picker, as its map button leaves it.
    W_Pref *prefBehindPicker(const QString &receiver)
    {
        W_Pref *pref = W_Pref::instance();
        pref->Timer1()->stop();
        pref->tx_Lat()->setText(QStringLiteral("1"));
        pref->tx_Long()->setText(QStringLiteral("2"));
        W_Html *w = W_Html::instance();
        w->Recup_Coord = true;
        w->Win_Origine = receiver;
        return pref;
    }

private slots:
    void init()
    {
        f = std::make_unique<ToolsFixture>();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void cleanup()
    {
        W_Html::setPhotoReceiver({});
        delete W_Html::ifOpen();
        delete W_HtmlFull::ifOpen();
        delete W_HtmLang::ifOpen();
        delete W_Pref::ifOpen();
        f.reset();
    }

    void pickerHandsTheLastPositionToThePreferences_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("finderRes");
        QTest::addColumn<QString>("latitude");  // tx_Lat afterwards
        QTest::addColumn<QString>("longitude"); // tx_Long afterwards
        QTest::addColumn<QString>("altitude");  // App::FinderResAlt afterwards
        QTest::newRow("one report") << QStringList{"", "45.8630%6.1725%1234"} << true << "45.8630" << "6.1725" << "1234";
        QTest::newRow("last report wins")
            << QStringList{"45.8630%6.1725%1234", "46.0000%7.0000%2000", "-12.5000%-70.1000%30"} << true << "-12.5000"
            << "-70.1000" << "30";
        QTest::newRow("two fields") << QStringList{"45.8630%6.1725"} << true << "45.8630" << "6.1725" << "not found";
        // The page never reported: the preferences come back as they were.
        QTest::newRow("no report") << QStringList{} << false << "1" << "2" << "";
        QTest::newRow("empty title last") << QStringList{"45.8630%6.1725%1234", ""} << false << "1" << "2" << "";
        QTest::newRow("page address") << QStringList{"data:text/html;charset=UTF-8,%3Chtml%3E"} << false << "1" << "2"
                                      << "";
    }
    void pickerHandsTheLastPositionToThePreferences()
    {
        QFETCH(QStringList, titles);
        App &a = f->app();
        a.FinderRes = true; // a hand-back nobody took: opening the picker drops it
        W_Pref *pref = prefBehindPicker(QStringLiteral("W_Pref"));
        W_Html *w = W_Html::ifOpen();
        QCOMPARE(a.FinderRes, false);
        QVERIFY(w->Titre_Page.isEmpty());
        QVERIFY(!w->isVisible());
        for (const QString &title : titles)
            w->HTMLViewer1_TitleChanged(title);
        // A report shows the window.
        QCOMPARE(w->isVisible(), !titles.isEmpty());
        QVERIFY(!pref->isVisible());

        QVERIFY(w->close());
        QTEST(a.FinderRes, "finderRes");
        QTEST(pref->tx_Lat()->text(), "latitude");
        QTEST(pref->tx_Long()->text(), "longitude");
        QTEST(a.FinderResAlt, "altitude");
        // With or without a position, the preferences come back.
        QVERIFY(pref->isVisible());
        QVERIFY(f->messages().isEmpty());
    }

    void pickerDeliversOnlyToAnOpenReceiver()
    {
        App &a = f->app();
        // The preferences closed meanwhile: nothing is created to receive it.
        W_Html *w = W_Html::instance();
        w->Recup_Coord = true;
        w->Win_Origine = QStringLiteral("W_Pref");
        w->HTMLViewer1_TitleChanged(QStringLiteral("45.8630%6.1725%1234"));
        w->close();
        QVERIFY(!W_Pref::ifOpen());
        QCOMPARE(a.FinderRes, true);
        QCOMPARE(a.FinderResLat, QStringLiteral("45.8630"));

        // The photo window's receiver gets the position; without one nothing happens.
        QList<Position> received;
        for (const bool receiver : {true, false}) {
            if (receiver)
                W_Html::setPhotoReceiver([&received](const Position &p) { received << p; });
            else
                W_Html::setPhotoReceiver({});
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            w = W_Html::instance();
            w->Recup_Coord = true;
            w->Win_Origine = QStringLiteral("W_ImgExif");
            w->HTMLViewer1_TitleChanged(QStringLiteral("-12.5000%-70.1000"));
            w->close();
            QCOMPARE(a.FinderRes, true);
        }
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].Latitude, -12.5);
        QCOMPARE(received[0].Hemisphere, QStringLiteral("S"));
        QCOMPARE(received[0].Longitude, -70.1);
        QCOMPARE(received[0].Meridien, QStringLiteral("W"));
        QCOMPARE(received[0].Altitude, 0);

        // The map-viewer use hands nothing back, whatever its page says.
        W_Html::setPhotoReceiver([&received](const Position &p) { received << p; });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = W_Html::instance();
        QVERIFY(!w->Recup_Coord); // a fresh window
        w->Win_Origine = QStringLiteral("W_ImgExif");
        w->HTMLViewer1_TitleChanged(QStringLiteral("45.8630%6.1725%1234"));
        w->close();
        QCOMPARE(a.FinderRes, false);
        QCOMPARE(received.size(), 1);
    }

    void photoMapShowsTheFlightAndWaitsForItsPage()
    {
        App &a = f->app();
        auto flight = straightTrack(50);
        flight->DT_Deco = CivilTime::fromFields(2012, 8, 12, 10, 5, 0);
        flight->sDuree_Vol = QStringLiteral("1h28mn");
        a.Thread_Trace = flight;
        QCOMPARE(photoMapCaption(*flight), QStringLiteral("12/08/2012 10:05 1h28mn"));

        // Offline as online: the photo map is drawn, and nothing tells of a connection.
        a.internetAvailable = false;
        a.FinderRes = true;
        W_HtmlFull *w = W_HtmlFull::instance();
        QVERIFY(w->Lb_Titre()->isHidden()); // its sample text is never seen
        QCOMPARE(w->cursor().shape(), Qt::WaitCursor);
        QCOMPARE(a.FinderRes, false);
        QSignalSpy loaded(w->HTMLViewer1(), &MapView::pageLoaded);
        openPhotoMap();
        QCOMPARE(W_HtmlFull::ifOpen(), w);
        QCOMPARE(w->Lb_Titre()->text(), QStringLiteral("12/08/2012 10:05 1h28mn"));
        QVERIFY(!w->Lb_Titre()->isHidden());
        QVERIFY(w->isVisible());
        QCOMPARE(w->cursor().shape(), Qt::WaitCursor);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(f->messages().isEmpty());

        // Reused: the open step does not run again.
        a.FinderRes = true;
        flight->sDuree_Vol = QStringLiteral("2h5mn");
        openPhotoMap();
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(a.FinderRes, true);
        QCOMPARE(w->Lb_Titre()->text(), QStringLiteral("12/08/2012 10:05 2h5mn"));

        // The close button keeps its corner, the label its place at the bottom left.
        w->resize(900, 700);
        QWidget *panel = w->centralWidget();
        QTRY_COMPARE(panel->width() - w->bv_Close()->geometry().right() - 1, 23);
        QCOMPARE(panel->height() - w->bv_Close()->geometry().bottom() - 1, 11);
        QCOMPARE(w->Lb_Titre()->geometry().left(), 20);
        QCOMPARE(w->Lb_Titre()->width(), 415);
        QCOMPARE(panel->height() - w->Lb_Titre()->geometry().bottom() - 1, 16);

        w->bv_Close()->click();
        QCOMPARE(a.FinderRes, false);
        QTRY_VERIFY(!W_HtmlFull::ifOpen());
    }

    void translationSheetShowsTheNoteFirstAndOnlyOnOpening()
    {
        App &a = f->app();
        FakeHttpServer server;
        server.route("/sheet", FakeHttpServer::Response{200, "<html><head><title>Sheet</title></head><body>t</body></html>",
                                                        "text/html"});
        a.translationSheetUrl = server.url(QStringLiteral("/sheet")).toString();
        auto dialogs = std::make_shared<WatchingDialogs>();
        a.dialogs = dialogs;
        // The engine also asks for the site's icon.
        auto sheetLoads = [&server] {
            const QList<FakeHttpServer::Request> all = server.requests();
            return std::count_if(all.cbegin(), all.cend(), [](const auto &r) { return r.target == "/sheet"; });
        };
        qsizetype loadsAtNote = -1;
        dialogs->onMessage = [&] { loadsAtNote = sheetLoads(); };
        registerWebTools();

        QVERIFY(Openers::open(MainOpeners::HtmLang));
        W_HtmLang *w = W_HtmLang::ifOpen();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(dialogs->messages(), QStringList{a.T(696)});
        QVERIFY(a.T(696).startsWith(QStringLiteral("If you have started a translation, contact us at ")));
        QCOMPARE(loadsAtNote, 0);
        QTRY_COMPARE_WITH_TIMEOUT(sheetLoads(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(w->HTMLViewer1()->title(), QStringLiteral("Sheet"), 20000);
        // The page's title and loads change nothing in the window.
        QVERIFY(w->windowTitle().isEmpty());
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);

        // Again while open: to the front, no note, no reload.
        a.FinderRes = true;
        QVERIFY(Openers::open(MainOpeners::HtmLang));
        QCOMPARE(W_HtmLang::ifOpen(), w);
        QCOMPARE(dialogs->messages().size(), 1);
        QTest::qWait(300);
        QCOMPARE(sheetLoads(), 1);
        QCOMPARE(a.FinderRes, true); // opening leaves it

        w->bv_Close()->click();
        QCOMPARE(a.FinderRes, false);
        QTRY_VERIFY(!W_HtmLang::ifOpen());
        QVERIFY(Openers::open(MainOpeners::HtmLang));
        QCOMPARE(dialogs->messages().size(), 2);
        QCOMPARE(loadsAtNote, 1);
        QTRY_COMPARE_WITH_TIMEOUT(sheetLoads(), 2, 20000);
    }
};

int main(int argc, char **argv)
{
    MapView::registerScheme();
    QApplication app(argc, argv);
    TestWebToolWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_web_tool_windows.moc"
