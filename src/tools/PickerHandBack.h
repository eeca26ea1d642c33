#pragma once

#include "track/Position.h"

#include <QString>

#include <optional>

class App;

// What the position picker hands back when it closes. Its page reports the marker in the
// document title as "latitude%longitude%altitude" (decimal degrees with a point, whole metres);
// the picker keeps the last title and decodes it here.

// The three texts of a picker title, as the page wrote them.
struct PickerTexts
{
    QString latitude;
    QString longitude;
    QString altitude; // the third field, or "not found" when the title has two
};

// The position a title reports: its first two "%" fields must be plain decimal numbers
// ("-12.5", "45.8630") of a place on the globe; the third field, when there, is taken as it
// stands and fields after it are ignored. Anything else carries no position: the empty title,
// the marker pages' "Leaflet", and the page address that the web view reports as the title of
// a page that has none (a data: address is full of "%").
std::optional<PickerTexts> parsePickerTitle(const QString &title);

// The picker's close step on the application's hand-back fields. Without `recoverPosition` (the
// map-viewer use) or with an empty title, FinderRes becomes false; a title that carries no
// position changes nothing; otherwise FinderResLat, FinderResLong, FinderResAlt are written and
// FinderRes set. True when a position was handed back.
bool handBackPickedPosition(App &a, bool recoverPosition, const QString &title);

// The position the photo window gets from the hand-back fields: the numbers with their signs,
// "N" above latitude 0 and "S" otherwise, "E" above longitude 0 and "W" otherwise, the
// altitude in whole metres (0 for "not found"). Only these five fields are set.
Position pickedPhotoPosition(const App &a);
