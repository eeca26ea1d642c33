/*
 * Runs the metadata reads and the geotagging as jobs. The constructors copy their inputs out of
 * the application object, so Event_Run works on values that later changes there cannot move. The
 * two reading jobs build a local list and move it into Images_Tb at the end, while Exif_Tag puts
 * its outcome in a shared variable guarded by a mutex, from which lastOutcome hands out a copy.
 */
#include "photos/PhotoJobs.h"

#include "app/App.h"
#include "photos/ExifTool.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex outcomeLock;
Outils_Photo::GeotagOutcome kept;

void keep(Outils_Photo::GeotagOutcome outcome)
{
    QMutexLocker lock(&outcomeLock);
    kept = std::move(outcome);
}
} // namespace

Photos_Tb::Photos_Tb() : folder(app().Images_Folder) {}

void Photos_Tb::Event_Run()
{
    PhotoList list;
    if (Outils_Photo::Exiftool_Present())
        Outils_Photo::Exif_Lit_GPS(folder, list);
    // Assigned even when the tool is missing or the read failed, so the photos of an earlier run
    // do not remain.
    app().Images_Tb = std::move(list);
}

Vignette_Tb::Vignette_Tb() : folder(app().Images_Vig_Folder) {}

void Vignette_Tb::Event_Run()
{
    PhotoList list;
    if (Outils_Photo::Exiftool_Present())
        Outils_Photo::Exif_Lit_Dates(folder, list);
    app().Images_Tb = std::move(list);
}

Exif_Tag::Exif_Tag()
    : flightFolder(app().Images_Folder),
      photos(app().Images_Vig_Folder),
      correction(app().Images_Decalage),
      zone(app().Images_UTC)
{
}

void Exif_Tag::Event_Run()
{
    // Clears the previous outcome first, so a run that stops at the next test leaves an empty one.
    keep({});
    if (flightFolder.isEmpty() || photos.isEmpty())
        return;
    if (!Outils_Photo::Exiftool_Present()) {
        Outils_Photo::GeotagOutcome none;
        none.failures << QStringLiteral("exiftool: not found");
        keep(std::move(none));
        return;
    }
    keep(Outils_Photo::Exif_Geotag(QDir(flightFolder).filePath(QStringLiteral("trace.igc")), photos, correction, zone,
                                   flightFolder));
}

Outils_Photo::GeotagOutcome Exif_Tag::lastOutcome()
{
    QMutexLocker lock(&outcomeLock);
    return kept;
}
