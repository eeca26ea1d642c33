#pragma once

#include <QStringView>

// The number a text begins with, the way settings lines, fixed record columns and typed values
// are read: leading white space, one sign, digits, a "." decimal part and an exponent; what
// follows is ignored. A text that does not begin with a number reads as 0.
double leadingNumber(QStringView text);

// The same, as a 32-bit integer: the fraction is dropped toward zero and out-of-range values
// clamp.
int leadingInt(QStringView text);
