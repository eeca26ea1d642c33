#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

// One photo of the photo list: where its file is, where and when it was taken.
class GeoPhoto
{
public:
    QString sPath;      // the file, as the metadata tool reported it
    double Latitude = 0;
    double Longitude = 0;
    QDateTime dDate;    // when it was taken
    int Altitude = 0;   // metres
    QImage Thumbnail;
};
