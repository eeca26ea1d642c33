#pragma once

#include <QString>

#include <memory>

class TraceIGC;

// Reading the track files that the file-list windows bring into the logbook. A text of 100
// characters or fewer is never decoded.

// The whole file as text; false when it cannot be opened.
bool readTrackText(const QString &path, QString &text);

// Header readings into a window's scratch track, refilled each time. True when the take-off
// fix was reached: the take-off date, place and header texts are then set. For a GPX file
// that gives none, `undated` tells whether it was a track without times.
bool Decodage_En_Tete(TraceIGC &trace, const QString &path);
bool Decodage_En_Tete_GPX(TraceIGC &trace, const QString &path, bool *undated = nullptr);

// True when `name` is read as an IGC file (".IGC" anywhere) or a GPX file (ends in ".gpx").
bool isIgcName(const QString &name);
bool isGpxName(const QString &name);

// The full decoding of one file into a new track, by the ending of its name: IGC, or GPX
// with the default pilot and glider. A GPX track is the decoding of the IGC text that the
// logbook will keep, so it is exactly the flight that reopens; one whose text does not
// decode again is refused. Empty when the file gives no usable track; `undated` then tells
// whether it was a track without times.
struct TrackDefaults
{
    QString pilot;
    QString glider;
};
std::unique_ptr<TraceIGC> Decodage_Complet(const QString &path, const TrackDefaults &defaults,
                                           bool *undated = nullptr);
