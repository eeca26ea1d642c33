#pragma once

#include <QList>
#include <QString>

#include <optional>

// What the map finder reads from outside: the places the geocoding service found, the tag of a
// chosen place, and the marker position its map page reports in its title.

// One row of the result list: the place's name, and its tag "lat%lng" as received.
struct FoundPlace
{
    QString name;
    QString tag;
};

// The rows of a geocoding answer ("name;lat;lng" entries joined by "%"), in the service's
// order. An entry that does not split into exactly three parts at ";" (a name holding ";")
// gives no row.
QList<FoundPlace> foundPlaces(const QString &answer);

struct FinderPoint
{
    double latitude = 0;
    double longitude = 0;
};

// The position of a row's tag: the numbers its first two "%" parts begin with; nothing for a
// tag without "%".
std::optional<FinderPoint> tagPosition(const QString &tag);

// The marker position of a finder page title ("45.8630%6.1725"), taken only when both values lie
// strictly inside -90..90 and -180..180. The empty title of a fresh page, the page address and
// any other text give nothing.
std::optional<FinderPoint> markerPosition(const QString &title);
