/*
 * Finds instruments that mount as a volume by looking for marker names at the volume roots, and
 * remembers where their flights and waypoints lie. The detectors take the roots from
 * volumeProvider() and, where a folder is needed later, write it to the one Folders object shared
 * by the whole program. flightFolder and waypointFolder read that object back, so detect(code) has
 * to succeed before they give a path. The provider and the firmware check can both be replaced,
 * and the replacement holds from the next call on.
 */
#include "instruments/VolumeInstruments.h"

#include "app/App.h"
#include "common/Outils_Web.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <optional>

namespace {

std::unique_ptr<VolumeProvider> &installedProvider()
{
    static std::unique_ptr<VolumeProvider> provider;
    return provider;
}

GPS_Usb::FirmwareCheck &firmwareCheck()
{
    static GPS_Usb::FirmwareCheck check;
    return check;
}

// True for a file as well as a folder, so markers are told by name alone. The name may hold a
// sub-path such as "SYSTEM/system.txt", and whether its letter case matters depends on the
// volume's file system.
bool exists(const QString &root, const QString &name)
{
    return QFileInfo::exists(QDir(root).filePath(name));
}

QString child(const QString &root, const QString &name)
{
    return QDir(root).filePath(name);
}

// The first root that carries every one of `required`.
std::optional<QString> firstVolumeWith(const QStringList &required)
{
    // All names must lie on the same volume: "flights" on one root and "config" on another make no
    // match. The order of the roots decides between several matches.
    for (const QString &root : volumeProvider().roots()) {
        bool all = true;
        for (const QString &name : required)
            if (!exists(root, name)) {
                all = false;
                break;
            }
        if (all)
            return root;
    }
    return std::nullopt;
}

// The three-folder instruments: a flights folder, a second marker, an optional waypoint folder.
bool detectFolders(const QString &flights, const QString &second, const QString &waypoints, QString &flightsKept,
                   QString &waypointsKept)
{
    // Both output texts stay untouched until a volume is found, so a failed search keeps the
    // folders of the last successful one.
    const std::optional<QString> root = firstVolumeWith({flights, second});
    if (!root)
        return false;
    flightsKept = child(*root, flights);
    // Emptied when this volume has no waypoint folder; otherwise the path from a volume found
    // earlier would remain beside the new flights folder.
    waypointsKept = exists(*root, waypoints) ? child(*root, waypoints) : QString();
    return true;
}

} // namespace

qint64 VolumeProvider::totalKb(const QString &root) const
{
    const QStorageInfo volume(root);
    // Whole units of 1024 bytes, rounded down: 1536 bytes give 1. A root that is no valid volume
    // gives 0.
    return volume.isValid() ? volume.bytesTotal() / 1024 : 0;
}

QStringList MountedVolumes::roots() const
{
    QStringList out;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && counts(volume.fileSystemType()))
            out << volume.rootPath();
    return out;
}

// The whole type name is compared in lower case, so "NFS4" is skipped and "vfat" counts. A type
// behind a prefix needs its own entry, which is why both "sshfs" and "fuse.sshfs" are listed. An
// empty type does not count.
bool MountedVolumes::counts(const QByteArray &type)
{
    static const QList<QByteArray> skipped{
        "proc",    "sysfs",   "devtmpfs", "devpts", "tmpfs",     "cgroup",  "cgroup2",  "pstore",    "securityfs",
        "debugfs", "tracefs", "configfs", "fusectl", "mqueue",   "hugetlbfs", "bpf",    "autofs",    "binfmt_misc",
        "nsfs",    "efivarfs", "rpc_pipefs", "nfs",   "nfs4",    "cifs",      "smb3",
        "smbfs",   "sshfs",   "fuse.sshfs", "9p",    "afs",       "ceph",    "glusterfs", "fuse.gvfsd-fuse",
        "davfs",   "fuse.rclone"};
    return !type.isEmpty() && !skipped.contains(type.toLower());
}

const VolumeProvider &volumeProvider()
{
    static MountedVolumes system;
    const auto &installed = installedProvider();
    return installed ? *installed : static_cast<const VolumeProvider &>(system);
}

// The assignment destroys the provider installed before, so a reference obtained from
// volumeProvider() must not be kept across this call.
void setVolumeProvider(std::unique_ptr<VolumeProvider> provider)
{
    installedProvider() = std::move(provider);
}

