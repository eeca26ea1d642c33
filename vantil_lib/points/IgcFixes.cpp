/*
 * Scans the text once: readFixes cuts it into lines, readRecord decodes the fixed columns of each
 * B line through digits, and makeFix adds the unit vector distances need.
 */
#include "IgcFixes.h"

namespace points {
namespace {
bool digits(const std::string &s, size_t from, size_t count, int &value)
{
    value = 0;
    for (size_t i = from; i < from + count; ++i) {
        const char c = s[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// "B" hhmmss DDMMmmm N|S DDDMMmmm E|W ...
bool readRecord(const std::string &line, Fix &fix)
{
    // Column 23 is the last one read, so 24 characters keep every index below in range; digits
    // checks no bounds itself.
    if (line.size() < 24 || line[0] != 'B')
        return false;
    int latDeg, latMin, lonDeg, lonMin;
    if (!digits(line, 7, 2, latDeg) || !digits(line, 9, 5, latMin) || !digits(line, 15, 3, lonDeg)
        || !digits(line, 18, 5, lonMin))
        return false;
    const char ns = line[14], ew = line[23];
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W'))
        return false;
    // Minutes come in thousandths: 47 and 30500 give 47 + 30500 / 60000 = 47.50833 degrees.
    double lat = latDeg + latMin / 60000.0;
    double lon = lonDeg + lonMin / 60000.0;
    if (lat > 90 || lon > 180)
        return false;
    if (ns == 'S')
        lat = -lat;
    if (ew == 'W')
        lon = -lon;
    fix = makeFix(lat, lon);
    return true;
}
} // namespace

std::vector<Fix> readFixes(const std::string &text)
{
    std::vector<Fix> fixes;
    fixes.reserve(text.size() / 36 + 1);
    size_t start = 0;
    std::string line;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[start] == 'B') {
            line.assign(text, start, end - start);
            Fix fix;
            if (readRecord(line, fix))
                fixes.push_back(fix);
        }
        // Steps over one line-end character; after "\r\n" the next pass finds an empty line and
        // skips it.
        start = end + 1;
    }
    return fixes;
}

} // namespace points
