#include "app/CompletionRegistration.h"

#include "flight/FlightSteps.h"
#include "tools/PrefsSteps.h"

void registerCompletionSteps()
{
    registerFlightSteps();
    registerPrefsSteps();
    // The track readers (registerTrackReadingJobs) are registered together with the track
    // preview's "Trace_Ordi" step, which shows what they read; until then a recent track entry
    // is refused with a message rather than leaving a wait window with nothing to run.
}
