#include "jobs/TrackReadingJobs.h"

#include "app/App.h"
#include "jobs/TrackReaders.h"
#include "track/TraceIGC.h"

namespace {
// Shorter texts are empty or cut-off files; they are not worth a decoder's time.
constexpr qsizetype DecodableLength = 100;

// The new track goes to the application object as a whole, once it is complete.
void publish(std::shared_ptr<TraceIGC> track)
{
    app().Thread_Trace = std::move(track);
}
} // namespace

void Lit_Trace::Event_Run()
{
    auto track = std::make_shared<TraceIGC>();
    track->ficIGC = sTrace;
    track->fOrigine = fTrace;
    if (sTrace.size() > DecodableLength)
        track->Decode_IGC(true);
    publish(std::move(track));
}

void Lit_GPX::Event_Run()
{
    auto track = std::make_shared<TraceIGC>();
    track->ficGPX = sTrace;
    track->fOrigine = fTrace;
    if (sTrace.size() > DecodableLength) {
        track->Decode_GPX(true);
        if (track->Decodage)
            track->Encode_IGC();
    }
    publish(std::move(track));
}

void registerTrackReadingJobs()
{
    registerTrackReader(QStringLiteral("IGC"), [](const QString &text, const QString &file) {
        return std::make_unique<Lit_Trace>(text, file);
    });
    registerTrackReader(QStringLiteral("GPX"), [](const QString &text, const QString &file) {
        return std::make_unique<Lit_GPX>(text, file);
    });
}
