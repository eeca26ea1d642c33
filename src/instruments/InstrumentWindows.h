#pragma once

// Registers what the instrument area serves for the shell: the main window's instrument
// button opens the download window with its request, and the Syride window opens on its
// flight folder.
void registerInstruments();
