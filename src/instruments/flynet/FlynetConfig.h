#pragma once

#include <QByteArray>
#include <QString>

// CONFIG.TXT at the root of a Flynet vario's volume: "key = value" lines. The XC model has
// eleven keys, the FN model six; each model's reader takes only its own keys (without regard
// to letter case, the last line of a key winning, a key without "=" taking its default) and
// its writer replaces the file by its keys in a fixed order, each line ending in CR LF.

// A text field keeps at most 20 bytes (UTF-8, cut at a character boundary).
class FlynetText
{
public:
    static constexpr qsizetype Bytes = 20;
    void set(const QString &text);
    QString get() const { return QString::fromUtf8(bytes); }

private:
    QByteArray bytes;
};

// The XC model's settings.
struct Flynet_Config
{
    FlynetText FirmwareRev, VarioName, PilotName, GliderType;
    int SoundVolume = 0;
    int SoundEnableConnected = 0;
    int SoundEnableCharging = 0;
    int GpsRate = 0;
    int TakeOffSpeed = 0;
    int SendGPSInfo = 0;
    int SendPressureInfo = 0;
};

// The FN model's settings.
struct FNConf
{
    FlynetText FirmwareRev, VarioName;
    int SoundVolume = 0;
    int SoundEnableConnected = 0;
    int SoundEnableCharging = 0;
    int SendPressureInfo = 0;
};

// Reads the folder's CONFIG.TXT into the record, overwriting only the keys the file holds.
// False when the folder is empty, holds no CONFIG.TXT or the file cannot be opened.
bool readFlynetConfig(const QString &folder, Flynet_Config &record);
bool readFlynetConfig(const QString &folder, FNConf &record);

// Replaces the folder's existing CONFIG.TXT by the record's lines through the checked writer;
// never creates the file. False when the folder is empty, the file is missing or cannot be
// replaced (the old file then stays whole).
bool writeFlynetConfig(const QString &folder, const Flynet_Config &record);
bool writeFlynetConfig(const QString &folder, const FNConf &record);

// The file's text for a record, as the writers write it.
QByteArray flynetConfigText(const Flynet_Config &record);
QByteArray flynetConfigText(const FNConf &record);

namespace GPS_Usb {
// The XC vario's settings, kept for the whole run beside folders().fFlynet.
Flynet_Config &flynetConfig();
// The two of them on folders().fFlynet.
bool Lit_Config_Flynet();
bool Ecrit_Config_Flynet();
} // namespace GPS_Usb
