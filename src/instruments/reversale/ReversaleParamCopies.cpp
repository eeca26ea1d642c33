/*
 * Writes a parameter block to a file and chooses where such a copy goes. Both writers refuse an
 * empty block, so it cannot replace an earlier copy; writeBackup checks the card folder, then
 * hands over to writeCopy.
 */
#include "instruments/reversale/ReversaleParamCopies.h"

#include "common/FileWriting.h"
#include "common/RunTempFolder.h"
#include "instruments/reversale/ReverAcces.h"

#include <QDir>
#include <QFileInfo>

namespace ReversaleParamCopies {

bool writeCopy(const QByteArray &block, const QString &path)
{
    if (block.isEmpty() || path.isEmpty())
        return false;
    try {
        writeWholeFile(path, block);
        return true;
    } catch (const FileWriteError &) {
        return false;
    }
}

bool writeBackup(const QByteArray &block, const QString &cardRoot)
{
    if (cardRoot.isEmpty() || !QFileInfo(cardRoot).isDir())
        return false;
    return writeCopy(block, childCI(cardRoot, QStringLiteral("PARAM.BAK")));
}

QString copyPath(const QString &workFolder)
{
    QString folder = runTempFolder();
    // When the Reversale folder cannot be made, the run's own folder serves as well.
    if (!workFolder.isEmpty() && QDir(workFolder).mkpath(QStringLiteral("Reversale")))
        folder = QDir(workFolder).filePath(QStringLiteral("Reversale"));
    return QDir(folder).filePath(QStringLiteral("Reversale_Copie.vgp"));
}

} // namespace ReversaleParamCopies
