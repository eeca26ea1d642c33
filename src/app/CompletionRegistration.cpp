#include "app/CompletionRegistration.h"

#include "app/Openers.h"
#include "flight/FlightSteps.h"
#include "flight/W_HTMLVisu.h"
#include "logbook/Rebuild.h"

void registerCompletionSteps()
{
    registerFlightSteps();
    registerRebuildStep();
    Openers::add(QStringLiteral("W_HTMLVisu"), std::function<void()>(openFlightView));
    // The track readers are registered by the track preview (registerTrackPreview), whose
    // "Trace_Ordi" step shows what they read; until then a recent track entry is refused with a
    // message rather than leaving a wait window with nothing to run.
}
