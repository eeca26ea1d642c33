/*
 * Scores the shared track in place on the job's side; without a track the job ends in JobFailure.
 */
#include "jobs/Scoring_Points.h"

#include "app/App.h"
#include "track/TraceIGC.h"

void Scoring_Points::Event_Run()
{
    const std::shared_ptr<TraceIGC> track = app().Thread_Trace;
    if (!track)
        throw JobFailure(QStringLiteral("Error : no track to score"));
    track->Score_Calc();
}
