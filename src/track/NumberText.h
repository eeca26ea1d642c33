#pragma once

#include <QStringView>

#include <cmath>
#include <limits>

// The decimal number at the start of a text, with a point as decimal mark: leading blanks
// and one sign are allowed; a text that does not begin with a number reads as 0.
inline double leadingNumber(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    double value = 0;
    bool digits = false;
    while (i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
        value = value * 10 + (s[i].unicode() - '0');
        digits = true;
        ++i;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        double scale = 0.1;
        while (i < n && s[i].unicode() >= '0' && s[i].unicode() <= '9') {
            value += (s[i].unicode() - '0') * scale;
            scale /= 10;
            digits = true;
            ++i;
        }
    }
    if (!digits)
        return 0;
    return negative ? -value : value;
}

// A double as a 32-bit integer, fraction dropped toward zero. Out-of-range values clamp and
// NaN gives 0: the plain conversion of those is undefined in C++.
inline int toInt32Trunc(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A whole number of seconds or metres held in 64 bits, as a 32-bit integer with clamping.
inline int toInt32Clamp(long long v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
