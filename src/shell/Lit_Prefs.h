#pragma once

// The start-up's settings step, run once by the main window's open step after the text table
// and the system language: asks whether the program is online (the answer comes later, to
// W_Main::takeInternetAnswer), reads the settings file or performs the first run, places and
// sizes the main window, opens the logbook and fills the year pop-up, or hides the flight
// panels and opens the preferences window when the work folder, the logbook folder or the
// logbook is missing. After a first run the site-list window opens, where the sites area
// offers it.
void Lit_Prefs();

// Below a stored height of 550, puts five controls of the main window at their compact places.
void Ecran_Reduit();
