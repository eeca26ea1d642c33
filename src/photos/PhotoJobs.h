#pragma once

#include "jobs/Job.h"
#include "photos/ExifTool.h"

#include <QDateTime>
#include <QString>

// The three photo jobs. Each takes its inputs from the application object when it is made (on
// the main thread) and leaves its list in App::Images_Tb; the wait window's completion step
// reads it once the end flag is set. None touches a window. Event_Run is public so that a test
// can run the work on its own thread.

// The positions of the photos of the flight's photo folder (App::Images_Folder).
class Photos_Tb : public Job
{
public:
    Photos_Tb();

    void Event_Run() override;

private:
    QString folder;
};

// The dates and thumbnails of the photos of the chosen folder (App::Images_Vig_Folder).
class Vignette_Tb : public Job
{
public:
    Vignette_Tb();

    void Event_Run() override;

private:
    QString folder;
};

// Geotags the chosen folder's photos against the flight's "trace.igc" and copies the ones this
// run tagged into the flight's photo folder. App::Images_Tb is left alone. What the last run did
// is kept for the completion step.
class Exif_Tag : public Job
{
public:
    Exif_Tag();

    void Event_Run() override;

    // The outcome of the last run that ended (empty before any); a run without the tool names
    // the tool as failed.
    static Outils_Photo::GeotagOutcome lastOutcome();

private:
    QString flightFolder;
    QString photos;
    QString correction;
    QString zone;
};
