#include "track/TraceIGC.h"

// Each good point's speed averaged with up to three good points on either side.
void TraceIGC::Moyenne_Vitesse()
{
    const int n = static_cast<int>(Tb_Good_Points.size());
    // The speeds side by side, each read once instead of seven times through its point; the
    // sums keep their order.
    std::vector<double> speed(Tb_Good_Points.size());
    for (int i = 0; i < n; ++i)
        speed[std::size_t(i)] = Tb_Good_Points[std::size_t(i)]->Vitesse;
    for (int i = 0; i < n; ++i) {
        double sum = 0;
        int count = 0;
        for (int j = std::max(0, i - 3); j <= std::min(n - 1, i + 3); ++j) {
            sum += speed[std::size_t(j)];
            ++count;
        }
        Tb_Good_Points[std::size_t(i)]->VitesseMoy = sum / count;
    }
}
