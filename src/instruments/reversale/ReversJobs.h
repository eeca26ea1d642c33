#pragma once

#include "jobs/Job.h"

#include <QString>

// The jobs on the Reversale's card, under the wait window. They share the card object in
// App::Thread_Rever: Revers_Carnet makes it, the two others work on it. The runner clears and
// sets the end flag around each run; the completion steps read the results from the object.

// Finds the card and reads it: a new card object goes into App::Thread_Rever at once, then the
// detection and, for a card found, its parameter file and its logbook ("Reversale").
class Revers_Carnet : public Job
{
public:
    void Event_Run() override;
};

// Writes the edited parameters (mbP) back to the card after a pause, finding the card again
// first ("ReversP_Write"). No card: nothing is written and VGP_Write is false.
class Revers_EcritVGP : public Job
{
public:
    void Event_Run() override;
    int pauseMs = 2000; // the card is left alone this long before the write
};

// Packs the card's parameter files and folders into Reversale/VGP_<pilot>.zip in the work folder
// ("Revers_Zip"). Zip_OK is false when the folder cannot be had or the archive not written.
class Revers_Zip : public Job
{
public:
    void Event_Run() override;
};

// The archive's file name for a pilot name of the card: "VGP_" + the name with its outer blanks
// removed and every character other than a letter, a digit, "_" or "-" replaced by "_", + ".zip".
QString reversZipName(const QString &pilot);
