#pragma once

#include "Sphere.h"

#include <string>
#include <vector>

namespace points {

// The positions of the B records of an IGC text, in file order. A record whose position
// columns do not hold a position is left out.
std::vector<Fix> readFixes(const std::string &text);

} // namespace points
