#pragma once

#include "common/SingleWindow.h"

#include <QMainWindow>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings of a Flynet XC vario, edited in GPS_Usb::flynetConfig() and written back to the
// CONFIG.TXT of GPS_Usb::folders().fFlynet. The opener reads the file first, then calls
// Traduction, which fills the window and offers a newer firmware.
class W_Flynet : public QMainWindow, public SingleWindow<W_Flynet>
{
    Q_OBJECT

public:
    bool AskUpdate = false; // ask about a newer firmware at once, or show the New button
    QString fwFlynet;       // the newer firmware's archive, or empty

    void Traduction();
    // Stores the controls and writes the file; closes on success, says why not otherwise.
    void Validation();
    void bt_Update_Action();

    QLabel *LbFirmware() const { return firmware; }
    QPushButton *bt_Update() const { return update; }
    QPushButton *bt_Valid() const { return valid; }
    QPushButton *bt_Cancel() const { return cancel; }
    QLineEdit *txPilote() const { return pilot; }
    QLineEdit *txVoile() const { return glider; }
    QLineEdit *txBluetooth() const { return bluetooth; }
    QLineEdit *txInterPoints() const { return interval; }
    QLineEdit *txSeuil() const { return takeOff; }
    QComboBox *pmVolume() const { return volume; }
    QComboBox *pmSonConnect() const { return soundConnected; }
    QComboBox *pmSonCharge() const { return soundCharging; }
    QComboBox *pmGPSbluetooth() const { return gpsInfo; }
    QComboBox *pmBarobluetooth() const { return pressureInfo; }

private:
    friend class SingleWindow<W_Flynet>;
    W_Flynet();

    QLabel *firmware, *pilotLabel, *gliderLabel, *bluetoothLabel, *volumeLabel, *connectedLabel,
        *chargingLabel, *intervalLabel, *takeOffLabel, *gpsLabel, *pressureLabel;
    QLineEdit *pilot, *glider, *bluetooth, *interval, *takeOff;
    QComboBox *volume, *soundConnected, *soundCharging, *gpsInfo, *pressureInfo;
    QPushButton *update, *valid, *cancel;
};

// Registers the main window's Flynet entries: given the vario's volume root, each reads the
// configuration and opens its model's settings window asking about a newer firmware.
void registerFlynet();
