#pragma once

#include <QString>

#include <memory>

class QTableWidgetItem;
class TraceIGC;

// What the instrument flight windows (the download window, Syride, Skytraxx, Reversale) share
// beside their own lists.

// A cell the user can select but not edit.
QTableWidgetItem *readOnlyCell(const QString &text);

// Shows an instrument's decoded track: it becomes the current track, a track with more
// outliers than the settings' threshold asks whether to leave them out, then the track preview
// opens (the flight view where the preview is not registered).
void previewInstrumentTrack(const std::shared_ptr<TraceIGC> &track);
