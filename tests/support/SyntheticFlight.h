#pragma once

#include <QString>

// A deterministic, realistic IGC flight: ground fixes, then thermals (drifting circles of
// 60 m radius climbing 1 to 3 m/s) and glides (35 km/h, -1.2 m/s), landing and ground fixes
// again. Fixes are written at the given rate; B times have one-second resolution, so above
// 1 Hz several fixes share a second. Extension columns (FXA, SIU) make each B record 41 long.
struct SyntheticFlight
{
    int hours = 1;
    int fixesPerSecond = 1;
    int startUtc = 9 * 3600; // seconds after midnight UTC
    double latitude = 45.8;  // take-off
    double longitude = 6.4;

    QString igc() const;
};
