/*
 * Connects the airspace window to the rest of the program through registered callbacks: one shows
 * the window, one hands it a recent file, and one takes the end of the decoding job. The last
 * works only on a window that is already open.
 */
#include "airspace/AirspaceEntries.h"

#include "airspace/W_OpenGeo.h"
#include "app/Openers.h"
#include "app/RecentFiles.h"
#include "common/Outils_Dialog.h"
#include "jobs/CompletionSteps.h"
#include "jobs/JobRunner.h"
#include "main/W_Main.h"

void registerAirspace()
{
    Openers::add(MainOpeners::OpenGeo, std::function<void()>([] { W_OpenGeo::showWindow(); }));
    setAirspaceFileOpener([](const QString &file) { W_OpenGeo::showWindow()->Open_Dbz(file); });
    CompletionSteps::Options options;
    options.wait2Only = true;
    options.handlesJobError = true;
    CompletionSteps::add(
        QStringLiteral("Decode_OA"),
        [](WaitWindow &) {
            W_OpenGeo *w = W_OpenGeo::ifOpen();
            // The error is shown even when the window has been closed meanwhile.
            if (const QString error = JobRunner::lastError(); !error.isEmpty()) {
                if (w)
                    w->Hide_Wait();
                Message_OK(error);
            } else if (w) {
                w->Retour_Decodage();
            }
        },
        options);
}
