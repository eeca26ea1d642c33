// The replay tour of the document.

#include "kml/Kml.h"

QString Kml::kml_L_Anim_Compteur()
{
    // Not built yet: a run that asks for it ends with the report rather than without the tour.
    throw KmlRunError("the replay tour is not available");
}
