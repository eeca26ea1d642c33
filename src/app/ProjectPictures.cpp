/*
 * Generates an App method for each entry of the picture list, fetching through App::pictures.
 */
#include "app/App.h"
#include "app/ProjectPictures.h"

#define VANTIL_PICTURE_ACCESSOR(name, file)                                                        \
    QImage App::name() { return pictures.picture(QStringLiteral(file)); }
VANTIL_PROJECT_PICTURES(VANTIL_PICTURE_ACCESSOR)
#undef VANTIL_PICTURE_ACCESSOR
