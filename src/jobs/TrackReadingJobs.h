#pragma once

#include "jobs/Job.h"

// The jobs that decode the text of a track file that is not in the logbook, under the wait
// window's operation "Trace_Ordi". Each leaves a new track in App::Thread_Trace, decoded or
// not (its Decodage says which); a text of 100 characters or fewer is not decoded.
class Lit_Trace : public Job
{
public:
    Lit_Trace(QString sTrace, QString fTrace) : sTrace(std::move(sTrace)), fTrace(std::move(fTrace)) {}

protected:
    void Event_Run() override;

private:
    const QString sTrace; // the whole text of the file
    const QString fTrace; // the file it was read from
};

// The same for GPX text; a decoded GPX track also gets its IGC text.
class Lit_GPX : public Job
{
public:
    Lit_GPX(QString sTrace, QString fTrace) : sTrace(std::move(sTrace)), fTrace(std::move(fTrace)) {}

protected:
    void Event_Run() override;

private:
    const QString sTrace;
    const QString fTrace;
};

// Makes Lit_Trace and Lit_GPX the readers of IGC and GPX files.
void registerTrackReadingJobs();
