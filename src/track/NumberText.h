#pragma once

#include "common/LeadingNumber.h"

#include <QStringView>

#include <cmath>
#include <limits>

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
