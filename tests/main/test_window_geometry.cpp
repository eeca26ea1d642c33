#include "airspace/W_OpenDraw.h"
#include "airspace/W_OpenGeo.h"
#include "shell/VantilApplication.h"
#include "calendar/CalendarFixture.h"
#include "calendar/W_Cal.h"
#include "export/W_Export.h"
#include "export/W_Kml.h"
#include "flight/W_FFVL.h"
#include "flight/W_Grille.h"
#include "flight/W_HTMLVisu.h"
#include "flight/W_Import.h"
#include "flight/W_Score.h"
#include "flight/W_TraceOrdi.h"
#include "flight/W_VolManu.h"
#include "instruments/W_Syride.h"
#include "mail/W_Mail.h"
#include "mail/W_Support.h"
#include "mail/W_VisuGPS.h"
#include "main/W_Main.h"
#include "maps/MapView.h"
#include "photos/W_DirPhotos.h"
#include "photos/W_ImgExif.h"
#include "photos/W_ImgFull.h"
#include "sites/W_Site.h"
#include "sites/W_Site_Dlg.h"
#include "sites/W_Site_Fiche_M.h"
#include "stats/W_Stat.h"
#include "support/TestData.h"
#include "tools/ToolsFixture.h"
#include "tools/W_HTMLFinder.h"
#include "tools/W_Langue.h"
#include "tools/W_Pref.h"
#include "track/TraceIGC.h"
#include "waypoints/W_Balises_Full.h"
#include "waypoints/W_Balises_Sites.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

namespace {
enum class Window {
    Main,
    Preferences,
    ManualFlight,
    Import,
    Mail,
    Support,
    OnlineViewer,
    Finder,
    CalendarMonth,
    CalendarYear,
    Statistics,
    Syride,
    Preview,
    FlightView,
    Grid,
    Sites,
    SitePicker,
    SiteSheet,
    LogbookExport,
    KmlOptions,
    Airspace,
    WaypointManager,
    PhotoExplorer,
    PhotoViewer,
    PhotoFolderChooser,
    ScoreText,
    ContestAnswer,
    DrawnZones,
    WaypointSites,
};

std::shared_ptr<TraceIGC> realFlight()
{
    auto t = std::make_shared<TraceIGC>();
    QFile f(testDataPath(QStringLiteral("igc/tri.igc")));
    if (f.open(QIODevice::ReadOnly))
        t->ficIGC = QString::fromLatin1(f.readAll());
    t->Decode_IGC(true);
    t->fOrigine = testDataPath(QStringLiteral("igc/tri.igc"));
    return t;
}

bool insideScrollArea(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QScrollArea *>(p))
            return true;
    return false;
}

// The controls a pilot works with that lie, shown, outside the window's client area and that
// no scroll area brings into view.
QStringList unreachableControls(QWidget *window)
{
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                             || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                             || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)
                             || qobject_cast<QAbstractItemView *>(w);
        if (!control || !w->isVisibleTo(window) || w->window() != window || insideScrollArea(w))
            continue;
        // Part of a control that is itself a scroll area (a list's own scroll bars).
        if (w->parentWidget() && qobject_cast<QAbstractScrollArea *>(w->parentWidget()->parentWidget()))
            continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(at))
            out << QStringLiteral("%1 at %2,%3 %4x%5").arg(w->objectName()).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
    }
    return out;
}
} // namespace

Q_DECLARE_METATYPE(Window)

