#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QObject;

class TraceIGC;

// Handing the loaded flight to the online track viewer: the reachability test of its two
// servers and the two summary lines of its window.

// Asks without waiting whether the viewer's folder answers a page with a body, and then its
// page does too; `done` gets the verdict once (false at the first failure, after 5 seconds of
// silence at most per server), never once `context` is gone. The second server is asked only
// after the first answered.
void viewerServersAnswer(const QUrl &server, const QUrl &viewer, QObject *context, std::function<void(bool)> done);

// A number with at most two decimals and no filler zeros, in the system's number form; "0.00"
// for a value that is not a number or is infinite.
QString twoDecimalsAtMost(double value);

struct ViewerSummary
{
    QString line1;
    QString line2;
};
ViewerSummary viewerSummary(const TraceIGC &track);
