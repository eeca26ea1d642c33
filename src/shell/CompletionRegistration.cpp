/*
 * Fills the start-up tables in one pass: each area's registering function is called first, then
 * the openers that need a few lines of their own are added. The openers are stored as functions
 * and run only when asked for by their MainOpeners name. Their windows are therefore fetched at
 * opening time, and registering creates none of them.
 */
#include "shell/CompletionRegistration.h"

#include "airspace/AirspaceEntries.h"
#include "app/Openers.h"
#include "calendar/W_Cal.h"
#include "export/W_Export.h"
#include "export/W_Kml.h"
#include "common/Outils_Web.h"
#include "flight/FlightSteps.h"
#include "flight/W_HTMLVisu.h"
#include "imports/ImportStarters.h"
#include "flight/W_TraceOrdi.h"
#include "instruments/InstrumentWindows.h"
#include "instruments/skytraxx/SkytraxxEntries.h"
#include "kml/KmlEntries.h"
#include "instruments/reversale/ReversaleEntries.h"
#include "instruments/reversale/W_ReverParam.h"
#include "logbook/Rebuild.h"
#include "mail/MainMailTab.h"
#include "mail/W_VisuGPS.h"
#include "photos/PhotoEntries.h"
#include "main/W_Main.h"
#include "stats/StatsEntries.h"
#include "tools/PrefsSteps.h"
#include "tools/W_About.h"
#include "tools/W_HTMLFinder.h"
#include "tools/W_Notif.h"
#include "tools/W_Pilote.h"
#include "tools/W_SQL.h"
#include "tools/WebToolWindows.h"
#include "sites/SiteEntries.h"
#include "waypoints/WaypointEntries.h"

void registerCompletionSteps()
{
    registerFlightSteps();
    registerRebuildStep();
    registerPrefsSteps();
    registerStatistics();
    registerMainMailTab();
    registerWebTools();
    registerOnlineViewer();
    registerMapFinder();
    registerCalendar();
    registerInstruments();
    registerSkytraxx();
    registerImports();
    registerTrackPreviewAndScoring();
    registerExport();
    registerKml();
    registerKmlWindow();
    registerAirspace();
    registerReversaleCard();
    registerReverParam();
    registerSites();
    registerWaypointManager();
    registerPhotos();

    Openers::add(MainOpeners::FlightView, std::function<void()>(openFlightView));
    // exec() holds the caller until the dialog is closed, as for Pilote below, whereas the SQL
    // opener returns at once and raises its window in case it was already open behind another.
    Openers::add(MainOpeners::About, std::function<void()>([] { W_About::instance()->exec(); }));
    Openers::add(MainOpeners::SQL, std::function<void()>([] {
        W_SQL *w = W_SQL::instance();
        w->show();
        w->raise();
    }));
    // The news come after the start-up, whenever their request answers: the window does not
    // wait in a loop of its own inside that answer.
    Openers::add(MainOpeners::Notif, std::function<void()>([] {
        // The text is handed over before the window is shown. The qualified call makes sure that
        // QDialog's own open() runs, which returns immediately.
        W_Notif *w = W_Notif::instance();
        w->start(Outils_Web::Texte_Notification);
        w->QDialog::open();
    }));
    Openers::add(MainOpeners::Pilote, std::function<void()>([] { W_Pilote::instance()->exec(); }));
}
