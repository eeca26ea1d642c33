// The contest score folder of the document.

#include "kml/Kml.h"

QString Kml::kml_I_CFD()
{
    // Not built yet: a run that asks for it ends with the report rather than without the folder.
    throw KmlRunError("the contest score folder is not available");
}
