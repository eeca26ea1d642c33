#include "main/W_Main.h"

#include "app/App.h"
#include "app/SiteChecks.h"
#include "app/QtTranslations.h"
#include "shell/Lit_Prefs.h"
#include "app/MenuBar1.h"
#include "app/Openers.h"
#include "app/Outils_Prefs.h"
#include "common/Anchors.h"
#include "common/Outils_Dialog.h"
#include "flight/MainListHooks.h"
#include "jobs/JobRunner.h"
#include "logbook/YearPopups.h"
#include "main/FlightListWidget.h"
#include "maps/MapView.h"
#include "track/TraceIGC.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QSqlDatabase>
#include <QTabWidget>

namespace {
// Row 320: "Do not stop...", when the window is closed while a job runs.
constexpr int DoNotStopRow = 320;
// The usual instrument whose flights the start-up looks for in the home folder.
constexpr int SyrideInstrument = 10;
} // namespace

W_Main::W_Main()
{
    setObjectName(QStringLiteral("W_Main"));
    setWindowTitle(QStringLiteral(" "));
    buildControls();
    MenuBar1::instance().installOn(this);
    setContentSize(PrefsDefaults::Main_Width, PrefsDefaults::Main_Height);
    bindActions();
    AddMenuHandlers();
    connect(&Openers::instance(), &Openers::changed, this, [this] { updateAvailability(); });
    // The flight windows ask for the years again after they changed the logbook.
    mainListHooks().yearsChanged = [] {
        if (W_Main *main = W_Main::ifOpen())
            main->refillYears();
    };
    updateAvailability();
}

W_Main::~W_Main() = default;

void W_Main::Event_Open()
{
    App &a = app();
    // 1-3: the logbook object, the text table and a first language.
    if (!a.db.isValid())
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
    a.Ini_Langues();
    a.Lang = startLanguage(a.LangageOS);
    useQtTranslations(a.Lang);
    // 4: the settings, the window's size and the logbook.
    Lit_Prefs();
    useQtTranslations(a.Lang); // the stored language
    // 5: news only when the program may go online. Neither the internet check nor the news
    // request holds the window: a late answer asks for the news itself.
    newsCheckDue = true;
    if (c.Chkb_Internet->isChecked())
        askForNews();
    // 6: the shared lists and the menus.
    a.Ini_GPSList();
    a.Ini_Aide();
    Config_Menu();
    // 7: the captions, then the chart at the size now in force.
    Traduction();
    Openers::open(MainOpeners::ChartMonthly);
    // 8: a Syride keeps its flights in a folder of the home folder.
    if (a.MonGPS == SyrideInstrument
        && QFileInfo(QDir::home().filePath(QStringLiteral("syride/parapente"))).isDir())
        Openers::open(MainOpeners::Syride);
    updateAvailability();
}

void W_Main::askForNews()
{
    if (!newsCheckDue || newsAsked)
        return;
    newsAsked = true;
    Verif_Notification(this, [](bool fresh) {
        if (fresh)
            Openers::open(MainOpeners::Notif);
    });
}

void W_Main::Param_Cache()
{
    for (QWidget *w : std::initializer_list<QWidget *>{c.Lst_Vol, c.Lst_Carnet, c.Lst_Voiles, c.CanChart,
                                                         c.MapViewer, c.wPanel, c.gpRd})
        w->setVisible(false);
}

void W_Main::refillYears()
{
    Remplit_Annees_Main(c.PopupYear, [this] { PopupYear_Change(); });
}

std::function<void()> &W_Main::popupYearChangeHook()
{
    static std::function<void()> hook;
    return hook;
}

void W_Main::PopupYear_Change()
{
    if (popupYearChangeHook())
        popupYearChangeHook()();
    else
        Maj_Carnet(0);
}

QSize W_Main::contentSize() const
{
    return area->size();
}

void W_Main::setContentSize(int width, int height)
{
    // The layout is applied at once, also while the window is hidden, so that code placing
    // controls next sees the content area at its new size.
    auto apply = [this] {
        layout()->invalidate();
        layout()->activate();
    };
    resize(width, height + qMax(0, menuBar()->heightForWidth(width)));
    apply();
    if (area->height() != height || area->width() != width) {
        resize(this->width() + width - area->width(), this->height() + height - area->height());
        apply();
    }
    locks->relayout();
}

void W_Main::closeEvent(QCloseEvent *event)
{
    App &a = app();
    // The program must not end under a running job: its thread still uses the application
    // object and may be writing the logbook.
    if (!JobRunner::waitForJobs(jobWaitAtCloseMs)) {
        Message_OK(a.T(DoNotStopRow));
        event->ignore();
        return;
    }
    const QSize size = contentSize();
    a.Main_Width = size.width();
    a.Main_Height = size.height();
    Ecrit_Prefs();
    if (a.db.isValid() && a.db.isOpen()) {
        a.db.commit();
        a.db.close();
    }
    event->accept();
    QCoreApplication::quit();
}
