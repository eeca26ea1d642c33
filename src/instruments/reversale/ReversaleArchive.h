#pragma once

#include <QString>
#include <QStringList>

// The card archive mailed for support: the parameter files and the card's folders in one ZIP.
namespace ReversaleArchive {

// The folders packed after the parameter files, in this order.
QStringList folderNames(); // VOLS, LOG, COMPET, WPTS, GOOGLE

// "VGP_" and the pilot name without its outer blanks, with every blank and "." made "_"; any
// other character that could leave the folder or make an invalid name ("/", "\", control
// characters...) is made "_" too.
QString baseName(const QString &pilotName);

// Writes `archive` afresh: PARAM.BAK and PARAM.VGP of the card's root when there, then every file
// below each folder of `folders` that exists (an empty path is a folder not bound), named after
// the folder and its path below it. True when every entry was added; after a failure no partial
// archive is left. An empty `archive` writes nothing (false).
bool Zip_Creation(const QString &archive, const QString &cardRoot, const QStringList &folders);

} // namespace ReversaleArchive
