#include "main/W_Main.h"

#include "app/App.h"
#include "app/Lit_Prefs.h"
#include "app/MenuBar1.h"
#include "app/Outils_Prefs.h"
#include "common/Anchors.h"
#include "common/Outils_Dialog.h"
#include "jobs/JobRunner.h"
#include "logbook/YearPopups.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Row 320: "Do not stop...", when the window is closed while a job runs.
constexpr int DoNotStopRow = 320;

template <class W>
W *control(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}
} // namespace

W_Main::W_Main()
{
    setObjectName(QStringLiteral("W_Main"));
    setWindowTitle(QStringLiteral("Vantil"));
    buildControls();
    MenuBar1::instance().installOn(this);
    setContentSize(PrefsDefaults::Main_Width, PrefsDefaults::Main_Height);
    AddMenuHandlers();
}

void W_Main::buildControls()
{
    area = new QWidget(this);
    area->setObjectName(QStringLiteral("content"));
    area->resize(900, 680); // the size the places below are given for
    locks = new Anchors(area);
    using A = Anchors;

    toolbar = control<QFrame>(area, "Rectangle1", QRect(-1, -1, 900, 54));
    toolbar->setFrameShape(QFrame::Box);
    toolbar->setAutoFillBackground(true);
    QPalette band = toolbar->palette();
    band.setColor(QPalette::Window, QColor(0xE8, 0xE8, 0xE8));
    toolbar->setPalette(band);
    locks->lock(toolbar, A::Left | A::Right);
    // Children of the band keep their window places, less the band's own offset.
    popupYear = control<QComboBox>(toolbar, "PopupYear", QRect(655, 18, 80, 20));
    internet = control<QCheckBox>(toolbar, "Chkb_Internet", QRect(778, 18, 100, 20));
    internet->setText(QStringLiteral("Internet"));
    // Only the start-up sets the flag; the user cannot.
    internet->setEnabled(false);
    connect(internet, &QCheckBox::toggled, this, [](bool on) { app().internetAvailable = on; });
    connect(popupYear, &QComboBox::currentIndexChanged, this, [this] { PopupYear_Change(); });

    flights = control<QListWidget>(area, "Lst_Vol", QRect(20, 57, 576, 228));
    locks->lock(flights, A::Left | A::Top | A::Right);
    months = control<QListWidget>(area, "Lst_Carnet", QRect(620, 57, 260, 228));
    locks->lock(months, A::Top | A::Right);

    panel = control<QTabWidget>(area, "wPanel", QRect(20, 287, 576, 383));
    locks->lock(panel, A::Left | A::Top | A::Right | A::Bottom);
    const char *pages[] = {"zCarte", "zDetails", "zPhoto", "VisuGPS", "zEditer", "Mail"};
    for (const char *caption : pages)
        panel->addTab(new QWidget(panel), QString::fromLatin1(caption));
    // The map page holds the map view, filling it.
    auto *mapPage = new QVBoxLayout(panel->widget(0));
    mapPage->setContentsMargins(0, 0, 0, 0);
    map = new QWidget(panel->widget(0));
    map->setObjectName(QStringLiteral("MapViewer"));
    mapPage->addWidget(map);

    gliders = control<QListWidget>(area, "Lst_Voiles", QRect(620, 289, 260, 150));
    locks->lock(gliders, A::Top | A::Right);
    chartChoice = control<QGroupBox>(area, "gpRd", QRect(620, 640, 260, 30));
    locks->lock(chartChoice, A::Right | A::Bottom);
    monthly = control<QRadioButton>(chartChoice, "rdMensuel", QRect(20, 7, 100, 16));
    yearly = control<QRadioButton>(chartChoice, "rdAnnuel", QRect(150, 7, 100, 16));
    chart = control<QWidget>(area, "CanChart", QRect(620, 446, 260, 186));
    locks->lock(chart, A::Right | A::Bottom);

    setCentralWidget(area);
}

void W_Main::AddMenuHandlers()
{
    MenuBar1 &bar = MenuBar1::instance();
    auto help = [this, &bar](const QString &item, int row) {
        bar.registerHandler(this, item, [row] {
            app().openHelpPage(row);
            return true;
        });
    };
    help(QStringLiteral("AideIndexgénéral"), 0);
    help(QStringLiteral("Demarrer"), 1);
    help(QStringLiteral("Notifications"), 11);
}

void W_Main::Event_Open()
{
    App &a = app();
    if (!a.db.isValid())
        a.db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("logbook"));
    a.Ini_Langues();
    a.Lang = startLanguage(a.LangageOS);
    Lit_Prefs();
    a.Ini_GPSList();
    a.Ini_Aide();
    Config_Menu();
    Traduction();
}

void W_Main::Traduction()
{
    setWindowTitle(QStringLiteral("Vantil"));
}

void W_Main::Param_Cache()
{
    for (QWidget *w : {static_cast<QWidget *>(flights), static_cast<QWidget *>(months),
                       static_cast<QWidget *>(gliders), chart, map, static_cast<QWidget *>(panel),
                       static_cast<QWidget *>(chartChoice)})
        w->setVisible(false);
}

void W_Main::refillYears()
{
    Remplit_Annees_Main(popupYear, [this] { PopupYear_Change(); });
}

void W_Main::PopupYear_Change()
{
    // The flight list of the chosen year comes with the flight-list area.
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
    if (area->height() != height) {
        resize(width, this->height() + height - area->height());
        apply();
    }
    locks->relayout();
}

void W_Main::closeEvent(QCloseEvent *event)
{
    App &a = app();
    // The program must not end under a running job: its thread still uses the application
    // object and may be writing a file.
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
