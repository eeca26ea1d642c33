#include "app/CompletionRegistration.h"

void registerCompletionSteps()
{
    // No area has steps of its own yet: the logbook rebuild runs its step from its own timer.
}
