#pragma once

#include <QDate>
#include <QString>

// Text forms of positions and dates in the track and waypoint formats. Every number written or
// read here uses "." as decimal mark, whatever the user's locale.
//
// Degree-and-minute texts carry whole degrees (2 digits for a latitude, 3 for a longitude) and
// minutes rounded to the thousandth; minutes that round to 60.000 carry into the degrees.

QString Lat_IGC(double latitude);   // DDMMmmm + N/S, e.g. 4530000N
QString Long_IGC(double longitude); // DDDMMmmm + E/W, e.g. 00615000W
QString Lat_Cup(double latitude);   // DDMM.mmm + N/S
QString Long_Cup(double longitude); // DDDMM.mmm + E/W
// Absolute value only: the hemisphere letter travels beside it.
QString Lat_DDMM(double latitude, const QString &separator);   // DD, separator, MM.mmm
QString Long_DDMM(double longitude, const QString &separator); // DDD, separator, MM.mmm
QString Hemisphere_Lat(double latitude);   // "S" below 0, else "N"
QString Hemisphere_Long(double longitude); // "W" below 0, else "E"

// Readers of DDMM.mmm / DDDMM.mmm texts (no hemisphere letter). A caller joins sign, degrees
// and fraction: "-" + "45" + ".508333".
QString Degres_DDMM(const QString &text);    // "45", "006", or "000" for any other shape
QString Decimales_DDMM(const QString &text); // ".508333", or "00.000000" for any other length
QString Signe_S(const QString &hemisphere);  // "-" for S or s, else ""
QString Signe_W(const QString &hemisphere);  // "-" for W or w, else ""

// Fields of a PCX5 waypoint record.
QString PCX_Lat(const QString &field);  // N45.1234567 -> 45.1234567, S... -> -45.1234567
QString PCX_Long(const QString &field); // W006.1234567 -> -006.1234567
QString PCX_Alti(const QString &field); // " 1234" -> 1234; anything holding "-" -> 0000
QString PCX_Description(const QString &line); // columns 61-77 trimmed, else the name and 11 blanks

// DD-MMM-YY with English month abbreviations in capitals (05-MAR-14); empty for an invalid date.
QString Date_Wpt(const QDate &date);
