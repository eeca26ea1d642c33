#pragma once

#include <QString>
#include <QUrl>

class TraceIGC;

// Handing the loaded flight to the online track viewer: the reachability test of its two
// servers and the two summary lines of its window.

// True when the viewer's folder answers a page with a body, and then its page does too. The
// second server is asked only after the first answered (5 seconds each).
bool viewerServersAnswer(const QUrl &server, const QUrl &viewer);

// A number with at most two decimals and no filler zeros, in the system's number form; "0.00"
// for a value that is not a number or is infinite.
QString twoDecimalsAtMost(double value);

struct ViewerSummary
{
    QString line1;
    QString line2;
};
ViewerSummary viewerSummary(const TraceIGC &track);
