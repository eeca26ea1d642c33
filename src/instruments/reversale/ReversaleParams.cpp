/*
 * Converts between the raw bytes of a PARAM.VGP block and the fields of a Revers_P record. Reading
 * is driven by the Slots table: decode steps through the block and hands each known slot to
 * decodeSlot. Writing does not use the table: encode names each place itself, so a field that
 * moves or is added has to be changed in both. Values that were not written keep the bytes they
 * had, which is why encode works on the block that was read.
 */
#include "instruments/reversale/ReversaleParams.h"

#include "common/LeadingNumber.h"

#include <QString>

#include <algorithm>
#include <variant>

namespace ReversaleParams {
namespace {

// Digit is one character taken as the value. Counted is one character that holds a menu position
// plus one. Text and Number run up to a zero byte, Number being parsed as an integer. Fixed takes
// exactly its width and needs no zero byte behind it.
enum class Form { Digit, Counted, Text, Number, Fixed };

struct Slot
{
    int start;
    // Counted from the start of the block, not of the slot: slot 450 has its value at 456, after
    // six leading bytes.
    int valueAt;
    Form form;
    // The member's type has to fit the form: int for Digit, Counted and Number, QString for Text
    // and Fixed. std::get throws on a mismatch, and that shows only when the slot is decoded.
    std::variant<int Revers_P::*, QString Revers_P::*> field;
    int width = 0; // the record's width of a text; for a fixed text also its bytes in the file
};

// Slot 400 carries nothing the program reads.
const Slot Slots[] = {
    {0, 4, Form::Digit, &Revers_P::Volume},
    {50, 54, Form::Text, &Revers_P::AlarmeDescente, 9},
    {100, 104, Form::Number, &Revers_P::Param100},
    {150, 154, Form::Text, &Revers_P::IntervalleLogGPS, 3},
    {200, 204, Form::Counted, &Revers_P::AmortissementVario},
    {250, 254, Form::Text, &Revers_P::IntervalleFinesse, 3},
    {300, 304, Form::Digit, &Revers_P::LogOnOff},
    {350, 354, Form::Digit, &Revers_P::GPSOnOff},
    {450, 456, Form::Text, &Revers_P::DecalageHoraire, 3},
    {500, 506, Form::Number, &Revers_P::Param500},
    {550, 556, Form::Digit, &Revers_P::FormatTrace},
    {600, 606, Form::Fixed, &Revers_P::NomDuPilote, 10},
    {650, 656, Form::Fixed, &Revers_P::NomDeVoile, 10},
    {700, 707, Form::Digit, &Revers_P::VolLibreOuMoteur},
    {750, 756, Form::Counted, &Revers_P::TypeAltitude},
    {800, 808, Form::Text, &Revers_P::FrequenceVario, 4},
    {850, 856, Form::Number, &Revers_P::IntegrationVz},
    {900, 907, Form::Text, &Revers_P::SeuilBeep, 5},
    {950, 957, Form::Digit, &Revers_P::TypeOrientation},
    {1000, 1008, Form::Counted, &Revers_P::EvoFreq},
    {1050, 1058, Form::Counted, &Revers_P::EvoInter},
    {1100, 1111, Form::Fixed, &Revers_P::CodeCompetition, 32},
    {1150, 1159, Form::Digit, &Revers_P::AvecRayonVariable},
    {1200, 1209, Form::Text, &Revers_P::RayonPardefaut, 6},
    {1250, 1259, Form::Digit, &Revers_P::SignalApprocheBalise},
    {1300, 1305, Form::Digit, &Revers_P::NbAppareils},
    {1350, 1356, Form::Fixed, &Revers_P::Appareils, DeviceListSize},
};

// Null for a start that is not in the table, such as 400; decode then steps over the slot.
const Slot *slotAt(int start)
{
    for (const Slot &slot : Slots)
        if (slot.start == start)
            return &slot;
    return nullptr;
}

// A text field's value: at most `width` bytes, up to the first zero byte.
QString fieldText(const QByteArray &bytes, int width)
{
    QByteArray kept = bytes.left(width);
    const qsizetype zero = kept.indexOf('\0');
    if (zero >= 0)
        kept.truncate(zero);
    return QString::fromLatin1(kept);
}

int numberOf(const QByteArray &text)
{
    return leadingInt(QString::fromLatin1(text));
}

// The bytes from `at` up to the first zero byte; false when the block ends before one.
bool terminated(const QByteArray &block, int at, QByteArray &text)
{
    const qsizetype zero = block.indexOf('\0', at);
    if (zero < 0)
        return false;
    text = block.mid(at, zero - at);
    return true;
}

// Text and Number look for their zero byte up to the end of the block, not of the slot, so a value
// without one of its own runs on into later slots before a text is cut to its width.
bool decodeSlot(const Slot &slot, const QByteArray &block, Revers_P &record)
{
    switch (slot.form) {
    case Form::Digit:
    case Form::Counted: {
        const int value = numberOf(block.mid(slot.valueAt, 1));
        // A counted '3' becomes position 2, and putCounted turns 2 back into '3'. A '0' becomes
        // -1, which putCounted does not write.
        record.*std::get<int Revers_P::*>(slot.field) = slot.form == Form::Counted ? value - 1 : value;
        return true;
    }
    case Form::Text:
    case Form::Number: {
        QByteArray text;
        if (!terminated(block, slot.valueAt, text))
            return false;
        if (slot.form == Form::Number)
            record.*std::get<int Revers_P::*>(slot.field) = numberOf(text);
        else
            record.*std::get<QString Revers_P::*>(slot.field) = fieldText(text, slot.width);
        return true;
    }
    case Form::Fixed:
        // The last slot just fits: 1356 + 43 = 1399 bytes of 1400.
        if (slot.valueAt + slot.width > block.size())
            return false;
        record.*std::get<QString Revers_P::*>(slot.field) = fieldText(block.mid(slot.valueAt, slot.width), slot.width);
        return true;
    }
    return false;
}

// Neither this nor putBytes checks the bounds; encode makes sure of the block's length before it
// calls them.
void clearRun(QByteArray &block, int start, int count)
{
    for (int i = start; i < start + count; ++i)
        block[i] = '\0';
}

void putBytes(QByteArray &block, int at, const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        block[at + i] = bytes[i];
}

// One byte: the value's digit. A value that has none leaves the byte as it was.
void putDigit(QByteArray &block, int at, int value)
{
    if (value >= 0 && value <= 9)
        block[at] = char('0' + value);
}

void putCounted(QByteArray &block, int at, int position)
{
    // Without this test -1 would be written as '0'. A position of 9 gives 10, which putDigit
    // leaves out as well.
    if (position >= 0)
        putDigit(block, at, position + 1);
}

// A terminated value: its 10 bytes cleared, then the text (at most `width` bytes), so that a
// zero byte follows it.
void putTerminated(QByteArray &block, int at, const QByteArray &text, int width = 9)
{
    clearRun(block, at, 10);
    putBytes(block, at, text.left(std::min(width, 9)));
}

void putTerminated(QByteArray &block, int at, const QString &text, int width)
{
    putTerminated(block, at, text.toLatin1(), width);
}

// The whole field: the text completed with zero bytes to `width`.
QByteArray whole(const QString &text, int width)
{
    QByteArray bytes = text.toLatin1().left(width);
    bytes.append(QByteArray(width - bytes.size(), '\0'));
    return bytes;
}

} // namespace

// An empty block decodes as true and changes nothing, since there is no slot to walk.
bool decode(const QByteArray &block, Revers_P &record)
{
    for (qsizetype offset = 0; offset <= block.size() - 1; offset += SlotSize) {
        // A tail shorter than a slot fails the whole block, even past 1400 bytes: with 1420 bytes
        // the slots up to 1350 are decoded, then offset 1400 returns false.
        if (offset + SlotSize > block.size())
            return false;
        if (offset >= FullSize)
            continue;
        if (const Slot *slot = slotAt(int(offset)); slot && !decodeSlot(*slot, block, record))
            return false;
    }
    return true;
}

bool encodable(qsizetype length)
{
    return length == OldSize || length >= FullSize;
}

bool encode(const Revers_P &p, QByteArray &block)
{
    if (!encodable(block.size()))
        return false;
    putDigit(block, 4, p.Volume);
    putTerminated(block, 54, p.AlarmeDescente, 9);
    putTerminated(block, 154, p.IntervalleLogGPS, 3);
    putCounted(block, 204, p.AmortissementVario);
    putTerminated(block, 254, p.IntervalleFinesse, 3);
    putDigit(block, 304, p.LogOnOff);
    putDigit(block, 354, p.GPSOnOff);
    putTerminated(block, 456, p.DecalageHoraire, 3);
    putDigit(block, 556, p.FormatTrace);
    // Twelve bytes are cleared for a name of ten, so two zero bytes follow even a name that fills
    // its field.
    clearRun(block, 606, 12);
    putBytes(block, 606, whole(p.NomDuPilote, 10));
    clearRun(block, 656, 12);
    putBytes(block, 656, whole(p.NomDeVoile, 10));
    putDigit(block, 707, p.VolLibreOuMoteur);
    putCounted(block, 756, p.TypeAltitude);
    putTerminated(block, 808, p.FrequenceVario, 4);
    putTerminated(block, 856, QByteArray::number(p.IntegrationVz));
    putTerminated(block, 907, p.SeuilBeep, 5);
    putDigit(block, 957, p.TypeOrientation);
    putCounted(block, 1008, p.EvoFreq);
    putCounted(block, 1058, p.EvoInter);
    putBytes(block, 1111, whole(p.CodeCompetition, 32));
    putDigit(block, 1159, p.AvecRayonVariable);
    putTerminated(block, 1209, p.RayonPardefaut, 6);
    putDigit(block, 1259, p.SignalApprocheBalise);

    // The places written so far end below 1300 and exist in the old form too. The device places do
    // not, so the block has to grow before the count and the list are written. The labels are 5
    // and 6 bytes long, which puts the values at 1305 and 1356.
    if (block.size() < FullSize) {
        block.append(QByteArray(FullSize - block.size(), '\0'));
        putBytes(block, 1300, "AERO:");
        putBytes(block, 1350, "NAERO:");
    }
    // With a single device only the count is written and the list keeps its bytes, which are zeros
    // in a block that was just widened.
    if (p.NbAppareils == 1) {
        block[1305] = '1';
    } else {
        putDigit(block, 1305, p.NbAppareils);
        putBytes(block, 1356, whole(p.Appareils, DeviceListSize));
    }
    return true;
}

} // namespace ReversaleParams
