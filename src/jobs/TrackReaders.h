#pragma once

#include "jobs/Job.h"

#include <QString>

#include <functional>
#include <memory>

// The jobs that read a track file, by kind ("IGC", "GPX"). The track area registers its
// reading jobs at start-up; the recent-track entry and the other openers of a track file make
// their job here, so that they need not know the readers.
//
// A reader gets the file's whole text and the file's path, and leaves the track it decoded in
// App::Thread_Trace for the completion step "Trace_Ordi".
using TrackReaderMaker = std::function<std::unique_ptr<Job>(const QString &text, const QString &file)>;

// Registers, or replaces, the reader of a kind (letter case ignored).
void registerTrackReader(const QString &kind, TrackReaderMaker maker);
bool hasTrackReader(const QString &kind);
// Removes every reader; for tests.
void clearTrackReaders();

// A new reading job for the kind, or nullptr when no reader of that kind is registered.
std::unique_ptr<Job> makeTrackReader(const QString &kind, const QString &text, const QString &file);
