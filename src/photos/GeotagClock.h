#pragma once

#include <QDateTime>
#include <QString>

// The camera clock against the GPS clock in the geotagging window: both clocks are naive
// wall-clock times (QDateTime in Qt::UTC), so no daylight-saving change moves the offset.
struct ClockOffset
{
    int DecSecondes = 0; // camera minus GPS, seconds; positive when the camera is ahead
    QString DecSign;     // "+" above 0, "-" otherwise
    int DecHour = 0;
    int DecMin = 0;
};

// CalcDiffTime's arithmetic.
ClockOffset clockOffset(const QDateTime &camera, const QDateTime &gps);

// The offset as the window's label ends: sign, a blank when the hours are below 10, the hours,
// "h" and two-digit minutes ("+ 0h12", "-12h30").
QString offsetText(const ClockOffset &o);

// The correction handed to the tool: empty for no offset, else the opposite sign, hours of at
// least two digits, ":", minutes and ":00" (a camera 5 minutes ahead gives "-00:05:00").
QString correctionText(const ClockOffset &o);

// The flight-time test: the photo's camera time less the offset lies strictly between take-off
// and landing (seconds since 1970, naive).
bool inFlight(const QDateTime &photo, int decSecondes, qint64 takeOff, qint64 landing);

// Seconds since 1970 of a naive wall-clock time.
qint64 naiveSeconds(const QDateTime &t);
QDateTime naiveTime(qint64 seconds);
