#pragma once

// Registers what the instrument area serves for the shell: the main window's instrument
// button opens the download window with its request.
void registerInstruments();
