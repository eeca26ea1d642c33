#include "track/NumberText.h"
#include "track/TraceIGC.h"
#include "common/Outils_Geo.h"


// Point verification: spike filter, good points, take-off, speed and climb rate averaged over
// the integration span, the eight extremes and the track length, in one scan.
//
// The two backward walks of each good point (over the clean points of the full list for the
// speed, over the good points for the climb rate) are done over prefix data and kept times,
// their stopping points found by cursors that only move forward whenever the times never go
// back, which gives the same points and sums as a step-by-step walk; tracks without times
// would otherwise cost a walk to the start for every point.

namespace {
constexpr double SpeedLimit = 99;
constexpr double SpikeRatio = 3;
constexpr int AltitudeCeiling = 9000;
constexpr double ClimbHigh = 20;
constexpr double ClimbLow = -55;

bool isFlag(const PointIGC &p, QStringView flag)
{
    return !p.Comment.isEmpty() && p.Comment.compare(flag, Qt::CaseInsensitive) == 0;
}

// A point's time as seconds; a point without time counts as the epoch.
qint64 timeOf(const PointIGC &p)
{
    return p.dHeure ? p.dHeure->seconds() : 0;
}

struct Extremes
{
    std::shared_ptr<PointIGC> maxBaro, maxGps, minBaro, minGps, maxSpeed, minSpeed, maxVario, minVario;
};

class Verifier
{
public:
    Verifier(TraceIGC &t, bool sansHeure, bool avecAberrants)
        : t(t), all(t.Tb_Tot_Points), sansHeure(sansHeure), avecAberrants(avecAberrants)
    {
    }

    void run();

private:
    void settle(int x);
    void accept(int c);
    void takeOff(const std::shared_ptr<PointIGC> &c);
    // Returns the index of the last point the walk tested.
    int speedWindow(int c, PointIGC &C);
    void climbRate(int n, PointIGC &C);

    TraceIGC &t;
    const PointList &all;
    const bool sansHeure;
    const bool avecAberrants;
    // The integration span less one second, the bound of both walks; 64-bit so that any span
    // the settings hold gives it without overflow.
    long long spanLimit = 19;
    bool ordered = true; // the times of the full list never go back
    Extremes e;

