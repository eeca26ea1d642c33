#pragma once

#include <QString>

// Starts reading a track file under the stepping wait window: title row 211, the notice not
// to stop, operation "Trace_Ordi", a check every 500 ms. `kind` is "IGC" or "GPX", `text` the
// file's content. Refused with row 681 when no reader of that kind is registered, before any
// wait window is prepared. False also while another job runs.
bool startTrackReading(const QString &kind, const QString &text, const QString &file);

// Whether a track file can be read and shown: readers of both kinds and the "Trace_Ordi" step
// are registered.
bool trackReadingAvailable();
