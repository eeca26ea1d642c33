#pragma once

#include "jobs/Job.h"

// Scores App::Thread_Trace with the outside scorer: its contest (Score_Type) is set and its
// ScoreJSON emptied by the starter; the scorer's answer, or an error text beginning with
// "Error : ", is left in ScoreJSON for the completion step.
class Scoring_Points : public Job
{
protected:
    void Event_Run() override;
};
