/*
 * Turns a track file's text into a running job under the stepping wait window, whose completion
 * step then shows the result. The reader is looked up first, so an unknown kind costs a message
 * and nothing else.
 */
#include "jobs/TrackReading.h"

#include "app/TextRows.h"
#include "app/Texts.h"
#include "common/Outils_Dialog.h"
#include "jobs/CompletionSteps.h"
#include "jobs/TrackReaders.h"
#include "jobs/W_Wait2.h"

bool startTrackReading(const QString &kind, const QString &text, const QString &file)
{
    std::unique_ptr<Job> job = makeTrackReader(kind, text, file);
    if (!job) {
        Message_OK(T(TextFileError));
        return false;
    }
    return W_Wait2::startStepping(std::move(job), QStringLiteral("Trace_Ordi"), TextTrackDecoding);
}

bool trackReadingAvailable()
{
    // One missing reader or the missing step is enough to answer false.
    return hasTrackReader(QStringLiteral("IGC")) && hasTrackReader(QStringLiteral("GPX"))
           && CompletionSteps::has(WaitKind::Wait2, QStringLiteral("Trace_Ordi"));
}
