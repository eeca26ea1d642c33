#pragma once

#include "photos/GeoPhoto.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

// The tool's printed answers turned into photo records. A folder read prints one block per
// file: a line "======== <path>" and one "<label padded to 32> : <value>" line per tag the file
// carries. The path is the whole header line, so a path holding "GPS", ":" or a label is read
// as it stands; labels are compared whole, ignoring letter case. Dates are camera clock times
// with no zone: they are kept as QDateTime in Qt::UTC so that no daylight-saving rule of this
// computer ever moves them.

// The date of a photo, here as in geotagging: DateTimeOriginal, else CreateDate, else the
// file's modification date (its wall-clock time), the first that is complete.

// One record per file that carries a GPS latitude and longitude: path, position (south and
// west negative), altitude in whole metres (negative below sea level), date when complete.
std::vector<std::shared_ptr<GeoPhoto>> Exif_Decode_GPS(const QString &output);

// One record per picture with a date (a listed MIME type that is not an image is left out):
// path, date and thumbnail. The thumbnails
// are made in parallel, each record keeping its place in the tool's order.
std::vector<std::shared_ptr<GeoPhoto>> Exif_Decode_Dates(const QString &output);

// A camera time from "yyyyMMdd hhmmss..." (the digits without colons): characters beyond the
// fifteenth are not read; a text of 19 characters or fewer gives the date of zero parts
// (invalid).
QDateTime Exif_Parse_Date(const QString &compact);

// A camera time of the tool's form "yyyy:MM:dd hh:mm:ss" (a zone suffix is ignored); a date
// without time is that day at 00:00:00; anything else is invalid.
QDateTime exifDate(const QString &value);

// The position summary of one photo's full tag listing: "lat*lon*alt*" and the file
// modification date as "yyyy-MM-dd hh:mm:ss" (empty without one); the empty text when the
// listing has no latitude or no longitude.
QString Parse_GPS(const QString &output);
