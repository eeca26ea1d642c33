#pragma once

// Registers what the Reversale's card serves for the download window and the waypoint manager:
// "W_ReverWwayp" shows the waypoint writer, "Revers_R_Wp" opens the waypoint file chooser on
// WPTS and closes the download window.
void registerReversaleCard();
