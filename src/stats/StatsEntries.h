#pragma once

// Registers what the statistics area serves the main window: its totals lists, its hours
// chart and the statistics window. Called once at start-up.
void registerStatistics();
