/*
 * Gives one window of editors and list boxes access to a configuration held in a single structure.
 * The volume root must be set before FNRead or FNWrite, since both pass it on, and both work on
 * the same CurrFNConf. Values typed into the widgets therefore reach the volume only once they
 * have been put into that structure.
 */
#pragma once

#include "common/SingleWindow.h"
#include "instruments/flynet/FlynetConfig.h"

#include <QMainWindow>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The settings of a Flynet FN vario, read from and written to the CONFIG.TXT of fFlynetFN.
class W_FlynetFN : public QMainWindow, public SingleWindow<W_FlynetFN>
{
    Q_OBJECT

public:
    QString fFlynetFN; // the vario's volume root
    FNConf CurrFNConf;
    bool AskUpdate = false;
    QString fwFlynet;

    bool FNRead() { return readFlynetConfig(fFlynetFN, CurrFNConf); }
    bool FNWrite() { return writeFlynetConfig(fFlynetFN, CurrFNConf); }
    void Traduction();
    void Validation();
    void bt_Update_Action();

    QLabel *LbFirmware() const { return firmware; }
    QPushButton *bt_Update() const { return update; }
    QPushButton *bt_Valid() const { return valid; }
    QPushButton *bt_Cancel() const { return cancel; }
    QLineEdit *txBluetooth() const { return bluetooth; }
    QComboBox *pmVolume() const { return volume; }
    QComboBox *pmSonConnect() const { return soundConnected; }
    QComboBox *pmSonCharge() const { return soundCharging; }
    QComboBox *pmBarobluetooth() const { return pressureInfo; }

private:
    // The constructor is private, so the template needs friendship to create the window.
    friend class SingleWindow<W_FlynetFN>;
    W_FlynetFN();

    // None of these pointers has an initial value, so the constructor must set each one before an
    // accessor is used.
    QLabel *firmware, *bluetoothLabel, *volumeLabel, *connectedLabel, *chargingLabel, *pressureLabel;
    QLineEdit *bluetooth;
    QComboBox *volume, *soundConnected, *soundCharging, *pressureInfo;
    QPushButton *update, *valid, *cancel;
};
