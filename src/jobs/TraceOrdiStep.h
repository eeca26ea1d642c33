#pragma once

#include <functional>

// Makes the track files readable: registers the reading jobs of IGC and GPX files and the
// completion step "Trace_Ordi", which closes the wait window, reports a track that could not be
// decoded (row 50), asks whether aberrant points beyond the user's threshold are to be shown,
// and then calls `showPreview` to show App::Thread_Trace. The track preview registers itself
// here when it is built; until then no track file can be opened, and the buttons that would
// open one stay disabled.
void registerTrackPreview(std::function<void()> showPreview);
