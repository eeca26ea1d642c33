/*
 * Moves the parameter block between the card's files and memory. Reading fills mbP and decodes it
 * into Param; writing sends out mbP alone, so a change made in Param reaches a file only after it
 * has been encoded into the block. Until a first block is held, hasBlock bars all writing.
 */
#include "instruments/reversale/ReversaleParamFile.h"

#include "common/FileWriting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString cardItem(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    // An exact match wins; the folder is listed only when the name is not found as given.
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

namespace {

// The whole file, or false when it is missing or cannot be read.
bool readFile(const QString &path, QByteArray &bytes)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // Tested after the reading, because readAll returns the bytes it got without telling that it
    // stopped on an error.
    return file.error() == QFileDevice::NoError;
}

bool replaceWith(const QString &path, const QByteArray &bytes)
{
    try {
        writeWholeFile(path, bytes);
        return true;
    } catch (const FileWriteError &) {
        return false;
    }
}

} // namespace

bool ReversaleParamFile::Decodage_VGP(const QByteArray &contents)
{
    mbP = contents;
    // Tells that bytes are held, not that they were decoded well; the returned value tells that.
    hasBlock = true;
    return ReversaleParams::decode(mbP, Param);
}

void ReversaleParamFile::Lit_VGP(const QString &cardRoot)
{
    // Cleared first, so each early return reports a failed reading while the record and block of
    // an earlier one stay.
    VGP_Read = false;
    if (cardRoot.isEmpty() || !QFileInfo(cardRoot).isDir())
        return;
    VGP_Bak = QFileInfo(cardItem(cardRoot, BakName)).isFile();
    QByteArray bytes;
    if (!readFile(cardItem(cardRoot, VgpName), bytes))
        return;
    VGP_Read = Decodage_VGP(bytes);
}

void ReversaleParamFile::Lit_VGP_Bak(const QString &cardRoot)
{
    QByteArray bytes;
    if (!readFile(cardItem(cardRoot, BakName), bytes)) {
        VGP_Read = false;
        return;
    }
    // Emptied only once the backup has been read, so a missing PARAM.BAK leaves the record
    // untouched.
    Vide_Param();
    VGP_Read = Decodage_VGP(bytes);
}

void ReversaleParamFile::Ecrit_VGP(const QString &cardRoot)
{
    const QString target = cardItem(cardRoot, VgpName);
    VGP_Write = hasBlock && QFileInfo(target).isFile() && replaceWith(target, mbP);
}

void ReversaleParamFile::Vide_Param()
{
    Param = Revers_P();
    if (hasBlock)
        mbP.resize(1);
}

bool ReversaleParamFile::writeBackup(const QString &cardRoot) const
{
    if (!hasBlock || cardRoot.isEmpty() || !QFileInfo(cardRoot).isDir())
        return false;
    QString target = cardItem(cardRoot, BakName);
    // No backup in any letter case yet, so one is made under the standard name.
    if (target.isEmpty())
        target = QDir(cardRoot).filePath(BakName);
    return replaceWith(target, mbP);
}

bool ReversaleParamFile::writeCopy(const QString &path) const
{
    return hasBlock && replaceWith(path, mbP);
}
