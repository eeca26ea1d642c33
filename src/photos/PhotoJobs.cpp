#include "photos/PhotoJobs.h"

#include "app/App.h"
#include "photos/ExifTool.h"

#include <QDir>

Photos_Tb::Photos_Tb() : folder(app().Images_Folder) {}

void Photos_Tb::Event_Run()
{
    PhotoList list;
    if (Outils_Photo::Exiftool_Present())
        Outils_Photo::Exif_Lit_GPS(folder, list);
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
    if (flightFolder.isEmpty() || photos.isEmpty() || !Outils_Photo::Exiftool_Present())
        return;
    Outils_Photo::Exif_Geotag(QDir(flightFolder).filePath(QStringLiteral("trace.igc")), photos, correction, zone,
                              flightFolder, QDateTime::currentDateTime());
}
