#pragma once

// Registers what the Reversale's card serves for the download window and the waypoint manager:
// "W_ReverWwayp" shows the waypoint writer, "Revers_R_Wp" opens the waypoint file chooser on
// WPTS and closes the download window; the card reading's completion step ("Reversale"), which
// opens the flight window, and "W_Reversale.Display", by which the rebuild window has the
// flight window read its year again.
void registerReversaleCard();

// The download window's flight list of a Reversale: reads the card under the wait window, whose
// completion step opens the flight window (or says that the card could not be read).
bool startReversaleReading();
