#include "flight/FlightSteps.h"

#include "common/Outils_Dialog.h"
#include "flight/FlightImport.h"
#include "flight/MainListHooks.h"
#include "flight/W_Import.h"
#include "jobs/CompletionSteps.h"

void registerFlightSteps()
{
    // The import's end: the main list shows the new flights, the user gets the counts, and the
    // import window lists its folder against the logbook as it now stands.
    CompletionSteps::add(ImportOperation, [](WaitWindow &) {
        const ImportSummary summary = lastImportSummary();
        refreshMainYears();
        Message_OK(importEndMessage(summary));
        if (W_Import *w = W_Import::ifOpen())
            w->Ini_Folder3();
    });
}
