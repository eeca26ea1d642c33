#pragma once

// Registers the waypoint manager's entries: the main window's waypoint button, and the
// download window's hand-overs (an instrument's answer, the volume reader and writer).
void registerWaypointManager();
