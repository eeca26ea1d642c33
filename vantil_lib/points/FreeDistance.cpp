#include "FreeDistance.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace points {
namespace {
struct Block
{
    int lo = 0, hi = 0;
    int centre = 0;
    double radius = 0;
};
} // namespace

std::vector<FreeRoute> bestFreeRoutes(const std::vector<Fix> &f)
{
    const int n = static_cast<int>(f.size());
    std::vector<FreeRoute> routes(3);
    if (n == 0)
        return routes;

    const int size = std::max(16, static_cast<int>(std::sqrt(static_cast<double>(n))));
    std::vector<Block> blocks;
    for (int lo = 0; lo < n; lo += size) {
        Block b{lo, std::min(n - 1, lo + size - 1), 0, 0};
        b.centre = b.lo + (b.hi - b.lo) / 2;
        for (int i = b.lo; i <= b.hi; ++i)
            b.radius = std::max(b.radius, distanceKm(f[b.centre], f[i]));
        blocks.push_back(b);
    }
    const int nb = static_cast<int>(blocks.size());

    // legs[k][j]: the longest route of k legs ending at fix j; from[k][j]: the fix it came from.
    constexpr int MaxLegs = 4;
    std::vector<std::vector<double>> legs(MaxLegs + 1, std::vector<double>(static_cast<size_t>(n), 0.0));
    std::vector<std::vector<int>> from(MaxLegs + 1, std::vector<int>(static_cast<size_t>(n), 0));
    std::vector<double> blockBest(static_cast<size_t>(nb));
    std::vector<std::pair<double, int>> open;
    open.reserve(static_cast<size_t>(nb));

    for (int k = 1; k <= MaxLegs; ++k) {
        const std::vector<double> &prev = legs[static_cast<size_t>(k - 1)];
        std::vector<double> &cur = legs[static_cast<size_t>(k)];
        std::vector<int> &back = from[static_cast<size_t>(k)];
        for (int c = 0; c < nb; ++c)
            blockBest[static_cast<size_t>(c)] = *std::max_element(prev.begin() + blocks[static_cast<size_t>(c)].lo,
                                                                  prev.begin() + blocks[static_cast<size_t>(c)].hi + 1);
        int lastFrom = 0;
        for (int j = 0; j < n; ++j) {
            const int own = j / size;
            double best = prev[static_cast<size_t>(j)];
            int arg = j;
            // The previous fix's choice is usually nearly as good here: a strong first bound.
            if (lastFrom <= j) {
                const double v = prev[static_cast<size_t>(lastFrom)] + distanceKm(f[static_cast<size_t>(lastFrom)], f[static_cast<size_t>(j)]);
                if (v > best) {
                    best = v;
                    arg = lastFrom;
                }
            }
            for (int i = blocks[static_cast<size_t>(own)].lo; i < j; ++i) {
                const double v = prev[static_cast<size_t>(i)] + distanceKm(f[static_cast<size_t>(i)], f[static_cast<size_t>(j)]);
                if (v > best) {
                    best = v;
                    arg = i;
                }
            }
            open.clear();
            for (int c = 0; c < own; ++c) {
                const Block &b = blocks[static_cast<size_t>(c)];
                const double bound = blockBest[static_cast<size_t>(c)] + distanceKm(f[static_cast<size_t>(b.centre)], f[static_cast<size_t>(j)])
                    + b.radius + BoundSlackKm;
                if (bound > best)
                    open.emplace_back(bound, c);
            }
            std::sort(open.begin(), open.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
            for (const auto &[bound, c] : open) {
                if (bound <= best)
                    break;
                const Block &b = blocks[static_cast<size_t>(c)];
                for (int i = b.lo; i <= b.hi; ++i) {
                    const double v = prev[static_cast<size_t>(i)] + distanceKm(f[static_cast<size_t>(i)], f[static_cast<size_t>(j)]);
                    if (v > best) {
                        best = v;
                        arg = i;
                    }
                }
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

} // namespace points
