#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The start of an IGC file read cheaply from its header: the date of its HFDTE line and the
// time and place of its first B record longer than 22 characters, the time moved to the local
// time of that place when the time-zone database knows it. Where the track decoding reads the
// file's first fixes, the start is its take-off instead: the first fix its point check keeps.
// Reading stops after a few fixes.
struct IgcFirstFix
{
    std::optional<QDateTime> dHeure; // none when the file has no such B record or cannot be read
    double Latitude = 0;
    double Longitude = 0;
    int GMTOffset = 0; // minutes, local time minus UTC; 0 where dHeure is in UTC
};

// `zoneFile` is the time-zone database (the program's own by default).
IgcFirstFix Date_Entete_IGC(const QString &path, const QString &zoneFile = {});
