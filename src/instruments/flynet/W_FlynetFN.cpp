/*
 * Edits the FN vario's settings, with CurrFNConf as the record between file and controls. The
 * opener sets fFlynetFN and calls FNRead before Traduction fills the window; Validation takes the
 * controls back into the record and calls FNWrite. The folder in fFlynetFN also serves as the
 * target of a firmware update, so it has to stay set while the window is open.
 */
#include "instruments/flynet/W_FlynetFN.h"

#include "app/App.h"
#include "app/TextRows.h"
#include "common/Outils_Dialog.h"
#include "instruments/VolumeInstruments.h"
#include "instruments/flynet/FlynetWindowParts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FlynetParts;

W_FlynetFN::W_FlynetFN()
{
    // close, whether from Cancel or after a successful save, also deletes the window and its
    // controls.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("W_FlynetFN"));
    setMinimumSize(64, 64);
    resize(403, 328);
    auto *panel = new QWidget(this);
    setCentralWidget(panel);

    const Header head = header(panel, QStringLiteral("Firmware FN3A5"));
    firmware = head.firmware;
    update = head.update;

    // The band holds a single row, 40 pixels high, and ends at 108, 8 above the next. In the band
    // below, rows follow every 28 pixels, with each pop-up 2 pixels above its caption's top to
    // line up the text.
    band(panel, "Rectangle2", {10, 68, 383, 40});
    bluetoothLabel = label(panel, "LbBluetooth", {20, 77, 155, 20});
    bluetooth = nameField(panel, "txBluetooth", {180, 76, 200, 22});

    band(panel, "Rectangle4", {10, 116, 383, 122});
    volumeLabel = label(panel, "vLbVolume", {20, 125, 225, 20});
    volume = popup(panel, "pmVolume", {250, 123, 130, 24}, volumes());
    connectedLabel = label(panel, "vLbSonConnect", {20, 153, 225, 20});
    soundConnected = popup(panel, "pmSonConnect", {250, 151, 130, 24}, offOn());
    chargingLabel = label(panel, "vLbSonCharge", {20, 181, 225, 20});
    soundCharging = popup(panel, "pmSonCharge", {250, 179, 130, 24}, offOn());
    pressureLabel = label(panel, "LbBarobluetooth", {20, 209, 225, 20});
    pressureInfo = popup(panel, "pmBarobluetooth", {250, 207, 130, 24}, offOn());

    cancel = button(panel, "bt_Cancel", {203, 250, 90, 22});
    valid = button(panel, "bt_Valid", {303, 250, 90, 22});

    // The name comes last, although its band is near the top.
    QWidget *order[] = {update, volume, soundConnected, soundCharging, pressureInfo, valid, cancel, bluetooth};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(update, &QPushButton::clicked, this, &W_FlynetFN::bt_Update_Action);
    connect(valid, &QPushButton::clicked, this, &W_FlynetFN::Validation);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void W_FlynetFN::Traduction()
{
    App &a = app();
    // Each call copies the whole record over the controls, so it belongs after FNRead and discards
    // edits that Validation has not stored.
    const FNConf &c = CurrFNConf;
    firmware->setText(firmwareCaption(c.FirmwareRev.get()));
    bluetoothLabel->setText(a.T(TextVarioName));
    bluetooth->setText(c.VarioName.get());
    volumeLabel->setText(a.T(TextVolume));
    select(volume, c.SoundVolume);
    connectedLabel->setText(a.T(TextSoundConnected));
    select(soundConnected, c.SoundEnableConnected);
    chargingLabel->setText(a.T(TextSoundCharging));
    select(soundCharging, c.SoundEnableCharging);
    pressureLabel->setText(a.T(TextSendPressure));
    select(pressureInfo, c.SendPressureInfo);
    cancel->setText(a.T(TextCancel));
    valid->setText(a.T(TextOk));
    update->setText(a.T(TextNew));

    // Looked up from the revision in the file and kept for bt_Update_Action. The offer follows the
    // filling because it may wait on a question, with AskUpdate deciding between that and the New
    // button.
    fwFlynet = GPS_Usb::checkFirmware(c.FirmwareRev.get());
    offerFirmware(fwFlynet, AskUpdate, update, fFlynetFN, objectName());
}

void W_FlynetFN::bt_Update_Action()
{
    startFirmwareUpdate(fwFlynet, fFlynetFN, objectName());
}

void W_FlynetFN::Validation()
{
    // The record takes the new values before FNWrite runs and keeps them if it fails; the window
    // then stays open with the user's entries.
    FNConf &c = CurrFNConf;
    c.VarioName.set(bluetooth->text());
    // A pop-up without a selection gives back the number already in the record: a stored 2 in an
    // Off/On pop-up shows nothing and is saved as 2 again.
    c.SoundVolume = chosen(volume, c.SoundVolume);
    c.SoundEnableConnected = chosen(soundConnected, c.SoundEnableConnected);
    c.SoundEnableCharging = chosen(soundCharging, c.SoundEnableCharging);
    c.SendPressureInfo = chosen(pressureInfo, c.SendPressureInfo);
    if (FNWrite())
        close();
    else
        Message_OK(app().T(TextCannotWrite));
}
