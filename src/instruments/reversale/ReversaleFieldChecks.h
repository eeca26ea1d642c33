#pragma once

#include <QString>

// The checks of the settings window's numeric fields: the keys each accepts and the range its
// value must lie in. Keys are told by the codes the fields work with: Enter 3, Backspace 8,
// Tab 9, Return 13, Left arrow 28, Right arrow 29 (Up 30, Down 31 and Delete 127 are refused).
namespace ReversaleFieldChecks {

enum class Field { AlarmeDesc, Frequence, SeuilBeep, Integration, InterPoints, InterFinesse, Rdefaut };
inline constexpr Field AllFields[] = {Field::AlarmeDesc, Field::Frequence, Field::SeuilBeep, Field::Integration,
                                      Field::InterPoints, Field::InterFinesse, Field::Rdefaut};

struct Rule
{
    bool decimal;     // a real number, its first comma read as a point; else a whole number
    double low, high; // both ends are in range
    const char *hint; // shown in place of the caption while the field has the focus
    int captionRow;   // the caption's row of the text table
};
const Rule &rule(Field field);

// The keys of the decimal fields and of the whole-number fields.
QString CaracNumeriques();
QString CaracNumEntier();
QString keySet(Field field);

// The codes that move the focus on to the next control.
bool movesOn(QChar key);

// The value of the field's text as the range test reads it: its leading number (0 for a text
// that does not begin with one), whole for a whole-number field.
double value(Field field, const QString &text);
bool inRange(Field field, const QString &text);

} // namespace ReversaleFieldChecks
