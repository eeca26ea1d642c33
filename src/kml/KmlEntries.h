#pragma once

// Makes the KML runs complete: registers the "Kml_Gen" step with the mail window it opens and
// the options window it closes.
void registerKml();
