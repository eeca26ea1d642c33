#include "Triangles.h"

#include <cstdint>
#include <queue>
#include <unordered_map>
#include <utility>

namespace points {
namespace {

constexpr long MaxSteps = 2'000'000;
constexpr size_t MaxOpen = 3'000'000;

class TriangleSearch
{
public:
    TriangleSearch(const std::vector<Fix> &fixes, RuleSet rules) : f(fixes), tree(fixes), rules(rules) {}

    // A triangle to start from: its points prune the search from the outset.
    const TriangleRoute *seed = nullptr;

    TriangleRoute run()
    {
        TriangleRoute best;
        if (f.size() < 3)
            return best;
        struct Open
        {
            double bound;
            int a, b, c;
            bool operator<(const Open &o) const { return bound < o.bound; }
        };
        std::priority_queue<Open> open;
        if (seed)
            evaluate(seed->a, seed->b, seed->c, best);
        open.push({bound(0, 0, 0, best.score.points), 0, 0, 0});
        long steps = 0;
        while (!open.empty()) {
            const Open top = open.top();
            open.pop();
            if (top.bound <= best.score.points)
                break;
            // A track that circles in one place for hours holds countless triangles within
            // centimetres of each other; past this much work, the best found so far stands.
            if (++steps > MaxSteps || open.size() > MaxOpen) {
                best.proven = false;
                best.slack = top.bound - best.score.points;
                break;
            }
            const RangeTree::Node &A = tree.nodes[static_cast<size_t>(top.a)];
            const RangeTree::Node &B = tree.nodes[static_cast<size_t>(top.b)];
            const RangeTree::Node &C = tree.nodes[static_cast<size_t>(top.c)];
            const int la = A.hi - A.lo, lb = B.hi - B.lo, lc = C.hi - C.lo;
            if (la == 0 && lb == 0 && lc == 0) {
                evaluate(A.lo, B.lo, C.lo, best);
                continue;
            }
            // Split the range that loosens the bound most: the one with the largest radius;
            // among ranges of one place, the widest.
            const auto looseness = [](const RangeTree::Node &n, int width) {
                return width == 0 ? -1.0 : n.radius + 1e-12 * width;
            };
            const double wa = looseness(A, la), wb = looseness(B, lb), wc = looseness(C, lc);
            int which = 0;
            if (wb > wa && wb >= wc)
                which = 1;
            else if (wc > wa && wc > wb)
                which = 2;
            const RangeTree::Node &wide = which == 0 ? A : which == 1 ? B : C;
            for (const int child : {wide.left, wide.right}) {
                const int a = which == 0 ? child : top.a;
                const int b = which == 1 ? child : top.b;
                const int c = which == 2 ? child : top.c;
                if (!ordered(a, b, c))
                    continue;
                const double ub = bound(a, b, c, best.score.points, A.hi, C.lo);
                if (ub > best.score.points)
                    open.push({ub, a, b, c});
            }
        }
        return best;
    }

private:
    const std::vector<Fix> &f;
    RangeTree tree;
    RuleSet rules;
    std::unordered_map<std::uint64_t, std::pair<double, std::pair<int, int>>> gaps;

    const RangeTree::Node &node(int id) const { return tree.nodes[static_cast<size_t>(id)]; }

    // Whether the ranges hold some a < b < c.
    bool ordered(int ia, int ib, int ic) const
    {
        const RangeTree::Node &A = node(ia), &B = node(ib), &C = node(ic);
        const int b = std::max(B.lo, A.lo + 1);
        if (b > B.hi)
            return false;
        return std::max(C.lo, b + 1) <= C.hi;
    }

    // An upper bound of the points of any triangle with corners in the three ranges. The gap
    // is only looked up when the corners alone could beat the best so far.
    double bound(int ia, int ib, int ic, double best, int wideX = -1, int wideY = -1)
    {
        const RangeTree::Node &A = node(ia), &B = node(ib), &C = node(ic);
        double lo[3], hi[3];
        sideRange(A, B, lo[0], hi[0]);
        sideRange(B, C, lo[1], hi[1]);
        sideRange(C, A, lo[2], hi[2]);
        const double p = hi[0] + hi[1] + hi[2];
        const double faiP = faiPerimeterBound(lo, hi);
        const auto points = [&](double gap) {
            const TriangleScore flat = scoreTriangle(rules, p, gap, false);
            const TriangleScore fai = scoreTriangle(rules, faiP, gap, true);
            return std::max(flat.valid ? flat.points : 0.0, fai.valid ? fai.points : 0.0);
        };
        const double closed = points(0.0);
        if (closed <= best || A.hi >= C.lo)
            return closed;
        return points(closestEnds(A.hi, C.lo, wideX, wideY).first);
    }

    void sideRange(const RangeTree::Node &a, const RangeTree::Node &b, double &lo, double &hi) const
    {
        const double centres = distanceKm(f[static_cast<size_t>(a.centre)], f[static_cast<size_t>(b.centre)]);
        hi = centres + a.radius + b.radius + BoundSlackKm;
        lo = std::max(0.0, centres - a.radius - b.radius - BoundSlackKm);
    }

