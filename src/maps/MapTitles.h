#pragma once

#include <QString>

#include <optional>

// The messages pages send by setting their title. A title is taken only when it has exactly
// the form of its page; anything else (an empty title, the page address) is ignored.

struct PickedPosition
{
    double latitude = 0;
    double longitude = 0;
    int elevation = 0;
};

struct MovedWaypoint
{
    int index = 0;
    double latitude = 0;
    double longitude = 0;
    int elevation = 0;
};

// Position-picking page: "45.8631%-0.5000%1234".
std::optional<PickedPosition> parsePickedPosition(const QString &title);
// Finder page: "45.8631%-0.5000" (elevation 0).
std::optional<PickedPosition> parseFinderPosition(const QString &title);
// Waypoint page: "2, 45.8631, -0.5000, 1234".
std::optional<MovedWaypoint> parseMovedWaypoint(const QString &title);
