#pragma once

// The one place where start-up lets each area register, once, the completion steps of its long
// jobs (CompletionSteps::add) and what the shell starts on the area's behalf: the track
// readers (registerTrackReader), the airspace window's file opener (setAirspaceFileOpener)
// and the windows and main-window members the main window calls (Openers::add, names in
// MainOpeners). An area adds one call of its own registering function here.
void registerCompletionSteps();
