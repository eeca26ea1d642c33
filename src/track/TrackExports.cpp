#include "track/TraceIGC.h"

#include "common/FileWriting.h"
#include "common/RunTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

// The files a track is put into: temporary copies for mail and upload, and the file the user
// saves. Temporary copies live in the run's private folder only.

namespace {
QString inRunFolder(const QString &name)
{
    const QString path = QDir(runTempFolder()).filePath(name);
    QFile::remove(path);
    return path;
}
} // namespace

QString TraceIGC::Export_Temp() const
{
    const QString path = inRunFolder(QStringLiteral("trace.igc"));
    writeWholeFile(path, ficIGC.toUtf8());
    return path;
}

QString TraceIGC::Export_Temp_GPX(bool baro) const
{
    const QString path = inRunFolder(QStringLiteral("trace.gpx"));
    Export_GPX(path, baro);
    return path;
}

QString TraceIGC::Export_Visu() const
{
    const QDateTime now = context().now();
    const QString name = now.toString(QStringLiteral("yyyyMMddHHmmss"))
        + QString::number(QRandomGenerator::global()->bounded(1001)) + QStringLiteral(".igc");
    const QString path = inRunFolder(name);
    writeWholeFile(path, ficIGC.toUtf8());
    return path;
}

QString TraceIGC::saveTrackFile(const QString &path, const QString &chosenType, bool baro) const
{
    QString target = path;
    QString ending = QFileInfo(target).fileName().right(3);
    if (!sameText(ending, u"igc") && !sameText(ending, u"gpx") && QFileInfo(target).suffix().isEmpty()
        && (sameText(chosenType, u"IGC") || sameText(chosenType, u"GPX"))) {
        // The dialog left the name bare: the chosen type gives the extension.
        ending = chosenType.toLower();
        target += QLatin1Char('.') + ending;
    }
    if (sameText(ending, u"igc")) {
        writeWholeFile(target, ficIGC.toUtf8());
        return target;
    }
    if (sameText(ending, u"gpx")) {
        Export_GPX(target, baro);
        return target;
    }
    return QString();
}
