#include "airspace/AirspaceEntries.h"

#include "airspace/W_OpenGeo.h"
#include "app/Openers.h"
#include "app/RecentFiles.h"
#include "jobs/CompletionSteps.h"
#include "main/W_Main.h"

void registerAirspace()
{
    Openers::add(MainOpeners::OpenGeo, std::function<void()>([] { W_OpenGeo::showWindow(); }));
    setAirspaceFileOpener([](const QString &file) { W_OpenGeo::showWindow()->Open_Dbz(file); });
    CompletionSteps::Options options;
    options.wait2Only = true;
    CompletionSteps::add(
        QStringLiteral("Decode_OA"),
        [](WaitWindow &) {
            if (W_OpenGeo *w = W_OpenGeo::ifOpen())
                w->Retour_Decodage();
        },
        options);
}