    // Clean points (flag exactly empty) whose flags can no longer change, in list order,
    // with their times and the sum of the whole-metre legs that end just after each of them.
    std::vector<int> clean;
    std::vector<qint64> cleanTime;
    std::vector<long long> cleanLegSum;
    int settled = -1;
    // The times of the good points.
    std::vector<qint64> goodTime;
    // With ordered times both walks stop at a point that never moves back from one visit to
    // the next: where the last search ended is where the next one starts. The count of clean
    // points at or before c - 2, the first clean point within the span of the speed's point,
    // the first good point within the span of the climb rate's point.
    std::size_t cleanBefore = 0;
    int speedFrom = 0;
    int climbFrom = 0;
};

void Verifier::run()
{
    spanLimit = static_cast<long long>(t.context().integrationSeconds()) - 1;
    e.maxBaro = std::make_shared<PointIGC>();
    e.maxGps = std::make_shared<PointIGC>();
    e.minBaro = std::make_shared<PointIGC>();
    e.minGps = std::make_shared<PointIGC>();
    e.maxSpeed = std::make_shared<PointIGC>();
    e.minSpeed = std::make_shared<PointIGC>();
    e.maxVario = std::make_shared<PointIGC>();
    e.minVario = std::make_shared<PointIGC>();
    t.Tb_Good_Points.clear();
    t.TrackLen = 0;

    const int U = static_cast<int>(all.size()) - 1;
    for (int x = 1; x <= U; ++x) {
        if (timeOf(*all[x]) < timeOf(*all[x - 1])) {
            ordered = false;
            break;
        }
    }
    t.Tb_Good_Points.reserve(all.size());
    goodTime.reserve(all.size());
    clean.reserve(all.size());
    cleanTime.reserve(all.size());
    cleanLegSum.reserve(all.size());

    for (int j = 1; j <= U - 1; ++j) {
        // A visit marks at most the point before it and itself, so points three back are final.
        if (j - 3 >= 0)
            settle(j - 3);
        PointIGC &P = *all[j];
        if (isFlag(P, u"DOUBLON"))
            continue;
        if (P.PeriodePtPcdt <= 0 && !sansHeure)
            continue;
        PointIGC &prev = *all[j - 1];
        const PointIGC &next = *all[j + 1];
        if (P.Vitesse > SpeedLimit && next.Vitesse < SpeedLimit) {
            const double D = Geo_Distance(next.Latitude, next.Longitude, prev.Latitude, prev.Longitude);
            int L = toInt32Trunc(next.DistPtPcdt);
            if (next.DistPtPcdt == 0)
                L = 1;
            // A leg under one metre gives L = 0: an infinite ratio, or none when D is 0 too.
            const bool previousIsFar = L == 0 ? D > 0 : D / L > SpikeRatio;
            (previousIsFar ? prev : P).Comment = QStringLiteral("DIST");
            P.Vitesse = 0;
            P.DistPtPcdt = 0;
        }
        if (prev.Comment.isEmpty() || prev.Comment.trimmed().isEmpty() || avecAberrants)
            accept(j - 1);
    }

    if (sansHeure && avecAberrants && U >= 1) {
        t.Tb_Good_Points.push_back(all[U - 1]);
        t.Tb_Good_Points.push_back(all[U]);
    }
    t.Alt_Maxi_Baro = e.maxBaro;
    t.Alt_Maxi_GPS = e.maxGps;
    t.Alt_Mini_Baro = e.minBaro;
    t.Alt_Mini_GPS = e.minGps;
    t.Vit_Max = e.maxSpeed;
    t.Vit_Mini = e.minSpeed;
    t.Vario_Max = e.maxVario;
    t.Vario_Mini = e.minVario;
    t.TrackLen = t.TrackLen / 1000;
}

void Verifier::settle(int x)
{
    if (x <= settled)
        return;
    settled = x;
    if (!all[x]->Comment.isEmpty())
        return;
    const long long leg = toInt32Trunc(all[x + 1]->DistPtPcdt);
    clean.push_back(x);
    cleanTime.push_back(timeOf(*all[x]));
    cleanLegSum.push_back((cleanLegSum.empty() ? 0 : cleanLegSum.back()) + leg);
}

void Verifier::takeOff(const std::shared_ptr<PointIGC> &c)
{
    // The flight is dated by the local day of its take-off.
    t.DT_Deco = c->dHeure;
    if (c->dHeure) {
        t.Date_Vol = c->dHeure;
        t.Date_Vol_SQL = c->dHeure->sqlDateTime();
        t.sDate_Vol = t.context().shortDate(c->dHeure->date());
    }
    t.LatDeco = c->Latitude;
    t.LongDeco = c->Longitude;
    t.Alt_Deco_Baro = c->AltiBaro;
    t.Alt_Deco_GPS = c->AltiGPS;
    e.maxBaro = e.maxGps = e.minBaro = e.minGps = e.maxSpeed = e.minSpeed = c;
}

int Verifier::speedWindow(int c, PointIGC &C)
{
    long long span = C.PeriodePtPcdt;
    long long distance = toInt32Trunc(C.DistPtPcdt);
    int lastTested = c - 1;
    if (span < spanLimit && c - 2 >= 0) {
        const qint64 tc = timeOf(C);
        // Clean points at or before c - 2; c grows from visit to visit.
        while (cleanBefore < clean.size() && clean[cleanBefore] <= c - 2)
            ++cleanBefore;
        const int count = static_cast<int>(cleanBefore);
        int stop = -1; // position in clean of the point where the walk stops on its span
        if (ordered) {
            // The last clean point whose span from C exceeds the span limit: the spans shrink
            // along clean, and grow with C's time.
            while (speedFrom < count && tc - cleanTime[std::size_t(speedFrom)] > spanLimit)
                ++speedFrom;
            stop = speedFrom - 1;
        } else {
            for (int k = count - 1; k >= 0; --k) {
                if (tc - cleanTime[std::size_t(k)] > spanLimit) {
                    stop = k;
                    break;
                }
            }
        }
        const int from = stop >= 0 ? stop : 0;
        if (count > 0 && from < count) {
            span = tc - cleanTime[std::size_t(from)];
            distance += cleanLegSum[count - 1] - (from > 0 ? cleanLegSum[from - 1] : 0);
        }
        lastTested = stop >= 0 ? clean[stop] : 0;
    }
    C.Vitesse = span < 1 ? 0 : toInt32Trunc(static_cast<double>(distance) / static_cast<double>(span) * 3.6);
    return lastTested;
}

void Verifier::climbRate(int n, PointIGC &C)
{
    // n is the count of good points before C; the reference is one of them.
    const PointList &good = t.Tb_Good_Points;
    long long span = C.PeriodePtPcdt;
    int r = n - 1;
    if (span < spanLimit) {
        const qint64 tc = timeOf(C);
        int found = -1;
        if (ordered) {
            while (climbFrom < n && tc - goodTime[std::size_t(climbFrom)] > spanLimit)
                ++climbFrom;
            found = climbFrom - 1;
        } else {
            for (int k = n - 1; k >= 0; --k) {
                if (tc - goodTime[std::size_t(k)] > spanLimit) {
                    found = k;
                    break;
                }
            }
        }
        r = found >= 0 ? found : 0;
        span = tc - goodTime[std::size_t(r)];
    }
    const PointIGC &R = *good[r];
    if (span < 1) {
        C.Vario = 0; // no time has passed: no climb rate
        return;
    }
    const double s = static_cast<double>(span);
    const double gpsRate = (static_cast<double>(C.AltiGPS) - R.AltiGPS) / s;
    if (C.AltiBaro < 1) {
        C.Vario = gpsRate;
    } else {
        const double v = (static_cast<double>(C.AltiBaro) - R.AltiBaro) / s;
        C.Vario = (v > ClimbHigh || v < ClimbLow) ? gpsRate : v;
    }
}

void Verifier::accept(int c)
{
    const std::shared_ptr<PointIGC> &cp = all[c];
    PointIGC &C = *cp;
    const int n = static_cast<int>(t.Tb_Good_Points.size()); // good points before C
    if (n == 0) {
        takeOff(cp);
        t.Tb_Good_Points.push_back(cp);
        goodTime.push_back(timeOf(C));
        return;
    }
    const int lastTested = speedWindow(c, C);
    if (e.maxSpeed->Vitesse < C.Vitesse && C.Vitesse <= SpeedLimit)
        e.maxSpeed = cp;
    if (C.Vitesse < e.minSpeed->Vitesse && C.Vitesse > 0)
        e.minSpeed = cp;
    t.TrackLen += all[lastTested]->DistPtPcdt;
    if (e.maxBaro->AltiBaro < C.AltiBaro && C.AltiBaro < AltitudeCeiling)
        e.maxBaro = cp;
    if (e.maxGps->AltiGPS < C.AltiGPS && C.AltiGPS < AltitudeCeiling)
        e.maxGps = cp;
    if (C.AltiBaro < e.minBaro->AltiBaro && C.AltiBaro > 0)
        e.minBaro = cp;
    if (C.AltiGPS < e.minGps->AltiGPS && C.AltiGPS > 0)
        e.minGps = cp;
    climbRate(n, C);
    if (e.maxVario->Vario < C.Vario)
        e.maxVario = cp;
    if (C.Vario < e.minVario->Vario)
        e.minVario = cp;
    t.Tb_Good_Points.push_back(cp);
    goodTime.push_back(timeOf(C));
}
} // namespace

void TraceIGC::Verif_Tb_Tot_Points(bool Sans_Heure, bool Avec_Aberrants)
{
    Verifier(*this, Sans_Heure, Avec_Aberrants).run();
}