namespace GPS_Usb {

Folders &folders()
{
    static Folders kept;
    return kept;
}

void setFirmwareCheck(FirmwareCheck check)
{
    firmwareCheck() = std::move(check);
}

QString checkFirmware(const QString &revision)
{
    const FirmwareCheck &check = firmwareCheck();
    // The test also guards the call, since calling an empty std::function throws.
    return check ? check(revision) : Verif_Firmware(app().urlFirmware, revision);
}

bool Detecte_Flynet()
{
    for (const QString &root : volumeProvider().roots()) {
        QFile config(child(root, QStringLiteral("CONFIG.TXT")));
        // A volume without a readable CONFIG.TXT does not end the search; the next root is tried.
        if (!config.exists() || !config.open(QIODevice::ReadOnly))
            continue;
        // The first line only, byte for byte.
        const QString line = QString::fromLatin1(config.readLine()).remove(u'\r').remove(u'\n');
        if (!line.contains(u"FirmwareRev = XC", Qt::CaseInsensitive))
            continue;
        Folders &f = folders();
        f.fFlynet = root;
        if (!f.FwFlynetVerifie) {
            // The text from the first "XC" to the end of the line: "FirmwareRev = XC 1.2" gives
            // "XC 1.2". The index cannot be -1, because the test above found "XC" in the line.
            const QString revision = line.mid(line.indexOf(u"XC", 0, Qt::CaseInsensitive));
            f.urlFwFlynet = checkFirmware(revision);
            // Set whatever the check returned, so an empty answer is not asked for again. The root
            // above is still renewed at each detection.
            f.FwFlynetVerifie = true;
        }
        return true;
    }
    return false;
}

bool Detecte_Reversale()
{
    return firstVolumeWith({QStringLiteral("PARAM.VGP")}).has_value();
}

bool Detecte_Sky2()
{
    return firstVolumeWith({QStringLiteral("SYSTEM/system.txt")}).has_value();
}

bool Detecte_Oudie()
{
    Folders &f = folders();
    return detectFolders(QStringLiteral("Flights"), QStringLiteral("Settings"), QStringLiteral("Waypoints"),
                         f.fRepVolsOudie, f.fRepWptsOudie);
}

bool Detecte_Element()
{
    Folders &f = folders();
    return detectFolders(QStringLiteral("flights"), QStringLiteral("config"), QStringLiteral("waypoints"),
                         f.fRepVolsElement, f.fRepWptsElement);
}

// The markers are the same as for Detecte_Element, so one volume can answer to both codes. The
// instrument code asked for decides which pair of folders is filled.
bool Detecte_Connect()
{
    Folders &f = folders();
    return detectFolders(QStringLiteral("flights"), QStringLiteral("config"), QStringLiteral("waypoints"),
                         f.fRepVolsConnect, f.fRepWptsConnect);
}

bool Detecte_CPilot()
{
    Folders &f = folders();
    return detectFolders(QStringLiteral("tracks"), QStringLiteral("displays"), QStringLiteral("waypoints"),
                         f.fRepVolsCPilot, f.fRepWptsCPilot);
}

bool Detecte_Sensbox()
{
    const std::optional<QString> root = firstVolumeWith({QStringLiteral("sensbox.cfg")});
    if (root)
        folders().fSensbox = *root;
    return root.has_value();
}

bool Detecte_Sky3()
{
    return firstVolumeWith({QStringLiteral("flights"), QStringLiteral("pilot_profiles")}).has_value();
}

bool Detecte_Syride(const QString &home)
{
    const QString syride = child(home, QStringLiteral("syride"));
    const QString parapente = child(syride, QStringLiteral("parapente"));
    // Both folders must exist before anything is created or kept, so a home without them gets no
    // archive folder.
    if (!QFileInfo(syride).isDir() || !QFileInfo(parapente).isDir())
        return false;
    const QString archives = child(syride, QStringLiteral("archives"));
    if (!QFileInfo::exists(archives))
        QDir().mkpath(archives); // a failed creation shows when archiving
    Folders &f = folders();
    f.fRepSyride = parapente;
    f.fRepSyrideArch = archives;
    return true;
}

// The codes listed here are those with a case in detect(); a detector added there has to be added
// here too.
bool hasDetector(int code)
{
    switch (code) {
    case 3: case 5: case 6: case 7: case 8: case 9: case 10: case 12: case 13: case 14: return true;
    default: return false;
    }
}

bool detect(int code)
{
    switch (code) {
    case 3: return Detecte_Flynet();
    case 5: return Detecte_Reversale();
    case 6: return Detecte_Sky2();
    case 7: return Detecte_Oudie();
    case 8: return Detecte_Element();
    case 9: return Detecte_Sensbox();
    case 10: return Detecte_Syride();
    case 12: return Detecte_Connect();
    case 13: return Detecte_Sky3();
    case 14: return Detecte_CPilot();
    default: return false;
    }
}

// Codes 5, 6, 10 and 13 have a detector but no folder here. The text is also empty before the
// first successful detection, and List_USB_Vols answers an empty folder with an empty list.
QString flightFolder(int code)
{
    const Folders &f = folders();
    switch (code) {
    case 3: return f.fFlynet;
    case 7: return f.fRepVolsOudie;
    case 8: return f.fRepVolsElement;
    case 9: return f.fSensbox;
    case 12: return f.fRepVolsConnect;
    case 14: return f.fRepVolsCPilot;
    default: return {};
    }
}

// An empty answer has three causes: a code not listed here, no detection yet, or a volume found
// without a waypoint folder.
QString waypointFolder(int code)
{
    const Folders &f = folders();
    switch (code) {
    case 7: return f.fRepWptsOudie;
    case 8: return f.fRepWptsElement;
    case 12: return f.fRepWptsConnect;
    case 14: return f.fRepWptsCPilot;
    default: return {};
    }
}

} // namespace GPS_Usb
