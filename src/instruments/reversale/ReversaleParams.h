#pragma once

#include "instruments/reversale/Revers_P.h"

#include <QByteArray>

// The Reversale's settings as the program works with them, and the codec of the instrument's
// parameter file PARAM.VGP: a block of 50-byte slots, 1400 bytes (1300 on older cards), one
// parameter at a fixed place in each slot. Bytes are handled raw, never converted.

namespace ReversaleParams {

constexpr int SlotSize = 50;
constexpr int FullSize = 1400;
constexpr int OldSize = 1300;
constexpr int DeviceListSize = 43;
// A place of the device list that holds no device.
inline constexpr char NoDevice[] = "AAAAAAAAAA";

// Walks the block slot by slot into `record`. A text keeps at most its field's width of bytes
// (AlarmeDescente 9, IntervalleLogGPS, IntervalleFinesse and DecalageHoraire 3, FrequenceVario 4,
// SeuilBeep 5, RayonPardefaut 6, the names 10, CodeCompetition 32, Appareils 43), the bytes
// before the first zero byte, taken as Latin-1. True when every slot was decoded; false when a
// slot does not lie whole in the block or a terminated value has no zero byte before the end.
// Fields decoded before a failure keep their new values, the others their former ones. Never
// reads outside the block.
bool decode(const QByteArray &block, Revers_P &record);

// Whether `encode` accepts a block of this length: the old 1300-byte form, which it widens, or
// a block of 1400 bytes or more, which keeps its length.
bool encodable(qsizetype length);

// Writes the record's values into their places of `block`, in place: every other byte (labels,
// slots 100, 400 and 500, the bytes between the values) stays as it was. A 1300-byte block is
// widened to 1400 with the two device labels. A text longer than its field is cut to the field's
// width. A block of another length is refused (false) and
// left untouched. A choice whose value has no digit (a damaged record) leaves its byte as read.
bool encode(const Revers_P &record, QByteArray &block);

} // namespace ReversaleParams
