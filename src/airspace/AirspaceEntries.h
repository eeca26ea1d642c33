#pragma once

// Makes the airspace window live: the main window's airspace button, the recent airspace file
// of the File menu, and the decoding job's completion step "Decode_OA".
void registerAirspace();