    // The largest perimeter of an FAI triangle whose sides lie in the given ranges, 0 when none
    // can be FAI: sides s with lo <= s <= hi and every s >= k * perimeter. The perimeter is at
    // most the sum of hi and the smallest hi / k; that perimeter is reachable when the sides
    // forced up to k * perimeter still fit in it.
    static double faiPerimeterBound(const double lo[3], const double hi[3])
    {
        const double k = FaiSideShare;
        const double p = std::min(hi[0] + hi[1] + hi[2], std::min(hi[0], std::min(hi[1], hi[2])) / k);
        const double needed = std::max(lo[0], k * p) + std::max(lo[1], k * p) + std::max(lo[2], k * p);
        return needed <= p + BoundSlackKm ? p : 0.0;
    }

    void evaluate(int a, int b, int c, TriangleRoute &best)
    {
        const double ab = distanceKm(f[static_cast<size_t>(a)], f[static_cast<size_t>(b)]);
        const double bc = distanceKm(f[static_cast<size_t>(b)], f[static_cast<size_t>(c)]);
        const double ca = distanceKm(f[static_cast<size_t>(c)], f[static_cast<size_t>(a)]);
        const double p = ab + bc + ca;
        const auto [gap, ends] = closestEnds(a, c);
        const bool fai = p > 0 && std::min(ab, std::min(bc, ca)) >= FaiSideShare * p;
        TriangleScore s = scoreTriangle(rules, p, gap, false);
        bool isFai = false;
        if (fai) {
            const TriangleScore sf = scoreTriangle(rules, p, gap, true);
            if (sf.valid && sf.points >= s.points) {
                s = sf;
                isFai = true;
            }
        }
        if (s.valid && s.points > best.score.points) {
            best = {true, ends.first, a, b, c, ends.second, p, gap, isFai, s};
        }
    }

    // The closest pair of fixes i <= x, j >= y (x < y), and its distance: a branch and bound
    // over pairs of ranges, remembered per (x, y). The pairs for (x, y) are a subset of those
    // of any (x0 >= x, y0 <= y): when that wider search's closest pair is in the subset, it is
    // the answer, and in any case no pair of the subset comes closer.
    using Gap = std::pair<double, std::pair<int, int>>;
    Gap closestEnds(int x, int y, int wideX = -1, int wideY = -1)
    {
        const auto key = [](int i, int j) { return (static_cast<std::uint64_t>(i) << 32) | static_cast<std::uint32_t>(j); };
        if (const auto it = gaps.find(key(x, y)); it != gaps.end())
            return it->second;
        double floor = 0;
        if (wideX >= x && wideY >= 0 && wideY <= y) {
            if (const auto it = gaps.find(key(wideX, wideY)); it != gaps.end()) {
                const Gap &wide = it->second;
                if (wide.second.first <= x && wide.second.second >= y) {
                    gaps.emplace(key(x, y), wide);
                    return wide;
                }
                floor = wide.first;
            }
        }
        // Under the FFVL rules every gap up to 3 km scores alike: any such pair will do.
        if (rules == RuleSet::FFVL)
            floor = std::max(floor, FfvlFreeGapKm);
        double best = distanceKm(f[static_cast<size_t>(x)], f[static_cast<size_t>(y)]);
        std::pair<int, int> ends{x, y};
        closest(0, 0, x, y, floor, best, ends);
        const Gap result{best, ends};
        gaps.emplace(key(x, y), result);
        return result;
    }

    void closest(int ii, int ij, int x, int y, double floor, double &best, std::pair<int, int> &ends) const
    {
        const RangeTree::Node &I = node(ii), &J = node(ij);
        if (I.lo > x || J.hi < y || best <= floor)
            return;
        if (tree.minDistance(f, I, J) >= best)
            return;
        const bool splitI = I.hi > I.lo && (I.hi - I.lo >= J.hi - J.lo || J.hi == J.lo);
        if (!splitI && J.hi == J.lo) {
            // Both single fixes.
            const double d = distanceKm(f[static_cast<size_t>(I.lo)], f[static_cast<size_t>(J.lo)]);
            if (d < best) {
                best = d;
                ends = {I.lo, J.lo};
            }
            return;
        }
        int first, second;
        if (splitI) {
            first = I.left;
            second = I.right;
            if (tree.minDistance(f, node(second), J) < tree.minDistance(f, node(first), J))
                std::swap(first, second);
            closest(first, ij, x, y, floor, best, ends);
            closest(second, ij, x, y, floor, best, ends);
        } else {
            first = J.left;
            second = J.right;
            if (tree.minDistance(f, I, node(second)) < tree.minDistance(f, I, node(first)))
                std::swap(first, second);
            closest(ii, first, x, y, floor, best, ends);
            closest(ii, second, x, y, floor, best, ends);
        }
    }
};

} // namespace

TriangleRoute bestTriangle(const std::vector<Fix> &fixes, RuleSet rules)
{
    // The best triangle of a sample of the track is a good triangle of the whole track, found
    // quickly; starting from it, the full search discards most ranges without looking at gaps.
    constexpr size_t SampleSize = 500;
    TriangleRoute start;
    if (fixes.size() > 2 * SampleSize) {
        const size_t step = (fixes.size() + SampleSize - 1) / SampleSize;
        std::vector<Fix> sample;
        sample.reserve(fixes.size() / step + 1);
        for (size_t i = 0; i < fixes.size(); i += step)
            sample.push_back(fixes[i]);
        start = bestTriangle(sample, rules);
        if (start.found) {
            start.a *= static_cast<int>(step);
            start.b *= static_cast<int>(step);
            start.c *= static_cast<int>(step);
        }
    }
    TriangleSearch search(fixes, rules);
    if (start.found)
        search.seed = &start;
    return search.run();
}

} // namespace points
