/*
 * Packs the parameter files and a given list of folders into one ZIP and builds its base name from
 * the pilot's name. It works from its arguments alone, without a card object, and reports success
 * by the return value.
 */
#include "instruments/reversale/ReversaleArchive.h"

#include "common/Outils_Zip.h"
#include "instruments/reversale/ReversaleParamFile.h"

#include <QFile>
#include <QFileInfo>

namespace ReversaleArchive {

QStringList folderNames()
{
    return {QStringLiteral("VOLS"), QStringLiteral("LOG"), QStringLiteral("COMPET"), QStringLiteral("WPTS"),
            QStringLiteral("GOOGLE")};
}

QString baseName(const QString &pilotName)
{
    QString name = QStringLiteral("VGP_") + pilotName.trimmed();
    // The "VGP_" prefix passes through this loop unchanged, and an accented letter becomes "_".
    for (QChar &c : name) {
        const bool plain = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-');
        if (!plain)
            c = QLatin1Char('_');
    }
    return name;
}

bool Zip_Creation(const QString &archive, const QString &cardRoot, const QStringList &folders)
{
    if (archive.isEmpty())
        return false;
    zipFile zip = zipOpen64(QFile::encodeName(archive).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const QString &name : {ReversaleParamFile::BakName, ReversaleParamFile::VgpName}) {
        const QString file = cardItem(cardRoot, name);
        // A missing parameter file is skipped and does not count as a failure, so a true result
        // does not prove that both are inside.
        if (ok && QFileInfo(file).isFile())
            ok = Zip_Ajoute_Fichier(zip, file, QString());
    }
    for (const QString &folder : folders)
        if (ok && !folder.isEmpty() && QFileInfo(folder).isDir())
            ok = Zip_Ajoute_Dossier(zip, folder, QString());
    // The close comes first in the expression so that it also runs after a failed addition; its
    // own failure makes the result false too.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    // The file can only be removed once the archive has been closed above.
    if (!ok)
        QFile::remove(archive);
    return ok;
}

} // namespace ReversaleArchive
