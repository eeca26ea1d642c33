#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Instruments whose memory mounts as a folder, and the Syride, whose flights lie in the home
// folder. Each detector looks for its marker files and folders at the roots of the mounted
// volumes, in the provider's order: the first volume that carries them all wins. A detector
// that finds nothing changes nothing.

// The roots of the mounted volumes, in a fixed order.
class VolumeProvider
{
public:
    virtual ~VolumeProvider() = default;
    virtual QStringList roots() const = 0;
};

// The system's mounts that are valid and ready, in mount order. Pseudo file systems (proc,
// sysfs, cgroup ...) and network ones (nfs, cifs, sshfs ...) are left out, so that no look-up
// of a marker can hang on an unreachable server.
class MountedVolumes : public VolumeProvider
{
public:
    QStringList roots() const override;
    // Whether volumes of this file-system type are looked at.
    static bool counts(const QByteArray &fileSystemType);
};

// The provider the detectors ask; tests put their own in its place (an empty pointer restores
// the system's mounts).
const VolumeProvider &volumeProvider();
void setVolumeProvider(std::unique_ptr<VolumeProvider> provider);

namespace GPS_Usb {

// The folders kept by the last successful detection of each instrument, for the whole run.
// A waypoint folder is empty when that volume has none.
struct Folders
{
    QString fFlynet; // the Flynet volume's root, which holds CONFIG.TXT and the flights
    QString urlFwFlynet;
    bool FwFlynetVerifie = false;
    QString fRepVolsOudie, fRepWptsOudie;
    QString fRepVolsElement, fRepWptsElement;
    QString fRepVolsConnect, fRepWptsConnect;
    QString fRepVolsCPilot, fRepWptsCPilot;
    QString fSensbox; // the Sensbox volume's root, which holds the flights
    QString fRepSyride, fRepSyrideArch;
};
Folders &folders();

// The maker's version check for a Flynet revision text ("XC..."): the address of a newer
// firmware or the empty text. Asked once per run, at the first Flynet found.
using FirmwareCheck = std::function<QString(const QString &revision)>;
void setFirmwareCheck(FirmwareCheck check); // empty: the web check of Verif_Firmware
// The check in service: the one set above, or the web check.
QString checkFirmware(const QString &revision);

bool Detecte_Flynet();   // 3: CONFIG.TXT whose first line holds "FirmwareRev = XC"
bool Detecte_Reversale(); // 5: PARAM.VGP
bool Detecte_Sky2();     // 6: SYSTEM/system.txt
bool Detecte_Oudie();    // 7: Flights + Settings (Waypoints)
bool Detecte_Element();  // 8: flights + config (waypoints)
bool Detecte_Sensbox();  // 9: sensbox.cfg
bool Detecte_Syride(const QString &home = QDir::homePath()); // 10: ~/syride/parapente
bool Detecte_Connect();  // 12: flights + config (waypoints)
bool Detecte_Sky3();     // 13: flights + pilot_profiles
bool Detecte_CPilot();   // 14: tracks + displays (waypoints)

// The detector of an instrument code; false for a code without one.
bool detect(int code);
bool hasDetector(int code);
// The flight folder that the flight list of a volume instrument reads (3, 7, 8, 9, 12, 14).
QString flightFolder(int code);
// The waypoint folder of 7, 8, 12 and 14; empty for the others.
QString waypointFolder(int code);

} // namespace GPS_Usb
