#pragma once

#include <QString>

// Where the scorer run finds the scorer `points` and puts its two files, and how long it
// waits for it.
struct ScorerPlaces
{
    QString library; // the folder that holds `points`
    QString work;    // where tpoints.igc and tpoints.opt go: the run's private temporary folder
    int trialTimeoutMs = 30000;
    // A hung scorer must not keep the wait window open for ever.
    int runTimeoutMs = 10 * 60 * 1000;

    // The running program's library folder and its private temporary folder.
    static ScorerPlaces fromApp();
};

// The step between the chosen good points handed to the scorer: one point in five for a log of
// one fix a second or denser, fewer skipped for slower logs. lastIndex is the last index of the
// good points; a track of one point or none gets a step too.
int scoreThinningStep(int Duree_Vol, int lastIndex);
