#include "FreeDistance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace points {
namespace {
std::vector<FreeRoute> bestRoutesOf(const std::vector<Fix> &f)
{
    const int n = static_cast<int>(f.size());
    std::vector<FreeRoute> routes(3);
    if (n == 0)
        return routes;
    const RangeTree tree(f);
    const auto &nodes = tree.nodes;

    // legs[k][j]: the longest route of k legs ending at fix j; from[k][j]: the fix it came from.
    constexpr int MaxLegs = 4;
    std::vector<std::vector<double>> legs(MaxLegs + 1, std::vector<double>(static_cast<size_t>(n), 0.0));
    std::vector<std::vector<int>> from(MaxLegs + 1, std::vector<int>(static_cast<size_t>(n), 0));
    std::vector<double> rangeBest(nodes.size());
    std::vector<int> stack;

    for (int k = 1; k <= MaxLegs; ++k) {
        const std::vector<double> &prev = legs[static_cast<size_t>(k - 1)];
        std::vector<double> &cur = legs[static_cast<size_t>(k)];
        std::vector<int> &back = from[static_cast<size_t>(k)];
        // Children come after their parent in the tree.
        for (size_t id = nodes.size(); id-- > 0;) {
            const RangeTree::Node &node = nodes[id];
            rangeBest[id] = node.left < 0 ? prev[static_cast<size_t>(node.lo)]
                                          : std::max(rangeBest[static_cast<size_t>(node.left)], rangeBest[static_cast<size_t>(node.right)]);
        }
        int lastFrom = 0;
        for (int j = 0; j < n; ++j) {
            const Fix &end = f[static_cast<size_t>(j)];
            double best = prev[static_cast<size_t>(j)];
            int arg = j;
            // The previous fix's choice is usually nearly as good here: a strong first bound.
            const double guess = prev[static_cast<size_t>(lastFrom)] + distanceKm(f[static_cast<size_t>(lastFrom)], end);
            if (guess > best) {
                best = guess;
                arg = lastFrom;
            }
            stack.assign(1, 0);
            while (!stack.empty()) {
                const RangeTree::Node &node = nodes[static_cast<size_t>(stack.back())];
                const double bound = rangeBest[static_cast<size_t>(stack.back())]
                    + distanceKm(f[static_cast<size_t>(node.centre)], end) + node.radius + BoundSlackKm;
                stack.pop_back();
                if (node.lo > j || bound <= best)
                    continue;
                if (node.left < 0) {
                    const double v = prev[static_cast<size_t>(node.lo)] + distanceKm(f[static_cast<size_t>(node.lo)], end);
                    if (v > best) {
                        best = v;
                        arg = node.lo;
                    }
                    continue;
                }
                // The later half is nearer in time and often the better one: look at it first.
                stack.push_back(node.left);
                stack.push_back(node.right);
            }
            cur[static_cast<size_t>(j)] = best;
            back[static_cast<size_t>(j)] = arg;
            lastFrom = arg;
        }
    }
    for (int t = 1; t <= 3; ++t) {
        const int k = t + 1;
        const std::vector<double> &cur = legs[static_cast<size_t>(k)];
        int end = static_cast<int>(std::max_element(cur.begin(), cur.end()) - cur.begin());
        FreeRoute &r = routes[static_cast<size_t>(t - 1)];
        r.distance = cur[static_cast<size_t>(end)];
        r.fixes.assign(static_cast<size_t>(k + 1), 0);
        int at = end;
        for (int step = k; step >= 1; --step) {
            r.fixes[static_cast<size_t>(step)] = at;
            at = from[static_cast<size_t>(step)][static_cast<size_t>(at)];
        }
        r.fixes[0] = at;
    }
    return routes;
}

} // namespace

std::vector<FreeRoute> bestFreeRoutes(const std::vector<Fix> &fixes)
{
    // A run of fixes at one place serves a route as its first fix does, since a route may use
    // a fix twice: score the places, then name each by its first fix.
    std::vector<Fix> places;
    std::vector<int> first;
    places.reserve(fixes.size());
    first.reserve(fixes.size());
    for (size_t i = 0; i < fixes.size(); ++i) {
        if (i == 0 || fixes[i].lat != fixes[i - 1].lat || fixes[i].lon != fixes[i - 1].lon) {
            places.push_back(fixes[i]);
            first.push_back(static_cast<int>(i));
        }
    }
    std::vector<FreeRoute> routes = bestRoutesOf(places);
    for (FreeRoute &r : routes)
        for (int &i : r.fixes)
            i = first[static_cast<size_t>(i)];
    return routes;
}

} // namespace points
