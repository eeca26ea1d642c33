/*
 * Turns the text of a geocoding answer and of the finder page's title into places and coordinates;
 * the tag foundPlaces() builds for a row is what tagPosition() later splits again.
 */
#include "tools/FinderPlaces.h"

#include "common/LeadingNumber.h"
#include "maps/MapTitles.h"

#include <QStringList>

#include <cmath>

QList<FoundPlace> foundPlaces(const QString &answer)
{
    QList<FoundPlace> rows;
    for (const QString &entry : answer.split(QLatin1Char('%'))) {
        const QStringList parts = entry.split(QLatin1Char(';'));
        // "Annecy;45.9;6.1%Lyon;45.7;4.8" gives two rows, the first tagged "45.9%6.1"; an empty
        // answer splits into one part and gives none.
        if (parts.size() == 3)
            rows.append({parts[0], parts[1] + QLatin1Char('%') + parts[2]});
    }
    return rows;
}

std::optional<FinderPoint> tagPosition(const QString &tag)
{
    const QStringList parts = tag.split(QLatin1Char('%'));
    if (parts.size() < 2)
        return std::nullopt;
    return FinderPoint{leadingNumber(parts[0]), leadingNumber(parts[1])};
}

std::optional<FinderPoint> markerPosition(const QString &title)
{
    const auto p = parseFinderPosition(title);
    if (!p || std::fabs(p->latitude) >= 90 || std::fabs(p->longitude) >= 180)
        return std::nullopt;
    return FinderPoint{p->latitude, p->longitude};
}
