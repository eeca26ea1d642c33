#pragma once

#include <QString>

// Registers the completion steps of the Skytraxx reading jobs ("Skytraxx", "Skytraxx3"), which
// open the flight window on the reading, or say that the instrument's files cannot be read.
void registerSkytraxx();

// Starts the reading of a Skytraxx (instrument code 6 or 13) under the wait window; false when
// another job runs.
bool startSkytraxxReading(int code);

// What the download window does for a found Skytraxx with a caller's request: "lvol" reads its
// flights, "Wwayp" shows the waypoint writer, "Rwayp" lists its waypoint files and closes the
// download window.
void serveSkytraxx(int code, const QString &request);
