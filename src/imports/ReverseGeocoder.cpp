/*
 * Wraps Geocode_Inverse as a callable; the host is looked up at each request, not when the
 * callable is made.
 */
#include "imports/ReverseGeocoder.h"

#include "app/App.h"
#include "common/Outils_Web.h"

ReverseGeocoder webReverseGeocoder(HttpWait wait)
{
    return [wait](const QString &latLng) { return Geocode_Inverse(app().Hote_Geocodage, latLng, wait); };
}
