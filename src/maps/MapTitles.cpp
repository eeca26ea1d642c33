/*
 * Reads the positions that map pages report through their title. Each parser matches the title
 * against one strict pattern, converts the captured texts and then checks the position's range; a
 * failure at either step gives nullopt.
 */
#include "maps/MapTitles.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Exactly four decimals are required, so "45.863" is refused. Each constant brings one capture
// group, so the group numbers below follow the order of the parts.
const QString coordinate = QStringLiteral("(-?\\d{1,3}\\.\\d{4})");
// Six digits at most, so toInt() cannot overflow.
const QString whole = QStringLiteral("(-?\\d{1,6})");

// The pattern still lets 999.9999 through, hence this check; the limits 90 and 180 themselves are
// accepted.
bool validPosition(double lat, double lon)
{
    return std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
}

} // namespace

std::optional<PickedPosition> parsePickedPosition(const QString &title)
{
    // \z accepts nothing after the last digit, whereas $ would let a final line break pass.
    static const QRegularExpression form(QStringLiteral("\\A") + coordinate + QLatin1Char('%') + coordinate
                                         + QLatin1Char('%') + whole + QStringLiteral("\\z"));
    const QRegularExpressionMatch m = form.match(title);
    if (!m.hasMatch())
        return std::nullopt;
    PickedPosition p{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toInt()};
    if (!validPosition(p.latitude, p.longitude))
        return std::nullopt;
    return p;
}

std::optional<PickedPosition> parseFinderPosition(const QString &title)
{
    // With no third field allowed, a title from the picking page does not match here.
    static const QRegularExpression form(QStringLiteral("\\A") + coordinate + QLatin1Char('%') + coordinate
                                         + QStringLiteral("\\z"));
    const QRegularExpressionMatch m = form.match(title);
    if (!m.hasMatch())
        return std::nullopt;
    PickedPosition p{m.captured(1).toDouble(), m.captured(2).toDouble(), 0};
    if (!validPosition(p.latitude, p.longitude))
        return std::nullopt;
    return p;
}

std::optional<MovedWaypoint> parseMovedWaypoint(const QString &title)
{
    // The index has no sign, so it is 0 or more; whether such a waypoint exists is left to the
    // caller.
    static const QRegularExpression form(QStringLiteral("\\A(\\d{1,6}), ") + coordinate + QStringLiteral(", ") + coordinate
                                         + QStringLiteral(", ") + whole + QStringLiteral("\\z"));
    const QRegularExpressionMatch m = form.match(title);
    if (!m.hasMatch())
        return std::nullopt;
    MovedWaypoint w{m.captured(1).toInt(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toInt()};
    if (!validPosition(w.latitude, w.longitude))
        return std::nullopt;
    return w;
}
