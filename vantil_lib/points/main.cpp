// points: scores a flight for a distance contest.
//
//   points <fixes.igc> <answer.json> [league]
//
// Reads the B records of the IGC file, finds the best route under the league's rules (XContest
// for "XC", the French federation's distance contest for any other code) and writes the answer
// as JSON: "drawScore" (league as given, shape, distance in km, points), "drawPoints" (start,
// turnpoints, end, each [lat, lon, index of its B record from 0]), "drawLines" (one leg each,
// a triangle's closing leg last) and "drawTexts" (one label per leg). With no argument it only
// ends with status 0. Other statuses: 2 wrong arguments, 3 unreadable input, 4 answer not
// written.

#include "FreeDistance.h"
#include "IgcFixes.h"
#include "Rules.h"
#include "Triangles.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace points;

namespace {
struct Answer
{
    std::string shape;
    double distance = 0;
    double points = 0;
    std::vector<int> route; // start, turnpoints, end
    std::vector<std::pair<int, int>> legs;
};

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

std::string number(double v, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

std::string jsonText(const std::string &s)
{
    std::string out = "\"";
    for (const unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string toJson(const Answer &a, const std::string &league, const std::vector<Fix> &f)
{
    const auto at = [&](int i) { return number(f[static_cast<size_t>(i)].lat, 7) + "," + number(f[static_cast<size_t>(i)].lon, 7); };
    std::ostringstream o;
    o << "{\"drawScore\":{\"scoreLeague\":" << jsonText(league) << ",\"scoreShape\":" << jsonText(a.shape)
      << ",\"scoreDistance\":" << number(a.distance, 2) << ",\"scorePoints\":" << number(a.points, 2) << "},";
    o << "\"drawPoints\":[";
    for (size_t k = 0; k < a.route.size(); ++k)
        o << (k ? "," : "") << "[" << at(a.route[k]) << "," << a.route[k] << "]";
    o << "],\"drawLines\":[";
    for (size_t k = 0; k < a.legs.size(); ++k)
        o << (k ? "," : "") << "[[" << at(a.legs[k].first) << "],[" << at(a.legs[k].second) << "]]";
    o << "],\"drawTexts\":[";
    for (size_t k = 0; k < a.legs.size(); ++k) {
        const Fix &p = f[static_cast<size_t>(a.legs[k].first)];
        const Fix &q = f[static_cast<size_t>(a.legs[k].second)];
        const double km = round2(distanceKm(p, q));
        o << (k ? "," : "") << "[" << jsonText(number(km, 2) + " km") << "," << number((p.lat + q.lat) / 2, 7) << ","
          << number((p.lon + q.lon) / 2, 7) << "]";
    }
    o << "]}";
    return o.str();
}

// Legs rounded to 0.01 km, as the contests publish them.
double routeKm(const std::vector<Fix> &f, const std::vector<std::pair<int, int>> &legs)
{
    double total = 0;
    for (const auto &[a, b] : legs)
        total += round2(distanceKm(f[static_cast<size_t>(a)], f[static_cast<size_t>(b)]));
    return round2(total);
}

Answer score(const std::vector<Fix> &f, RuleSet rules)
{
    Answer best;
    best.shape = "Free flight 1 wpt";
    if (f.empty())
        return best;

    // Free flight: the fewest turnpoints that reach the longest distance.
    const std::vector<FreeRoute> free = bestFreeRoutes(f);
    int chosen = 0;
    for (int t = 1; t < 3; ++t) {
        if (round2(free[static_cast<size_t>(t)].distance) > round2(free[static_cast<size_t>(chosen)].distance))
            chosen = t;
    }
    const FreeRoute &route = free[static_cast<size_t>(chosen)];
    best.shape = "Free flight " + std::to_string(chosen + 1) + " wpt";
    best.route = route.fixes;
    for (size_t k = 0; k + 1 < route.fixes.size(); ++k)
        best.legs.emplace_back(route.fixes[k], route.fixes[k + 1]);
    best.distance = routeKm(f, best.legs);
    best.points = best.distance;

    const TriangleRoute tri = bestTriangle(f, rules);
    if (!tri.proven)
        std::cerr << "points: triangle search stopped " << tri.slack << " points short of a proof\n";
    if (tri.found) {
        Answer t;
        t.shape = tri.fai ? "FAI Triangle" : "Flat Triangle";
        t.route = {tri.start, tri.a, tri.b, tri.c, tri.end};
        t.legs = {{tri.a, tri.b}, {tri.b, tri.c}, {tri.c, tri.a}};
        const double perimeter = routeKm(f, t.legs);
        const double gap = round2(tri.gap);
        TriangleScore s = scoreTriangle(rules, perimeter, gap, tri.fai);
        if (!s.valid)
            s = tri.score;
        t.distance = round2(s.distance);
        t.points = round2(s.points);
        if (t.points > best.points)
            best = t;
    }
    best.points = round2(best.points);
    return best;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc == 1)
        return 0;
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: points <fixes.igc> <answer.json> [league]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "points: cannot read " << argv[1] << "\n";
        return 3;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::string league = argc == 4 ? argv[3] : "";
    const std::vector<Fix> fixes = readFixes(text.str());
    const Answer answer = score(fixes, rulesFor(league));

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << toJson(answer, league, fixes);
    out.close();
    if (!out) {
        std::cerr << "points: cannot write " << argv[2] << "\n";
        return 4;
    }
    return 0;
}
