#include "tools/PrefsSteps.h"

#include "app/App.h"
#include "app/Outils_Prefs.h"
#include "common/Outils_Dialog.h"
#include "jobs/CompletionSteps.h"
#include "jobs/JobRunner.h"
#include "main/W_Main.h"
#include "tools/LogbookChoice.h"
#include "tools/W_Pref.h"

#include <QDir>
#include <QFileInfo>

namespace {
void refillMainYears()
{
    if (W_Main *main = W_Main::ifOpen())
        main->refillYears();
}

// The move is over, whole or not: the logbook is opened where its file now is.
void logbookMoved(WaitWindow &)
{
    App &a = app();
    const QString error = JobRunner::lastError();
    if (!error.isEmpty()) {
        Message_OK(error);
        // A logbook leaves its folder only once its copy is whole: while it is still there, the
        // move did not carry it, and it opens where it was.
        if (QFileInfo(QDir(a.WpathDb).filePath(a.db_Name)).isFile()) {
            if (switchLogbook(a, a.WpathDb, a.db_Name))
                refillMainYears();
            return;
        }
    }
    if (W_Pref *pref = W_Pref::ifOpen())
        pref->Trans_Retour();
    else if (!Retour_Transfert_Carnet(refillMainYears))
        Message_OK(a.db_Name + QStringLiteral(" ") + a.T(483));
}
} // namespace

void registerPrefsSteps()
{
    CompletionSteps::Options options;
    options.handlesJobError = true;
    CompletionSteps::add(QStringLiteral("DropTransfert"), logbookMoved, options);
}
