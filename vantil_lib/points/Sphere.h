#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Fixes on the FAI sphere (radius 6371 km) as unit vectors, so that a great-circle distance is
// one square root and one arc sine.
namespace points {

constexpr double EarthRadiusKm = 6371.0;
constexpr double Pi = 3.14159265358979323846;

struct Fix
{
    double lat = 0; // degrees
    double lon = 0;
    double x = 0, y = 0, z = 0;
};

inline Fix makeFix(double lat, double lon)
{
    const double phi = lat * Pi / 180.0;
    const double lambda = lon * Pi / 180.0;
    return {lat, lon, std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

// Great-circle distance in km.
inline double distanceKm(const Fix &a, const Fix &b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const double half = std::sqrt(dx * dx + dy * dy + dz * dz) * 0.5;
    return 2.0 * EarthRadiusKm * std::asin(std::min(1.0, half));
}

// Bounds computed with rounded arithmetic are widened by this much so that they stay bounds.
constexpr double BoundSlackKm = 1e-9;

// Index ranges of the track in a binary tree, each with a member fix at its middle and the
// largest distance from it to any member: every fix of the range lies within that radius, so
// distances between ranges are bounded by the triangle inequality.
struct RangeTree
{
    struct Node
    {
        int lo = 0, hi = 0;       // fixes lo..hi
        int left = -1, right = -1; // children; -1 for a single fix
        int centre = 0;
        double radius = 0; // km
    };

    std::vector<Node> nodes; // nodes[0] is the whole track

    RangeTree(const std::vector<Fix> &fixes)
    {
        if (!fixes.empty()) {
            nodes.reserve(2 * fixes.size());
            build(fixes, 0, static_cast<int>(fixes.size()) - 1);
        }
    }

    double maxDistance(const std::vector<Fix> &f, const Node &a, const Node &b) const
    {
        return distanceKm(f[a.centre], f[b.centre]) + a.radius + b.radius + BoundSlackKm;
    }
    double minDistance(const std::vector<Fix> &f, const Node &a, const Node &b) const
    {
        return std::max(0.0, distanceKm(f[a.centre], f[b.centre]) - a.radius - b.radius - BoundSlackKm);
    }

private:
    int build(const std::vector<Fix> &f, int lo, int hi)
    {
        const int id = static_cast<int>(nodes.size());
        nodes.push_back({lo, hi, -1, -1, lo + (hi - lo) / 2, 0});
        if (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const int l = build(f, lo, mid);
            const int r = build(f, mid + 1, hi);
            nodes[id].left = l;
            nodes[id].right = r;
            double radius = 0;
            const Fix &c = f[nodes[id].centre];
            for (int i = lo; i <= hi; ++i)
                radius = std::max(radius, distanceKm(c, f[i]));
            nodes[id].radius = radius;
        }
        return id;
    }
};

} // namespace points
