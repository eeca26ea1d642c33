#pragma once

#include "jobs/Job.h"

#include <QString>

#include <memory>

class ReversaleParamFile;

// What the settings window reaches of the Reversale card that the flight window shows: the
// parameter file of the shared card-access object and the card's root folder. Kept in this one
// place so that the window does not depend on how the card object is found.
namespace ReversaleParamLink {

// The shared card's parameter file; null while no card has been read.
ReversaleParamFile *sharedFile();
// The root folder of the shared card, looked up anew; empty when the card is no longer there.
QString cardRoot();
// Makes `file`, read from the card at `root`, the shared one (the card reading does it).
void share(std::shared_ptr<ReversaleParamFile> file, const QString &root);

// How long the write job waits before it looks for the card (2000 ms; tests shorten it).
int writePauseMs();
void setWritePauseMs(int ms);

} // namespace ReversaleParamLink

// The job that writes the settings to the card: after the pause it looks for the card again and
// replaces PARAM.VGP with the shared block; no card found makes VGP_Write false.
class ParamWriteJob : public Job
{
protected:
    void Event_Run() override;
};
