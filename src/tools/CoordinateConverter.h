#pragma once

#include "track/Position.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class QKeyEvent;

// The map finder's coordinate converter without its window: one position shown in three forms,
// decimal degrees (DD), degrees and decimal minutes (DMm), degrees, minutes and seconds (DMS).
// The window copies its controls into ConverterFields, lets these functions read or rewrite
// them and copies them back.

// The converter's controls by their number in the finder window: TextField(1) and TextField(2)
// hold DD latitude and longitude; 3 to 6 DMm latitude degrees, minutes, longitude degrees,
// minutes; 7 to 12 DMS latitude degrees, minutes, seconds, longitude degrees, minutes, seconds.
// The pop-ups hold the selected index of the hemisphere choices: 0 "N" or "E", 1 "S" or "W",
// -1 none.
struct ConverterFields
{
    std::array<QString, 12> texts;
    int pop_Hmm = 0; // DMm latitude: N, S
    int pop_Mmm = 0; // DMm longitude: E, W
    int pop_Hms = 0; // DMS latitude: N, S
    int pop_Mms = 0; // DMS longitude: E, W

    QString &TextField(int n) { return texts.at(static_cast<size_t>(n - 1)); }
    const QString &TextField(int n) const { return texts.at(static_cast<size_t>(n - 1)); }
};

// The three forms, as Conversion numbers them.
enum ConverterForm { FormDD = 1, FormDMm = 2, FormDMS = 3 };

// What a form's fields give: the position, or the number of the first field whose text is not
// a number of that field's kind (typed text is filtered, but pasted text is not).
struct FormReading
{
    Position position;
    int badField = 0;
};

// The number a field holds: the empty text (or blanks) is 0; otherwise the whole text, blanks
// around it aside, must be one decimal number with "." as its decimal mark, signed only where
// `withSign` (the DD fields).
std::optional<double> fieldNumber(const QString &text, bool withSign);

// Reads `form` (FormDD, FormDMm or FormDMS) from its fields and pop-ups through the Position
// setters, which do all the arithmetic: no range check, minutes and seconds of 60 or more as
// typed. Another form number reads nothing.
FormReading readForm(const ConverterFields &fields, int form);

// Writes `p` into every field (DD with four decimals and a minus sign for south and west,
// minutes with four decimals, seconds with three, whole degrees and minutes without decimals;
// "." always) and into the pop-ups ("N"/"S" and "E"/"W"; another letter leaves them). Minutes
// or seconds below 60 that round to 60 carry into the unit above, so 45.9999999 shows as
// 46 0.0000 and 46 0 0.000; values of 60 or more that came in typed are shown as they are.
void fillFields(ConverterFields &fields, const Position &p);

// A value written with `decimals` decimals: "." as decimal mark, no group separators, a minus
// sign only when the written value is not zero, "0" for a zero whole part.
QString maskedNumber(double value, int decimals);

// The item a hemisphere pop-up shows at `index`.
QString latitudeItem(int index);  // "N", "S", or "" for none
QString longitudeItem(int index); // "E", "W", or "" for none

// The six lines put on the clipboard when the finder closes, built from the fields as shown;
// `text(row)` gives a row of the text table in the current language.
QString converterClipboardText(const ConverterFields &fields, const std::function<QString(int row)> &text);

// What a key pressed in a converter field does. The fields take digits, "." ("-" too where
// `withSign`), Backspace and the left and right arrows; Enter, Return and Tab convert. Modifier
// keys alone and shortcuts with Control (copy, paste, undo ...) go to the field untouched.
enum class ConverterKey { Refused, Converts, Types };
ConverterKey converterKey(const QKeyEvent &key, bool withSign);

// The characters the fields accept, as codes: "0123456789." ("-" added with a sign) and the
// controls 3 (Enter), 8 (Backspace), 9 (Tab), 13 (Return), 28 and 29 (left and right arrows).
QString converterKeySet(bool withSign);
