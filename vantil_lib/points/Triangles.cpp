#include "Triangles.h"

#include <cstdint>
#include <queue>
#include <unordered_map>
#include <utility>

namespace points {
namespace {

class TriangleSearch
{
public:
    TriangleSearch(const std::vector<Fix> &fixes, RuleSet rules) : f(fixes), tree(fixes), rules(rules) {}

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
        open.push({bound(0, 0, 0), 0, 0, 0});
        while (!open.empty()) {
            const Open top = open.top();
            open.pop();
            if (top.bound <= best.score.points)
                break;
            const RangeTree::Node &A = tree.nodes[static_cast<size_t>(top.a)];
            const RangeTree::Node &B = tree.nodes[static_cast<size_t>(top.b)];
            const RangeTree::Node &C = tree.nodes[static_cast<size_t>(top.c)];
            const int la = A.hi - A.lo, lb = B.hi - B.lo, lc = C.hi - C.lo;
            if (la == 0 && lb == 0 && lc == 0) {
                evaluate(A.lo, B.lo, C.lo, best);
                continue;
            }
            // Split the widest range in two.
            int which = 0;
            if (lb > la && lb >= lc)
                which = 1;
            else if (lc > la && lc > lb)
                which = 2;
            const RangeTree::Node &wide = which == 0 ? A : which == 1 ? B : C;
            for (const int child : {wide.left, wide.right}) {
                const int a = which == 0 ? child : top.a;
                const int b = which == 1 ? child : top.b;
                const int c = which == 2 ? child : top.c;
                if (!ordered(a, b, c))
                    continue;
                const double ub = bound(a, b, c);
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

    double bound(int ia, int ib, int ic)
    {
        const RangeTree::Node &A = node(ia), &B = node(ib), &C = node(ic);
        const double ab = tree.maxDistance(f, A, B);
        const double bc = tree.maxDistance(f, B, C);
        const double ca = tree.maxDistance(f, C, A);
        const double p = ab + bc + ca;
        const double gap = A.hi < C.lo ? closestEnds(A.hi, C.lo).first : 0.0;
        const double shortest = std::min(ab, std::min(bc, ca));
        const double faiP = std::min(p, shortest / FaiSideShare);
        const TriangleScore flat = scoreTriangle(rules, p, gap, false);
        const TriangleScore fai = scoreTriangle(rules, faiP, gap, true);
        return std::max(flat.valid ? flat.points : 0.0, fai.valid ? fai.points : 0.0);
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
    // over pairs of ranges, remembered per (x, y).
    std::pair<double, std::pair<int, int>> closestEnds(int x, int y)
    {
        const std::uint64_t key = (static_cast<std::uint64_t>(x) << 32) | static_cast<std::uint32_t>(y);
        if (const auto it = gaps.find(key); it != gaps.end())
            return it->second;
        double best = distanceKm(f[static_cast<size_t>(x)], f[static_cast<size_t>(y)]);
        std::pair<int, int> ends{x, y};
        closest(0, 0, x, y, best, ends);
        const auto result = std::make_pair(best, ends);
        gaps.emplace(key, result);
        return result;
    }

    void closest(int ii, int ij, int x, int y, double &best, std::pair<int, int> &ends) const
    {
        const RangeTree::Node &I = node(ii), &J = node(ij);
        if (I.lo > x || J.hi < y)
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
            closest(first, ij, x, y, best, ends);
            closest(second, ij, x, y, best, ends);
        } else {
            first = J.left;
            second = J.right;
            if (tree.minDistance(f, I, node(second)) < tree.minDistance(f, I, node(first)))
                std::swap(first, second);
            closest(ii, first, x, y, best, ends);
            closest(ii, second, x, y, best, ends);
        }
    }
};

} // namespace

TriangleRoute bestTriangle(const std::vector<Fix> &fixes, RuleSet rules)
{
    return TriangleSearch(fixes, rules).run();
}

} // namespace points
