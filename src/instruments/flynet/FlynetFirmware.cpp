/*
 * Takes a firmware update from a server address to an unmounted volume in separate steps that
 * share no data: the caller passes the paths along, and the copy has to come before the unmount.
 * The one shared state is the command maker, which unmountVolume prefers to unmountCommand when
 * one is set.
 */
#include "instruments/flynet/FlynetFirmware.h"

#include "common/FileWriting.h"
#include "common/Outils_Zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>

namespace {
UnmountCommandMaker &commandMaker()
{
    static UnmountCommandMaker maker;
    return maker;
}
} // namespace

QString firmwareArchiveName(const QUrl &address)
{
    // The path leaves out the query, so "/fw/a.zip?v=2" gives "a.zip", while "/fw/" gives an empty
    // name. Without a slash lastIndexOf is -1 and the whole path is taken.
    const QString path = address.path();
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'\\') || name.contains(QChar(0)))
        return {};
    return name;
}

FirmwareFiles Check_Extract(const QString &folder)
{
    FirmwareFiles found;
    for (const QString &name : Liste_Dossier(folder, true, false)) {
        const QString path = QDir(folder).filePath(name);
        if (name.contains(QLatin1String("update.hex"), Qt::CaseInsensitive))
            found.firmware = path;
        if (name.contains(QLatin1String(".txt"), Qt::CaseInsensitive))
            found.notice = path;
    }
    return found;
}

void copyFirmware(const QString &firmware, const QString &volumeRoot)
{
    // The copy keeps its own name, so a "new_update.hex" would not replace an old "update.hex";
    // deleting first keeps the two from lying side by side.
    const QString old = QDir(volumeRoot).filePath(QStringLiteral("update.hex"));
    if (QFileInfo(old).isFile() && !QFile::remove(old))
        throw FileWriteError(old, QFile(old).errorString());
    copyWholeFile(firmware, QDir(volumeRoot).filePath(QFileInfo(firmware).fileName()));
}

UnmountCommand unmountCommand(const QString &root)
{
    // QStorageInfo finds the volume that contains the path, so a plain folder yields the root of
    // the volume around it and fails the comparison below. The slash test turns down file systems
    // that have no device node.
    const QStorageInfo volume(root);
    const QString device = QString::fromLocal8Bit(volume.device());
    if (!volume.isValid() || QDir::cleanPath(volume.rootPath()) != QDir::cleanPath(QFileInfo(root).absoluteFilePath())
        || !device.startsWith(u'/'))
        return {};
    return {QStringLiteral("udisksctl"),
            {QStringLiteral("unmount"), QStringLiteral("--no-user-interaction"), QStringLiteral("--block-device"), device}};
}

void setUnmountCommandMaker(UnmountCommandMaker maker)
{
    commandMaker() = std::move(maker);
}

int unmountVolume(const QString &root)
{
    const UnmountCommand command = commandMaker() ? commandMaker()(root) : unmountCommand(root);
    if (command.program.isEmpty())
        return -1;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.program, command.arguments);
    if (!process.waitForStarted(10000))
        return -1;
    if (!process.waitForFinished(60000)) {
        // Killed and then waited for, so that the child has a moment to end before the QProcess is
        // destroyed.
        process.kill();
        process.waitForFinished(1000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
