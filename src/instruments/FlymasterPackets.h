#pragma once

#include "instruments/IgcClosing.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The flight of an older Flymaster, sent as binary packets [id, id, L, payload, check]: a
// header (A0A0), key positions with absolute values (A1A1), groups of changes to the fix before
// (A2A2) and the end (A3A3). The serial engine keeps the packets whose check holds.

struct FlymasterDefaults
{
    QString pilot;  // when the header's pilot field is empty
    QString glider; // when the header's glider brand is empty
};

struct FlymasterDecoding
{
    std::optional<QString> igc; // the IGC text with its closing records, when a key position came
    QString partial;            // otherwise the text built so far, for the clipboard
};

// "A0A0", "A1A1", ...: each id byte in upper-case hexadecimal without leading zero.
QString flymPacketId(const QByteArray &packet);

// Decodes the stored packets in order. A header shorter than 61 payload bytes or a key position
// shorter than 17 is passed over; header texts end at their first NUL byte.
FlymasterDecoding flymDecode(const QList<QByteArray> &packets, const FlymasterDefaults &defaults,
                             const ProgramVersion &version, const QDateTime &now);

// Pressure altitude in whole metres of a pressure in tenths of a hectopascal.
int flymPressureAltitude(int pressure);
