#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The steps of a Flynet firmware update that need no window: the archive's file name from its
// address, the firmware and notice files among what the archive held, the copy onto the
// vario's volume and the unmount of that volume.

// The archive's file name: the address's last path segment. Empty when that is no plain file
// name (nothing, ".", ".." or a name with a separator), so a name from the server can never
// point outside the folder it is saved in.
QString firmwareArchiveName(const QUrl &address);

// Among the files directly inside the unpacked folder, in name order: the last whose name holds
// "update.hex" and the last whose name holds ".txt" (letter case ignored; one file can be both).
struct FirmwareFiles
{
    QString firmware;
    QString notice;
};
FirmwareFiles Check_Extract(const QString &folder);

// Deletes the volume's "update.hex" and copies the firmware file into the volume's root under
// its own name through the checked writer. Throws FileWriteError when the copy fails.
void copyFirmware(const QString &firmware, const QString &volumeRoot);

// The desktop's unmount of the volume mounted at `root`: udisksctl on the volume's block
// device, as an argument list. Empty when `root` is not the root of a mounted block device, so
// that nothing but the vario's own volume is ever asked to go.
struct UnmountCommand
{
    QString program;
    QStringList arguments;
};
UnmountCommand unmountCommand(const QString &root);

// Tests put their own command maker in place of unmountCommand (empty restores it).
using UnmountCommandMaker = std::function<UnmountCommand(const QString &root)>;
void setUnmountCommandMaker(UnmountCommandMaker maker);

// Runs the unmount command to its end (at most 60 s) and returns its exit code; -1 when there
// is no command, it cannot start, crashes or does not end.
int unmountVolume(const QString &root);
