#pragma once

// One climb or descent segment of a track, from the end of the previous segment (good point
// 0 for the first) to the good point where this one was closed.
struct Thermique
{
    int DeltaAlt = 0;             // metres, end minus start; never 0
    double d_DeltaDist = 0;       // km, start to end in a straight line
    double GlideRatioValue = 0;   // -metres / DeltaAlt
    double MeanVarioValue = 0;    // m/s
    int NumPoint = 0;             // index in Tb_Good_Points of the end point
};
