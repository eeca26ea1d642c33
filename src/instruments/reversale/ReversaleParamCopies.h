#pragma once

#include <QByteArray>
#include <QString>

// Copies of the parameter block, byte for byte: the card's backup PARAM.BAK beside PARAM.VGP
// (written before each write of the settings) and the copy sent by mail. Each replaces its file
// in one step; false, with nothing shown, when it could not be written.
namespace ReversaleParamCopies {

bool writeBackup(const QByteArray &block, const QString &cardRoot);
bool writeCopy(const QByteArray &block, const QString &path);

// Where the copy sent by mail is written: "Reversale_Copie.vgp" in the folder Reversale of the
// work folder, made when missing, or in the run's own folder when there is no work folder.
QString copyPath(const QString &workFolder);

} // namespace ReversaleParamCopies
