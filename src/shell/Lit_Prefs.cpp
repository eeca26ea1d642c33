#include "shell/Lit_Prefs.h"

#include "app/App.h"
#include "app/Openers.h"
#include "app/RecentFiles.h"
#include "app/StartupSettings.h"
#include "app/TextRows.h"
#include "common/Anchors.h"
#include "common/Outils_Dialog.h"
#include "logbook/LogbookSchema.h"
#include "main/FlightListWidget.h"
#include "main/W_Main.h"
#include "tools/W_Langue.h"
#include "tools/W_Pref.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>

namespace {
// Above this stored width the window goes to the top left of the screen.
constexpr int PlacementWidth = 902;
constexpr int CompactBelowHeight = 550;

void showPreferences()
{
    W_Pref::instance()->show();
}

void hidePanelsAndShowPreferences(W_Main &main, bool tellNotFound)
{
    main.Param_Cache();
    if (tellNotFound)
        Message_OK(app().db_Name + QStringLiteral(" ") + app().T(TextNotFound));
    showPreferences();
}

void placeMainWindow(W_Main &main)
{
    const App &a = app();
    if (a.Main_Width > PlacementWidth) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect usable = screen->availableGeometry();
            main.move(usable.left() + 10, usable.top() + 25);
        }
    }
    main.setContentSize(a.Main_Width, a.Main_Height);
}
} // namespace

void Lit_Prefs()
{
    App &a = app();
    W_Main &main = *W_Main::instance();

    // Offline until the answer, which may come long after the window is up; the window takes
    // it then.
    a.internetAvailable = false;
    main.checkInternetAgain();

    const StartupSettings found = readStartupSettings(a, [] { W_Langue::instance()->exec(); });
    if (!a.recentTrack.trimmed().isEmpty())
        Ajoute_Recent_Trace(a.recentTrack);
    if (!a.recentOpenAir.trimmed().isEmpty())
        Ajoute_Recent_OA(a.recentOpenAir);

    placeMainWindow(main);
    Ecran_Reduit();
    applyDefaultsAfterReading(a);

    if (!found.workFolderPresent) {
        // Also after a settings file that could not be read, which has been reported.
        hidePanelsAndShowPreferences(main, false);
    } else if (!found.logbookFolderPresent) {
        hidePanelsAndShowPreferences(main, true);
    } else if (Ouvre_Carnet() == 2) {
        main.refillYears();
    } else {
        hidePanelsAndShowPreferences(main, true);
    }

    // The site-list window, only where the sites area offers it, and in front of the main
    // window: it opens once that one is shown.
    if (found.firstRunCompleted && Openers::has(MainOpeners::SitesWeb)) {
        a.Fen_Origine.clear();
        main.openOnceShown([] {
            app().Fen_Origine.clear();
            Openers::open(MainOpeners::SitesWeb);
        });
    }
}

void Ecran_Reduit()
{
    if (app().Main_Height >= CompactBelowHeight)
        return;
    W_Main &main = *W_Main::instance();
    Anchors &anchors = main.anchors();
    auto set = [&anchors](QWidget *w, int top, int height) {
        anchors.place(w, QRect(w->x(), top, w->width(), height));
    };
    QWidget *flights = main.Lst_Vol();
    set(flights, flights->y(), 128);
    set(main.wPanel(), 187, 343);
    set(main.Lst_Voiles(), 289, 80);
    set(main.CanChart(), 376, 116);
    set(main.gpRd(), 500, main.gpRd()->height());
}
