#pragma once

#include "photos/GeoPhoto.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The photo files: thumbnails, the count of a folder's photos, and the flights' photo folders
// under the work folder's "Photos" folder. Window-free.

// The thumbnail of a JPEG photo: the photo decoded at an eighth of its size, stretched to
// 172 x 115 (wider than high) or 115 x 172 (otherwise). A missing or unreadable file gives a
// null picture; a truncated JPEG gives what could be decoded of it.
QImage Charge_Vignette(const QString &path);

// Makes every record's thumbnail, several at a time; each record keeps its place.
void makeThumbnails(std::vector<std::shared_ptr<GeoPhoto>> &photos);

// The plain files of `folder` whose name ends in ".jpg", letter case ignored; 0 for a missing
// folder.
int Liste_Photos(const QString &folder);

// Writes `igc` unchanged as "trace.igc" in `folder` through the checked writer (an earlier copy
// is replaced only once the new one is whole): 0 when written, -1 otherwise.
int Ecrit_Trace_Temp(const QString &folder, const QString &igc);

// The flight's photo folder under `workFolder`/Photos. The flight's name becomes one folder
// name: "/" and "\" are turned into "_", and a name that is empty, "." or ".." gives the empty
// text (no folder).
QString flightPhotoFolder(const QString &workFolder, const QString &flightName);

// Prepares the flight's photo folder (creating "Photos" and the flight's folder, writing
// "trace.igc" when the folder has none) and returns the number of its photos, or -1 on
// failure. `imagesFolder` (App::Images_Folder) becomes the folder once its track copy is there,
// and empty when the copy could not be written; other failures leave it alone.
int Dossier_Photos_Vol(const QString &workFolder, const QString &flightName, const QString &igc,
                       QString &imagesFolder);

// The sub-folders of `folder` (links to folders resolved), in the file system's order, as full
// paths.
QStringList subFolders(const QString &folder);

// Copies the photo `source` into `folder`, keeping its name. An earlier file of that name is
// replaced only once the copy is whole; the source itself is never removed or replaced (a
// folder that already holds the photo copies nothing). A failed write leaves its reason in
// `error`.
enum class CopyResult { Copied, Missing, SameFile, Failed };
CopyResult copyPhotoInto(const QString &source, const QString &folder, QString *error = nullptr);
