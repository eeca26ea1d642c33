#pragma once

#include "common/HttpGet.h"

#include <QString>

#include <functional>

// Asks for the postcode, locality and country of "lat,lon": "cp%locality%country", "%%" when
// the service knows too little, empty without an answer (Geocode_Inverse).
using ReverseGeocoder = std::function<QString(const QString &latLng)>;

// The web geocoding service, each request bounded by `wait` as a whole (5 s by default).
ReverseGeocoder webReverseGeocoder(HttpWait wait = {5000, 5000});
