/*
 * Wires track files to the preview: the reading jobs leave their track in App::Thread_Trace, and
 * the step registered here takes it from there once the job has ended. The step closes the wait
 * window itself, so no later path has to.
 */
#include "jobs/TraceOrdiStep.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "jobs/CompletionSteps.h"
#include "jobs/TrackReadingJobs.h"
#include "track/TraceIGC.h"

void registerTrackPreview(std::function<void()> showPreview)
{
    registerTrackReadingJobs();
    CompletionSteps::add(
        QStringLiteral("Trace_Ordi"),
        [showPreview](WaitWindow &window) {
            // The wait window is application-modal, so it goes before a message or question opens.
            window.closeWindow();
            App &a = app();
            const std::shared_ptr<TraceIGC> track = a.Thread_Trace;
            if (!track || !track->Decodage) {
                Message_OK(a.T(TextIgcDecodingProblem));
                return;
            }
            // A count equal to the threshold passes without asking: with a threshold of 5, 5
            // points ask nothing and 6 do. Either answer leads on to the preview.
            if (a.Seuil_Aberrants < track->NbPointsAberr) {
                const QString question = QString::number(track->NbPointsAberr) + QLatin1Char(' ')
                                         + a.T(TextOutliers) + QLatin1Char('\n') + a.T(TextIncludeInDisplay);
                if (Question_OK_Annuler(question))
                    track->Verif_Tb_Tot_Points(false, true);
            }
            showPreview();
        },
        CompletionSteps::Options{.wait2Only = false, .closing = CompletionSteps::Closing::ByStep});
}
