#pragma once

#include <QString>
#include <QStringList>

#include <zip.h>

// ZIP archives and folder trees. Files and folders are absolute paths. None of these functions
// follows a symbolic link: a link is an item of its own, and a link to a folder is never
// listed as a folder, walked into, added to an archive or emptied.

// Adds one file as the entry `prefix` + file name (deflate level 9, the file's modification
// time, no attributes, no extra field). The caller opens and closes the archive. False when the
// file cannot be read or the entry cannot be written; nothing is begun for an unreadable file.
bool Zip_Ajoute_Fichier(zipFile archive, const QString &file, const QString &prefix);
// Adds every file below `folder` under `prefix` + folder name + "/", depth first in listing
// order. Folders get no entry of their own; symbolic links are left out. False at the first
// file that could not be added.
bool Zip_Ajoute_Dossier(zipFile archive, const QString &folder, const QString &prefix);

// Extracts `archive` into the folder `folderName` beside it, after deleting any folder of that
// name, and returns the destination's path. Entries with a ".." part are skipped and nothing is
// written outside the destination. An archive that cannot be read or holds no entry leaves no
// destination folder; if the old destination cannot be deleted, nothing is extracted.
QString Unzip_Archive(const QString &archive, const QString &folderName);

// Creates the folders along `path` below `base` ("/"-separated, empty parts skipped) and returns
// the path of the item that `path` names; that last item itself is not created.
QString Cree_Chemin(const QString &base, const QString &path);

// The names directly in `folder`: its files, its sub-folders, or both, in name order.
QStringList Liste_Dossier(const QString &folder, bool files, bool folders);

// Deletes `folder` with everything below it. Returns 0, or the system error code of the first
// deletion that failed. With `goOn` false the first failure stops the work; with it true every
// item that can go goes, and the folders that still hold something stay.
int Supprime_Dossier(const QString &folder, bool goOn);
