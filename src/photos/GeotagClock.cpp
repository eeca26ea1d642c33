/*
 * Does the arithmetic between a camera's clock and the GPS clock. clockOffset measures the
 * difference, offsetText formats it for display, correctionText turns it into the opposite shift,
 * and inFlight applies the seconds to a photo's time. Times pass through naiveSeconds first, so
 * their digits are compared whatever time zone a QDateTime carries.
 */
#include "photos/GeotagClock.h"

#include <cstdlib>

qint64 naiveSeconds(const QDateTime &t)
{
    return QDateTime(t.date(), t.time(), Qt::UTC).toSecsSinceEpoch();
}

QDateTime naiveTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

ClockOffset clockOffset(const QDateTime &camera, const QDateTime &gps)
{
    ClockOffset o;
    o.DecSecondes = int(naiveSeconds(camera) - naiveSeconds(gps));
    o.DecSign = o.DecSecondes > 0 ? QStringLiteral("+") : QStringLiteral("-");
    const int a = std::abs(o.DecSecondes);
    o.DecHour = a / 3600;
    // A difference of -754 s gives 0 hours and 12 minutes; the remaining 34 seconds are dropped
    // here but stay in DecSecondes.
    o.DecMin = (a - o.DecHour * 3600) / 60;
    return o;
}

QString offsetText(const ClockOffset &o)
{
    return o.DecSign + (o.DecHour < 10 ? QStringLiteral(" ") : QString()) + QString::number(o.DecHour)
        + QLatin1Char('h') + QString::number(o.DecMin).rightJustified(2, QLatin1Char('0'));
}

QString correctionText(const ClockOffset &o)
{
    // An offset under one minute, such as 45 s, also ends here and gives no correction.
    if (o.DecHour == 0 && o.DecMin == 0)
        return {};
    return (o.DecSign == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+"))
        + QString::number(o.DecHour).rightJustified(2, QLatin1Char('0')) + QLatin1Char(':')
        + QString::number(o.DecMin).rightJustified(2, QLatin1Char('0')) + QStringLiteral(":00");
}

bool inFlight(const QDateTime &photo, int decSecondes, qint64 takeOff, qint64 landing)
{
    if (!photo.isValid())
        return false;
    const qint64 t = naiveSeconds(photo) - decSecondes;
    return takeOff < t && t < landing;
}
