#pragma once

// The start-up's settings step, run once by the main window's open step after the text table
// and the system language: sets the internet flag, reads the settings file or performs the
// first run, places and sizes the main window, opens the logbook and fills the year pop-up,
// or hides the flight panels and opens the preferences window when the work folder, the
// logbook folder or the logbook is missing. After a first run the site-list window opens.
void Lit_Prefs();

// Below a stored height of 550, puts five controls of the main window at their compact places.
void Ecran_Reduit();