// On a netbook screen of 1024 by 600 pixels every window opens inside the available area, and
// every control of it can be reached: in the window, or in a scroll area that brings it into
// view. The windows the layouts centre on their parent open centred on it.
class TestWindowGeometry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 600));
    }

    void everyWindowFitsTheScreen_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<int>("language");
        const std::pair<Window, const char *> windows[] = {
            {Window::Main, "main window"},         {Window::Preferences, "preferences"},
            {Window::ManualFlight, "manual flight"}, {Window::Import, "import"},
            {Window::Mail, "mail"},                {Window::Support, "support"},
            {Window::OnlineViewer, "online viewer"}, {Window::Finder, "map finder"},
            {Window::CalendarMonth, "calendar month"}, {Window::CalendarYear, "calendar year"},
            {Window::Statistics, "statistics"},    {Window::Syride, "Syride"},
            {Window::Preview, "track preview"},    {Window::FlightView, "flight view"},
            {Window::Grid, "point grid"},          {Window::Sites, "sites"},
            {Window::SitePicker, "site picker"},   {Window::SiteSheet, "site sheet"},
            {Window::LogbookExport, "logbook export"}, {Window::KmlOptions, "KML options"},
            {Window::Airspace, "airspace"},        {Window::WaypointManager, "waypoint manager"},
            {Window::PhotoExplorer, "photo explorer"}, {Window::PhotoViewer, "photo viewer"},
            {Window::PhotoFolderChooser, "photo folder chooser"}, {Window::ScoreText, "score text"},
            {Window::ContestAnswer, "contest answer"}, {Window::DrawnZones, "drawn zones"},
            {Window::WaypointSites, "waypoints to sites"},
        };
        for (const auto &[window, name] : windows)
            QTest::addRow("%s, English", name) << window << 1;
        // The windows whose texts set their size, in the two other languages too.
        for (const auto &[window, name] : {std::pair{Window::Preferences, "preferences"},
                                           std::pair{Window::Statistics, "statistics"},
                                           std::pair{Window::CalendarMonth, "calendar month"}})
            for (const auto &[language, languageName] : {std::pair{0, "German"}, std::pair{2, "French"}})
                QTest::addRow("%s, %s", name, languageName) << window << language;
    }
    void everyWindowFitsTheScreen()
    {
        QFETCH(Window, window);
        QFETCH(int, language);
        ToolsFixture f;
        f.app().Lang = language;
        f.app().internetAvailable = false;
        ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 3);
        QVERIFY(f.open(QStringLiteral("Vantil.db")));
        QWidget *shown = nullptr;
        switch (window) {
        case Window::Main: {
            W_Main *w = W_Main::instance();
            w->Traduction();
            w->refillYears();
            shown = w;
            break;
        }
        case Window::Preferences: {
            W_Pref *w = W_Pref::instance();
            w->Timer1()->stop();
            w->TabPanel1()->setCurrentIndex(5); // the mail page
            w->controls().tx_MailHost->setText(QStringLiteral("smtp.club-vol-libre.example.fr"));
            w->controls().tx_MailAccount->setText(QStringLiteral("jean-luc.dupont-martin@example.fr"));
            w->controls().tx_SupportMailbox->setText(QStringLiteral("support@vantil.example.org"));
            shown = w;
            break;
        }
        case Window::ManualFlight:
            shown = W_VolManu::instance();
            break;
        case Window::Import:
            shown = W_Import::instance();
            break;
        case Window::Mail:
            shown = W_Mail::instance();
            break;
        case Window::Support:
            shown = W_Support::instance();
            break;
        case Window::OnlineViewer:
            shown = W_VisuGPS::instance();
            break;
        case Window::Finder:
            W_HTMLFinder::Menu_MapFinder();
            shown = W_HTMLFinder::ifOpen();
            break;
        case Window::CalendarMonth:
        case Window::CalendarYear: {
            addFlights(f.app().db, TwoSeasons);
            W_Cal *w = W_Cal::instance();
            if (window == Window::CalendarYear)
                w->bv_Switch_Action();
            shown = w;
            break;
        }
        case Window::Statistics:
            shown = W_Stat::openFromMain();
            break;
        case Window::Syride: {
            W_Syride *w = W_Syride::instance(); // shown as it is made
            // Opened again where a window manager might have put it: above the screen.
            w->hide();
            w->move(200, -150);
            shown = w;
            break;
        }
        case Window::Preview:
            f.app().Thread_Trace = realFlight();
            showTrackPreview();
            shown = W_TraceOrdi::ifOpen();
            break;
        case Window::FlightView: {
            f.app().Thread_Trace = realFlight();
            W_HTMLVisu *w = W_HTMLVisu::instance();
            w->Ini_Champs();
            shown = w;
            break;
        }
        case Window::Grid:
            f.app().Thread_Trace = realFlight();
            shown = W_Grille::instance();
            break;
        case Window::Sites:
            shown = W_Site::instance();
            break;
        case Window::SitePicker:
            shown = W_Site_Dlg::instance();
            break;
        case Window::SiteSheet: {
            W_Site_Fiche_M *w = W_Site_Fiche_M::instance();
            w->pID_Site = QStringLiteral("-1");
            w->Ini_Fiche_Site(SheetMode::AddFromList);
            shown = w;
            break;
        }
        case Window::LogbookExport:
            shown = W_Export::instance();
            break;
        case Window::KmlOptions:
            f.app().Thread_Trace = realFlight();
            openKmlWindow();
            shown = W_Kml::ifOpen();
            break;
        case Window::Airspace:
            shown = W_OpenGeo::instance();
            break;
        case Window::WaypointManager:
            shown = W_Balises_Full::instance();
            break;
        case Window::PhotoExplorer:
            shown = W_ImgExif::instance();
            break;
        case Window::PhotoViewer: {
            W_ImgFull *w = W_ImgFull::instance();
            w->CurrentPicture = QImage(1600, 1200, QImage::Format_RGB32);
            w->CurrentPicture.fill(Qt::darkCyan);
            shown = w;
            break;
        }
        case Window::PhotoFolderChooser:
            shown = W_DirPhotos::instance();
            break;
        case Window::ScoreText: {
            f.app().Thread_Trace = realFlight();
            f.app().Thread_Trace->ScoreJSON = QStringLiteral("Error : the scorer cannot be found");
            W_Score *w = W_Score::instance();
            w->Ini_Score();
            shown = w;
            break;
        }
        case Window::ContestAnswer: {
            W_FFVL *w = W_FFVL::instance();
            w->Traduction();
            shown = w;
            break;
        }
        case Window::DrawnZones: {
            W_OpenDraw *w = W_OpenDraw::instance();
            w->Traduction();
            shown = w;
            break;
        }
        case Window::WaypointSites:
            shown = W_Balises_Sites::instance();
            break;
        }
        QVERIFY(shown);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QRect area = shown->screen()->availableGeometry();
        // A window manager frames the window after it is shown; the frame it gets is checked.
        QTRY_VERIFY2(area.contains(shown->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(shown->frameGeometry().x())
                                .arg(shown->frameGeometry().y())
                                .arg(shown->frameGeometry().width())
                                .arg(shown->frameGeometry().height())));
        const QStringList cut = unreachableControls(shown);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        // With VANTIL_SCREENSHOT=<folder>, a picture of the whole screen (run under an X server
        // of 1024x600 with QT_QPA_PLATFORM=xcb to see a desktop's fonts).
        if (const QString folder = qEnvironmentVariable("VANTIL_SCREENSHOT"); !folder.isEmpty()) {
            QTest::qWait(300);
            QDir().mkpath(folder);
            const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QStringLiteral(", "), QStringLiteral("-"));
            QVERIFY(shown->screen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png"))));
        }
        delete shown;
        delete W_Main::ifOpen();
    }

    // The logbook export opens centred over the main window, the track preview over the window
    // in front when it opens.
    void centredOnTheirParent()
    {
        ToolsFixture f;
        f.app().internetAvailable = false;
        ToolsFixture::makeLogbook(f.inLogbooks(QStringLiteral("Vantil.db")), 3);
        QVERIFY(f.open(QStringLiteral("Vantil.db")));
        QWidget front;
        front.setGeometry(300, 150, 600, 400);
        front.show();
        QVERIFY(QTest::qWaitForWindowExposed(&front));
        front.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &front);
        f.app().Thread_Trace = realFlight();
        showTrackPreview();
        W_TraceOrdi *preview = W_TraceOrdi::ifOpen();
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        const QRect area = preview->screen()->availableGeometry();
        QVERIFY(area.contains(preview->frameGeometry()));
        QTRY_VERIFY(qAbs(preview->frameGeometry().center().x() - front.frameGeometry().center().x()) <= 1);
        QTRY_VERIFY(qAbs(preview->frameGeometry().center().y() - front.frameGeometry().center().y()) <= 1);
        delete preview;

        W_Main *main = W_Main::instance();
        main->setGeometry(40, 30, 900, 500);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        W_Export *exportWindow = W_Export::instance();
        exportWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(exportWindow));
        QTRY_VERIFY(qAbs(exportWindow->frameGeometry().center().x() - main->frameGeometry().center().x()) <= 1);
        QTRY_VERIFY(qAbs(exportWindow->frameGeometry().center().y() - main->frameGeometry().center().y()) <= 1);
        delete exportWindow;
        delete main;
    }

    // A window keeps the place it was given when it shows its first web page, which makes Qt
    // give it a new native window. (Under X11 a window manager places a new native window anew,
    // away from the windows around it; run with QT_QPA_PLATFORM=xcb under openbox to see that.)
    void windowKeepsItsPlaceWhenItsFirstPageComes()
    {
        ToolsFixture f;
        QWidget first;
        first.resize(400, 300);
        auto *map = new MapView(&first);
        map->setGeometry(0, 0, 400, 300);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QTest::qWait(400); // the placement's second look
        const QRect place = first.geometry();
        // Another window over it: a window manager placing the first anew would move it away.
        QWidget second;
        second.setGeometry(place);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QSignalSpy loaded(map, &MapView::pageLoaded);
        QVERIFY(map->showPage(QStringLiteral("<html><body>map</body></html>")));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 30000);
        QTest::qWait(500);
        QCOMPARE(first.geometry(), place);
    }

    // A frameless window knows where it is once shown, so that its pop-up list opens at its
    // box. (Under X11 a window manager may put such a window in place without telling it; run
    // with QT_QPA_PLATFORM=xcb under openbox to see that case.)
    void framelessWindowKnowsItsPlace()
    {
        ToolsFixture f;
        W_Langue *w = W_Langue::instance();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_COMPARE(w->Pop_Langue()->mapToGlobal(QPoint(0, 0)), w->geometry().topLeft() + w->Pop_Langue()->pos());
        QVERIFY(w->screen()->availableGeometry().contains(w->geometry()));
        delete w;
    }
};

int main(int argc, char **argv)
{
    MapView::registerScheme();
    // The program's own application object: it is what places the windows.
    VantilApplication app(argc, argv);
    TestWindowGeometry test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_geometry.moc"
