#pragma once

#include "waypoints/WaypointRow.h"

#include <optional>

// Whether a list's short names carry their altitude, the convention of the manager's check box
// "Manage short names of turnpoints" (a short name of six characters: three letters, then the
// altitude in tens of metres on three digits). Only the first row is looked at: its characters
// 4 to 6 against its altitude without its last digit, on three digits (letter case ignored).
// Nothing for an empty list, whose check box keeps its state.
std::optional<bool> Verif_Noms_Courts(const WaypointRows &rows);
