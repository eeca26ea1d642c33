/*
 * Formats a decoded track as one logbook line, joining 13 values that field() wraps in blanks and
 * a semicolon. The track has to be decoded beforehand; a missing take-off time or extreme point is
 * written as zero. The order of the fields matters, since the rebuild reads the date, time and
 * duration back by their position.
 */
#include "instruments/reversale/LigneCarnet.h"

#include "track/TraceIGC.h"

#include <cmath>
#include <cstdlib>

namespace {

QString field(const QString &value)
{
    return QStringLiteral(" ") + value + QStringLiteral(" ;");
}

int altitudeOf(const std::shared_ptr<PointIGC> &point)
{
    return point ? point->AltiGPS : 0;
}

double varioOf(const std::shared_ptr<PointIGC> &point)
{
    return point ? point->Vario : 0.0;
}

} // namespace

QString altitudeText(int metres)
{
    // Widened to 64 bits first, because the absolute value of the smallest int does not fit in an
    // int. The sign is added after the padding, so -12 becomes "-0012" and not "0-12".
    const QString digits = QString::number(std::abs(qint64(metres))).rightJustified(4, u'0');
    return metres < 0 ? QStringLiteral("-") + digits : digits;
}

QString varioText(double v)
{
    // NaN compares false with everything and would otherwise be given a minus sign.
    if (v == 0 || std::isnan(v))
        return QStringLiteral("+0.0");
    const QString sign = v > 0 ? QStringLiteral("+") : QStringLiteral("-");
    if (std::isinf(v))
        return sign + QStringLiteral("0");
    return sign + QString::asprintf("%.1f", std::fabs(v));
}

QString positionText(double degrees)
{
    QString digits = QString::asprintf("%.4f", std::fabs(degrees));
    // 0.5 is first "0.5000" and ends as "+.5000"; 10.5 does not start with "0." and keeps its
    // digits.
    if (digits.startsWith(QStringLiteral("0.")))
        digits.remove(0, 1);
    return (degrees < 0 ? QStringLiteral("-") : QStringLiteral("+")) + digits;
}

QString LigneCarnet(const TraceIGC &track)
{
    const QStringList date = track.Date_Vol_SQL.split(u'-');
    // Splitting "2024-05-17 10:30:00" at the dashes leaves "17 10:30:00" as the third piece, hence
    // the cut to two characters. value() gives an empty string when a piece is missing.
    const QString day = date.value(2).left(2);
    const QString month = date.value(1);
    const int hour = track.DT_Deco ? track.DT_Deco->hour() : 0;
    const int minute = track.DT_Deco ? track.DT_Deco->minute() : 0;
    const int seconds = track.Duree_Vol;
    const int high = altitudeOf(track.Alt_Maxi_GPS);

    QString line;
    line += field(day + QStringLiteral("/") + month);
    line += field(QString::asprintf("%02d:%02d", hour, minute));
    // 5430 seconds give "01:30"; seconds beyond the last full minute are dropped.
    line += field(QString::asprintf("%02d:%02d", seconds / 3600, (seconds % 3600) / 60));
    line += field(altitudeText(high));
    line += field(altitudeText(altitudeOf(track.Alt_Mini_GPS)));
    line += field(altitudeText(high - track.Alt_Deco_GPS));
    line += field(varioText(varioOf(track.Vario_Max)));
    line += field(varioText(varioOf(track.Vario_Mini)));
    line += field(QStringLiteral("+20"));
    line += field(positionText(track.LatDeco));
    line += field(track.LatDeco > 0 ? QStringLiteral("N") : QStringLiteral("S"));
    line += field(positionText(track.LongDeco));
    line += field(track.LongDeco > 0 ? QStringLiteral("E") : QStringLiteral("W"));
    return line;
}
