#pragma once

#include "Rules.h"
#include "Sphere.h"

namespace points {

// The best closed route: three corners a < b < c in track order, and the start and end fixes
// (start <= a, end >= c) that lie closest together.
struct TriangleRoute
{
    bool found = false;
    int start = 0, a = 0, b = 0, c = 0, end = 0;
    double perimeter = 0; // km
    double gap = 0;       // km between start and end
    bool fai = false;
    TriangleScore score;
    // False when the search gave up on a pathological track before proving its best; no
    // triangle scores more than slack points above this one.
    bool proven = true;
    double slack = 0;
};

// Exact under the rules: a best-first branch and bound over triples of fix ranges, bounded by
// the triangle inequality on the ranges' radii.
TriangleRoute bestTriangle(const std::vector<Fix> &fixes, RuleSet rules);

} // namespace points
