#include "common/LeadingNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {
bool isDigit(QStringView text, qsizetype k)
{
    return k < text.size() && text[k] >= u'0' && text[k] <= u'9';
}
} // namespace

double leadingNumber(QStringView text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Whole numbers, which are most of what is read (record columns), are summed directly;
    // anything with a fraction or an exponent goes through the exact conversion.
    double whole = 0;
    qsizetype digits = 0;
    while (isDigit(text, i)) {
        whole = whole * 10 + (text[i].unicode() - u'0');
        ++i;
        ++digits;
    }
    bool exact = digits <= 15;
    if (i < n && text[i] == u'.' && (digits > 0 || isDigit(text, i + 1))) {
        ++i;
        while (isDigit(text, i)) {
            ++i;
            ++digits;
        }
        exact = false;
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype k = i + 1;
        if (k < n && (text[k] == u'+' || text[k] == u'-'))
            ++k;
        if (isDigit(text, k)) {
            while (isDigit(text, k))
                ++k;
            i = k;
            exact = false;
        }
    }
    if (exact)
        return negative ? -whole : whole;
    // The number is ASCII digits, a point and an exponent: converted from bytes, without the
    // allocations of a string conversion (waypoint files read thousands of them). The sign is
    // applied afterwards, as from_chars takes no "+".
    const qsizetype digitsStart = start + (text[start] == u'+' || text[start] == u'-' ? 1 : 0);
    const qsizetype length = i - digitsStart;
    char small[64];
    std::string large;
    char *bytes = small;
    if (length > qsizetype(sizeof small)) {
        large.resize(static_cast<size_t>(length));
        bytes = large.data();
    }
    for (qsizetype k = 0; k < length; ++k)
        bytes[k] = static_cast<char>(text[digitsStart + k].unicode());
    double value = 0;
    const auto [end, error] = std::from_chars(bytes, bytes + length, value);
    if (error != std::errc() || end != bytes + length || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

int leadingInt(QStringView text)
{
    const double value = leadingNumber(text);
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}
