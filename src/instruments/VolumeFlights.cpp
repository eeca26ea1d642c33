/*
 * Lists the track files of one folder in name order, dates them through Date_Entete_IGC, checks
 * them against the logbook and sorts them by day, with a separate name test for what may be
 * inserted.
 */
#include "instruments/VolumeFlights.h"

#include "instruments/IgcHeaderDate.h"
#include "logbook/FlightExists.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

QString VolumeFlight::numberText() const
{
    return QString::number(number).rightJustified(2, u'0');
}

QList<VolumeFlight> List_USB_Vols(const QString &folder, QSqlDatabase &db, const QString &zoneFile)
{
    QList<VolumeFlight> out;
    if (folder.isEmpty())
        return out;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    int number = 0;
    for (const QFileInfo &entry : entries) {
        if (!entry.fileName().contains(u".IGC", Qt::CaseInsensitive))
            continue;
        // Counted before the file is tested, so a skipped entry leaves a gap: if the first of two
        // matching entries has no fix, the other is still number 2.
        ++number;
        // A broken link has an empty canonical path and is dropped by the next test; a listed link
        // keeps its own path in `path`.
        const QString item = entry.isSymLink() ? entry.canonicalFilePath() : entry.absoluteFilePath();
        if (item.isEmpty() || !QFileInfo(item).isFile())
            continue;
        const IgcFirstFix fix = Date_Entete_IGC(item, zoneFile);
        if (!fix.dHeure)
            continue;
        VolumeFlight f;
        f.number = number;
        f.path = entry.absoluteFilePath();
        f.start = *fix.dHeure;
        f.latitude = fix.Latitude;
        f.longitude = fix.Longitude;
        f.known = Vol_Existe(db, f.start, f.latitude, f.longitude, fix.GMTOffset);
        out << f;
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const VolumeFlight &a, const VolumeFlight &b) { return a.start.date() > b.start.date(); });
    return out;
}

bool insertableTrackName(const QString &path)
{
    const QString kind = QFileInfo(path).fileName().right(3).toUpper();
    return kind == u"IGC" || kind == u"GPX";
}
