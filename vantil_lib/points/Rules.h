#pragma once

#include <string>

// The contest rules the scorer applies: XContest's for the league "XC", the French federation's
// distance contest for every other league.
namespace points {

enum class RuleSet { XContest, FFVL };

inline RuleSet rulesFor(const std::string &league)
{
    return league == "XC" ? RuleSet::XContest : RuleSet::FFVL;
}

// Under the FFVL rules a triangle whose start and end lie this close scores its whole perimeter.
constexpr double FfvlFreeGapKm = 3.0;

// A closed route's score under the rules: the distance it counts and its points.
struct TriangleScore
{
    bool valid = false;
    double distance = 0; // km
    double points = 0;
};

// A triangle of perimeter p (km) whose start and end lie gap km apart; fai when every side is at
// least 28 % of the perimeter. Also used with upper bounds of p and a lower bound of gap, for
// which it gives an upper bound of the points: it only grows with p and only shrinks with gap.
inline TriangleScore scoreTriangle(RuleSet rules, double p, double gap, bool fai)
{
    TriangleScore s;
    if (p <= 0)
        return s;
    if (rules == RuleSet::FFVL) {
        // Closed within 3 km or 5 % of the perimeter, whichever is larger; a gap over 3 km is
        // taken off the distance.
        const double allowed = p * 0.05 > FfvlFreeGapKm ? p * 0.05 : FfvlFreeGapKm;
        if (gap > allowed)
            return s;
        s.valid = true;
        s.distance = gap > FfvlFreeGapKm ? p - gap : p;
        s.points = s.distance * (fai ? 1.4 : 1.2);
        return s;
    }
    // XContest: closed within 20 % of the perimeter, the gap taken off the distance; closed
    // within 5 % scores higher.
    if (gap > 0.2 * p)
        return s;
    s.valid = true;
    s.distance = p - gap;
    const bool closed = gap <= 0.05 * p;
    s.points = s.distance * (fai ? (closed ? 1.6 : 1.4) : (closed ? 1.4 : 1.2));
    return s;
}

constexpr double FaiSideShare = 0.28;

} // namespace points
