#include "app/CompletionRegistration.h"

#include "app/Openers.h"
#include "flight/FlightSteps.h"
#include "flight/W_HTMLVisu.h"
#include "logbook/Rebuild.h"
#include "main/W_Main.h"
#include "tools/PrefsSteps.h"
#include "tools/W_About.h"
#include "tools/W_Notif.h"
#include "tools/W_Pilote.h"
#include "tools/W_SQL.h"

void registerCompletionSteps()
{
    registerFlightSteps();
    registerRebuildStep();
    registerPrefsSteps();

    Openers::add(MainOpeners::FlightView, std::function<void()>(openFlightView));
    Openers::add(MainOpeners::About, std::function<void()>([] { W_About::instance()->exec(); }));
    Openers::add(MainOpeners::SQL, std::function<void()>([] {
        W_SQL *w = W_SQL::instance();
        w->show();
        w->raise();
    }));
    Openers::add(MainOpeners::Notif, std::function<void()>([] { W_Notif::instance()->Event_Open(); }));
    Openers::add(MainOpeners::Pilote, std::function<void()>([] { W_Pilote::instance()->exec(); }));
    // The track readers are registered by the track preview (registerTrackPreview), whose
    // "Trace_Ordi" step shows what they read; until then a recent track entry is refused with a
    // message rather than leaving a wait window with nothing to run.
}
