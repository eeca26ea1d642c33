// The flight analysis folder of the document: thermals, best gain, glides.

#include "kml/Kml.h"

QString Kml::kml_J_Analyse()
{
    // Not built yet: a run that asks for it ends with the report rather than without the folder.
    throw KmlRunError("the flight analysis folder is not available");
}
