#pragma once

// The bytes of track files to import: IGC and GPX texts of short synthetic flights.

#include "support/SyntheticFlight.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QString>

// A short synthetic flight starting at `hour` UTC.
inline QByteArray flightAt(int hour, double latitude = 45.8)
{
    SyntheticFlight f;
    f.startUtc = hour * 3600;
    f.latitude = latitude;
    return f.igc().toLatin1();
}

// A GPX track of `points` fixes, ten seconds apart, climbing away from 45.8 N 6.4 E.
inline QByteArray gpxTrack(int points, const QString &day = QStringLiteral("2015-07-14"))
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"test\" "
                     "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>\n";
    for (int i = 0; i < points; ++i) {
        out += QStringLiteral("<trkpt lat=\"%1\" lon=\"%2\"><ele>%3</ele><time>%4T10:%5:%6Z</time></trkpt>\n")
                   .arg(45.8 + i * 0.0003, 0, 'f', 5)
                   .arg(6.4 + i * 0.0003, 0, 'f', 5)
                   .arg(1000 + i * 5)
                   .arg(day)
                   .arg(i * 10 / 60, 2, 10, QLatin1Char('0'))
                   .arg(i * 10 % 60, 2, 10, QLatin1Char('0'))
                   .toLatin1();
    }
    return out + "</trkseg></trk></gpx>\n";
}
