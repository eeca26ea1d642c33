/*
 * Ends an import job on the screen: it closes the wait window, shows the outcome and refreshes the
 * window that asked. One step serves the four operations, since the origin, not the operation,
 * selects text and refresh.
 */
#include "imports/ImportCompletion.h"

#include "app/App.h"
#include "app/Openers.h"
#include "common/Outils_Dialog.h"
#include "flight/MainListHooks.h"
#include "imports/ImportResult.h"
#include "jobs/CompletionSteps.h"

void Fin_Import(WaitWindow &window)
{
    window.closeWindow();
    ImportResult result = lastImportResult();
    // The count shown comes from the application's counter and replaces the published one.
    result.stored = app().Compteur;
    const ImportEnd end = importEnd(app().Fen_Origine, result);
    if (!end.message.isEmpty())
        Message_OK(end.message);
    switch (end.refresh) {
    case ImportEnd::Refresh::SiteList: Openers::open(SiteListRefresh); break;
    case ImportEnd::Refresh::MainYears: refreshMainYears(); break;
    case ImportEnd::Refresh::None: break;
    }
}

void registerImportSteps()
{
    using namespace ImportOperations;
    for (const QString &operation : {SiteDirectory, SiteFile, Flights, Localities})
        CompletionSteps::add(operation, Fin_Import,
                             {.wait2Only = true, .closing = CompletionSteps::Closing::ByStep});
}
