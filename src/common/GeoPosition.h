#pragma once

// A position in decimal degrees, latitude positive north, longitude positive east.
struct GeoPosition
{
    double Latitude = 0;
    double Longitude = 0;

    friend bool operator==(const GeoPosition &, const GeoPosition &) = default;
};
