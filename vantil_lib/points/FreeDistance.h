#pragma once

#include "Sphere.h"

#include <vector>

namespace points {

// The longest route along the track from a start through turnpoints to an end, each fix later
// than or equal to the one before, for 1, 2 and 3 turnpoints.
struct FreeRoute
{
    std::vector<int> fixes; // start, turnpoints, end
    double distance = 0;    // km
};

// result[t - 1] is the best route through t turnpoints, t = 1..3. Exact: a dynamic programme
// whose inner maximum skips blocks of fixes that provably cannot win.
std::vector<FreeRoute> bestFreeRoutes(const std::vector<Fix> &fixes);

} // namespace points
