#pragma once

#include "airspace/ZoneRecords.h"

#include <QByteArray>
#include <QList>

// The two files of the Reversale card's airspace, little-endian throughout.
//
// FRIDX.bin: "VTLFRIDX", the format version (u32, 1), the zone count (u32), then per zone 96
// bytes: the offset of its outline in FRDATA.bin (u32), its point count (u32), its box
// (south, north, west, east; i32 in 1e-7 degrees), its floor and ceiling (i32 metres), its class
// (8 bytes) and its name (56 bytes, UTF-8, cut at a character boundary, padded with zeros).
//
// FRDATA.bin: "VTLFRDAT", the format version (u32, 1), then every zone's outline: per point its
// latitude and longitude (i32 in 1e-7 degrees).
struct ReverbinFiles
{
    QByteArray data;
    QByteArray index;
    int count = 0; // zones written
};

inline constexpr int ReverbinIndexEntrySize = 96;

// The card files of the zones that have an outline (zones with nothing to draw are left out).
ReverbinFiles reverbinFiles(const QList<ZA> &zones);
