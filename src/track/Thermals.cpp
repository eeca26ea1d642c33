/*
 * A single pass over the good points keeps the start of the current segment and the highest and
 * lowest points since then, and closes the segment when the threshold is passed. Each closed
 * segment goes into Tb_Thermique and competes for best gain, longest distance and the altitude
 * extremes. Points after the last cut form no segment.
 */
#include "track/NumberText.h"
#include "track/TraceIGC.h"
#include "common/Outils_Geo.h"

// Climbs and glides: the good points are cut into segments wherever the altitude has risen
// more than 50 m above the lowest point, or sunk more than 50 m below the highest point, since
// the last cut.

namespace {
constexpr int Threshold = 50;
enum class Direction { None, Up, Down };
} // namespace

void TraceIGC::Calc_Thermiques()
{
    Th_DeltaAltMax = 0;
    Th_DeltaAltMini = 0;
    Tb_Thermique.clear();
    const int n = static_cast<int>(Tb_Good_Points.size());
    if (n == 0)
        return;

    int s = 0;
    int h = 0;
    int l = 0;
    int gain = 0;
    int gainFrom = 0;
    int gainTo = 0;
    double dist = 0;
    int distFrom = 0;
    int distTo = 0;
    Direction d = Direction::None;
    for (int i = 0; i < n; ++i) {
        const PointIGC &pi = *Tb_Good_Points[i];
        // Barometric altitude where point i has one, else GPS, for every point compared with i.
        const bool baro = pi.AltiBaro > 0;
        const auto alt = [&](int x) { return baro ? Tb_Good_Points[x]->AltiBaro : Tb_Good_Points[x]->AltiGPS; };
        if (alt(h) < alt(i))
            h = i;
        if (alt(i) < alt(l))
            l = i;
        const long long up = static_cast<long long>(alt(i)) - alt(l);
        const long long down = static_cast<long long>(alt(h)) - alt(i);
        // d is the direction of the last closed segment, and moving further that way does not cut.
        // After a climb closed at 1051 m, rising to 1500 m cuts nothing; sinking to 1449 m does,
        // while 1450 m, exactly 50 below, would not.
        if ((d != Direction::Up && up > Threshold) || (d != Direction::Down && down > Threshold)) {
            const PointIGC &ps = *Tb_Good_Points[s];
            int deltaH = toInt32Clamp(static_cast<long long>(alt(i)) - alt(s));
            // A climb and a sink can cancel out; 1 keeps the divisions below defined and counts as
            // a climb.
            if (deltaH == 0)
                deltaH = 1;
            const double metres = Geo_Distance(pi.Latitude, pi.Longitude, ps.Latitude, ps.Longitude);
            int dt = toInt32Clamp(static_cast<long long>(pi.Periode) - ps.Periode);
            if (dt == 0)
                dt = 1;
            const double vario = static_cast<double>(deltaH) / dt;
            // Positive in a descent: 1000 m covered while losing 100 m gives 10.
            const double glide = -metres / deltaH;
            // The net change decides, not the side that triggered the cut: 1449 - 1051 = 398 is
            // still Up.
            d = deltaH < 0 ? Direction::Down : Direction::Up;
            if (metres > dist) {
                dist = metres;
                distFrom = s;
                distTo = i;
            }
            // gain starts at 0, so only climbs compete, and the earlier one wins a tie.
            if (deltaH > gain) {
                gain = deltaH;
                gainFrom = s;
                gainTo = i;
            }
            s = h = l = i;
            Th_DeltaAltMini = std::min(Th_DeltaAltMini, deltaH);
            Th_DeltaAltMax = std::max(Th_DeltaAltMax, deltaH);
            Thermique th;
            th.NumPoint = i;
            th.GlideRatioValue = glide;
            th.MeanVarioValue = vario;
            th.d_DeltaDist = metres / 1000;
            th.DeltaAlt = deltaH;
            Tb_Thermique.push_back(th);
        }
    }
    BestTransDist = dist;
    BestTransIndice1 = distFrom;
    BestTransIndice2 = distTo;
    BestGain = gain;
    BestGainIndice1 = gainFrom;
    BestGainIndice2 = gainTo;
}
