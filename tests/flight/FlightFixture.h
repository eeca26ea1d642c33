#pragma once

#include "support/SyntheticFlight.h"

#include <QDir>
#include <QFile>
#include <QString>

// Writes `text` to `path`, making its folder; fails loudly when it cannot.
inline void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A short synthetic flight starting at `hour` UTC.
inline QByteArray flightAt(int hour, double latitude = 45.8)
{
    SyntheticFlight f;
    f.startUtc = hour * 3600;
    f.latitude = latitude;
    return f.igc().toLatin1();
}
