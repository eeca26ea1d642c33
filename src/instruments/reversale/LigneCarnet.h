#pragma once

#include <QString>

class TraceIGC;

// The flight line of the Reversale's yearly logbook file for a decoded track: 13 fields
// " value ;" (date dd/mm, take-off hh:mm, duration hh:mm, highest, lowest and gained altitude,
// strongest climb and sink, "+20", latitude, N/S, longitude, E/W), without the tail. Numbers
// always with ".". 94 characters at the usual widths; wider values make it longer.
QString LigneCarnet(const TraceIGC &track);

// The number forms of the line: altitudes with at least four digits ("-0012"), climb and sink
// signed with one decimal ("+0.0" for 0, the sign and "0" for an infinite value), positions
// signed with four decimals and no leading zero ("-.5000").
QString altitudeText(int metres);
QString varioText(double metresPerSecond);
QString positionText(double degrees);
