#include "common/LeadingNumber.h"

#include <cmath>
#include <limits>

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
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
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
